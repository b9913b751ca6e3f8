// The archive container's write side: members rewritten through loose files
// in the current folder, each held open in a small table of writer slots. A
// loose file is never written through a link planted in its place.
#include "platform/os/pf_file.h"
#include "core/alloc.h"
#include "core/fileutil.h"
#include "core/pack.h"
#include "core/pack_internal.h"

#include <cstring>

namespace {
struct LooseWriter {
  FILE* file;
  PackEntry* owner;  // the entry whose writer slot names this one
};
}  // namespace

static LooseWriter sWriters[PK_MAX_WRITERS];

int pkLooseName(const PackEntry* entry, char* out) {
  memcpy(out, entry->name, PK_NAME_SIZE);
  out[PK_NAME_SIZE] = 0;
  // Member names come from archive files: they must not reach another folder.
  if (out[0] == 0 || strcmp(out, ".") == 0 || strcmp(out, "..") == 0) return 0;
  if (strchr(out, '/') || strchr(out, '\\')) return 0;
  return 1;
}

// The entry of name, or the unused entry after the last filled with the name
// (not counted yet: *added is set and the caller counts it). Null when the
// directory is full or the name cannot name a loose file.
static PackEntry* entryFor(PackFile* archive, const char* name, char* looseName, int* added) {
  *added = 0;
  if (!archive || !name) return nullptr;
  PackEntry* entry = pkLookup(archive, name);
  if (!entry) {
    PackDirectory* dir = archive->dir;
    if (dir->count >= PK_MAX_MEMBERS) return nullptr;
    entry = &dir->entries[dir->count];
    memset(entry, 0, sizeof *entry);
    memcpy(entry->name, name, strnlen(name, PK_NAME_SIZE));
    *added = 1;
  }
  if (!pkLooseName(entry, looseName)) {
    if (*added) memset(entry, 0, sizeof *entry);
    return nullptr;
  }
  return entry;
}

FILE* pkWriterFile(const PackEntry* entry) {
  uint32_t slot = entry->writer;
  if (slot == 0 || slot > PK_MAX_WRITERS) return nullptr;
  const LooseWriter& w = sWriters[slot - 1];
  return w.owner == entry ? w.file : nullptr;
}

int pkEndRewrite(PackEntry* entry) {
  FILE* file = pkWriterFile(entry);
  if (!file) return -1;
  sWriters[entry->writer - 1] = LooseWriter{};
  entry->writer = 0;
  return fclose(file) == 0 ? 0 : -1;
}

int pkEndRewritesOf(PackFile* archive) {
  // The few writer slots are looked through, not the archive's 600 entries.
  const uintptr_t first = (uintptr_t)archive->dir->entries;
  const uintptr_t end = (uintptr_t)(archive->dir->entries + archive->dir->count);
  int result = 0;
  for (LooseWriter& w : sWriters) {
    PackEntry* entry = w.owner;
    if (!w.file || (uintptr_t)entry < first || (uintptr_t)entry >= end) continue;
    if (pkWriterFile(entry) && pkEndRewrite(entry) != 0) result = -1;
  }
  return result;
}

PackEntry* pkBeginRewrite(PackFile* archive, const char* name) {
  char looseName[PK_NAME_SIZE + 1];
  int added;
  PackEntry* entry = entryFor(archive, name, looseName, &added);
  if (!entry) return nullptr;
  if (pkWriterFile(entry)) pkEndRewrite(entry);
  int slot = 0;
  while (slot < PK_MAX_WRITERS && sWriters[slot].file) slot++;
  FILE* file = slot < PK_MAX_WRITERS ? pfCreateFileNoFollow(looseName) : nullptr;
  if (!file) {
    if (added) memset(entry, 0, sizeof *entry);
    return nullptr;
  }
  if (added) archive->dir->count++;
  sWriters[slot] = LooseWriter{file, entry};
  entry->writer = (uint32_t)slot + 1;
  entry->changed = 1;
  return entry;
}

int pkWriteMainMember(const void* data, const char* name, int32_t size, int freeData) {
  int ok = 0;
  if (size >= 0 && (data || size == 0)) {
    PackEntry* entry = pkBeginRewrite(gPack, name);
    if (entry) {
      FILE* file = pkWriterFile(entry);
      int wrote = size == 0 || fwrite(data, 1, (size_t)size, file) == (size_t)size;
      int closed = pkEndRewrite(entry) == 0;
      ok = wrote && closed;
      if (!ok) {
        // A partial loose file is never committed: the member keeps its content.
        char looseName[PK_NAME_SIZE + 1];
        pkLooseName(entry, looseName);
        utDeleteFile(looseName);
        entry->changed = 0;
      }
    }
  }
  if (freeData) utFree(const_cast<void*>(data));
  return ok;
}

int pkMarkMainMember(const char* name) {
  char looseName[PK_NAME_SIZE + 1];
  int added;
  PackEntry* entry = entryFor(gPack, name, looseName, &added);
  if (!entry) return 0;
  if (added) gPack->dir->count++;
  entry->changed = 1;
  return 1;
}
