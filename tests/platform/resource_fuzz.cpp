// Loads arbitrary bytes as a resource library and reads every resource of it.
#include "platform/os/pf_process.h"
#include "platform/res/pf_resource.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (pfSetDebugOutput(0), true);  // refusals are expected by the million
  (void)quiet;
  PfResLib lib = pfResLoadBytes("fuzz-input.dll", data, (uint32_t)size);
  if (!lib) return 0;
  unsigned sum = 0;
  for (PfResource r = 1;; r++) {
    const uint8_t* p = (const uint8_t*)pfResLock(lib, r);
    if (!p) break;
    uint32_t n = pfResSize(lib, r);
    for (uint32_t i = 0; i < n; i++) sum += p[i];
  }
  char text[64];
  pfLoadString(lib, 1, text, sizeof text);
  pfResFind(lib, pfResNamed("WAV"), pfResNamed("ENGINE"));
  pfResFree(lib);
  return (int)(sum & 0);
}
