// Route tests: TCP connections to the route-test servers, which echo every
// cnPING_DATA they get, so that the setup sheet can time round trips. Up to
// four routes by index; each holds a connection index or -1.
#pragma once
#include <cstdint>

enum { LS_ROUTES = 4, LS_ROUTE_PORT = 1777 };

// Opens a TCP connection on the route port to the host for route 0..3: 0, or
// -1 (bad index, or no connection; the entry then holds -1). An open entry is
// closed first.
int lsOpenRouteConnection(int32_t route, const char* host);
// The route's connection, or -1.
int lsGetRouteConnection(int32_t route);
// Closes the route's connection when it has one; the entry becomes -1.
void lsCloseRouteConnection(int32_t route);
// The port route connections go to: LS_ROUTE_PORT unless a test set another
// (0 restores it).
void lsSetRoutePort(int32_t port);

// Sends cnPING_DATA {time in ms, route index}: the result of nmSend.
int send_cnPING_DATA(int connection, uint32_t timeMs, int32_t route);
// The default handler of cnPING_DATA outside a route test: does nothing.
struct MessageRecord;
int recv_cnPING_DATA(int connection, MessageRecord* record);
// Slots of cnPING_DATA.
enum { CN_PING_TIME = 0, CN_PING_ROUTE = 1 };
