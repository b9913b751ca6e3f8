// Any bytes as a received speech block: decoded without reading past it.
// Only the first two frames' bytes are used: every frame decodes the same way
// and a longer block costs a frame's decoding for each 7 bytes; the length
// checks are exercised by whole blocks in the voice tests.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "devices/voice.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 2 * VX_FRAME_BYTES) size = 2 * VX_FRAME_BYTES;
  // The block is copied so that a read past its length is caught.
  std::vector<uint8_t> block(data, data + size);
  vxPlayPacket(block.data(), (int32_t)block.size());
  return 0;
}
