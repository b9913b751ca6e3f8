// The cn family's route tests: the route table and the ping message.
#include "net/routes.h"

#include "core/steplog.h"
#include "net/connection.h"
#include "net/message_layer.h"
#include "net/msgdefs.h"
#include "net/net.h"

namespace {

struct RouteTable {
  int32_t connection[LS_ROUTES];
  int32_t port;  // 0: LS_ROUTE_PORT
};
// Entries start at -1, the mark of a free route; the port starts at 0, so the default applies.
RouteTable gRoutes = {{-1, -1, -1, -1}, 0};

int validRoute(int32_t route) { return route >= 0 && route < LS_ROUTES; }

// The on-close of a route connection: every entry that holds it is freed.
int onRouteClose(int connection, const uint8_t*, int32_t, int) {
  // The callback is told the connection but not the route, so the whole table is searched.
  for (int32_t& entry : gRoutes.connection)
    if (entry == connection) entry = -1;
  return 0;
}

}  // namespace

int lsInitCnFamily() {
  ssLogStep("lsInitCnFamily");
  if (lsRegisterCnFamily() != 0) return -1;
  nmSetHandler(FAMILY_CN, cnPING_DATA, recv_cnPING_DATA);
  return 0;
}

int lsOpenRouteConnection(int32_t route, const char* host) {
  if (!validRoute(route)) return -1;
  // Closing first keeps the old connection from being lost when its entry is overwritten.
  lsCloseRouteConnection(route);
  const ConnectParams params = {CONNECT_TCP, nmResetChannel, nmReceive, onRouteClose};
  int connection = ntConnect(host, gRoutes.port ? gRoutes.port : (int32_t)LS_ROUTE_PORT, &params);
  // Zero and negative results both become -1, so an entry is either a positive index or free.
  gRoutes.connection[route] = connection > 0 ? connection : -1;
  return connection > 0 ? 0 : -1;
}

int lsGetRouteConnection(int32_t route) { return validRoute(route) ? gRoutes.connection[route] : -1; }

void lsCloseRouteConnection(int32_t route) {
  if (!validRoute(route) || gRoutes.connection[route] < 0) return;
  int connection = gRoutes.connection[route];
  // The entry is freed before the close, so the table no longer offers a connection that is going
  // away.
  gRoutes.connection[route] = -1;
  ntCloseConnection(connection);
}

// A port outside 1..65535 is stored as 0: after 70000, the next open goes to 1777.
void lsSetRoutePort(int32_t port) { gRoutes.port = port > 0 && port < 65536 ? port : 0; }

int send_cnPING_DATA(int connection, uint32_t timeMs, int32_t route) {
  MessageRecord record{};
  record.family = FAMILY_CN;
  record.id = cnPING_DATA;
  record.slot[CN_PING_TIME] = timeMs;
  record.slot[CN_PING_ROUTE] = (uint32_t)route;
  return nmSend(connection, &record);
}

// A non-zero handler result would close the connection, so 0 keeps it open.
int recv_cnPING_DATA(int, MessageRecord*) { return 0; }
