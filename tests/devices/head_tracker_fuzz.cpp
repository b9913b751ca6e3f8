// Any bytes on the head tracker's serial line, arriving a piece at a time
// over the frames' polls, then the line hanging up: the tracker keeps to its
// states, its angles are those of the 16-bit words it received, its view
// bits are the five it has, and the hang-up ends it. The first byte picks
// the packet mode (bit 0) and how the sectors are set up (bits 1-7); the
// second how many bytes come a poll (bits 0-6: 1 to 128) and whether the
// frames go on polling a silent line for a while after the last byte (bit
// 7: long enough to give up on it and ask again); the rest is the line.
#include "devices/head_tracker.h"
#include "platform/os/pf_path.h"
#include "support/fuzz_check.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>

namespace {

const char kPort[] = "tracker-line";
enum { SILENT_POLLS = 115, MAX_LINE = 128 };

TV_FUZZ_CHECK void check(int32_t yaw, int32_t pitch, int32_t roll) {
  for (int32_t a : {yaw, pitch, roll})
    if (a < -65535 || a > 65535) abort();
  int state = htState();
  if (state < HT_WAIT_FIRST_O || state > HT_RUNNING) abort();
  if (htViewMask() & ~0x1F) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const uint8_t setup = data[0];
  const size_t piece = (size_t)(data[1] & 0x7F) + 1;
  const int tail = (data[1] & 0x80) ? SILENT_POLLS : 2;
  const uint8_t* line = data + 2;
  // Ten packets and more: a longer line takes the same paths packet by packet.
  const size_t length = size - 2 < (size_t)MAX_LINE ? size - 2 : (size_t)MAX_LINE;
  htSetSectors(setup >> 1, (float)(setup & 0x70), (float)(setup & 0x0E) * 6);
  if (pfPutMemoryFile(kPort, line, 0) != 0) abort();
  if (htOpen(kPort, (setup & 1) ? '1' : '2', 19200) != 0) abort();
  int32_t yaw, pitch, roll;
  size_t arrived = 0;
  const int polls = (int)((length + piece - 1) / piece) + tail;
  for (int poll = 0; poll < polls; poll++) {
    size_t before = arrived;
    arrived = arrived + piece < length ? arrived + piece : length;
    if (arrived != before) pfPutMemoryFile(kPort, line, arrived);
    if (htPoll(&yaw, &pitch, &roll) != 1) abort();
    check(yaw, pitch, roll);
    if (poll == 30) htRecenter();
  }
  pfRemoveMemoryFile(kPort);
  if (htPoll(&yaw, &pitch, &roll) != -1 || htViewMask() != 0) abort();  // hung up
  htClose();
  return 0;
}
