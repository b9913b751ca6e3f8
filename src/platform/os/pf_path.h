// Paths as the program writes them: "\" and "/" both separate components,
// and a component that does not exist as written is matched without regard
// to case ("TVAWT3.TRN" opens "tvawt3.trn"). Relative paths are relative to
// the current folder, the program's folder.
#pragma once
#include <cstddef>
#include <cstdint>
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

// Finds the entry of the open folder (a descriptor, or AT_FDCWD for the
// current folder) whose name equals name without regard to case, the first
// in byte order when several do, and copies its spelling into name (of size
// bytes): 1, or 0 when there is none.
int pfMatchInFolder(int folder, char* name, int size);

// fopen through pfResolvePath; null when the path cannot be resolved or opened.
// For reading, only a regular file opens (pfOpenInputFile): a pipe, device,
// socket or folder is refused at once, never waited on.
// A path of the memory folder opened for reading reads its bytes instead.
FILE* pfOpenFile(const char* path, const char* mode);
// fopen of the path as written (no case matching), with the memory folder
// and the reading rule as pfOpenFile has them.
FILE* pfOpenExact(const char* path, const char* mode);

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

// With 1, the memory folder stands for the whole file system: pfOpenFile opens
// only its files (missing ones do not open) and, for writing ("w" modes),
// makes a file there whose bytes the folder keeps once the stream is closed;
// pfResolvePath, pfPathKind, pfMakeDir, pfRemoveFile, pfRename and
// pfOpenInputFile work on it alone (folders
// are implied by the paths of its files: making one does nothing and
// succeeds). The disk is not touched, for fuzz targets of readers that also
// write. A file must be closed before it is renamed or removed. 0 again by
// default: the disk, with the memory folder's files only read.
void pfUseMemoryFolder(int only);
int pfMemoryFolderOnly();
// The memory folder's side of those calls while it stands for the disk.
int pfMemoryPathKind(const char* path);  // a PfPathKind
int pfRemoveMemoryEntry(const char* path);
int pfRenameMemoryFile(const char* from, const char* to);
// A stream reading the memory folder's file at path, with its size in *size;
// null when the folder has no such file.
FILE* pfOpenMemoryFile(const char* path, size_t* size);
// The bytes of the memory folder's file at path as they are now: 1, or 0
// when the folder has no such file.
int pfMemoryFileBytes(const char* path, const uint8_t** bytes, size_t* size);
