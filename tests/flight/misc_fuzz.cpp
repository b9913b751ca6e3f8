// Fuzz target of the aircraft data reader. The input edits a valid file
// image, so short inputs reach every check:
//   u32 new length (0 keeps the whole image, else taken modulo its size + 1),
//   then patches: u32 offset (modulo the length), u8 count, count bytes.
// The image is then parsed as the session start and the block loads do.
#include <cstdint>
#include <cstring>
#include <vector>

#include "flight/misc_codec.h"
#include "flight/misc_file.h"
#include "misc_fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::vector<uint8_t> base = MiscFixture().image();
  std::vector<uint8_t> image = base;
  size_t at = 0;
  if (size >= 4) {
    uint32_t length = (uint32_t)pdGetLE32(data);
    if (length) image.resize(length % (base.size() + 1));
    at = 4;
  }
  while (at + 5 <= size && !image.empty()) {
    size_t offset = (uint32_t)pdGetLE32(data + at) % image.size();
    size_t count = data[at + 4];
    at += 5;
    for (size_t i = 0; i < count && at < size && offset + i < image.size(); i++, at++) image[offset + i] = data[at];
  }

  char why[200];
  int64_t fixed = image.size() < (size_t)kMiscFixedBytes ? (int64_t)image.size() : kMiscFixedBytes;
  if (pdParseMisc(image.data(), fixed, (int64_t)image.size(), why, sizeof why) < 0) return 0;
  static PlaneParams params;
  for (const PlaneDirEntry& e : gPlaneTypes)
    if (e.present) pdParsePlaneBlock(image.data() + e.blockOffset, kPlaneParamsBytes, &params, why, sizeof why);
  return 0;
}
