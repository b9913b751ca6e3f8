// The receive scanner fed arbitrary streams in arbitrary chunkings. The first
// byte gives the number of chunk-size bytes that follow (0..7); the sizes are
// used in turn to cut the rest of the input into receives. Only the first
// 4 KB is used: the scanner's resynchronisation costs grow with the square of
// a stream of garbage, and a longer stream takes no other path (a frame that
// does not fit waits for more bytes just as a 32 KB one would).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "net/msgdefs.h"

namespace {

uint32_t gSink;

// Reads every field slot the message's row says the record holds.
int touch(int connection, MessageRecord* record) {
  const MessageDef* row = nmFindMessage((int)record->family, (int)record->id);
  if (!row) __builtin_trap();
  for (uint32_t i = 0; i < row->hostSize / 4; i++) gSink += record->slot[i];
  return record->family == FAMILY_TK && record->id == tkKILL ? -1 : connection == 7;
}

bool setUp() {
  nmInit(20);
  nmRegisterAllFamilies();
  for (const MessageFamilyInfo& info : gMessageFamilyInfo)
    for (int i = 0; i < info.count; i++) nmSetHandler(info.family, i, touch);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = setUp();
  (void)ready;
  if (size == 0) return 0;
  if (size > 4096) size = 4096;
  size_t sizes = data[0] % 8;
  if (size < 1 + sizes) return 0;
  const uint8_t* chunkSizes = data + 1;
  const uint8_t* stream = data + 1 + sizes;
  size_t left = size - 1 - sizes, at = 0, turn = 0;
  nmResetChannel(3, nullptr, 0, 1);
  nmResetChannel(7, nullptr, 0, 1);
  // Each receive in a block of its own size, so any read past it is seen: a
  // block for each chunk size and one for the last, shorter receive, kept
  // from input to input and made anew only when its size changes.
  static std::vector<uint8_t> blocks[8];
  while (at < left) {
    size_t pick = sizes ? turn % sizes : 0;
    size_t take = sizes ? (size_t)chunkSizes[turn++ % sizes] * 16 + 1 : left;  // up to 4,081 bytes
    if (take > left - at) take = left - at, pick = 7;
    std::vector<uint8_t>& receive = blocks[pick];
    if (receive.size() != take) std::vector<uint8_t>(take).swap(receive);
    memcpy(receive.data(), stream + at, take);
    nmReceive(turn % 2 ? 3 : 7, receive.data(), (int32_t)take, 2);
    at += take;
  }
  return 0;
}
