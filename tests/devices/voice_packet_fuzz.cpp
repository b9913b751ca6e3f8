// Any bytes as a received speech block: decoded without reading past it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "devices/voice.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The block is copied so that a read past its length is caught.
  std::vector<uint8_t> block(data, data + size);
  vxPlayPacket(block.data(), (int32_t)block.size());
  return 0;
}
