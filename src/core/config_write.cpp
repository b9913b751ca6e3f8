#include "core/config_io.h"

#include "platform/os/pf_file.h"
#include "platform/os/pf_path.h"
#include "core/fileutil.h"

int cfSettingsPath(char* out, int size, const char* name) {
  utMakeDir("settings");
  int n = snprintf(out, (size_t)size, "settings/%s", name);
  return n > 0 && n < size ? 0 : -1;
}

int cfBeginWrite(CfWriter* writer, const char* path) {
  writer->file = nullptr;
  if (snprintf(writer->path, sizeof writer->path, "%s", path) >= (int)sizeof writer->path) return -1;
  snprintf(writer->tmpPath, sizeof writer->tmpPath, "%s.tmp", path);
  writer->file = pfOpenExact(writer->tmpPath, "wb");
  return writer->file ? 0 : -1;
}

int cfBeginSettingsWrite(CfWriter* writer, const char* name) {
  char path[CF_PATH_SIZE];
  writer->file = nullptr;
  if (cfSettingsPath(path, sizeof path, name) != 0) return -1;
  return cfBeginWrite(writer, path);
}

int cfEndWrite(CfWriter* writer) {
  if (!writer->file) return -1;
  bool ok = !ferror(writer->file) && pfSyncFile(writer->file) == 0;
  ok = fclose(writer->file) == 0 && ok;
  writer->file = nullptr;
  if (ok && pfRename(writer->tmpPath, writer->path) == 0) return 0;
  pfRemoveFile(writer->tmpPath);
  return -1;
}

void cfAbortWrite(CfWriter* writer) {
  if (!writer->file) return;
  fclose(writer->file);
  writer->file = nullptr;
  pfRemoveFile(writer->tmpPath);
}
