/*
 * Wraps POSIX file calls, turning their failures into -1 or, for the kind query, no entry. The
 * kind, make, remove and rename calls first ask whether the memory folder stands for the disk and,
 * if so, leave the disk alone. One process-wide flag decides whether a sync goes on to fsync.
 */
#include "platform/os/pf_file.h"

#include "platform/os/pf_path.h"

#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

PfPathKind pfPathKind(const char* path) {
  if (pfMemoryFolderOnly()) return (PfPathKind)pfMemoryPathKind(path);
  struct stat st;
  if (stat(path, &st) != 0) return PF_PATH_NONE;
  if (S_ISREG(st.st_mode)) return PF_PATH_FILE;
  if (S_ISDIR(st.st_mode)) return PF_PATH_DIR;
  if (S_ISCHR(st.st_mode)) return PF_PATH_CHARDEV;
  return PF_PATH_OTHER;
}

int pfMakeDir(const char* path) {
  if (pfMemoryFolderOnly()) return 0;
  return mkdir(path, 0777) == 0 ? 0 : -1;
}

int pfRemoveFile(const char* path) {
  if (pfMemoryFolderOnly()) return pfRemoveMemoryEntry(path);
  return unlink(path) == 0 ? 0 : -1;
}

int pfRename(const char* from, const char* to) {
  if (pfMemoryFolderOnly()) return pfRenameMemoryFile(from, to);
  return rename(from, to) == 0 ? 0 : -1;
}

static bool sSyncToDisk = true;

void pfSetFileSync(int toDisk) { sSyncToDisk = toDisk != 0; }

int pfFileSyncOn() { return sSyncToDisk ? 1 : 0; }

// The stdio buffer is emptied first, since fsync covers only what has already reached the system.
int pfSyncFile(FILE* file) {
  if (fflush(file) != 0) return -1;
  if (!sSyncToDisk || fileno(file) < 0) return 0;  // a stream in memory has no disk
  return fsync(fileno(file)) == 0 ? 0 : -1;
}

int pfChangeDir(const char* path) { return chdir(path) == 0 ? 0 : -1; }

int pfProgramPath(char* out, int size) {
  if (size <= 1) return -1;
  // readlink writes no terminating zero, so one byte is held back for it.
  ssize_t n = readlink("/proc/self/exe", out, (size_t)size - 1);
  if (n <= 0) return -1;
  out[n] = 0;
  return 0;
}

int pfProgramFolder(char* out, int size) {
  if (pfProgramPath(out, size) != 0) return -1;
  char* slash = strrchr(out, '/');
  if (!slash) return -1;
  // For "/prog" the slash is the root itself and stays, giving "/"; "/opt/prog" becomes "/opt".
  if (slash == out) slash[1] = 0;
  else *slash = 0;
  return 0;
}

// A folder that already exists counts as success and keeps the mode it has.
static int makePrivateDir(const char* path) {
  if (mkdir(path, 0700) == 0) return 0;
  struct stat st;
  return stat(path, &st) == 0 && S_ISDIR(st.st_mode) ? 0 : -1;
}

int pfUserConfigFolder(char* out, int size) {
  const char* xdg = getenv("XDG_CONFIG_HOME");
  const char* home = getenv("HOME");
  int n;
  if (xdg && xdg[0] == '/') {
    n = snprintf(out, (size_t)size, "%s", xdg);
  } else if (home && home[0] == '/') {
    n = snprintf(out, (size_t)size, "%s/.config", home);
  } else {
    return -1;
  }
  if (n <= 0 || n >= size) return -1;
  makePrivateDir(out);
  // sizeof counts the terminating zero: with n = 20 the buffer must hold at least 30 bytes.
  if ((size_t)n + sizeof("/talvenor") > (size_t)size) return -1;
  strcat(out, "/talvenor");
  return makePrivateDir(out);
}
