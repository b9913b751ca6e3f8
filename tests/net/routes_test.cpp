// Route-test connections over loopback: the table of four routes, a
// connection that its server closes, and the ping the server echoes.
#include <gtest/gtest.h>

#include "net/connection.h"
#include "net/connection_log.h"
#include "net/message_layer.h"
#include "net/msgdefs.h"
#include "net/net.h"
#include "net/routes.h"

namespace {

// Runs route connections against a listener in the same process, over real loopback sockets. SetUp
// listens first and then gives the listener's port to the route code, so a route opened by a test
// reaches it. Connections and data advance in ntPoll, so the tests poll in loops of at most 20
// rounds, and an event that does not come ends in a failed check instead of a hang. Pings arriving
// at either end go to countPing once the ping test has installed it.
MessageRecord gLastPing;
int gPings;
int countPing(int, MessageRecord* record) {
  gLastPing = *record;
  gPings++;
  return 0;
}

class RouteConnections : public ::testing::Test {
 protected:
  void SetUp() override {
    ConnectionLog::clear();
    gPings = 0;
    ASSERT_EQ(ntInit(20, 32000), 0);
    nmInit(20);
    ASSERT_EQ(ntSetListenAddress("127.0.0.1"), 0);
    // Port 0 lets the system choose a free one, which ntLocalPort reads back below.
    listener = ntListen(0, CONNECT_TCP, ConnectionLog::record, ConnectionLog::record, ConnectionLog::record);
    ASSERT_GT(listener, 0);
    lsSetRoutePort(ntLocalPort(listener));
  }
  void TearDown() override {
    for (int i = 0; i < LS_ROUTES; i++) lsCloseRouteConnection(i);
    ntCloseAll();
    nmShutdown();
    ntShutdown();
    lsSetRoutePort(0);
    // The ping test replaces this handler with countPing; without the restore, later tests in the
    // same program would still call it.
    nmSetHandler(FAMILY_CN, cnPING_DATA, recv_cnPING_DATA);
  }
  // Polls until the listener has accepted a connection: its index, or -1.
  int accepted() {
    // Looks through the poll list before each poll, so a connection already accepted is found
    // without waiting.
    for (int i = 0; i < 20; i++) {
      for (int k = 0; k < gConnections.pollCount; k++) {
        int c = gConnections.pollList[k].connection;
        if (gConnections.table[c].role == ROLE_ACCEPTED) return c;
      }
      ntPoll(100);
    }
    return -1;
  }
  int listener = -1;
};

TEST_F(RouteConnections, ARouteClosedByItsServerFreesItsEntry) {
  EXPECT_EQ(lsOpenRouteConnection(2, "127.0.0.1"), 0);
  int route = lsGetRouteConnection(2);
  EXPECT_GT(route, 0);
  EXPECT_EQ(lsGetRouteConnection(0), -1);
  int server = accepted();
  ASSERT_GT(server, 0);
  ntClose(server);
  for (int i = 0; i < 20 && lsGetRouteConnection(2) != -1; i++) ntPoll(100);
  EXPECT_EQ(lsGetRouteConnection(2), -1);
  EXPECT_EQ(gConnections.table[route].inUse, 0);
}

TEST_F(RouteConnections, BadIndicesAndRefusedConnectionsLeaveNoEntry) {
  EXPECT_EQ(lsOpenRouteConnection(-1, "127.0.0.1"), -1);
  EXPECT_EQ(lsOpenRouteConnection(LS_ROUTES, "127.0.0.1"), -1);
  EXPECT_EQ(lsGetRouteConnection(LS_ROUTES), -1);
  lsCloseRouteConnection(LS_ROUTES);  // nothing to close
  // The route code still holds this port, so the next open is refused by the system rather than
  // rejected for its index. With the listener gone too, pollCount must fall to 0.
  ntClose(listener);                  // nobody listens on the port any more
  EXPECT_EQ(lsOpenRouteConnection(1, "127.0.0.1"), -1);
  EXPECT_EQ(lsGetRouteConnection(1), -1);
  EXPECT_EQ(gConnections.pollCount, 0);
}

TEST_F(RouteConnections, APingCarriesItsTimeAndRouteBothWays) {
  ASSERT_EQ(lsInitCnFamily(), 0);
  nmSetHandler(FAMILY_CN, cnPING_DATA, countPing);
  ASSERT_EQ(lsOpenRouteConnection(3, "127.0.0.1"), 0);
  int server = accepted();
  ASSERT_GT(server, 0);
  // The server side echoes through the message layer too.
  ntSetCallbacks(server, nmResetChannel, nmReceive, nullptr);
  // Called by hand because the connection was already up when its callbacks were changed; its
  // connected event went to ConnectionLog, and the channel would otherwise not be reset.
  nmResetChannel(server, nullptr, 0, CONNECTION_CONNECTED);
  EXPECT_EQ(send_cnPING_DATA(lsGetRouteConnection(3), 0xFEDCBA98u, 3), 12);
  for (int i = 0; i < 20 && gPings == 0; i++) ntPoll(100);
  ASSERT_EQ(gPings, 1);
  EXPECT_EQ(gLastPing.slot[CN_PING_TIME], 0xFEDCBA98u);
  EXPECT_EQ(gLastPing.slot[CN_PING_ROUTE], 3u);
  // countPing sends nothing back, so the return ping is sent explicitly from the server's
  // connection. Its time of 7 tells it from the first ping.
  EXPECT_EQ(send_cnPING_DATA(server, 7, 3), 12);
  for (int i = 0; i < 20 && gPings == 1; i++) ntPoll(100);
  EXPECT_EQ(gPings, 2);
  EXPECT_EQ(gLastPing.slot[CN_PING_TIME], 7u);
}

}  // namespace
