// Resynchronisation of the receive scanner: a stream cut into receives (the
// first byte picks the receive size) goes through a channel, which checks
// frame sums from the stream's running totals; every frame it delivers must
// be the one a direct scan of the whole stream with nmCutFrame finds, in the
// same order, and none may be missing; nmCutFrameSummed cuts the whole
// stream as nmCutFrame does. When bit 7 of the second byte is set, the body
// is repeated as often as its low 7 bits say, which makes long runs of false
// start bytes from a short input. Streams are kept to 4 KB: the direct
// scan that serves as the reference is quadratic in false starts, and longer
// runs find nothing shorter ones do not. A stream is also kept to 256
// receives: cut into 1-byte receives, 256 bytes take every path 4 KB do (a
// frame split at each of its bytes, a false start waited on), at a sixteenth
// of the cost.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "net/msgdefs.h"
#include "support/fuzz_check.h"

namespace {

std::vector<uint64_t> gSeen;

uint64_t key(const MessageRecord* r) { return (uint64_t)r->family << 40 | (uint64_t)r->id << 32 | r->slot[0]; }

int collect(int, MessageRecord* record) {
  gSeen.push_back(key(record));
  return 0;
}

bool setUp() {
  nmInit(4);
  nmRegisterAllFamilies();
  for (const MessageFamilyInfo& info : gMessageFamilyInfo)
    for (int i = 0; i < info.count; i++) nmSetHandler(info.family, i, collect);
  return true;
}

}  // namespace

extern "C" TV_FUZZ_CHECK int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = setUp();
  (void)ready;
  constexpr size_t kMaxStream = 4096;
  if (size < 2 || size > kMaxStream) return 0;
  size_t chunk = (size_t)data[0] * 97 + 1;  // 1 .. 24,736 bytes a receive
  // The working buffers live on from input to input: allocating and clearing
  // them took a tenth of the time.
  static std::vector<uint8_t> stream, sums;
  static std::vector<uint64_t> want;
  stream.assign(data + 2, data + size);
  constexpr size_t kMaxReceives = 256;
  const size_t most = chunk * kMaxReceives < kMaxStream ? chunk * kMaxReceives : kMaxStream;
  if (stream.size() > most) stream.resize(most);
  if (data[1] & 0x80) {
    size_t times = data[1] & 0x7F;
    for (size_t i = 0; i < times && stream.size() < most; i++) stream.insert(stream.end(), data + 2, data + size);
    if (stream.size() > most) stream.resize(most);
  }
  // The direct scan, by plain sums and by running sums alike.
  sums.resize(stream.size() + 1);
  sums[0] = 0;
  for (size_t i = 0; i < stream.size(); i++) sums[i + 1] = (uint8_t)(sums[i] + stream[i]);
  want.clear();
  for (size_t at = 0; at < stream.size();) {
    int32_t length = 0, summedLength = 0;
    int32_t left = (int32_t)(stream.size() - at);
    int cut = nmCutFrame(stream.data() + at, left, NM_STREAM_CAPACITY, &length);
    int summed = nmCutFrameSummed(stream.data() + at, sums.data() + at, left, NM_STREAM_CAPACITY, &summedLength);
    if (cut != summed || (cut != NM_CUT_WAIT && length != summedLength)) __builtin_trap();
    if (cut == NM_CUT_WAIT) break;
    if (cut == NM_CUT_FRAME) {
      MessageRecord r{stream[at + 3], stream[at + 4], {}};
      const MessageDef* row = nmFindMessage((int)r.family, (int)r.id);
      if (row && nmUnpack(stream.data() + at + 5, length - 6, row->format, r.slot, nullptr) >= 0) want.push_back(key(&r));
    }
    at += (size_t)length;
  }
  // The channel.
  gSeen.clear();
  nmResetChannel(1, nullptr, 0, 1);
  // Each receive is copied into a block of exactly its size, so that a read
  // past it is caught; the block is made anew only when the size changes.
  static std::vector<uint8_t> receive;
  for (size_t at = 0; at < stream.size(); at += chunk) {
    size_t take = stream.size() - at < chunk ? stream.size() - at : chunk;
    if (receive.size() != take) std::vector<uint8_t>(take).swap(receive);
    std::copy(stream.begin() + (long)at, stream.begin() + (long)(at + take), receive.begin());
    nmReceive(1, receive.data(), (int32_t)take, 2);
  }
  if (gSeen != want) __builtin_trap();
  return 0;
}
