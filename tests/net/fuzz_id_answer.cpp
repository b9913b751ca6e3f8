// The server's answer to a request for a new game id. The first byte is the
// size of the caller's answer buffer (0..255, exactly that many bytes on the
// heap); the rest is the answer's payload as it comes off the wire. The
// request goes out on the local channel, whose handler feeds the answer back
// as received bytes, framed, so it passes the scanner and the unpacker.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "net/gameid.h"
#include "net/msgdefs.h"
#include "support/fuzz_frame.h"

namespace {

enum { ANSWER_CHANNEL = 3 };

const uint8_t* gPayload;
size_t gPayloadSize;

int answer(int, MessageRecord*) {
  fuzzDeliverFrame(ANSWER_CHANNEL, FAMILY_ID, idSET_PLAYER_ID_RESPONSE, gPayload, gPayloadSize);
  return 0;
}

bool setUp() {
  return nmInit(20) == 0 && giInitIdFamily() == 0 &&
         nmSetChannelHandler(LocalConnection, FAMILY_ID, idSET_PLAYER_ID, answer) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = setUp();
  if (!ready) abort();
  if (size == 0) return 0;
  gPayload = data + 1;
  gPayloadSize = size - 1;
  size_t outSize = data[0];
  std::vector<char> out(outSize ? outSize : 1, 'x');
  int result = giRequestNewId(LocalConnection, "pilot", "abcdef", outSize ? out.data() : nullptr, (int32_t)outSize);
  if (result < -1 || result > 1) abort();
  if (outSize && result != 0 && strnlen(out.data(), outSize) == outSize) abort();  // not terminated
  return 0;
}
