// File-system calls the program needs beyond the C library's stdio.
#pragma once
#include <cstdio>

enum PfPathKind {
  PF_PATH_NONE = 0,     // nothing there
  PF_PATH_FILE = 1,     // regular file
  PF_PATH_DIR = 2,      // folder
  PF_PATH_CHARDEV = 3,  // character device
  PF_PATH_OTHER = 4     // link target elsewhere, socket, pipe, ...
};

// What kind of entry the path names (links are followed).
PfPathKind pfPathKind(const char* path);
// Creates a folder; 0 on success, -1 on failure (an existing folder is a failure).
int pfMakeDir(const char* path);
// Removes a file; 0 on success, -1 on failure.
int pfRemoveFile(const char* path);
// Renames, replacing the target atomically; 0 on success, -1 on failure.
int pfRename(const char* from, const char* to);
// Flushes an open file to the disk; 0 on success, -1 on failure.
int pfSyncFile(FILE* file);
// With 0, pfSyncFile only flushes the file to the system (fuzz targets, which
// write thousands of files a second and never lose power); 1 again by default.
void pfSetFileSync(int toDisk);
// Makes the folder the current folder; 0 on success, -1 on failure.
int pfChangeDir(const char* path);
// The running program's file and its folder; 0 on success, -1 when unknown.
int pfProgramPath(char* out, int size);
int pfProgramFolder(char* out, int size);
// The user's private configuration folder ("$XDG_CONFIG_HOME/talvenor" or
// "~/.config/talvenor"), created with owner-only access; 0 on success.
int pfUserConfigFolder(char* out, int size);
