// The display file a server sends lies in the program's folder as any bytes.
#include "platform/os/pf_path.h"
#include "ui/panels.h"

#include <cstring>

namespace {

void checkLine(const char* line, void* count) {
  if (strlen(line) >= AP_DISPLAY_LINE || strchr(line, '\n')) __builtin_trap();
  ++*(int32_t*)count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (pfPutMemoryFile("display.txt", data, size) != 0) return 0;
  int32_t seen = 0;
  int32_t count = apReadDisplayFile(checkLine, &seen);
  if (count != seen) __builtin_trap();
  pfRemoveMemoryFile("display.txt");
  return 0;
}
