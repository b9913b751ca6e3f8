// Opening files without following links, and reading input files whose kind
// and size are checked on the open descriptor.
#include "platform/os/pf_file.h"

#include "platform/os/pf_path.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A regular file with a single name.
bool plainRegular(int fd) {
  struct stat st;
  return fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1;
}

// Clears O_NONBLOCK, set only so that opening a pipe does not wait.
bool blocking(int fd) {
  int flags = fcntl(fd, F_GETFL);
  return flags >= 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

FILE* wrap(int fd, const char* mode) {
  FILE* file = fd >= 0 ? fdopen(fd, mode) : nullptr;
  if (!file && fd >= 0) close(fd);
  return file;
}

// pfOpenPlainFile, each part named as written or, when no entry is named so
// and anyCase is set, as the folder spells it.
FILE* openPlain(const char* path, bool anyCase) {
  if (!path || !path[0] || path[0] == '/') return nullptr;
  int dir = AT_FDCWD;
  const char* part = path;
  FILE* result = nullptr;
  for (;;) {
    const char* slash = strchr(part, '/');
    size_t length = slash ? (size_t)(slash - part) : strlen(part);
    char name[256];
    if (length == 0 || length >= sizeof name) break;
    memcpy(name, part, length);
    name[length] = 0;
    if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0) break;
    int flags = O_RDONLY | O_NOFOLLOW | O_CLOEXEC | (slash ? O_DIRECTORY : O_NONBLOCK);
    int fd = openat(dir, name, flags);
    if (fd < 0 && errno == ENOENT && anyCase && pfMatchInFolder(dir, name, sizeof name) == 1) fd = openat(dir, name, flags);
    if (dir != AT_FDCWD) close(dir);
    dir = AT_FDCWD;
    if (fd < 0) return nullptr;
    if (slash) {
      dir = fd;
      part = slash + 1;
      continue;
    }
    if (plainRegular(fd) && blocking(fd)) result = wrap(fd, "rb");
    else close(fd);
    return result;
  }
  if (dir != AT_FDCWD) close(dir);
  return nullptr;
}

}  // namespace

FILE* pfOpenPlainFile(const char* path) { return openPlain(path, false); }

FILE* pfOpenPlainFileAnyCase(const char* path) { return openPlain(path, true); }

const char* pfInputResultText(int result) {
  switch (result) {
    case PF_INPUT_OK: return "";
    case PF_INPUT_MISSING: return "it cannot be opened";
    case PF_INPUT_NOT_FILE: return "it is not a regular file";
    case PF_INPUT_TOO_LARGE: return "it is too large";
    default: return "it cannot be read";
  }
}

int pfOpenInputFile(const char* path, long long limit, FILE** out) {
  *out = nullptr;
  if (pfMemoryFolderOnly() || pfIsMemoryFile(path)) {
    size_t size = 0;
    FILE* f = pfOpenMemoryFile(path, &size);
    if (!f) return PF_INPUT_MISSING;
    if ((long long)size > limit) {
      fclose(f);
      return PF_INPUT_TOO_LARGE;
    }
    *out = f;
    return PF_INPUT_OK;
  }
  return pfOpenDiskInputFile(path, limit, out);
}

int pfOpenDiskInputFile(const char* path, long long limit, FILE** out) {
  *out = nullptr;
  int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return PF_INPUT_MISSING;
  struct stat st;
  int result = PF_INPUT_OK;
  if (fstat(fd, &st) != 0 || !blocking(fd)) result = PF_INPUT_READ_FAILED;
  else if (!S_ISREG(st.st_mode)) result = PF_INPUT_NOT_FILE;
  else if (st.st_size > limit) result = PF_INPUT_TOO_LARGE;
  if (result != PF_INPUT_OK) {
    close(fd);
    return result;
  }
  *out = wrap(fd, "rb");
  return *out ? PF_INPUT_OK : PF_INPUT_READ_FAILED;
}

int pfReadInputFile(const char* path, long long limit, std::string* out) {
  out->clear();
  FILE* file;
  int result = pfOpenInputFile(path, limit, &file);
  if (result != PF_INPUT_OK) return result;
  char chunk[65536];
  size_t n;
  while ((n = fread(chunk, 1, sizeof chunk, file)) > 0) {
    if ((long long)(out->size() + n) > limit) {
      result = PF_INPUT_TOO_LARGE;  // it grew while it was read
      break;
    }
    out->append(chunk, n);
  }
  if (result == PF_INPUT_OK && ferror(file)) result = PF_INPUT_READ_FAILED;
  fclose(file);
  if (result != PF_INPUT_OK) out->clear();
  return result;
}

FILE* pfCreateFileNoFollow(const char* path) {
  int fd = open(path, O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  // Emptied only once it is known to be a file of its own.
  if (!plainRegular(fd) || !blocking(fd) || ftruncate(fd, 0) != 0) {
    close(fd);
    return nullptr;
  }
  return wrap(fd, "wb");
}

// A single plain name: no slash, not "." or "..", not empty.
static bool plainName(const char* name) {
  return name && name[0] && !strchr(name, '/') && strcmp(name, ".") != 0 && strcmp(name, "..") != 0;
}

FILE* pfCreateFileInFolder(const char* folder, const char* name) {
  if (!plainName(folder) || !plainName(name)) return nullptr;
  int dir = openat(AT_FDCWD, folder, O_RDONLY | O_NOFOLLOW | O_DIRECTORY | O_CLOEXEC);
  // Missing: made here, or by another process at the same moment.
  if (dir < 0 && errno == ENOENT && (mkdirat(AT_FDCWD, folder, 0755) == 0 || errno == EEXIST))
    dir = openat(AT_FDCWD, folder, O_RDONLY | O_NOFOLLOW | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return nullptr;
  int fd = openat(dir, name, O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  close(dir);
  if (fd < 0) return nullptr;
  if (!plainRegular(fd) || !blocking(fd) || ftruncate(fd, 0) != 0) {
    close(fd);
    return nullptr;
  }
  return wrap(fd, "wb");
}

FILE* pfUpdateFileNoFollow(const char* path) {
  int fd = open(path, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  if (!plainRegular(fd) || !blocking(fd)) {
    close(fd);
    return nullptr;
  }
  return wrap(fd, "r+b");
}
