// The archive container: one file of up to 600 named members behind a fixed
// 19,208-byte big-endian directory. One archive at a time is the current one.
//
// Reading is all the program does during play. The write side rewrites
// members through loose files in the current folder (one per member, named
// after it) and commits them when the archive is closed: in place when every
// changed member keeps its size, else by rebuilding the archive through the
// temporary file "qq98qqx.tmp".
#pragma once
#include <cstdint>
#include <cstdio>

enum {
  PK_MAX_MEMBERS = 600,
  PK_NAME_SIZE = 12,
  PK_DIRECTORY_SIZE = 8 + PK_MAX_MEMBERS * 32,  // 19,208
  PK_COPY_BLOCK = 32768,
  PK_MAX_WRITERS = 8,  // loose files open for writing at one time
  PK_LAST_OPENED_SIZE = 48
};

// One directory entry, 32 bytes on disk and in memory (host order in memory).
struct PackEntry {
  char name[PK_NAME_SIZE];  // zero-padded; a 12-character name has no terminator
  uint32_t writer;          // 1 + index of the member's open loose file while it is rewritten
  uint32_t offset;          // of the member's data from the start of the file
  uint32_t size;            // of the member's data
  uint32_t word;            // free word per member (pkMainMemberWord)
  uint32_t changed;         // 1 while the member's new content is held in a loose file
};
static_assert(sizeof(PackEntry) == 32, "archive entries are 32 bytes");

struct PackDirectory {
  uint32_t version;  // 3 when created by the program
  uint32_t count;    // 0..600
  PackEntry entries[PK_MAX_MEMBERS];  // after count: unused, in the file's byte order
};
static_assert(sizeof(PackDirectory) == PK_DIRECTORY_SIZE, "the directory is 19,208 bytes");

// An open archive.
struct PackFile {
  char path[256];
  FILE* file;          // opened for reading on first use
  int64_t fileSize;    // of the file while it is open for reading
  PackDirectory* dir;  // host byte order
};

extern PackFile* gPack;

// Opens an archive (creating an empty one when it is missing and create is
// set): the archive, or null when it cannot be read or its directory is bad.
PackFile* pkOpen(const char* path, int create);
// Opens an archive as the current one: 1, or 0 when one is current already
// (it stays) or the open failed.
int pkOpenMain(const char* path, int create);
// Commits changed members and releases the archive: 1, or 0 when the commit
// failed (the archive is then kept open). A null archive gives 1.
int pkClose(PackFile* archive);
void pkCloseMain();
PackFile* pkGetMain();

// A new block (utAlloc) holding the whole member, or null when it is missing,
// empty, lies outside the file or cannot be read. Null archive: the current one.
void* pkLoadMember(PackFile* archive, const char* name);
void* pkLoadMainMember(const char* name);
// The member's size, 0 when absent (or for a null archive).
uint32_t pkMemberSize(PackFile* archive, const char* name);
uint32_t pkMainMemberSize(const char* name);
// 1 when the archive has the member, else 0 (also for a null archive).
int pkHasMember(PackFile* archive, const char* name);
int pkMainHasMember(const char* name);
// The names of the current archive's entries in directory order, null after
// the last. The text stays valid until the next call.
const char* pkFirstMember();
const char* pkNextMember();
// The member's entry, or null. Mode 0 positions the archive file at the
// member's data; mode 1 opens the member's loose file for a rewrite (adding
// the entry when it is new).
PackEntry* pkFindMember(PackFile* archive, const char* name, int mode);
PackEntry* pkFindMainMember(const char* name, int mode);

// Writing (the current archive only).
// Writes the member's new content to its loose file: 1, or 0 on failure (the
// member then keeps its old content). With freeData the block is freed.
int pkWriteMainMember(const void* data, const char* name, int32_t size, int freeData);
// Marks a member (added when new) as held in its loose file: 1, or 0.
int pkMarkMainMember(const char* name);
// The member's free word after storing a non-zero value; 0 when it is missing.
uint32_t pkMainMemberWord(const char* name, uint32_t value);
// Writes the current archive's directory to the start of the file at path,
// creating the file (create = 1) or overwriting the start of it: 1, or 0.
int pkWriteDirectory(int create, const char* path);

// The path of the archive opened last (at most 47 characters kept).
const char* pkLastOpened();
