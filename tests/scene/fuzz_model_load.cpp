// The model loader over arbitrary member bytes: a damaged member is refused,
// never read or written outside.
#include "platform/os/pf_process.h"
#include "scene/model.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (pfSetDebugOutput(0), true);  // refusals are expected by the million
  (void)quiet;
  if (size > (1u << 20)) return 0;
  SceneModel* model = obConvertModel(data, (uint32_t)size, "FUZZ");
  if (model) obFreeObject(model);
  return 0;
}
