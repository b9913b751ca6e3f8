// A messages file comes from the service and may hold any bytes.
#include "platform/os/pf_path.h"
#include "ui/caller_dialogs.h"

#include <cstring>

namespace {

void checkLine(const char* line, void* count) {
  if (strlen(line) >= AP_MESSAGE_LINE || strchr(line, '\n')) __builtin_trap();
  ++*(int32_t*)count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pfUseMemoryFolder(1);
  if (pfPutMemoryFile(kApGeneralMessages, data, size) != 0) return 0;
  int32_t seen = 0;
  int32_t count = apReadMessageFile(kApGeneralMessages, checkLine, &seen);
  if (count != seen && !(count < 0 && seen == 0)) __builtin_trap();
  if (count < 0 && size <= 4096) __builtin_trap();  // a small file always opens
  pfRemoveMemoryFile(kApGeneralMessages);
  return 0;
}
