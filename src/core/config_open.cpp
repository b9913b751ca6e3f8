#include "core/config.h"

#include "platform/os/pf_file.h"
#include "platform/os/pf_path.h"
#include "core/alloc.h"
#include "core/config_io.h"
#include "core/fileutil.h"

// Copies the file of that name in the current folder to target and deletes
// the old one once the copy is complete; the old file stays on any failure.
static void moveIntoSettings(const char* name, const char* target) {
  if (pfPathKind(name) != PF_PATH_FILE) return;
  FILE* old = pfOpenExact(name, "rb");
  if (!old) return;
  long length = fseek(old, 0, SEEK_END) == 0 ? ftell(old) : -1;
  if (length < 0 || length > INT32_MAX || fseek(old, 0, SEEK_SET) != 0) {
    fclose(old);
    return;
  }
  char* block = length > 0 ? (char*)utAlloc((int32_t)length) : nullptr;
  bool ok = length == 0 || (block && fread(block, 1, (size_t)length, old) == (size_t)length);
  fclose(old);
  CfWriter writer;
  if (ok && cfBeginWrite(&writer, target) == 0) {
    if (length > 0 && fwrite(block, 1, (size_t)length, writer.file) != (size_t)length) cfAbortWrite(&writer);
    else if (cfEndWrite(&writer) == 0) utDeleteFile(name);
  }
  utFree(block);
}

FILE* cfOpen(const char* name, const char* mode) {
  char path[CF_PATH_SIZE];
  if (cfSettingsPath(path, sizeof path, name) != 0) return nullptr;
  FILE* file = pfOpenExact(path, mode);
  if (file) return file;
  // Only a file that is not in "settings" at all is taken from the current
  // folder, so an unreadable newer file is never replaced by an older one.
  if (pfPathKind(path) != PF_PATH_NONE) return nullptr;
  moveIntoSettings(name, path);
  return pfOpenExact(path, mode);
}
