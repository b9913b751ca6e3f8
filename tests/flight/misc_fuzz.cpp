// Fuzz target of the aircraft data reader. The input edits a valid file
// image (patchMiscImage), which is then parsed as the session start and the
// block loads do.
#include <cstdint>
#include <cstring>
#include <vector>

#include "flight/misc_codec.h"
#include "flight/misc_file.h"
#include "misc_fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::vector<uint8_t> base = MiscFixture().image();
  static std::vector<uint8_t> image;  // kept, so its block is not allocated anew
  image.assign(base.begin(), base.end());
  patchMiscImage(&image, data, size);

  char why[200];
  int64_t fixed = image.size() < (size_t)kMiscFixedBytes ? (int64_t)image.size() : kMiscFixedBytes;
  if (pdParseMisc(image.data(), fixed, (int64_t)image.size(), why, sizeof why) < 0) return 0;
  static PlaneParams params;
  for (const PlaneDirEntry& e : gPlaneTypes)
    if (e.present) pdParsePlaneBlock(image.data() + e.blockOffset, kPlaneParamsBytes, &params, why, sizeof why);
  return 0;
}
