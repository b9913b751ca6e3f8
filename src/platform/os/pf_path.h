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
FILE* pfOpenFile(const char* path, const char* mode);
