/*
 * Builds paths under "settings" and wraps a file replacement in a CfWriter: a caller begins,
 * prints to writer->file, then ends or aborts, and a null file marks a writer with no write in
 * progress.
 */
#include "core/config_io.h"

#include "platform/os/pf_file.h"
#include "core/fileutil.h"

int cfSettingsPath(char* out, int size, const char* name) {
  // The result is ignored because an existing folder also counts as a failure.
  utMakeDir("settings");
  int n = snprintf(out, (size_t)size, "settings/%s", name);
  // A length of size or more means the path was cut, so it is refused.
  return n > 0 && n < size ? 0 : -1;
}

int cfBeginWrite(CfWriter* writer, const char* path) {
  writer->file = nullptr;
  if (pfBeginReplace(&writer->replace, path) != 0) return -1;
  writer->file = writer->replace.file;
  return 0;
}

int cfBeginSettingsWrite(CfWriter* writer, const char* name) {
  char path[CF_PATH_SIZE];
  writer->file = nullptr;
  if (cfSettingsPath(path, sizeof path, name) != 0) return -1;
  return cfBeginWrite(writer, path);
}

int cfEndWrite(CfWriter* writer) {
  if (!writer->file) return -1;
  writer->file = nullptr;
  return pfEndReplace(&writer->replace);
}

void cfAbortWrite(CfWriter* writer) {
  if (!writer->file) return;
  writer->file = nullptr;
  pfAbortReplace(&writer->replace);
}
