// The archive container's read side: opening an archive, its directory,
// member look-ups and loads.
#include "core/pack.h"

#include "platform/os/pf_file.h"
#include "core/alloc.h"
#include "core/byteorder.h"
#include "core/pack_internal.h"
#include "platform/os/pf_path.h"

#include <cstring>

PackFile* gPack;

// Offsets and sizes are 32-bit.
static const long long kMaxArchiveBytes = 1LL << 32;

static char sLastOpened[PK_LAST_OPENED_SIZE];
static int sCursor;                      // next entry of pkNextMember
static char sMemberName[PK_NAME_SIZE + 1];

int64_t pkFileSize(FILE* file) {
  long size = -1;
  if (fseek(file, 0, SEEK_END) == 0) size = ftell(file);
  if (size < 0 || fseek(file, 0, SEEK_SET) != 0) return -1;
  return size;
}

// A 32-bit field read as the file holds it, in host order.
static void fromBigEndian(uint32_t* field) {
  *field = utGetBE32(reinterpret_cast<const uint8_t*>(field));
}

int pkOpenForReading(PackFile* archive) {
  if (archive->file) return 1;
  // Only a regular file (a pipe would wait for ever, a folder reads as
  // nothing), or a file of the memory folder.
  FILE* f = nullptr;
  if (pfIsMemoryFile(archive->path)) {
    f = pfOpenFile(archive->path, "rb");
  } else if (pfOpenInputFile(archive->path, kMaxArchiveBytes, &f) != PF_INPUT_OK) {
    return 0;
  }
  if (!f) return 0;
  int64_t size = pkFileSize(f);
  if (size < 0) {
    fclose(f);
    return 0;
  }
  archive->file = f;
  archive->fileSize = size;
  return 1;
}

void pkCloseFile(PackFile* archive) {
  if (archive->file) fclose(archive->file);
  archive->file = nullptr;
  archive->fileSize = 0;
}

// Reads and checks the directory of the open archive file: 1 / 0.
static int readDirectory(PackFile* archive) {
  PackDirectory* dir = archive->dir;
  if (archive->fileSize < PK_DIRECTORY_SIZE) return 0;
  if (fread(dir, 1, PK_DIRECTORY_SIZE, archive->file) != PK_DIRECTORY_SIZE) return 0;
  fromBigEndian(&dir->version);
  fromBigEndian(&dir->count);
  if (dir->count > PK_MAX_MEMBERS) return 0;
  // Only the counted entries are turned to host order; the unused ones after
  // them stay as the file holds them and are written back so.
  for (uint32_t i = 0; i < dir->count; i++) {
    PackEntry& e = dir->entries[i];
    fromBigEndian(&e.offset);
    fromBigEndian(&e.size);
    fromBigEndian(&e.word);
    // A member is changed only by this session's own loose files.
    e.changed = 0;
  }
  return 1;
}

static void rememberLastOpened(const char* path) {
  size_t n = strlen(path);
  if (n > sizeof sLastOpened - 1) n = sizeof sLastOpened - 1;
  memcpy(sLastOpened, path, n);
  sLastOpened[n] = 0;
}

PackFile* pkOpen(const char* path, int create) {
  if (!path || strlen(path) >= sizeof(PackFile::path)) return nullptr;
  PackFile* archive = static_cast<PackFile*>(utAlloc(sizeof(PackFile)));
  if (!archive) return nullptr;
  archive->dir = static_cast<PackDirectory*>(utAlloc(sizeof(PackDirectory)));
  int ok = 0;
  if (archive->dir) {
    strcpy(archive->path, path);
    if (pkOpenForReading(archive)) {
      ok = readDirectory(archive);
    } else if (create) {
      archive->dir->version = 3;
      ok = pkWriteDirectoryTo(archive->dir, 1, path);
    }
  }
  if (!ok) {
    pkCloseFile(archive);
    utFree(archive->dir);
    utFree(archive);
    return nullptr;
  }
  rememberLastOpened(path);
  return archive;
}

int pkOpenMain(const char* path, int create) {
  if (gPack) return 0;
  gPack = pkOpen(path, create);
  return gPack ? 1 : 0;
}

int pkClose(PackFile* archive) {
  if (!archive) return 1;
  if (!pkCommit(archive)) return 0;
  if (gPack == archive) gPack = nullptr;
  pkCloseFile(archive);
  utFree(archive->dir);
  utFree(archive);
  return 1;
}

void pkCloseMain() {
  pkClose(gPack);
  gPack = nullptr;
}

PackFile* pkGetMain() { return gPack; }

PackEntry* pkLookup(PackFile* archive, const char* name) {
  if (!archive || !name) return nullptr;
  PackDirectory* dir = archive->dir;
  // The first letters are compared first: a look-up goes over the whole directory.
  for (uint32_t i = 0; i < dir->count; i++)
    if (dir->entries[i].name[0] == name[0] && strncmp(dir->entries[i].name, name, PK_NAME_SIZE) == 0)
      return &dir->entries[i];
  return nullptr;
}

PackEntry* pkFindMember(PackFile* archive, const char* name, int mode) {
  if (mode == 1) return pkBeginRewrite(archive, name);
  if (mode != 0) return nullptr;
  PackEntry* entry = pkLookup(archive, name);
  if (!entry || !pkOpenForReading(archive)) return nullptr;
  if (fseek(archive->file, (long)entry->offset, SEEK_SET) != 0) return nullptr;
  return entry;
}

PackEntry* pkFindMainMember(const char* name, int mode) { return pkFindMember(gPack, name, mode); }

void* pkLoadMember(PackFile* archive, const char* name) {
  if (!archive) archive = gPack;
  PackEntry* entry = pkFindMember(archive, name, 0);
  if (!entry || entry->size == 0) return nullptr;
  // A damaged directory may point past the end of the file.
  if ((int64_t)entry->offset + entry->size > archive->fileSize || entry->size > INT32_MAX) return nullptr;
  void* block = utAlloc((int32_t)entry->size);
  if (!block) return nullptr;
  if (fread(block, 1, entry->size, archive->file) != entry->size) {
    utFree(block);
    return nullptr;
  }
  return block;
}

void* pkLoadMainMember(const char* name) { return pkLoadMember(gPack, name); }

uint32_t pkMemberSize(PackFile* archive, const char* name) {
  PackEntry* entry = pkLookup(archive, name);
  return entry ? entry->size : 0;
}

uint32_t pkMainMemberSize(const char* name) { return pkMemberSize(gPack, name); }

int pkHasMember(PackFile* archive, const char* name) { return pkLookup(archive, name) ? 1 : 0; }

int pkMainHasMember(const char* name) { return pkHasMember(gPack, name); }

// The entry's name at the cursor, terminated, or null after the last.
static const char* memberAtCursor() {
  if (!gPack || sCursor < 0 || (uint32_t)sCursor >= gPack->dir->count) return nullptr;
  memcpy(sMemberName, gPack->dir->entries[sCursor].name, PK_NAME_SIZE);
  sMemberName[PK_NAME_SIZE] = 0;
  sCursor++;
  return sMemberName;
}

const char* pkFirstMember() {
  sCursor = 0;
  return memberAtCursor();
}

const char* pkNextMember() { return memberAtCursor(); }

uint32_t pkMainMemberWord(const char* name, uint32_t value) {
  PackEntry* entry = pkLookup(gPack, name);
  if (!entry) return 0;
  if (value != 0) entry->word = value;
  return entry->word;
}

const char* pkLastOpened() { return sLastOpened; }
