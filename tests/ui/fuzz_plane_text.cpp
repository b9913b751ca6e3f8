// The plane-text library is a file beside the program: its bytes as a
// library, every aircraft's name and description read from it, and the
// bytes themselves as a description.
#include "platform/res/pf_resource.h"
#include "ui/plane_text.h"

#include <cstring>

namespace {
void check(void*, const char* line) {
  if (strlen(line) >= FE_TEXT_LINE || !line[0]) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  feSplitDescription((const char*)data, (uint32_t)size, check, nullptr);
  PfResLib lib = pfResLoadBytes("fuzz", data, (uint32_t)size);
  if (!lib) return 0;
  for (int32_t plane = -1; plane <= 70; plane++) fePlaneDescription(lib, plane, check, nullptr);
  pfResFree(lib);
  return 0;
}
