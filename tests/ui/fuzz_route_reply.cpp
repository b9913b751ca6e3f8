// The route test's answer handling fed arbitrary bytes on its route
// connections, between turns of the test on a test clock. The first byte
// chooses the samples wanted (0xFF also starts the test afresh, connections
// and all); then each operation is a byte and a length:
// operation % 4 == 0 moves the clock on by the length in ms and runs a turn,
// 1..3 hands the next `length` bytes to the message layer as received on
// route 0..2's connection. The routes' connections go to a listener that
// never answers, on the memory network: a turn's wait and pings cost no
// system call (on the system's loopback they were nearly half the time, and
// more the busier the machine). Samples never exceed what was wanted and are
// never negative. The test is started once, its connections accepted once;
// each input begins it anew over them, and the pings the inputs sent are read
// away on the listener's side so that sends always find room.
#include <sanitizer/asan_interface.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "net/message_layer.h"
#include "net/routes.h"
#include "platform/os/pf_socket.h"
#include "platform/os/pf_time.h"
#include "support/fuzz_check.h"
#include "ui/setup_route.h"

namespace {

uint32_t gClock;
uint32_t fuzzClock() { return gClock; }
int gListener = -1;
std::vector<int> gAccepted;

// Takes the connections waiting on the listener.
void acceptAll() {
  for (;;) {
    PfWaitItem item{gListener, 0, 0};
    if (pfWaitReadable(&item, 1, 0) <= 0) break;
    int c = pfTcpAccept(gListener);
    if (c < 0) break;
    gAccepted.push_back(c);
  }
}

void startTest(int32_t wanted) {
  const char* hosts[SU_ROUTE_COUNT] = {"127.0.0.1", "127.0.0.1", "127.0.0.1"};
  const int32_t included[SU_ROUTE_COUNT] = {1, 1, 1};
  if (suRouteStart(hosts, included, wanted) != 0) __builtin_trap();
  acceptAll();
}

bool setUp() {
  pfSetTimeSource(fuzzClock);
  pfUseMemorySockets(1);
  uint32_t address = 0;
  pfParseIPv4("127.0.0.1", &address);
  gListener = pfTcpSocket();
  if (gListener < 0 || pfTcpListen(gListener, address, 0, 16) != 0) __builtin_trap();
  lsSetRoutePort(pfSocketLocalPort(gListener));
  gClock = 1000;
  startTest(10);
  return true;
}

// Samples are only added behind the others (the oldest dropping out in
// front): after each step the newest is looked at, at the end all of them.
TV_FUZZ_CHECK void check(const RouteSamples* const* samples, int32_t wanted, bool all) {
  for (int32_t route = 0; route < SU_ROUTE_COUNT; route++) {
    const RouteSamples& s = *samples[route];
    if (s.count < 0 || s.count > wanted || s.answered < 0) __builtin_trap();
    for (int32_t i = all ? 0 : s.count - 1; i >= 0 && i < s.count; i++)
      if (s.ms[i] < 0) __builtin_trap();
  }
}

// The bytes of one receive, alone in memory the address checks watch: a
// read before or behind them is caught as in a block of their own size,
// without a block made and freed for each receive.
alignas(8) uint8_t gReceived[8 + 256 + 8];
const uint8_t* received(const uint8_t* bytes, size_t count) {
  uint8_t* at = gReceived + 8;
  ASAN_UNPOISON_MEMORY_REGION(gReceived, sizeof gReceived);
  memcpy(at, bytes, count);
  ASAN_POISON_MEMORY_REGION(gReceived, 8);
  ASAN_POISON_MEMORY_REGION(at + count, sizeof gReceived - 8 - count);
  return at;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = setUp();
  (void)ready;
  if (size < 1) return 0;
  if (size > 4096) size = 4096;
  gClock = 1000;
  const int32_t wanted = 2 * (5 + data[0] % 96);
  if (data[0] == 0xFF) {
    // Now and then the test is stopped and started afresh, connections and
    // all: it must begin as the reset begins it.
    for (int c : gAccepted) pfSocketClose(c);
    gAccepted.clear();
    suRouteStop();
    startTest(wanted);
  } else {
    suRouteReset(wanted);
  }
  const RouteSamples* samples[SU_ROUTE_COUNT];
  for (int32_t route = 0; route < SU_ROUTE_COUNT; route++) {
    if (lsGetRouteConnection(route) <= 0) __builtin_trap();  // nothing here closes a route
    samples[route] = &suRouteSamples(route);
  }
  size_t at = 1;
  constexpr int kMaxTurns = 24;
  int turns = 0;
  while (at + 2 <= size) {
    uint8_t op = data[at], length = data[at + 1];
    at += 2;
    if (op % 4 == 0) {
      // The first 24 turns fill and roll the samples of the smaller counts
      // wanted, which is every path more turns take (the ones after are
      // skipped).
      if (turns++ < kMaxTurns) {
        gClock += length * 16u;
        suRouteStep();
      }
    } else {
      size_t take = length < size - at ? length : size - at;
      int connection = lsGetRouteConnection(op % 4 - 1);
      if (connection > 0) nmReceive(connection, received(data + at, take), (int32_t)take, 2);
      at += take;
    }
    check(samples, suRouteWanted(), false);
  }
  check(samples, suRouteWanted(), true);
  // At most 24 pings of 12 bytes an input: reading them away every 16th
  // input keeps each socket far below what it buffers.
  static uint8_t sent[1 << 16];
  static uint32_t inputs;
  if (++inputs % 16 == 0)
    for (int c : gAccepted) pfSocketRecv(c, sent, (int32_t)sizeof sent);
  return 0;
}
