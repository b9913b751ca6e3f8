// The Network page's route test: one route-test connection per included
// route, one ping outstanding at a time in turn, the round trips of each
// route kept as samples (the oldest dropped past the number wanted), and the
// score by which the best route is chosen.
//
// The test runs on a small network layer of its own (connection manager and
// message layer), started with the test and freed when it stops. It is
// driven by suRouteStep, which the page calls from its timer: nothing waits
// inside it, so the sheet stays responsive. A ping unanswered for
// SU_ROUTE_WAIT_MS counts as a lost sample of that many ms, so a silent route
// cannot hold up the others; a route none of whose pings came back is never
// chosen.
#pragma once
#include <cstdint>

enum {
  SU_ROUTE_COUNT = 3,
  SU_ROUTE_MAX_SAMPLES = 200,  // twice the samples trackbar's maximum
  SU_ROUTE_WAIT_MS = 3000,     // a ping's answer is waited for this long
  SU_ROUTE_SLOW_MS = 1999,     // a round trip above this is a bad sample
  SU_ROUTE_GRAPH_MS = 2000     // the top of the graph
};

struct RouteSamples {
  int32_t count;     // samples held, oldest first
  int32_t answered;  // pings answered since the test started
  int32_t ms[SU_ROUTE_MAX_SAMPLES];
};

// The score of a route's samples (lower is better, always below 1.0): 0.4
// when any sample is above SU_ROUTE_SLOW_MS, plus 0.3 x the sample standard
// deviation / 1000 and 0.2 x the mean / 2000, each limited to 0..1.
double suRouteScore(const int32_t* ms, int32_t count);
// The best of the routes holding `wanted` samples with at least one answer:
// the lowest score below 1.0, the first on a tie; -1 when none qualifies.
int32_t suBestRoute(const RouteSamples* routes, int32_t routeCount, int32_t wanted);
// The mean of the samples, rounded down.
int32_t suRouteMean(const RouteSamples& route);

// Starts a test (a running one is stopped first) to the hosts of the routes
// that are included, keeping `wanted` samples each: 0, or -1 when the
// program's network is in use (a session runs) or cannot be started.
int suRouteStart(const char* const hosts[SU_ROUTE_COUNT], const int32_t included[SU_ROUTE_COUNT], int32_t wanted);
// Begins a running test anew over the connections it holds, keeping
// `wanted` samples each: every route's samples and answers, the ping
// outstanding and the turn forgotten, each route connection's receive stream
// emptied; an included route without a connection is opened again. Nothing
// when none runs.
void suRouteReset(int32_t wanted);
// Stops the test: its connections closed, its network freed. Nothing when
// none runs.
void suRouteStop();
int32_t suRouteRunning();
// Includes a route (its connection opened) or leaves it out (its connection
// closed, a ping it owed forgotten) while a test runs.
void suRouteInclude(int32_t route, int32_t on);
// One turn of the test: polls the connections without waiting, counts a ping
// unanswered past the wait as lost, and sends the next ping when none is
// outstanding.
void suRouteStep();
// 1 once every included route holds the samples wanted (0 with none included).
int32_t suRouteComplete();
// The samples of a route (0..2), kept after the test stops until the next
// starts.
const RouteSamples& suRouteSamples(int32_t route);
// The number of samples wanted per route.
int32_t suRouteWanted();
// 1 when samples arrived since the last call.
int32_t suRouteTakeChanged();
