// File-system calls the program needs beyond the C library's stdio.
#pragma once
#include <cstddef>
#include <cstdio>
#include <string>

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
int pfFileSyncOn();
// Makes the folder the current folder; 0 on success, -1 on failure.
int pfChangeDir(const char* path);
// The running program's file and its folder; 0 on success, -1 when unknown.
int pfProgramPath(char* out, int size);
int pfProgramFolder(char* out, int size);
// The user's private configuration folder ("$XDG_CONFIG_HOME/talvenor" or
// "~/.config/talvenor"), created with owner-only access; 0 on success.
int pfUserConfigFolder(char* out, int size);

// Opening files without being led elsewhere. A "plain path" is a relative
// path of plain names ("a", "dir/a"; no ".", "..", empty or absolute parts).

// Opens a file of the current folder (or below it, by a plain path) for binary
// reading, following no link on the way: each folder and the file itself are
// opened from the one before with links refused, and the file must be a
// regular file with a single name. The open file, or null.
FILE* pfOpenPlainFile(const char* path);
// The same, each part that no entry is named as written matched without
// regard to case as pfResolvePath does ("MISC.BIN" opens "misc.bin").
FILE* pfOpenPlainFileAnyCase(const char* path);

// Why an input file was refused.
enum PfInputResult {
  PF_INPUT_OK = 0,
  PF_INPUT_MISSING = -1,      // does not open
  PF_INPUT_NOT_FILE = -2,     // a folder, device, pipe or socket
  PF_INPUT_TOO_LARGE = -3,    // larger than the limit given
  PF_INPUT_READ_FAILED = -4,  // a read failed, or the file grew while read
};
// The reason as text: "" for PF_INPUT_OK, else e.g. "it is not a regular file".
const char* pfInputResultText(int result);
// Opens a regular file for binary reading after checking its kind and its
// size (at most limit bytes) on the open file: a PfInputResult, the file in
// *out when PF_INPUT_OK.
int pfOpenInputFile(const char* path, long long limit, FILE** out);
// The same on the disk alone: the memory folder is not looked at.
int pfOpenDiskInputFile(const char* path, long long limit, FILE** out);
// Reads a whole regular file of at most limit bytes the same way into *out.
int pfReadInputFile(const char* path, long long limit, std::string* out);

// Creates or empties a file for binary writing, refusing a link in its place
// and a file that has other names (hard links): the open file, or null.
FILE* pfCreateFileNoFollow(const char* path);
// Creates or empties the file name in the folder folder of the current
// folder (both single plain names), making the folder when it is missing;
// neither the folder nor the file may be a link, and the file must have no
// other name. The open file, or null.
FILE* pfCreateFileInFolder(const char* folder, const char* name);
// Opens an existing regular file for reading and writing the same way.
FILE* pfUpdateFileNoFollow(const char* path);
// Replacing a file whole, so that it is always either the old file or the
// new one: the bytes go to a temporary file beside it, "<name>.tmp.XXXXXXXX",
// created exclusively (a unique name, links refused) and locked while it is
// written; at the end it reaches the disk, is renamed over the file (a link
// there is replaced, never written through) and the folder is synced.
// Temporaries of the same file that no writer holds (left by a writer that
// was killed, or "<name>.tmp" of earlier versions) are removed at the begin.
// With the memory folder standing for the disk, "<path>.tmp" is written there.
struct PfReplace {
  FILE* file;      // the temporary, open for writing; null when none
  int folder;      // the folder, open; -1 in the memory folder
  char name[256];  // the file's name in the folder (the memory folder: its path)
  char temp[280];  // the temporary's
};
// 0 with r->file open, or -1.
int pfBeginReplace(PfReplace* r, const char* path);
// 0 when the file was replaced; -1 when anything failed: the temporary is
// removed and the old file stays.
int pfEndReplace(PfReplace* r);
// Ends by putting the file in place only when there is none yet (a link of
// the temporary's under the file's name, the temporary then removed): 0, -2
// when a file is there already (it stays as it is), -1 on failure.
int pfEndCreate(PfReplace* r);
// Gives up: removes the temporary; the old file stays.
void pfAbortReplace(PfReplace* r);
// Replaces the file at path with the bytes. A link at path is refused (-2),
// never written through; -1 on any other failure, 0 on success.
int pfReplaceFile(const char* path, const void* bytes, size_t size);
