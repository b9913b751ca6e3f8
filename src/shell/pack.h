// The archive container: one file of up to 600 named members behind a fixed
// 19,208-byte big-endian directory. One archive at a time is the current one.
#pragma once
#include <cstdint>
#include <cstdio>

enum {
  PK_MAX_MEMBERS = 600,
  PK_NAME_SIZE = 12,
  PK_DIRECTORY_SIZE = 8 + PK_MAX_MEMBERS * 32,  // 19,208
  PK_COPY_BLOCK = 32768
};

// One directory entry, 32 bytes on disk and in memory (host order in memory).
struct PackEntry {
  char name[PK_NAME_SIZE];  // zero-padded; a 12-character name has no terminator
  uint32_t writer;          // index of the member's open loose file while it is rewritten
  uint32_t offset;          // of the member's data from the start of the file
  uint32_t size;            // of the member's data
  uint32_t word;            // free word per member (pkMainMemberWord)
  uint32_t changed;         // 1 while the member's new content is held in a loose file
};
static_assert(sizeof(PackEntry) == 32, "archive entries are 32 bytes");

struct PackDirectory {
  uint32_t version;  // 3 when created by the program
  uint32_t count;    // 0..600
  PackEntry entries[PK_MAX_MEMBERS];
};
static_assert(sizeof(PackDirectory) == PK_DIRECTORY_SIZE, "the directory is 19,208 bytes");

// An open archive.
struct PackFile {
  char path[256];
  FILE* file;            // opened for reading on first use
  PackDirectory* dir;    // host byte order
};

extern PackFile* gPack;

PackFile* pkOpen(const char* path, int create);
int pkOpenMain(const char* path, int create);
int pkClose(PackFile* archive);
void pkCloseMain();
PackFile* pkGetMain();

void* pkLoadMember(PackFile* archive, const char* name);
void* pkLoadMainMember(const char* name);
void* pkLoadMainMemberNumbered(const char* pattern, int number);
uint32_t pkMemberSize(PackFile* archive, const char* name);
uint32_t pkMainMemberSize(const char* name);
int pkHasMember(PackFile* archive, const char* name);
int pkMainHasMember(const char* name);
const char* pkFirstMember();
const char* pkNextMember();
PackEntry* pkFindMember(PackFile* archive, const char* name, int mode);
PackEntry* pkFindMainMember(const char* name, int mode);

int pkWriteMainMember(const void* data, const char* name, int32_t size, int freeData);
int pkMarkMainMember(const char* name);
uint32_t pkMainMemberWord(const char* name, uint32_t value);
int pkWriteDirectory(int create, const char* path);

// The path of the archive opened last (at most 47 characters kept).
const char* pkLastOpened();
