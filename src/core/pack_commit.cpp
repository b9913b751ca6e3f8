// Committing an archive's changed members when it is closed, and writing its
// directory. Members that keep their size are copied over their old data;
// otherwise the whole archive is rebuilt through a temporary file that then
// replaces it. No file is written, or a loose file read, through a link.
#include "platform/os/pf_file.h"
#include "platform/os/pf_path.h"
#include "core/alloc.h"
#include "core/byteorder.h"
#include "core/fileutil.h"
#include "core/pack.h"
#include "core/pack_internal.h"

#include <cstring>

static const char kRebuildFile[] = "qq98qqx.tmp";

static uint8_t sCopyBuffer[PK_COPY_BLOCK];

int pkWriteDirectoryTo(const PackDirectory* dir, int create, const char* path) {
  static uint8_t raw[PK_DIRECTORY_SIZE];
  memset(raw, 0, sizeof raw);
  utPutBE32(raw, dir->version);
  utPutBE32(raw + 4, dir->count);
  for (int i = 0; i < PK_MAX_MEMBERS; i++) {
    const PackEntry& e = dir->entries[i];
    uint8_t* p = raw + 8 + i * (int)sizeof(PackEntry);
    if ((uint32_t)i >= dir->count) {
      memcpy(p, &e, sizeof e);  // an unused entry, held as the file held it (or cleared)
      continue;
    }
    memcpy(p, e.name, PK_NAME_SIZE);
    memcpy(p + 12, &e.writer, 4);  // stored as it is held
    utPutBE32(p + 16, e.offset);
    utPutBE32(p + 20, e.size);
    utPutBE32(p + 24, e.word);
    utPutBE32(p + 28, e.changed);
  }
  FILE* file = create ? pfCreateFileNoFollow(path) : pfUpdateFileNoFollow(path);
  if (!file) return 0;
  int ok = fwrite(raw, 1, sizeof raw, file) == sizeof raw;
  if (fclose(file) != 0) ok = 0;
  return ok;
}

int pkWriteDirectory(int create, const char* path) {
  if (!gPack || !path) return 0;
  return pkWriteDirectoryTo(gPack->dir, create, path);
}

// Copies size bytes from one file to the other, or everything up to the end
// of the source when size is negative: the bytes copied, or -1 on failure.
static int64_t copyBytes(FILE* from, FILE* to, int64_t size) {
  int64_t done = 0;
  while (size < 0 || done < size) {
    size_t want = sizeof sCopyBuffer;
    if (size >= 0 && size - done < (int64_t)want) want = (size_t)(size - done);
    size_t got = fread(sCopyBuffer, 1, want, from);
    if (got == 0) break;
    if (fwrite(sCopyBuffer, 1, got, to) != got) return -1;
    done += (int64_t)got;
  }
  if (ferror(from) || (size >= 0 && done != size)) return -1;
  return done;
}

// The size of a loose file, 0 when it does not open.
static int64_t looseSize(const char* name) {
  FILE* file = pfOpenPlainFile(name);
  if (!file) return 0;
  int64_t size = pkFileSize(file);
  fclose(file);
  return size < 0 ? 0 : size;
}

static int closeChecked(FILE* file) { return file && fclose(file) == 0; }

// Overwrites each changed member's old data with its loose file.
static int copyInPlace(PackFile* archive) {
  PackDirectory* dir = archive->dir;
  for (uint32_t i = 0; i < dir->count; i++) {
    PackEntry* e = &dir->entries[i];
    if (!e->changed) continue;
    char name[PK_NAME_SIZE + 1];
    pkLooseName(e, name);
    FILE* loose = pfOpenPlainFile(name);
    FILE* out = loose ? pfUpdateFileNoFollow(archive->path) : nullptr;
    int ok = out && fseek(out, (long)e->offset, SEEK_SET) == 0 && copyBytes(loose, out, e->size) == e->size;
    if (loose) fclose(loose);
    if (!closeChecked(out)) ok = 0;
    if (!ok || utDeleteFile(name) != 0) return 0;
    e->changed = 0;
  }
  return pkWriteDirectoryTo(dir, 0, archive->path);
}

// Writes every member in directory order, without gaps, into the rebuild
// file: changed ones from their loose files, the others from the archive.
// The new offsets and sizes go to next.
static int writeRebuild(PackFile* archive, PackDirectory* next) {
  if (!pkWriteDirectoryTo(next, 1, kRebuildFile)) return 0;
  FILE* out = pfUpdateFileNoFollow(kRebuildFile);
  FILE* in = out ? pfOpenExact(archive->path, "rb") : nullptr;
  int ok = in != nullptr;
  for (uint32_t i = 0; ok && i < next->count; i++) {
    PackEntry* e = &next->entries[i];
    long end = fseek(out, 0, SEEK_END) == 0 ? ftell(out) : -1;
    if (end < 0 || end > (long)UINT32_MAX) {
      ok = 0;
      break;
    }
    uint32_t oldOffset = e->offset;
    e->offset = (uint32_t)end;
    if (e->changed) {
      char name[PK_NAME_SIZE + 1];
      pkLooseName(e, name);
      FILE* loose = pfOpenPlainFile(name);
      int64_t copied = loose ? copyBytes(loose, out, -1) : -1;
      if (loose) fclose(loose);
      ok = copied >= 0 && end + copied <= (int64_t)UINT32_MAX;
      e->size = (uint32_t)copied;
      e->changed = 0;
    } else {
      ok = fseek(in, (long)oldOffset, SEEK_SET) == 0 && copyBytes(in, out, e->size) == e->size;
    }
  }
  if (ok && pfSyncFile(out) != 0) ok = 0;
  if (!closeChecked(out)) ok = 0;
  if (in) fclose(in);
  return ok && pkWriteDirectoryTo(next, 0, kRebuildFile);
}

// Rebuilds the archive. The loose files are deleted only once the rebuilt
// archive has replaced the old one, so a failure loses nothing.
static int rebuild(PackFile* archive) {
  PackDirectory* next = static_cast<PackDirectory*>(utAlloc(sizeof(PackDirectory)));
  if (!next) return 0;
  memcpy(next, archive->dir, sizeof *next);
  int ok = writeRebuild(archive, next) && pfRename(kRebuildFile, archive->path) == 0;
  if (ok) {
    PackDirectory* old = archive->dir;
    archive->dir = next;
    next = old;
    for (uint32_t i = 0; i < next->count; i++) {
      char name[PK_NAME_SIZE + 1];
      if (next->entries[i].changed && pkLooseName(&next->entries[i], name) && utDeleteFile(name) != 0) ok = 0;
    }
  }
  utFree(next);
  return ok;
}

int pkCommit(PackFile* archive) {
  if (pkEndRewritesOf(archive) != 0) return 0;
  PackDirectory* dir = archive->dir;
  int changed = 0, inPlace = 1;
  int64_t fileSize = pkOpenForReading(archive) ? archive->fileSize : 0;
  for (uint32_t i = 0; i < dir->count; i++) {
    const PackEntry* e = &dir->entries[i];
    if (!e->changed) continue;
    char name[PK_NAME_SIZE + 1];
    if (!pkLooseName(e, name)) return 0;
    changed++;
    // Same size and old data wholly inside the file: the new data fits over it.
    if (looseSize(name) != e->size || e->offset < PK_DIRECTORY_SIZE || (int64_t)e->offset + e->size > fileSize)
      inPlace = 0;
  }
  if (!changed) return 1;
  pkCloseFile(archive);  // the commit writes through handles of its own
  return inPlace ? copyInPlace(archive) : rebuild(archive);
}
