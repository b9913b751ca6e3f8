// The model loader over arbitrary member bytes: a damaged member is refused,
// never read or written outside.
#include "scene/model.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  SceneModel* model = obConvertModel(data, (uint32_t)size, "FUZZ");
  if (model) obFreeObject(model);
  return 0;
}
