/*
 * Checks what kind of thing a path names before acting on it, and reads text files line by line.
 */
#include "core/fileutil.h"

#include "platform/os/pf_file.h"

#include <cstring>

int utFileExists(const char* path) { return pfPathKind(path) != PF_PATH_NONE ? 1 : 0; }

int utMakeDir(const char* path) { return pfMakeDir(path); }

int utDeleteFile(const char* path) {
  switch (pfPathKind(path)) {
    case PF_PATH_NONE: return -1;
    case PF_PATH_DIR:
    case PF_PATH_CHARDEV: return -2;
    case PF_PATH_FILE: return pfRemoveFile(path);
    default: return -3;
  }
}

char* utReadLine(char* buffer, int size, FILE* file) {
  if (size <= 0 || !fgets(buffer, size, file)) return nullptr;
  size_t n = strlen(buffer);
  // A line longer than size - 1 has no line feed yet; its rest comes from the next call.
  if (n > 0 && buffer[n - 1] == '\n') buffer[n - 1] = 0;
  return buffer;
}
