// The route test's answer handling fed arbitrary bytes on its route
// connections, between turns of the test on a test clock. The first byte
// chooses the samples wanted (0xFF also starts the test afresh, connections
// and all); then each operation is a byte and a length:
// operation % 4 == 0 moves the clock on by the length in ms and runs a turn,
// 1..3 hands the next `length` bytes to the message layer as received on
// route 0..2's connection. The routes' connections go to a loopback listener
// that never answers. Samples never exceed what was wanted and are never
// negative. The test is started once, its connections accepted once; each
// input begins it anew over them (a connect and a close of three sockets per
// input cost more than everything else), and the pings the inputs sent are
// read away on the listener's side so that sending never blocks.
#include <cstddef>
#include <cstdint>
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
  uint32_t address = 0;
  pfParseIPv4("127.0.0.1", &address);
  gListener = pfTcpSocket();
  if (gListener < 0 || pfTcpListen(gListener, address, 0, 16) != 0) __builtin_trap();
  lsSetRoutePort(pfSocketLocalPort(gListener));
  gClock = 1000;
  startTest(10);
  return true;
}

TV_FUZZ_CHECK void check() {
  for (int32_t route = 0; route < SU_ROUTE_COUNT; route++) {
    const RouteSamples& s = suRouteSamples(route);
    if (s.count < 0 || s.count > suRouteWanted() || s.answered < 0) __builtin_trap();
    for (int32_t i = 0; i < s.count; i++)
      if (s.ms[i] < 0) __builtin_trap();
  }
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
    suRouteStop();
    for (int c : gAccepted) pfSocketClose(c);
    gAccepted.clear();
    startTest(wanted);
  } else {
    suRouteReset(wanted);
  }
  for (int32_t route = 0; route < SU_ROUTE_COUNT; route++)
    if (lsGetRouteConnection(route) <= 0) __builtin_trap();  // nothing here closes a route
  size_t at = 1;
  constexpr int kMaxTurns = 24;
  int turns = 0;
  while (at + 2 <= size) {
    uint8_t op = data[at], length = data[at + 1];
    at += 2;
    if (op % 4 == 0) {
      // A turn costs a poll and a send on the sockets; the first 24 fill and
      // roll the samples of the smaller counts wanted, which is every path
      // more turns take (the ones after are skipped).
      if (turns++ < kMaxTurns) {
        gClock += length * 16u;
        suRouteStep();
      }
    } else {
      size_t take = length < size - at ? length : size - at;
      int connection = lsGetRouteConnection(op % 4 - 1);
      if (connection > 0) {
        std::vector<uint8_t> bytes(data + at, data + at + take);  // a block of its own size
        nmReceive(connection, bytes.data(), (int32_t)bytes.size(), 2);
      }
      at += take;
    }
    check();
  }
  // At most 24 pings of 12 bytes an input: reading them away every 16th
  // input keeps each socket far below what it buffers.
  static uint8_t sent[1 << 16];
  static uint32_t inputs;
  if (++inputs % 16 == 0)
    for (int c : gAccepted) pfSocketRecv(c, sent, (int32_t)sizeof sent);
  return 0;
}
