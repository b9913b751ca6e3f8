/*
 * Lays out a library's header and directory in memory, checking each entry on the way, and only
 * then writes them and the data through a replacement of the target file. A bad list of entries
 * therefore leaves the target alone. The offsets are worked out before any data is written, so
 * writeAll must pad by the same rule as the layout loop.
 */
#include "platform/res/pf_reswrite.h"

#include "platform/pf_text.h"
#include "platform/os/pf_file.h"
#include "platform/res/pf_resformat.h"
#include "platform/pf_bytes.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

// Fills an id field and a name field from a key; 0, or -1 when malformed.
int putKey(PfResId key, uint8_t* idField, uint8_t* nameField, int nameSize) {
  memset(nameField, 0, (size_t)nameSize);
  if (!key.name) {
    if (key.id == 0) return -1;
    pfPutBE16(idField, key.id);
    return 0;
  }
  size_t len = strlen(key.name);
  // A name of 31 bytes fits a 32-byte field, one of 32 does not: the reader refuses a field whose
  // last byte is not zero.
  if (len == 0 || len >= (size_t)nameSize) return -1;
  pfPutBE16(idField, 0);
  for (size_t i = 0; i < len; i++) nameField[i] = (uint8_t)toupper((unsigned char)key.name[i]);
  return 0;
}

int sameKey(PfResId a, PfResId b) {
  // A number and a text are different keys, even 5 and "5".
  if (!a.name || !b.name) return !a.name && !b.name && a.id == b.id;
  return pfCaseCompare(a.name, b.name) == 0;
}

int writeAll(FILE* f, const uint8_t* directory, size_t dirSize, const PfResEntry* entries, int count) {
  static const uint8_t zeros[4] = {0, 0, 0, 0};
  if (fwrite(directory, 1, dirSize, f) != dirSize) return -1;
  size_t pos = dirSize;
  for (int i = 0; i < count; i++) {
    // At position 81 this gives 3 bytes, at 84 none.
    size_t pad = (4 - pos % 4) % 4;
    if (pad && fwrite(zeros, 1, pad, f) != pad) return -1;
    pos += pad;
    if (entries[i].size && fwrite(entries[i].data, 1, entries[i].size, f) != entries[i].size) return -1;
    pos += entries[i].size;
  }
  return 0;
}

}  // namespace

int pfResWrite(const char* path, const PfResEntry* entries, int count, int* bad) {
  if (bad) *bad = -1;
  if (count < 0 || count > PF_RES_MAX_ENTRIES) return PF_RESW_TOO_MANY;
  // Static for its size, 262160 bytes, so calls must not overlap.
  static uint8_t directory[PF_RES_HEADER + PF_RES_MAX_ENTRIES * PF_RES_ENTRY];
  size_t dirSize = PF_RES_HEADER + (size_t)count * PF_RES_ENTRY;
  memset(directory, 0, dirSize);
  memcpy(directory, kPfResMagic, 4);
  pfPutBE16(directory + 4, PF_RES_VERSION);
  pfPutBE16(directory + 6, (uint16_t)count);
  uint64_t offset = dirSize;
  for (int i = 0; i < count; i++) {
    const PfResEntry& e = entries[i];
    uint8_t* d = directory + PF_RES_HEADER + i * PF_RES_ENTRY;
    for (int j = 0; j < i; j++)
      if (sameKey(entries[j].type, e.type) && sameKey(entries[j].name, e.name)) {
        // The later of the two equal entries is reported.
        if (bad) *bad = i;
        return PF_RESW_DUPLICATE;
      }
    if (putKey(e.type, d, d + 4, PF_RES_TYPE_NAME) != 0 || putKey(e.name, d + 2, d + 4 + PF_RES_TYPE_NAME, PF_RES_NAME) != 0) {
      if (bad) *bad = i;
      return PF_RESW_BAD_NAME;
    }
    offset += (4 - offset % 4) % 4;
    // The sum is taken in 64 bits, so it cannot wrap before the test.
    if (offset + e.size > 0xFFFFFFFFu) {
      if (bad) *bad = i;
      return PF_RESW_TOO_MANY;
    }
    pfPutBE32(d + 56, (uint32_t)offset);
    pfPutBE32(d + 60, e.size);
    offset += e.size;
  }
  PfReplace replace;
  if (pfBeginReplace(&replace, path) != 0) return PF_RESW_IO;
  if (writeAll(replace.file, directory, dirSize, entries, count) != 0) {
    pfAbortReplace(&replace);
    return PF_RESW_IO;
  }
  return pfEndReplace(&replace) == 0 ? PF_RESW_OK : PF_RESW_IO;
}
