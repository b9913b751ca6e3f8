// Fuzz targets of message handlers: a payload of any bytes framed as the
// wire carries it (start byte, big-endian length, family, id, payload, sum)
// and delivered on a channel, so that it passes the scanner and the unpacker
// before it reaches the handler.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "net/message_layer.h"

enum { FUZZ_FRAME_MAX_PAYLOAD = 0x7000 };

// Frames the payload (cut to FUZZ_FRAME_MAX_PAYLOAD bytes) and hands it to
// the channel's receive side, whose buffer is cleared first. The frame's
// memory is kept from one call to the next.
inline void fuzzDeliverFrame(int channel, uint8_t family, uint8_t id, const uint8_t* payload, size_t n) {
  if (n > FUZZ_FRAME_MAX_PAYLOAD) n = FUZZ_FRAME_MAX_PAYLOAD;
  static std::vector<uint8_t> frame;  // kept from one input to the next
  frame.resize(n + 6);
  frame[0] = 0x02;
  frame[1] = (uint8_t)((n + 2) >> 8), frame[2] = (uint8_t)(n + 2);
  frame[3] = family, frame[4] = id;
  if (n) memcpy(&frame[5], payload, n);
  uint8_t sum = 0;
  for (size_t i = 3; i < n + 5; i++) sum = (uint8_t)(sum + frame[i]);
  frame[n + 5] = sum;
  nmResetChannel(channel, nullptr, 0, 1);
  nmReceive(channel, frame.data(), (int32_t)frame.size(), 2);
}
