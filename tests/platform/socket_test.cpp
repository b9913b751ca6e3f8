// The socket calls on loopback, the same cases on the system's sockets and on
// the memory network, which must answer as they do; then what only the
// memory network can be asked (its buffer, its pool, a close seen at once).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/os/pf_event.h"
#include "platform/os/pf_socket.h"

namespace {

uint32_t loopback() {
  uint32_t address = 0;
  EXPECT_EQ(pfParseIPv4("127.0.0.1", &address), 0);
  return address;
}

// A listener on a port of its own, a client connected to it and the accepted
// side; -1 where a step failed.
struct Pair {
  int listener = -1, client = -1, server = -1;
  int32_t port = -1;
  ~Pair() {
    pfSocketClose(client);
    pfSocketClose(server);
    pfSocketClose(listener);
  }
};

// Waits up to a second (the system's loopback may take a moment) for the
// socket to be readable: 1, or 0.
int readable(int sock) {
  PfWaitItem item{sock, 0, 0};
  return pfWaitReadable(&item, 1, 1000) == 1 && item.readable;
}

std::string receive(int sock, int32_t size) {
  uint8_t buffer[256];
  int32_t n = pfSocketRecv(sock, buffer, size);
  return n > 0 ? std::string((const char*)buffer, (size_t)n) : "<" + std::to_string(n) + ">";
}

class Sockets : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override { pfUseMemorySockets(GetParam()); }
  void TearDown() override { pfUseMemorySockets(0); }

  void open(Pair* p) {
    p->listener = pfTcpSocket();
    ASSERT_GE(p->listener, 0);
    EXPECT_EQ(pfIsMemorySocket(p->listener), GetParam() ? 1 : 0);
    ASSERT_EQ(pfTcpListen(p->listener, loopback(), 0, 4), 0);
    p->port = pfSocketLocalPort(p->listener);
    ASSERT_GT(p->port, 0);
    p->client = pfTcpSocket();
    ASSERT_EQ(pfTcpConnect(p->client, loopback(), p->port, 1000), 0);
    ASSERT_TRUE(readable(p->listener));
    p->server = pfTcpAccept(p->listener);
    ASSERT_GE(p->server, 0);
  }
};

TEST_P(Sockets, BytesCrossBothWaysInOrderAndInPieces) {
  Pair p;
  ASSERT_NO_FATAL_FAILURE(open(&p));
  EXPECT_EQ(pfSocketLocalPort(p.server), p.port);
  EXPECT_GT(pfSocketLocalPort(p.client), 0);
  EXPECT_EQ(pfSocketSend(p.client, (const uint8_t*)"hello, ", 7), 7);
  EXPECT_EQ(pfSocketSend(p.client, (const uint8_t*)"world", 5), 5);
  ASSERT_TRUE(readable(p.server));
  std::string got = receive(p.server, 4);
  EXPECT_EQ(got, "hell");
  while (got.size() < 12 && readable(p.server)) got += receive(p.server, 256);
  EXPECT_EQ(got, "hello, world");
  EXPECT_EQ(receive(p.server, 256), "<" + std::to_string(PF_SOCKET_WOULD_BLOCK) + ">");
  PfWaitItem quiet{p.server, 1, 1};
  EXPECT_EQ(pfWaitReadable(&quiet, 1, 0), 0);
  EXPECT_EQ(quiet.readable, 0);
  EXPECT_EQ(quiet.error, 0);
  EXPECT_EQ(pfSocketSend(p.server, (const uint8_t*)"ok", 2), 2);
  ASSERT_TRUE(readable(p.client));
  EXPECT_EQ(receive(p.client, 256), "ok");
}

TEST_P(Sockets, AClosedPeerIsReadableAndReceivesWhatIsLeftThenZero) {
  Pair p;
  ASSERT_NO_FATAL_FAILURE(open(&p));
  EXPECT_EQ(pfSocketSend(p.client, (const uint8_t*)"last", 4), 4);
  pfSocketClose(p.client);
  p.client = -1;
  ASSERT_TRUE(readable(p.server));
  std::string got;
  while (got.size() < 4 && readable(p.server)) got += receive(p.server, 256);
  EXPECT_EQ(got, "last");
  ASSERT_TRUE(readable(p.server));
  EXPECT_EQ(receive(p.server, 256), "<0>");
}

TEST_P(Sockets, RefusedAndBadCalls) {
  Pair p;
  ASSERT_NO_FATAL_FAILURE(open(&p));
  const int32_t port = p.port;
  pfSocketClose(p.listener);  // nobody listens on the port now
  p.listener = -1;
  int sock = pfTcpSocket();
  EXPECT_EQ(pfTcpConnect(sock, loopback(), port, 1000), -1);
  pfSocketClose(sock);
  // The port may be listened on again while the accepted connection goes on.
  sock = pfTcpSocket();
  EXPECT_EQ(pfTcpListen(sock, loopback(), port, 4), 0);
  EXPECT_EQ(pfSocketSend(p.server, (const uint8_t*)"on", 2), 2);
  ASSERT_TRUE(readable(p.client));
  EXPECT_EQ(receive(p.client, 8), "on");
  pfSocketClose(sock);
  sock = pfTcpSocket();
  EXPECT_EQ(pfTcpListen(sock, loopback(), 70000, 4), -1);
  EXPECT_EQ(pfTcpConnect(sock, loopback(), -1, 1000), -1);
  uint8_t byte = 0;
  EXPECT_EQ(pfSocketRecv(p.server, &byte, 0), -1);
  EXPECT_EQ(pfSocketSend(p.server, &byte, -1), -1);
  pfSocketClose(sock);
  // A listener on a port already listened on.
  Pair q;
  ASSERT_NO_FATAL_FAILURE(open(&q));
  sock = pfTcpSocket();
  EXPECT_EQ(pfTcpListen(sock, loopback(), q.port, 4), -1);
  pfSocketClose(sock);
}

TEST_P(Sockets, AWaitOnSocketsAndAnEventTogether) {
  int event = pfEventCreate();
  ASSERT_GE(event, 0);
  Pair p;
  ASSERT_NO_FATAL_FAILURE(open(&p));
  PfWaitItem items[2] = {{p.server, 0, 0}, {event, 0, 0}};
  EXPECT_EQ(pfWaitReadable(items, 2, 0), 0);
  pfEventSignal(event);
  EXPECT_EQ(pfWaitReadable(items, 2, 1000), 1);
  EXPECT_EQ(items[0].readable, 0);
  EXPECT_EQ(items[1].readable, 1);
  EXPECT_EQ(pfSocketSend(p.client, (const uint8_t*)"x", 1), 1);
  EXPECT_TRUE(readable(p.server));
  EXPECT_EQ(pfWaitReadable(items, 2, 1000), 2);
  pfEventClose(event);
}

INSTANTIATE_TEST_SUITE_P(BothNetworks, Sockets, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "memory" : "system"; });

class MemorySockets : public ::testing::Test {
 protected:
  void SetUp() override { pfUseMemorySockets(1); }
  void TearDown() override { pfUseMemorySockets(0); }
};

TEST_F(MemorySockets, ASendTakesWhatFitsAndTheRingWrapsInOrder) {
  Pair p;
  p.listener = pfTcpSocket();
  ASSERT_EQ(pfTcpListen(p.listener, 0, 0, 1), 0);
  p.client = pfTcpSocket();
  ASSERT_EQ(pfTcpConnect(p.client, loopback(), pfSocketLocalPort(p.listener), 0), 0);
  p.server = pfTcpAccept(p.listener);
  ASSERT_GE(p.server, 0);
  static uint8_t block[2 * PF_MEMORY_SOCKET_BUFFER], back[PF_MEMORY_SOCKET_BUFFER];
  for (size_t i = 0; i < sizeof block; i++) block[i] = (uint8_t)(i * 7 + i / 251);
  // Fill, take some, fill past the ring's end: every byte comes back in order.
  EXPECT_EQ(pfSocketSend(p.client, block, 1000), 1000);
  EXPECT_EQ(pfSocketRecv(p.server, back, 600), 600);
  EXPECT_EQ(memcmp(back, block, 600), 0);
  EXPECT_EQ(pfSocketSend(p.client, block + 1000, PF_MEMORY_SOCKET_BUFFER), PF_MEMORY_SOCKET_BUFFER - 400);
  EXPECT_EQ(pfSocketSend(p.client, block, 1), 0);  // full
  EXPECT_EQ(pfSocketRecv(p.server, back, PF_MEMORY_SOCKET_BUFFER), PF_MEMORY_SOCKET_BUFFER);
  EXPECT_EQ(memcmp(back, block + 600, PF_MEMORY_SOCKET_BUFFER), 0) << "the bytes before and after the ring's end";
  // Sends to a peer that has gone fail.
  pfSocketClose(p.server);
  p.server = -1;
  EXPECT_EQ(pfSocketSend(p.client, block, 1), -1);
}

TEST_F(MemorySockets, TheBacklogTheListenersCloseAndThePoolHaveLimits) {
  int listener = pfTcpSocket();
  ASSERT_EQ(pfTcpListen(listener, loopback(), 0, 2), 0);
  const int32_t port = pfSocketLocalPort(listener);
  int waiting[3];
  for (int& c : waiting) c = pfTcpSocket();
  EXPECT_EQ(pfTcpConnect(waiting[0], loopback(), port, 0), 0);
  EXPECT_EQ(pfTcpConnect(waiting[1], loopback(), port, 0), 0);
  EXPECT_EQ(pfTcpConnect(waiting[2], loopback(), port, 0), -1) << "past the backlog";
  // Another address than the listener's is refused.
  uint32_t other = 0;
  pfParseIPv4("127.0.0.2", &other);
  int stranger = pfTcpSocket();
  EXPECT_EQ(pfTcpConnect(stranger, other, port, 0), -1);
  pfSocketClose(stranger);
  // The first of the two waiting closes before it is accepted: it is still
  // accepted first, and sees the close; the second comes next, then nothing.
  pfSocketClose(waiting[0]);
  int closed = pfTcpAccept(listener);
  ASSERT_GE(closed, 0);
  EXPECT_EQ(receive(closed, 8), "<0>");
  pfSocketClose(closed);
  int server = pfTcpAccept(listener);
  ASSERT_GE(server, 0);
  EXPECT_EQ(pfSocketSend(server, (const uint8_t*)"a", 1), 1);
  EXPECT_EQ(receive(waiting[1], 8), "a");
  EXPECT_EQ(pfTcpAccept(listener), -1);
  // A connection never accepted is closed with its listener.
  EXPECT_EQ(pfTcpConnect(waiting[2], loopback(), port, 0), 0);
  pfSocketClose(listener);
  PfWaitItem item{waiting[2], 0, 0};
  EXPECT_EQ(pfWaitReadable(&item, 1, 0), 1);
  EXPECT_EQ(receive(waiting[2], 8), "<0>");
  // A closed socket's number is an error to the wait and to each call.
  pfSocketClose(server);
  item = {server, 0, 0};
  EXPECT_EQ(pfWaitReadable(&item, 1, 0), 1);
  EXPECT_EQ(item.error, 1);
  EXPECT_EQ(pfSocketRecv(server, (uint8_t*)&item, 1), -1);
  EXPECT_EQ(pfTcpAccept(server), -1);
  for (int c : waiting) pfSocketClose(c);
  // The pool: every socket taken, the next is refused; one freed is made again.
  int all[PF_MEMORY_SOCKETS];
  for (int& s : all) s = pfTcpSocket();
  for (int s : all) EXPECT_TRUE(pfIsMemorySocket(s));
  EXPECT_EQ(pfTcpSocket(), -1);
  pfSocketClose(all[5]);
  EXPECT_EQ(pfTcpSocket(), all[5]);
  for (int s : all) pfSocketClose(s);
}

TEST_F(MemorySockets, SocketsMadeBeforeASwitchKeepTheirNetwork) {
  int memory = pfTcpSocket();
  ASSERT_TRUE(pfIsMemorySocket(memory));
  ASSERT_EQ(pfTcpListen(memory, 0, 0, 1), 0);
  pfUseMemorySockets(0);
  int system = pfTcpSocket();
  ASSERT_GE(system, 0);
  EXPECT_FALSE(pfIsMemorySocket(system));
  EXPECT_GT(pfSocketLocalPort(memory), 0);
  PfWaitItem item{memory, 0, 0};
  EXPECT_EQ(pfWaitReadable(&item, 1, 0), 0);
  EXPECT_EQ(item.error, 0);
  pfSocketClose(system);
  pfSocketClose(memory);
  EXPECT_EQ(pfSocketLocalPort(memory), -1);
}

}  // namespace
