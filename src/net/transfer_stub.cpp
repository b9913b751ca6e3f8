/*
 * Logs each upload request and hands it to the script set by xfScriptUpload; with none set it
 * returns -1 and starts nothing.
 */
#include "net/transfer.h"

#include "core/steplog.h"

namespace {
UploadScript gUploadScript;
}  // namespace

void xfScriptUpload(UploadScript script) { gUploadScript = script; }

int xfStartUpload(int connection, const char* file, const char* remoteName, int32_t progressBlocks,
                  int32_t blockSize, XfCallback callback, int32_t userData) {
  ssLogStep("xfStartUpload");
  if (gUploadScript) return gUploadScript(connection, file, remoteName, progressBlocks, blockSize, callback, userData);
  return -1;
}
