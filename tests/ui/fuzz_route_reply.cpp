// The route test's answer handling fed arbitrary bytes on its route
// connections, between turns of the test on a test clock. The first byte
// chooses the samples wanted; then each operation is a byte and a length:
// operation % 4 == 0 moves the clock on by the length in ms and runs a turn,
// 1..3 hands the next `length` bytes to the message layer as received on
// route 0..2's connection. The routes' connections go to a loopback listener
// that never answers. Samples never exceed what was wanted and are never
// negative.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "net/message_layer.h"
#include "net/routes.h"
#include "platform/os/pf_socket.h"
#include "platform/os/pf_time.h"
#include "ui/setup_route.h"

namespace {

uint32_t gClock;
uint32_t fuzzClock() { return gClock; }
int gListener = -1;

bool setUp() {
  pfSetTimeSource(fuzzClock);
  uint32_t address = 0;
  pfParseIPv4("127.0.0.1", &address);
  gListener = pfTcpSocket();
  if (gListener < 0 || pfTcpListen(gListener, address, 0, 16) != 0) __builtin_trap();
  lsSetRoutePort(pfSocketLocalPort(gListener));
  return true;
}

void check() {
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
  const char* hosts[SU_ROUTE_COUNT] = {"127.0.0.1", "127.0.0.1", "127.0.0.1"};
  const int32_t included[SU_ROUTE_COUNT] = {1, 1, 1};
  if (suRouteStart(hosts, included, 2 * (5 + data[0] % 96)) != 0) __builtin_trap();
  std::vector<int> accepted;
  for (;;) {
    PfWaitItem item{gListener, 0, 0};
    if (pfWaitReadable(&item, 1, 0) <= 0) break;
    int c = pfTcpAccept(gListener);
    if (c < 0) break;
    accepted.push_back(c);
  }
  size_t at = 1;
  while (at + 2 <= size) {
    uint8_t op = data[at], length = data[at + 1];
    at += 2;
    if (op % 4 == 0) {
      gClock += length * 16u;
      suRouteStep();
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
  suRouteStop();
  for (int c : accepted) pfSocketClose(c);
  return 0;
}
