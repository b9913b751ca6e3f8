#include "platform/os/pf_path.h"

#include "platform/os/pf_file.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

enum { PATH_SIZE = 4096 };

static int exists(const char* path) {
  struct stat st;
  return lstat(path, &st) == 0;
}

int pfMatchInFolder(int folder, char* name, int size) {
  int copy = folder == AT_FDCWD ? open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC) : dup(folder);
  DIR* dir = copy >= 0 ? fdopendir(copy) : nullptr;
  if (!dir) {
    if (copy >= 0) close(copy);
    return 0;
  }
  char best[256] = "";
  while (dirent* e = readdir(dir)) {
    if (strcasecmp(e->d_name, name) != 0 || strlen(e->d_name) >= sizeof best) continue;
    if (!best[0] || strcmp(e->d_name, best) < 0) strcpy(best, e->d_name);
  }
  closedir(dir);
  if (!best[0] || (int)strlen(best) >= size) return 0;
  strcpy(name, best);
  return 1;
}

// The same for a folder named by its path ("" the current folder).
static int matchInFolder(const char* folder, char* name) {
  if (!folder[0]) return pfMatchInFolder(AT_FDCWD, name, 256);
  int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return 0;
  int found = pfMatchInFolder(fd, name, 256);
  close(fd);
  return found;
}

static int memoryKind(const char* path);

int pfResolvePath(const char* path, char* out, int size) {
  if (size <= 0) return PF_PATH_TOO_LONG;
  char result[PATH_SIZE];
  size_t len = 0;
  int missing = pfMemoryFolderOnly();  // the disk is not looked at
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
  if (pfMemoryFolderOnly()) return memoryKind(result) ? PF_PATH_FOUND : PF_PATH_MISSING;
  return missing ? PF_PATH_MISSING : PF_PATH_FOUND;
}

namespace {

struct MemoryFile {
  char path[256];  // empty while free
  const void* bytes;
  size_t size;
  char* written;  // the folder's own bytes of a file opened for writing (malloc'd)
  size_t writtenSize;
};

MemoryFile gMemoryFiles[PF_MEMORY_FILES];
bool gMemoryOnly = false;

MemoryFile* memoryFile(const char* path) {
  for (MemoryFile& m : gMemoryFiles)
    if (m.path[0] && strcmp(m.path, path) == 0) return &m;
  return nullptr;
}

void clearEntry(MemoryFile* m) {
  free(m->written);
  *m = MemoryFile{};
}

// The entry of the path, a free one named so when there is none; null when
// the folder is full or the path does not fit.
MemoryFile* entryFor(const char* path) {
  if (!path || !path[0] || strlen(path) >= sizeof gMemoryFiles[0].path) return nullptr;
  if (MemoryFile* m = memoryFile(path)) {  // replaced: its name stays
    free(m->written);
    m->written = nullptr;
    m->writtenSize = 0;
    return m;
  }
  for (MemoryFile& f : gMemoryFiles) {
    if (f.path[0]) continue;
    clearEntry(&f);
    strcpy(f.path, path);
    return &f;
  }
  return nullptr;
}

}  // namespace

int pfPutMemoryFile(const char* path, const void* bytes, size_t size) {
  if (!bytes && size) return -1;
  MemoryFile* m = entryFor(path);
  if (!m) return -1;
  m->bytes = bytes;
  m->size = size;
  return 0;
}

void pfRemoveMemoryFile(const char* path) {
  if (MemoryFile* m = path ? memoryFile(path) : nullptr) clearEntry(m);
}

int pfIsMemoryFile(const char* path) { return path && memoryFile(path) ? 1 : 0; }

void pfUseMemoryFolder(int only) { gMemoryOnly = only != 0; }

int pfMemoryFolderOnly() { return gMemoryOnly ? 1 : 0; }

static int memoryKind(const char* path) { return pfMemoryPathKind(path); }

int pfMemoryPathKind(const char* path) {
  if (!path) return 0;
  if (memoryFile(path)) return 1;  // PF_PATH_FILE
  size_t n = strlen(path);
  while (n > 0 && path[n - 1] == '/') n--;
  for (const MemoryFile& m : gMemoryFiles)
    if (m.path[0] && (n == 0 || (strncmp(m.path, path, n) == 0 && m.path[n] == '/'))) return 2;  // PF_PATH_DIR
  return 0;
}

int pfRemoveMemoryEntry(const char* path) {
  MemoryFile* m = path ? memoryFile(path) : nullptr;
  if (!m) return -1;
  clearEntry(m);
  return 0;
}

int pfRenameMemoryFile(const char* from, const char* to) {
  MemoryFile* source = from && to ? memoryFile(from) : nullptr;
  if (!source || !to[0] || strlen(to) >= sizeof source->path) return -1;
  if (strcmp(from, to) == 0) return 0;
  if (MemoryFile* target = memoryFile(to)) clearEntry(target);
  strcpy(source->path, to);
  return 0;
}

// A stream reading a memory file: the stream's buffer is its own, so that
// opening one costs one block (fuzz targets open thousands a second): a
// small one for a small file, 4 KB for a larger one. A stream of this kind
// reads a buffer at a time whatever the read asks, so a larger buffer would
// cost a small read of a large file (a directory) more than it saves a
// large read.
constexpr size_t MEMORY_BUFFER_MIN = 512, MEMORY_BUFFER_MAX = 4 << 10;
struct MemoryStream {
  const char* bytes;
  size_t size, at;
  char buffer[];  // MEMORY_BUFFER_MIN to MEMORY_BUFFER_MAX bytes
};

static ssize_t readMemory(void* cookie, char* out, size_t n) {
  MemoryStream* m = (MemoryStream*)cookie;
  size_t left = m->size - m->at;
  if (n > left) n = left;
  if (n) memcpy(out, m->bytes + m->at, n);
  m->at += n;
  return (ssize_t)n;
}

static int seekMemory(void* cookie, off64_t* offset, int whence) {
  MemoryStream* m = (MemoryStream*)cookie;
  int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? (int64_t)m->at : (int64_t)m->size;
  if (*offset < -base || *offset > (int64_t)m->size - base) return -1;
  m->at = (size_t)(base + *offset);
  *offset = (off64_t)m->at;
  return 0;
}

static int closeMemory(void* cookie) {
  free(cookie);
  return 0;
}

static FILE* readStream(const void* bytes, size_t size) {
  size_t buffer = size < MEMORY_BUFFER_MIN ? MEMORY_BUFFER_MIN : size > MEMORY_BUFFER_MAX ? MEMORY_BUFFER_MAX : size;
  MemoryStream* m = (MemoryStream*)malloc(sizeof(MemoryStream) + buffer);
  if (!m) return nullptr;
  m->bytes = (const char*)bytes;
  m->size = size;
  m->at = 0;
  cookie_io_functions_t functions = {readMemory, nullptr, seekMemory, closeMemory};
  FILE* f = fopencookie(m, "rb", functions);
  if (!f) {
    free(m);
    return nullptr;
  }
  setvbuf(f, m->buffer, _IOFBF, buffer);
  return f;
}

// The memory folder's side of an open: true when it answers for the path,
// with the stream (or null) in *out.
static bool openInMemory(const char* path, const char* mode, FILE** out) {
  *out = nullptr;
  bool reading = mode[0] == 'r' && !strchr(mode, '+');
  if (gMemoryOnly && !reading) {
    if (mode[0] != 'w' || strchr(mode, '+')) return true;  // only new files are written
    MemoryFile* m = entryFor(path);
    *out = m ? open_memstream(&m->written, &m->writtenSize) : nullptr;
    if (m && !*out) clearEntry(m);
    return true;
  }
  if (const MemoryFile* m = reading ? memoryFile(path) : nullptr) {
    const void* bytes = m->written ? m->written : m->bytes;
    size_t size = m->written ? m->writtenSize : m->size;
    *out = readStream(bytes, size);
    return true;
  }
  return gMemoryOnly;
}

int pfMemoryFileBytes(const char* path, const uint8_t** bytes, size_t* size) {
  const MemoryFile* m = path ? memoryFile(path) : nullptr;
  if (!m) return 0;
  *bytes = (const uint8_t*)(m->written ? m->written : m->bytes);
  *size = m->written ? m->writtenSize : m->size;
  return 1;
}

FILE* pfOpenMemoryFile(const char* path, size_t* size) {
  const MemoryFile* m = path ? memoryFile(path) : nullptr;
  if (!m) return nullptr;
  FILE* f;
  openInMemory(path, "rb", &f);
  if (f) *size = m->written ? m->writtenSize : m->size;
  return f;
}

// A file on the disk. Reading opens only a regular file, and never waits on
// a pipe or a device to do so.
static FILE* openOnDisk(const char* path, const char* mode) {
  if (mode[0] != 'r' || strchr(mode, '+')) return fopen(path, mode);
  FILE* f = nullptr;
  pfOpenDiskInputFile(path, INT64_MAX, &f);
  return f;
}

FILE* pfOpenExact(const char* path, const char* mode) {
  FILE* f;
  if (openInMemory(path, mode, &f)) return f;
  return openOnDisk(path, mode);
}

FILE* pfOpenFile(const char* path, const char* mode) {
  FILE* f;
  if (openInMemory(path, mode, &f)) return f;
  char resolved[PATH_SIZE];
  int r = pfResolvePath(path, resolved, sizeof resolved);
  if (r == PF_PATH_TOO_LONG) return nullptr;
  return openOnDisk(resolved, mode);
}
