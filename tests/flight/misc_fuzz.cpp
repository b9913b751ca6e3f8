// Fuzz target of the aircraft data reader. The input edits a valid file
// image (PatchedMiscImage), which is then parsed as the session start and the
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
#include "misc_patch.h"

namespace {

struct Base {
  PatchedMiscImage image{MiscFixture().image()};
  PlaneDirEntry directory[kMaxPlaneTypes];
  Base() {
    char why[200];
    const std::vector<uint8_t>& bytes = image.base();
    if (pdParseMisc(bytes.data(), kMiscFixedBytes, (int64_t)bytes.size(), why, sizeof why) < 0) abort();
    memcpy(directory, gPlaneTypes, sizeof directory);
  }
  // Whether the block at that offset is one of the unedited image's, unedited.
  bool knownBlock(int64_t offset) const {
    for (const PlaneDirEntry& e : directory)
      if (e.present && e.blockOffset == offset) return image.same((size_t)offset, kPlaneParamsBytes);
    return false;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Base base;
  const MiscImageView image = base.image.apply(data, size);

  char why[200];
  const PlaneDirEntry* directory = base.directory;
  if (!base.image.same(0, kMiscFixedBytes)) {
    int64_t fixed = image.size() < (size_t)kMiscFixedBytes ? (int64_t)image.size() : kMiscFixedBytes;
    if (pdParseMisc(image.data(), fixed, (int64_t)image.size(), why, sizeof why) < 0) return 0;
    directory = gPlaneTypes;
  }
  static PlaneParams params;
  for (int i = 0; i < kMaxPlaneTypes; i++) {
    const PlaneDirEntry& e = directory[i];
    if (!e.present || base.knownBlock(e.blockOffset)) continue;
    pdParsePlaneBlock(image.data() + e.blockOffset, kPlaneParamsBytes, &params, why, sizeof why);
  }
  return 0;
}
