// Paths as the program writes them: "\" and "/" both separate components,
// and a component that does not exist as written is matched without regard
// to case ("TVAWT3.TRN" opens "tvawt3.trn"). Relative paths are relative to
// the current folder, the program's folder.
#pragma once
#include <cstdio>

enum {
  PF_PATH_FOUND = 0,
  PF_PATH_MISSING = -1,   // no such entry; out holds the path to create it by
  PF_PATH_TOO_LONG = -2,  // the result does not fit out
};

// The system path of the entry the program's path names: separators made
// "/", each existing component in its spelling on the disk (when several
// differ only in case, the exact one, else the first in byte order), missing
// ones as written.
int pfResolvePath(const char* path, char* out, int size);

// fopen through pfResolvePath; null when the path cannot be resolved or opened.
// A path of the memory folder opened for reading reads its bytes instead.
FILE* pfOpenFile(const char* path, const char* mode);

// The memory folder, for fuzz targets that would otherwise spend their time
// writing files: a file put here under a path (compared exactly) is read by
// pfOpenFile from the caller's bytes, which must stay valid until the entry
// is replaced or removed (bytes may be null when size is 0). 0, or -1 when
// the folder is full (PF_MEMORY_FILES entries) or the path too long.
enum { PF_MEMORY_FILES = 8 };
int pfPutMemoryFile(const char* path, const void* bytes, size_t size);
void pfRemoveMemoryFile(const char* path);
// Whether the path names a file of the memory folder.
int pfIsMemoryFile(const char* path);
