// The Network page's route test: samples, scores and the ping rotation.
#include "ui/setup_route.h"

#include "net/connection.h"
#include "net/message_layer.h"
#include "net/msgdefs.h"
#include "net/net.h"
#include "net/routes.h"
#include "platform/os/pf_time.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

enum { HOST_SIZE = 256, TEST_CONNECTIONS = 20, TEST_RECEIVE_BUFFER = 32000 };

struct RouteTest {
  int32_t running;
  int32_t wanted;
  int32_t last;  // the route pinged last
  int32_t changed;
  int32_t included[SU_ROUTE_COUNT];
  int32_t waiting[SU_ROUTE_COUNT];  // a ping to the route is outstanding
  uint32_t sentAt[SU_ROUTE_COUNT];  // its time, which the answer must echo
  char hosts[SU_ROUTE_COUNT][HOST_SIZE];
  RouteSamples samples[SU_ROUTE_COUNT];
};
RouteTest gTest;

double clamp01(double v) { return v < 0 ? 0 : v > 1 ? 1 : v; }

void addSample(int32_t route, int64_t ms) {
  RouteSamples& s = gTest.samples[route];
  int32_t value = ms < 0 ? 0 : ms > 1000000 ? 1000000 : (int32_t)ms;
  int32_t keep = gTest.wanted < SU_ROUTE_MAX_SAMPLES ? gTest.wanted : SU_ROUTE_MAX_SAMPLES;
  if (s.count >= keep) {
    int32_t drop = s.count - keep + 1;
    memmove(s.ms, s.ms + drop, (size_t)(s.count - drop) * sizeof s.ms[0]);
    s.count -= drop;
  }
  s.ms[s.count++] = value;
  gTest.changed = 1;
}

// An echoed cnPING_DATA. Only the answer to the ping outstanding on the
// route's own connection counts: the route index and the time must be those
// sent; anything else is dropped.
int onPing(int connection, MessageRecord* record) {
  int32_t route = (int32_t)record->slot[CN_PING_ROUTE];
  if (!gTest.running || route < 0 || route >= SU_ROUTE_COUNT) return 0;
  if (lsGetRouteConnection(route) != connection || !gTest.waiting[route]) return 0;
  if (record->slot[CN_PING_TIME] != gTest.sentAt[route]) return 0;
  gTest.waiting[route] = 0;
  gTest.samples[route].answered++;
  addSample(route, (int64_t)(uint32_t)(pfTimeMs() - gTest.sentAt[route]));
  return 0;
}

void openRoute(int32_t route) {
  if (lsGetRouteConnection(route) < 0) lsOpenRouteConnection(route, gTest.hosts[route]);
}

// The included route after `from`, in turn; -1 when none is included.
int32_t nextRoute(int32_t from) {
  for (int32_t i = 1; i <= SU_ROUTE_COUNT; i++) {
    int32_t route = (from + i) % SU_ROUTE_COUNT;
    if (gTest.included[route]) return route;
  }
  return -1;
}

// A test from its first turn: no samples, no ping outstanding, every
// included route's connection opened (one still open is kept).
void begin(int32_t wanted) {
  gTest.running = 1;
  gTest.wanted = wanted < 1 ? 1 : wanted > SU_ROUTE_MAX_SAMPLES ? SU_ROUTE_MAX_SAMPLES : wanted;
  gTest.last = -1;
  for (int32_t i = 0; i < SU_ROUTE_COUNT; i++)
    if (gTest.included[i]) {
      if (gTest.last < 0) gTest.last = i;  // the first ping goes to the one after it
      openRoute(i);
    }
  if (gTest.last < 0) gTest.last = 0;
}

}  // namespace

double suRouteScore(const int32_t* ms, int32_t count) {
  if (count <= 0) return 1.0;
  double sum = 0;
  int slow = 0;
  for (int32_t i = 0; i < count; i++) {
    sum += ms[i];
    slow |= ms[i] > SU_ROUTE_SLOW_MS;
  }
  double mean = sum / count, squares = 0;
  for (int32_t i = 0; i < count; i++) squares += (ms[i] - mean) * (ms[i] - mean);
  double sd = count > 1 ? std::sqrt(squares / (count - 1)) : 0.0;
  return (slow ? 0.4 : 0.0) + 0.3 * clamp01(sd / 1000) + 0.2 * clamp01(mean / 2000);
}

int32_t suBestRoute(const RouteSamples* routes, int32_t routeCount, int32_t wanted) {
  int32_t best = -1;
  double bestScore = 1.0;
  for (int32_t i = 0; i < routeCount; i++) {
    if (routes[i].count < wanted || routes[i].count <= 0 || routes[i].answered <= 0) continue;
    double score = suRouteScore(routes[i].ms, routes[i].count);
    if (score < bestScore) best = i, bestScore = score;
  }
  return best;
}

int32_t suRouteMean(const RouteSamples& route) {
  if (route.count <= 0) return 0;
  int64_t sum = 0;
  for (int32_t i = 0; i < route.count; i++) sum += route.ms[i];
  return (int32_t)(sum / route.count);
}

int suRouteStart(const char* const hosts[SU_ROUTE_COUNT], const int32_t included[SU_ROUTE_COUNT], int32_t wanted) {
  suRouteStop();
  // The program's own network (a session's) is never taken over.
  if (gConnections.table) return -1;
  if (ntInit(TEST_CONNECTIONS, TEST_RECEIVE_BUFFER) != 0) return -1;
  nmInit(TEST_CONNECTIONS);
  lsInitCnFamily();
  nmSetHandler(FAMILY_CN, cnPING_DATA, onPing);
  gTest = RouteTest{};
  for (int32_t i = 0; i < SU_ROUTE_COUNT; i++) {
    snprintf(gTest.hosts[i], HOST_SIZE, "%s", hosts[i] ? hosts[i] : "");
    gTest.included[i] = included[i] ? 1 : 0;
  }
  begin(wanted);
  return 0;
}

void suRouteReset(int32_t wanted) {
  if (!gTest.running) return;
  for (int32_t i = 0; i < SU_ROUTE_COUNT; i++) {
    int connection = lsGetRouteConnection(i);
    if (connection >= 0) nmResetChannel(connection, nullptr, 0, 0);
  }
  RouteTest kept = gTest;
  gTest = RouteTest{};
  memcpy(gTest.hosts, kept.hosts, sizeof gTest.hosts);
  memcpy(gTest.included, kept.included, sizeof gTest.included);
  begin(wanted);
}

void suRouteStop() {
  if (!gTest.running) return;
  for (int32_t i = 0; i < SU_ROUTE_COUNT; i++) {
    lsCloseRouteConnection(i);
    gTest.waiting[i] = 0;
  }
  ntCloseAll();
  nmSetHandler(FAMILY_CN, cnPING_DATA, recv_cnPING_DATA);
  nmShutdown();
  ntShutdown();
  gTest.running = 0;
}

int32_t suRouteRunning() { return gTest.running; }

void suRouteInclude(int32_t route, int32_t on) {
  if (!gTest.running || route < 0 || route >= SU_ROUTE_COUNT) return;
  gTest.included[route] = on ? 1 : 0;
  if (on) {
    openRoute(route);
  } else {
    lsCloseRouteConnection(route);
    gTest.waiting[route] = 0;
  }
}

void suRouteStep() {
  if (!gTest.running) return;
  ntPoll(0);
  if (!gTest.running) return;  // a handler may not stop it, but be sure
  uint32_t now = pfTimeMs();
  for (int32_t i = 0; i < SU_ROUTE_COUNT; i++)
    if (gTest.waiting[i] && (uint32_t)(now - gTest.sentAt[i]) >= (uint32_t)SU_ROUTE_WAIT_MS) {
      gTest.waiting[i] = 0;  // lost: an answer to it that still comes is dropped
      addSample(i, SU_ROUTE_WAIT_MS);
    }
  for (int32_t i = 0; i < SU_ROUTE_COUNT; i++)
    if (gTest.waiting[i]) return;  // one ping outstanding at a time
  // A route without a connection (it could not be opened, or its server
  // closed it) cannot answer: its turn counts as lost at once.
  for (int32_t turn = 0; turn < SU_ROUTE_COUNT; turn++) {
    int32_t route = nextRoute(gTest.last);
    if (route < 0) return;
    gTest.last = route;
    int connection = lsGetRouteConnection(route);
    if (connection < 0) {
      addSample(route, SU_ROUTE_WAIT_MS);
      continue;
    }
    gTest.waiting[route] = 1;
    gTest.sentAt[route] = now;
    lsKeepAlive();
    send_cnPING_DATA(connection, now, route);
    return;
  }
}

int32_t suRouteComplete() {
  int32_t any = 0;
  for (int32_t i = 0; i < SU_ROUTE_COUNT; i++) {
    if (!gTest.included[i]) continue;
    if (gTest.samples[i].count < gTest.wanted) return 0;
    any = 1;
  }
  return any;
}

const RouteSamples& suRouteSamples(int32_t route) {
  static const RouteSamples kNone{};
  return route >= 0 && route < SU_ROUTE_COUNT ? gTest.samples[route] : kNone;
}

int32_t suRouteWanted() { return gTest.wanted; }

int32_t suRouteTakeChanged() {
  int32_t changed = gTest.changed;
  gTest.changed = 0;
  return changed;
}
