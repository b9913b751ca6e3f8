// Fuzz target of the aircraft data reader. The input edits a valid file
// image (patchMiscImage), which is then parsed as the session start and the
// block loads do. Most inputs change a few bytes of one part of the 100 KB
// image: a part whose bytes are those of the unedited image (in a file of the
// same length) reads as it did there, so it is not parsed again.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "flight/misc_codec.h"
#include "flight/misc_file.h"
#include "misc_fixture.h"

namespace {

struct Base {
  std::vector<uint8_t> image = MiscFixture().image();
  PlaneDirEntry directory[kMaxPlaneTypes];
  Base() {
    char why[200];
    if (pdParseMisc(image.data(), kMiscFixedBytes, (int64_t)image.size(), why, sizeof why) < 0) abort();
    memcpy(directory, gPlaneTypes, sizeof directory);
  }
};

bool sameAsBase(const std::vector<uint8_t>& image, const Base& base, size_t from, size_t length) {
  return image.size() == base.image.size() && memcmp(image.data() + from, base.image.data() + from, length) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Base base;
  static std::vector<uint8_t> image;  // kept, so its block is not allocated anew
  image.assign(base.image.begin(), base.image.end());
  patchMiscImage(&image, data, size);

  char why[200];
  const PlaneDirEntry* directory = base.directory;
  if (!sameAsBase(image, base, 0, kMiscFixedBytes)) {
    int64_t fixed = image.size() < (size_t)kMiscFixedBytes ? (int64_t)image.size() : kMiscFixedBytes;
    if (pdParseMisc(image.data(), fixed, (int64_t)image.size(), why, sizeof why) < 0) return 0;
    directory = gPlaneTypes;
  }
  static PlaneParams params;
  for (int i = 0; i < kMaxPlaneTypes; i++) {
    const PlaneDirEntry& e = directory[i];
    if (!e.present || (directory == base.directory && sameAsBase(image, base, e.blockOffset, kPlaneParamsBytes)))
      continue;
    pdParsePlaneBlock(image.data() + e.blockOffset, kPlaneParamsBytes, &params, why, sizeof why);
  }
  return 0;
}
