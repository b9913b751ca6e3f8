// Replacing a file whole: the new bytes go to a temporary file of their own
// beside it, which is renamed over the file once they are on the disk.
//
// A temporary is "<name>.tmp.XXXXXXXX" (eight letters and digits), created
// exclusively with links refused, and locked (flock) by its writer until it
// has been renamed. A temporary that nobody holds locked was left by a
// writer that was killed: the next writer of the same file removes it.
#include "platform/os/pf_file.h"

#include "platform/os/pf_path.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <string>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char kTempMark[] = ".tmp";
enum { SUFFIX = 8, TRIES = 16 };
const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// Splits path into its folder (opened) and its last name; false when the
// name is empty, "." or "..", or does not fit.
bool openFolder(const char* path, int* folder, char* name, size_t size) {
  const char* slash = strrchr(path, '/');
  const char* base = slash ? slash + 1 : path;
  if (!base[0] || strcmp(base, ".") == 0 || strcmp(base, "..") == 0 || strlen(base) >= size) return false;
  strcpy(name, base);
  std::string dir = slash ? std::string(path, slash == path ? 1 : (size_t)(slash - path)) : std::string(".");
  *folder = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  return *folder >= 0;
}

// Whether entry is a temporary of the file name: "<name>.tmp.XXXXXXXX", or
// "<name>.tmp" as earlier versions of the program wrote it.
bool temporaryOf(const char* entry, const char* name) {
  size_t n = strlen(name), m = sizeof kTempMark - 1;
  if (strncmp(entry, name, n) != 0 || strncmp(entry + n, kTempMark, m) != 0) return false;
  const char* rest = entry + n + m;
  if (!rest[0]) return true;
  if (rest[0] != '.' || strlen(rest + 1) != SUFFIX) return false;
  for (const char* c = rest + 1; *c; c++)
    if (!strchr(kLetters, *c)) return false;
  return true;
}

// Whether the entry name of the folder is still the file open as fd.
bool stillNamed(int folder, const char* name, int fd) {
  struct stat a, b;
  return fstat(fd, &a) == 0 && fstatat(folder, name, &b, AT_SYMLINK_NOFOLLOW) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

// Removes the temporaries of name that no writer holds: regular files of
// this user that can be locked. Links and other users' files are left.
void removeStale(int folder, const char* name) {
  int copy = dup(folder);
  DIR* dir = copy >= 0 ? fdopendir(copy) : nullptr;
  if (!dir) {
    if (copy >= 0) close(copy);
    return;
  }
  while (dirent* e = readdir(dir)) {
    if (!temporaryOf(e->d_name, name)) continue;
    int fd = openat(folder, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        stillNamed(folder, e->d_name, fd))
      unlinkat(folder, e->d_name, 0);
    close(fd);
  }
  closedir(dir);
}

void randomSuffix(char* out) {
  unsigned char bytes[SUFFIX];
  if (getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != (ssize_t)sizeof bytes) {
    static unsigned counter;
    unsigned long long v = (unsigned long long)getpid() * 1000003ull ^ (unsigned long long)time(nullptr) ^ ++counter;
    for (unsigned char& b : bytes) b = (unsigned char)(v >>= 5);
  }
  for (int i = 0; i < SUFFIX; i++) out[i] = kLetters[bytes[i] % (sizeof kLetters - 1)];
  out[SUFFIX] = 0;
}

// A new temporary of name in the folder, created and locked: its
// descriptor (its name in temp), or -1.
int createTemporary(int folder, const char* name, char* temp, size_t size) {
  for (int attempt = 0; attempt < TRIES; attempt++) {
    char suffix[SUFFIX + 1];
    randomSuffix(suffix);
    if ((size_t)snprintf(temp, size, "%s%s.%s", name, kTempMark, suffix) >= size) return -1;
    int fd = openat(folder, temp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return -1;
    }
    // Between the creation and the lock another writer may have taken it
    // for stale and removed it: then it is made again.
    if (flock(fd, LOCK_EX) == 0 && stillNamed(folder, temp, fd)) return fd;
    close(fd);
  }
  return -1;
}

void closeFolder(PfReplace* r) {
  if (r->folder >= 0) close(r->folder);
  r->folder = -1;
}

}  // namespace

int pfBeginReplace(PfReplace* r, const char* path) {
  r->file = nullptr;
  r->folder = -1;
  r->name[0] = r->temp[0] = 0;
  if (!path || !path[0]) return -1;
  if (pfMemoryFolderOnly()) {
    // The memory folder: no other writer, no disk.
    if (snprintf(r->name, sizeof r->name, "%s", path) >= (int)sizeof r->name) return -1;
    snprintf(r->temp, sizeof r->temp, "%s%s", path, kTempMark);
    r->file = pfOpenExact(r->temp, "wb");
    return r->file ? 0 : -1;
  }
  if (!openFolder(path, &r->folder, r->name, sizeof r->name)) return -1;
  removeStale(r->folder, r->name);
  int fd = createTemporary(r->folder, r->name, r->temp, sizeof r->temp);
  r->file = fd >= 0 ? fdopen(fd, "wb") : nullptr;
  if (r->file) return 0;
  if (fd >= 0) {
    unlinkat(r->folder, r->temp, 0);
    close(fd);
  }
  closeFolder(r);
  return -1;
}

int pfEndReplace(PfReplace* r) {
  if (!r->file) return -1;
  if (r->folder < 0) {
    bool ok = !ferror(r->file);
    ok = fclose(r->file) == 0 && ok;
    r->file = nullptr;
    if (ok && pfRename(r->temp, r->name) == 0) return 0;
    pfRemoveFile(r->temp);
    return -1;
  }
  // Renamed while still locked, so that no other writer takes it for stale.
  bool ok = !ferror(r->file) && pfSyncFile(r->file) == 0 && renameat(r->folder, r->temp, r->folder, r->name) == 0;
  if (ok && pfFileSyncOn()) fsync(r->folder);  // the rename itself reaches the disk
  if (!ok) unlinkat(r->folder, r->temp, 0);
  fclose(r->file);
  r->file = nullptr;
  closeFolder(r);
  return ok ? 0 : -1;
}

int pfEndCreate(PfReplace* r) {
  if (!r->file) return -1;
  if (r->folder < 0) {
    // The memory folder has no other writer: the name is looked at, then taken.
    if (pfMemoryPathKind(r->name) != 0) {
      pfAbortReplace(r);
      return -2;
    }
    return pfEndReplace(r);
  }
  // Linked in under the file's name only where there is none: a file made
  // meanwhile by another writer stays.
  bool ok = !ferror(r->file) && pfSyncFile(r->file) == 0;
  int result = -1;
  if (ok && linkat(r->folder, r->temp, r->folder, r->name, 0) == 0) result = 0;
  else if (ok && errno == EEXIST) result = -2;
  unlinkat(r->folder, r->temp, 0);
  if (result == 0 && pfFileSyncOn()) fsync(r->folder);
  fclose(r->file);
  r->file = nullptr;
  closeFolder(r);
  return result;
}

void pfAbortReplace(PfReplace* r) {
  if (!r->file) return;
  if (r->folder >= 0) unlinkat(r->folder, r->temp, 0);
  fclose(r->file);
  r->file = nullptr;
  if (r->folder < 0) pfRemoveFile(r->temp);
  closeFolder(r);
}

int pfReplaceFile(const char* path, const void* bytes, size_t size) {
  struct stat st;
  if (lstat(path, &st) == 0 && S_ISLNK(st.st_mode)) return -2;
  PfReplace r;
  if (pfBeginReplace(&r, path) != 0) return -1;
  if (size > 0 && fwrite(bytes, 1, size, r.file) != size) {
    pfAbortReplace(&r);
    return -1;
  }
  return pfEndReplace(&r);
}
