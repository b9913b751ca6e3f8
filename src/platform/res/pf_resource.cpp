#include "platform/res/pf_resource.h"

#include "platform/pf_text.h"
#include "platform/os/pf_mem.h"
#include "platform/os/pf_path.h"
#include "platform/os/pf_process.h"
#include "platform/res/pf_resformat.h"
#include "platform/pf_bytes.h"

#include <cstdio>
#include <cstring>

namespace {

enum { SLOT_BITS = 8, MAX_FILE_BYTES = 256 << 20 };

// A library loaded from bytes holds them all; one loaded from a file holds
// its header and directory, keeps the file open, and reads each resource
// at its first lock (what the program never draws is never read).
struct Library {
  PfResLib handle;  // 0 while free
  uint8_t* bytes;   // the whole library, or (file) its header and directory
  uint32_t size;    // of the whole library
  uint32_t count;
  FILE* file;       // null for a library of bytes
  uint8_t** read;   // (file) each resource's bytes once read, else null
};

Library gLibs[PF_MAX_RESLIBS];
uint32_t gSerial = 0;

Library* libraryOf(PfResLib lib) {
  uint32_t slot = (lib & ((1u << SLOT_BITS) - 1)) - 1;
  if (lib == 0 || slot >= PF_MAX_RESLIBS || gLibs[slot].handle != lib) return nullptr;
  return &gLibs[slot];
}

const uint8_t* entryOf(const Library* l, PfResource res) {
  if (res == 0 || res > l->count) return nullptr;
  return l->bytes + PF_RES_HEADER + (res - 1) * PF_RES_ENTRY;
}

// A zero-padded name field: well-formed when it ends in zero bytes.
int fieldTerminated(const uint8_t* p, int size) { return p[size - 1] == 0; }

// An id/name pair of an entry: exactly one of the two is set.
int keyWellFormed(uint16_t id, const uint8_t* name, int size) {
  return fieldTerminated(name, size) && ((id != 0) != (name[0] != 0));
}

int keyMatches(uint16_t id, const uint8_t* name, PfResId want) {
  if (want.name) return id == 0 && pfCaseCompare((const char*)name, want.name) == 0;
  return want.id != 0 && id == want.id;
}

const char* check(const uint8_t* b, uint32_t size, uint32_t* count) {
  if (size < PF_RES_HEADER || memcmp(b, kPfResMagic, 4) != 0) return "not a resource library";
  if (pfGetBE16(b + 4) != PF_RES_VERSION) return "unknown version";
  *count = pfGetBE16(b + 6);
  if (*count > PF_RES_MAX_ENTRIES) return "too many entries";
  if ((uint64_t)PF_RES_HEADER + (uint64_t)*count * PF_RES_ENTRY > size) return "directory cut short";
  for (uint32_t i = 0; i < *count; i++) {
    const uint8_t* e = b + PF_RES_HEADER + i * PF_RES_ENTRY;
    if (!keyWellFormed(pfGetBE16(e), e + 4, PF_RES_TYPE_NAME) ||
        !keyWellFormed(pfGetBE16(e + 2), e + 4 + PF_RES_TYPE_NAME, PF_RES_NAME))
      return "bad entry name";
    uint64_t offset = pfGetBE32(e + 56), length = pfGetBE32(e + 60);
    if (offset + length > size) return "entry outside the file";
  }
  return nullptr;
}

void report(const char* path, const char* why) {
  char text[600];
  snprintf(text, sizeof text, "resources: %s: %s\n", path, why);
  pfDebugOutput(text);
}

}  // namespace

// Takes over a block of pfCommit holding a library's bytes (with a file: its
// header and directory, size being the file's): its handle, or 0 (the block
// released, the file closed) when it is not well-formed or no slot is free.
static PfResLib adopt(const char* name, uint8_t* bytes, uint32_t size, FILE* file) {
  Library* slot = nullptr;
  for (Library& l : gLibs)
    if (!l.handle) {
      slot = &l;
      break;
    }
  uint32_t count = 0;
  const char* why = !slot ? "too many libraries loaded" : check(bytes, size, &count);
  uint8_t** read = nullptr;
  if (!why && file && !(read = (uint8_t**)pfCommit(count ? count * sizeof *read : 1))) why = "out of memory";
  if (why) {
    pfRelease(bytes);
    if (file) fclose(file);
    report(name, why);
    return 0;
  }
  gSerial = (gSerial + 1) & ((1u << (32 - SLOT_BITS)) - 1);
  if (gSerial == 0) gSerial = 1;
  slot->handle = (gSerial << SLOT_BITS) | (uint32_t)(slot - gLibs + 1);
  slot->bytes = bytes;
  slot->size = size;
  slot->count = count;
  slot->file = file;
  slot->read = read;
  return slot->handle;
}

PfResLib pfResLoad(const char* path) {
  // Kept open while the library is loaded, and not handed to programs started meanwhile.
  FILE* f = pfOpenFile(path, "rbe");
  if (!f) return 0;
  // Unbuffered: each resource is read once, straight from the file as it is
  // now. A file of the memory folder keeps its stream's buffer: it does not
  // change, and its stream would read byte by byte without one.
  if (!pfIsMemoryFile(path) && !pfMemoryFolderOnly()) setvbuf(f, nullptr, _IONBF, 0);
  long size = -1;
  if (fseek(f, 0, SEEK_END) == 0) size = ftell(f);
  if (size < 0 || size > MAX_FILE_BYTES || fseek(f, 0, SEEK_SET) != 0) {
    fclose(f);
    report(path, "cannot be read");
    return 0;
  }
  // The header, and the directory when the header's count is one the
  // check can take; the check refuses the rest.
  size_t keep = (size_t)size < (size_t)PF_RES_HEADER ? (size_t)size : (size_t)PF_RES_HEADER;
  uint8_t head[PF_RES_HEADER] = {};
  if (fread(head, 1, keep, f) == keep && keep == PF_RES_HEADER) {
    size_t directory = PF_RES_HEADER + (size_t)pfGetBE16(head + 6) * PF_RES_ENTRY;
    if (pfGetBE16(head + 6) <= PF_RES_MAX_ENTRIES && directory <= (size_t)size) keep = directory;
  }
  uint8_t* bytes = (uint8_t*)pfCommit(keep ? keep : 1);
  size_t got = 0;
  if (bytes && fseek(f, 0, SEEK_SET) == 0) got = fread(bytes, 1, keep, f);
  if (!bytes || got != keep) {
    if (bytes) pfRelease(bytes);
    fclose(f);
    report(path, bytes ? "cannot be read" : "out of memory");
    return 0;
  }
  return adopt(path, bytes, (uint32_t)size, f);
}

PfResLib pfResLoadBytes(const char* name, const void* bytes, uint32_t size) {
  if (size > MAX_FILE_BYTES || (!bytes && size)) return 0;
  uint8_t* copy = (uint8_t*)pfCommit(size ? size : 1);
  if (!copy) {
    report(name, "out of memory");
    return 0;
  }
  if (size) memcpy(copy, bytes, size);
  return adopt(name, copy, size, nullptr);
}

int pfResFree(PfResLib lib) {
  Library* l = libraryOf(lib);
  if (!l) return 0;
  if (l->file) {
    for (uint32_t i = 0; i < l->count; i++) pfRelease(l->read[i]);
    pfRelease(l->read);
    fclose(l->file);
  }
  pfRelease(l->bytes);
  *l = Library{};
  return 1;
}

PfResource pfResFind(PfResLib lib, PfResId type, PfResId name) {
  Library* l = libraryOf(lib);
  if (!l) return 0;
  for (uint32_t i = 0; i < l->count; i++) {
    const uint8_t* e = l->bytes + PF_RES_HEADER + i * PF_RES_ENTRY;
    if (keyMatches(pfGetBE16(e), e + 4, type) && keyMatches(pfGetBE16(e + 2), e + 4 + PF_RES_TYPE_NAME, name))
      return i + 1;
  }
  return 0;
}

uint32_t pfResSize(PfResLib lib, PfResource res) {
  Library* l = libraryOf(lib);
  const uint8_t* e = l ? entryOf(l, res) : nullptr;
  return e ? pfGetBE32(e + 60) : 0;
}

const void* pfResLock(PfResLib lib, PfResource res) {
  Library* l = libraryOf(lib);
  const uint8_t* e = l ? entryOf(l, res) : nullptr;
  if (!e) return nullptr;
  if (!l->file) return l->bytes + pfGetBE32(e + 56);
  uint8_t*& kept = l->read[res - 1];
  if (kept) return kept;
  // A file cut short since it was loaded gives no resource.
  uint32_t length = pfGetBE32(e + 60);
  uint8_t* bytes = (uint8_t*)pfCommit(length ? length : 1);
  if (!bytes) return nullptr;
  if (fseek(l->file, (long)pfGetBE32(e + 56), SEEK_SET) != 0 || fread(bytes, 1, length, l->file) != length) {
    pfRelease(bytes);
    return nullptr;
  }
  kept = bytes;
  return kept;
}

int pfLoadString(PfResLib lib, uint16_t id, char* out, int size) {
  if (size <= 0) return 0;
  out[0] = 0;
  PfResource res = pfResFind(lib, pfResNum(RT_STRING), pfResNum(id));
  const void* text = res ? pfResLock(lib, res) : nullptr;
  if (!text) return 0;
  uint32_t n = pfResSize(lib, res);
  if (n > (uint32_t)size - 1) n = (uint32_t)size - 1;
  memcpy(out, text, n);
  out[n] = 0;
  return (int)strlen(out);
}
