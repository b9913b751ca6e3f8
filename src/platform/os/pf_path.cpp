#include "platform/os/pf_path.h"

#include <cstring>
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

enum { PATH_SIZE = 4096 };

static int exists(const char* path) {
  struct stat st;
  return lstat(path, &st) == 0;
}

// Finds the entry of the folder whose name equals name without regard to
// case; copies its spelling into name. 1 when found.
static int matchInFolder(const char* folder, char* name) {
  DIR* dir = opendir(folder[0] ? folder : ".");
  if (!dir) return 0;
  char best[256] = "";
  while (dirent* e = readdir(dir)) {
    if (strcasecmp(e->d_name, name) != 0 || strlen(e->d_name) >= sizeof best) continue;
    if (!best[0] || strcmp(e->d_name, best) < 0) strcpy(best, e->d_name);
  }
  closedir(dir);
  if (!best[0]) return 0;
  strcpy(name, best);
  return 1;
}

int pfResolvePath(const char* path, char* out, int size) {
  if (size <= 0) return PF_PATH_TOO_LONG;
  char result[PATH_SIZE];
  size_t len = 0;
  int missing = 0;
  const char* p = path;
  if (*p == '/' || *p == '\\') result[len++] = '/';
  result[len] = 0;
  while (*p) {
    while (*p == '/' || *p == '\\') p++;
    size_t n = strcspn(p, "/\\");
    if (n == 0) break;
    if (n >= 256 || len + n + 2 >= sizeof result) return PF_PATH_TOO_LONG;
    char name[256];
    memcpy(name, p, n);
    name[n] = 0;
    p += n;
    size_t folderLen = len;
    if (len > 0 && result[len - 1] != '/') result[len++] = '/';
    memcpy(result + len, name, n + 1);
    if (!missing && !exists(result)) {
      char folder[PATH_SIZE];
      memcpy(folder, result, folderLen);
      folder[folderLen] = 0;
      if (matchInFolder(folder, name)) memcpy(result + len, name, n + 1);
      else missing = 1;
    }
    len += n;
  }
  if ((int)len + 1 > size) return PF_PATH_TOO_LONG;
  memcpy(out, result, len + 1);
  return missing ? PF_PATH_MISSING : PF_PATH_FOUND;
}

namespace {

struct MemoryFile {
  char path[256];  // empty while free
  const void* bytes;
  size_t size;
};

MemoryFile gMemoryFiles[PF_MEMORY_FILES];

MemoryFile* memoryFile(const char* path) {
  for (MemoryFile& m : gMemoryFiles)
    if (m.path[0] && strcmp(m.path, path) == 0) return &m;
  return nullptr;
}

}  // namespace

int pfPutMemoryFile(const char* path, const void* bytes, size_t size) {
  if (!path || !path[0] || strlen(path) >= sizeof gMemoryFiles[0].path || (!bytes && size)) return -1;
  MemoryFile* m = memoryFile(path);
  for (MemoryFile& f : gMemoryFiles)
    if (!m && !f.path[0]) m = &f;
  if (!m) return -1;
  strcpy(m->path, path);
  m->bytes = bytes;
  m->size = size;
  return 0;
}

void pfRemoveMemoryFile(const char* path) {
  if (MemoryFile* m = path ? memoryFile(path) : nullptr) *m = MemoryFile{};
}

int pfIsMemoryFile(const char* path) { return path && memoryFile(path) ? 1 : 0; }

FILE* pfOpenFile(const char* path, const char* mode) {
  if (const MemoryFile* m = mode[0] == 'r' && !strchr(mode, '+') ? memoryFile(path) : nullptr)
    return m->size ? fmemopen(const_cast<void*>(m->bytes), m->size, "rb") : fopen("/dev/null", "rb");
  char resolved[PATH_SIZE];
  int r = pfResolvePath(path, resolved, sizeof resolved);
  if (r == PF_PATH_TOO_LONG) return nullptr;
  return fopen(resolved, mode);
}
