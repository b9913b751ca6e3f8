// The connection manager over loopback sockets.
#include <gtest/gtest.h>

#include <csignal>
#include <chrono>
#include <cstring>
#include <thread>

#include "net/connection.h"
#include "net/connection_log.h"

namespace {

class Loopback : public ::testing::Test {
 protected:
  void SetUp() override {
    ConnectionLog::clear();
    ASSERT_EQ(ntInit(20, 32000), 0);
    ASSERT_EQ(ntSetListenAddress("127.0.0.1"), 0);
    listener = ntListen(0, CONNECT_TCP, ConnectionLog::record, ConnectionLog::record, ConnectionLog::record);
    ASSERT_GT(listener, 0);
    port = ntLocalPort(listener);
    ASSERT_GT(port, 0);
  }
  void TearDown() override {
    ntCloseAll();
    ntShutdown();
  }
  int connect() { return ntConnect("127.0.0.1", port, &kLoggedTcp); }
  // Polls (one second at most each time) until the condition holds.
  template <typename F>
  bool pollUntil(F condition) {
    // The condition is tested before each poll, so one that already holds costs no poll; after
    // twenty polls the caller gets false.
    for (int i = 0; i < 20 && !condition(); i++) ntPoll(1000);
    return condition();
  }
  // Connects and accepts: the accepted side's index.
  int connectAndAccept(int* client) {
    *client = connect();
    // Taken after connect, when the client's own entry is already counted, so only an accept can
    // raise it. With one listener and one client it is 2, and the accepted side is then
    // pollList[2].
    int before = gConnections.pollCount;
    if (*client < 0 || !pollUntil([&] { return gConnections.pollCount > before; })) return -1;
    return gConnections.pollList[gConnections.pollCount - 1].connection;
  }
  int listener = -1;
  int32_t port = 0;
};

TEST_F(Loopback, ConnectCallsOnConnectAndAcceptAddsTheNextIndex) {
  EXPECT_EQ(listener, 1);  // the first entry of a fresh table
  int client = -1;
  int accepted = connectAndAccept(&client);
  EXPECT_EQ(client, 2);
  EXPECT_EQ(accepted, 3);
  EXPECT_EQ(ConnectionLog::count(client, CONNECTION_CONNECTED), 1);
  EXPECT_EQ(ConnectionLog::count(accepted, CONNECTION_CONNECTED), 1);
  EXPECT_EQ(gConnections.table[accepted].role, ROLE_ACCEPTED);
}

TEST_F(Loopback, TheLowestFreeIndexIsReused) {
  int a = connect(), b = connect();
  ASSERT_EQ(a, 2);
  ASSERT_EQ(b, 3);
  // This frees 2 while b still holds 3, so the next connect takes 2 and the one after skips to 4.
  // No poll runs here, so no accepted side takes an index in between.
  ntClose(a);
  EXPECT_EQ(connect(), 2);
  EXPECT_EQ(connect(), 4);
}

TEST_F(Loopback, TheTwentiethConnectionIsRefused) {
  // The listener is one of the 19 usable entries.
  for (int i = 2; i <= 19; i++) ASSERT_EQ(connect(), i);
  EXPECT_EQ(connect(), -1);
  // Entry 0 is in use from the start but not counted here: one listener and 18 clients make 19.
  EXPECT_EQ(gConnections.pollCount, 19);
  // The refused attempt waits at the listener; accepting it finds no entry
  // and turns it away without disturbing the table.
  ntPoll(100);
  EXPECT_EQ(gConnections.pollCount, 19);
}

TEST_F(Loopback, DataArrivesAsOnDataWithTheBytes) {
  int client = -1;
  int accepted = connectAndAccept(&client);
  ASSERT_GT(accepted, 0);
  const uint8_t hello[] = {'h', 'e', 'l', 'l', 'o'};
  EXPECT_EQ(ntSend(client, hello, 5), 5);
  // TCP may deliver the five bytes in several pieces, so the wait is on the joined length, not on
  // a number of events.
  EXPECT_TRUE(pollUntil([&] { return ConnectionLog::received(accepted).size() >= 5; }));
  EXPECT_EQ(ConnectionLog::received(accepted), "hello");
}

TEST_F(Loopback, APeerCloseGivesEventThreeOnTheNextPoll) {
  int client = -1;
  int accepted = connectAndAccept(&client);
  ASSERT_GT(accepted, 0);
  ntClose(client);
  EXPECT_EQ(ConnectionLog::count(client, CONNECTION_CLOSING), 1);
  // The closing side is told inside ntClose itself; the other side learns of it only when a poll
  // reads the end of the stream.
  EXPECT_EQ(ConnectionLog::count(accepted, CONNECTION_CLOSING), 0);
  EXPECT_TRUE(pollUntil([&] { return ConnectionLog::count(accepted, CONNECTION_CLOSING) == 1; }));
  EXPECT_FALSE(gConnections.table[accepted].inUse);
}

TEST_F(Loopback, ANonZeroOnDataClosesOnlyItsOwnConnection) {
  int clientA = -1, clientB = -1;
  int a = connectAndAccept(&clientA);
  int b = connectAndAccept(&clientB);
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  // Set before anything is sent, so the first data event on a already returns 1.
  ConnectionLog::refuseData(a) = 1;
  const uint8_t x = 'x';
  ntSend(clientA, &x, 1);
  ntSend(clientB, &x, 1);
  // Both halves are awaited together because the two bytes may be served in different polls.
  EXPECT_TRUE(pollUntil([&] { return !gConnections.table[a].inUse && ConnectionLog::received(b) == "x"; }));
  EXPECT_EQ(ConnectionLog::count(a, CONNECTION_CLOSING), 1);
  EXPECT_TRUE(gConnections.table[b].inUse);
  EXPECT_EQ(ConnectionLog::count(b, CONNECTION_CLOSING), 0);
}

// -99 marks that no nested poll has run yet; the test polls until it changes.
int gNestedResult = -99;
int gNestedEvents = -1;
int pollsAgain(int connection, const uint8_t* bytes, int32_t count, int event) {
  ConnectionLog::record(connection, bytes, count, event);
  if (event == CONNECTION_DATA) {
    // Counted after this event was recorded, so the difference holds only what the nested poll
    // logs.
    size_t before = ConnectionLog::events().size();
    gNestedResult = ntPoll(0);
    gNestedEvents = (int)(ConnectionLog::events().size() - before);
  }
  return 0;
}

TEST_F(Loopback, ANestedPollServicesNothing) {
  int client = -1;
  int accepted = connectAndAccept(&client);
  ASSERT_GT(accepted, 0);
  ntSetCallbacks(accepted, ConnectionLog::record, pollsAgain, ConnectionLog::record);
  // The second client's data is ready too while the nested poll runs.
  int other = -1;
  int otherAccepted = connectAndAccept(&other);
  ASSERT_GT(otherAccepted, 0);
  const uint8_t x = 'x';
  // Sent before the byte that triggers the callback, so that another connection has work pending
  // for the nested poll to leave alone.
  ntSend(other, &x, 1);
  ntSend(client, &x, 1);
  EXPECT_TRUE(pollUntil([&] { return gNestedResult != -99; }));
  // An idle outer ntPoll(0) returns 1, so 0 tells a nested call from one that merely found nothing
  // ready.
  EXPECT_EQ(gNestedResult, 0);
  EXPECT_EQ(gNestedEvents, 0);
}

TEST_F(Loopback, ASendToAVanishedPeerFailsWithoutKillingTheProcess) {
  int client = -1;
  int accepted = connectAndAccept(&client);
  ASSERT_GT(accepted, 0);
  ntClose(accepted);
  // The default action ends the process, so merely reaching the checks below shows that no send
  // raised the signal.
  std::signal(SIGPIPE, SIG_DFL);  // as a program started from a shell has it
  uint8_t block[4096];
  memset(block, 7, sizeof block);
  // The first sends may still be taken by the system; once the reset has
  // come back a send fails instead of raising SIGPIPE.
  int result = 0;
  // Stops at the first failure, or after 200 sends with 10 ms pauses, about two seconds.
  for (int i = 0; i < 200 && result >= 0; i++) {
    result = ntSend(client, block, sizeof block);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));  // no poll: the entry stays open
  }
  EXPECT_LT(result, 0);
  // Later sends meet a broken pipe: still only a failure.
  for (int i = 0; i < 3; i++) EXPECT_EQ(ntSend(client, block, sizeof block), -1);
}

TEST_F(Loopback, ConnectFailuresLeaveNoEntry) {
  // A port nobody listens on: take a free one, then give it back.
  int spare = ntListen(0, CONNECT_TCP, nullptr, nullptr, nullptr);
  ASSERT_GT(spare, 0);
  // The port has to be read while the listener is still open.
  int32_t freePort = ntLocalPort(spare);
  ntClose(spare);
  int before = gConnections.pollCount;
  struct Case {
    const char* host;
    int32_t port;
  } cases[] = {
      {"127.0.0.1", freePort},  // refused
      {"", port},               // no host
      {nullptr, port},
      {"999.1.2.3", port},      // digits and dots, but no address: no name lookup
      {"127.0.0.1", 70000},     // no such port
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host ? c.host : "(null)");
    EXPECT_EQ(ntConnect(c.host, c.port, &kLoggedTcp), -2);
  }
  EXPECT_EQ(gConnections.pollCount, before);
  // The spare listener has null callbacks and logs nothing, so an event here could only come from
  // a failed connect.
  EXPECT_TRUE(ConnectionLog::events().empty());
}

TEST_F(Loopback, AHostNameIsLookedUp) { EXPECT_EQ(ntConnect("localhost", port, &kLoggedTcp), 2); }

TEST_F(Loopback, DirectPlayIsNotAvailable) {
  ConnectParams join = kLoggedTcp;
  join.family = CONNECT_DIRECTPLAY;
  // -1 for an unavailable family differs from the -2 of a connect that was tried and failed.
  EXPECT_EQ(ntConnect(nullptr, 0, &join), -1);
  EXPECT_EQ(ntListen(912, CONNECT_DIRECTPLAY, nullptr, nullptr, nullptr), -1);
}

TEST_F(Loopback, ClosingAnIndexOutOfRangeOrNotInUseDoesNothing) {
  int client = connect();
  ASSERT_EQ(client, 2);
  // Covers a negative index, the reserved entry 0, free entries 5 and 19, and 20, the first past
  // the table.
  for (int index : {-1, 0, 5, 19, 20, 1000, 0x7FFFFFFF}) ntClose(index);
  EXPECT_TRUE(gConnections.table[0].inUse);
  EXPECT_EQ(gConnections.pollCount, 2);
  ntClose(client);
  ntClose(client);
  EXPECT_EQ(ConnectionLog::count(client, CONNECTION_CLOSING), 1);
  EXPECT_EQ(gConnections.pollCount, 1);
}

int gSecondCloseOf = -1;
int closesAgain(int connection, const uint8_t*, int32_t, int event) {
  if (event == CONNECTION_CLOSING) {
    ConnectionLog::record(connection, nullptr, 0, event);
    // The entry is still being closed here; a second callback from this call would recurse without
    // end.
    ntClose(connection);  // from inside its own close
    ntCloseAll();
    gSecondCloseOf = connection;
  }
  return 0;
}

TEST_F(Loopback, ACloseFromInsideOnCloseDoesNotCloseTwice) {
  int a = connect(), b = connect();
  ASSERT_GT(b, 0);
  ntSetCallbacks(a, nullptr, nullptr, closesAgain);
  ntClose(a);
  EXPECT_EQ(gSecondCloseOf, a);
  EXPECT_EQ(ConnectionLog::count(a, CONNECTION_CLOSING), 1);
  EXPECT_EQ(ConnectionLog::count(b, CONNECTION_CLOSING), 1);  // closed by the inner ntCloseAll
  // The inner ntCloseAll also took the listener, and the outer ntClose finished a, so nothing is
  // left.
  EXPECT_EQ(gConnections.pollCount, 0);
}

TEST_F(Loopback, CloseAllClosesTheLastFirst) {
  int a = connect(), b = connect();
  ntCloseAll();
  std::vector<int> order;
  for (const LoggedEvent& e : ConnectionLog::events())
    if (e.event == CONNECTION_CLOSING) order.push_back(e.connection);
  // Without a poll there are no accepted sides, so the order is 3, 2, 1.
  EXPECT_EQ(order, (std::vector<int>{b, a, listener}));
  EXPECT_EQ(gConnections.pollCount, 0);
}

TEST_F(Loopback, SendOnAClosedOrBadIndexFails) {
  const uint8_t x = 0;
  for (int index : {-1, 0, 7, 20, 0x7FFFFFFF}) EXPECT_EQ(ntSend(index, &x, 1), -1);
}

TEST_F(Loopback, AnIdlePollReportsNothingReady) { EXPECT_EQ(ntPoll(0), 1); }

TEST(ConnectionManager, APollBeforeTheStartFails) {
  // Puts the manager in the stopped state whichever tests ran before.
  ntShutdown();
  EXPECT_EQ(ntPoll(0), -1);
  EXPECT_EQ(ntAddConnection(5, ROLE_CONNECTED, TRANSPORT_SOCKET, nullptr, nullptr, nullptr), -1);
}

TEST(ConnectionManager, ARepeatedStartReplacesTheTables) {
  ASSERT_EQ(ntInit(400, 3000), 0);
  // No shutdown comes between the two starts, so the 400-entry table has to give way to this one.
  ASSERT_EQ(ntInit(20, 32000), 0);
  EXPECT_EQ(gConnections.maxConnections, 20);
  EXPECT_EQ(gConnections.pollCount, 0);
  EXPECT_EQ(ntInit(1, 100), -1);
  ntShutdown();
}

TEST(ConnectionManager, AListenerNeedsAFreePort) {
  ASSERT_EQ(ntInit(20, 32000), 0);
  ntSetListenAddress("127.0.0.1");
  int first = ntListen(0, CONNECT_TCP, nullptr, nullptr, nullptr);
  ASSERT_GT(first, 0);
  // The first listener still holds the port, which gives -4 rather than the -1 of an unavailable
  // family.
  EXPECT_EQ(ntListen(ntLocalPort(first), CONNECT_TCP, nullptr, nullptr, nullptr), -4);
  EXPECT_EQ(ntSetListenAddress("not an address"), -1);
  ntCloseAll();
  ntShutdown();
}

}  // namespace
