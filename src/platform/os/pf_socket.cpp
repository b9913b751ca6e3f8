/*
 * Runs TCP connections and the readiness wait over two kinds of socket, told apart by number.
 * pfTcpSocket alone looks at the memory switch; the later calls test the number itself and hand a
 * memory socket to its pfMemory counterpart, or else make the system call. A client goes from
 * pfTcpSocket to pfTcpConnect, a server from pfTcpSocket through pfTcpListen to pfTcpAccept.
 * Connected sockets are in blocking mode, so pfSocketRecv asks for no waiting on each call and
 * pfWaitReadable does the waiting.
 */
#include "platform/os/pf_socket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/os/pf_socket_memory.h"
#include "platform/os/pf_time.h"

int pfTcpSocket() {
  if (pfMemorySocketsOn()) return pfMemoryTcpSocket();
  int sock = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  return sock < 0 ? -1 : sock;
}

void pfSocketClose(int sock) {
  if (pfIsMemorySocket(sock))
    pfMemorySocketClose(sock);
  else if (sock >= 0)
    close(sock);
}

int pfParseIPv4(const char* text, uint32_t* address) {
  in_addr a;
  if (!text || inet_pton(AF_INET, text, &a) != 1) return -1;
  *address = ntohl(a.s_addr);
  return 0;
}

int pfResolveIPv4(const char* name, uint32_t* address) {
  addrinfo hints;
  memset(&hints, 0, sizeof hints);
  // Restricting the lookup to IPv4 is what makes the cast of ai_addr to sockaddr_in below valid.
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* list = nullptr;
  if (!name || getaddrinfo(name, nullptr, &hints, &list) != 0 || !list) return -1;
  *address = ntohl(((const sockaddr_in*)list->ai_addr)->sin_addr.s_addr);
  freeaddrinfo(list);
  return 0;
}

// Callers check that the port is 0 to 65535 first, as the cast to 16 bits would turn 65537 into
// port 1.
static sockaddr_in makeAddress(uint32_t address, int32_t port) {
  sockaddr_in sa;
  memset(&sa, 0, sizeof sa);
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = htonl(address);
  sa.sin_port = htons((uint16_t)port);
  return sa;
}

static int setBlocking(int sock, bool blocking) {
  int flags = fcntl(sock, F_GETFL, 0);
  if (flags < 0) return -1;
  flags = blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK);
  return fcntl(sock, F_SETFL, flags) == 0 ? 0 : -1;
}

int pfTcpConnect(int sock, uint32_t address, int32_t port, int32_t timeoutMs) {
  if (pfIsMemorySocket(sock)) return pfMemoryTcpConnect(sock, address, port);
  if (port < 0 || port > 65535) return -1;
  sockaddr_in sa = makeAddress(address, port);
  // A blocking connect could outlast timeoutMs, so the connection is started without blocking and
  // poll does the waiting.
  if (setBlocking(sock, false) != 0) return -1;
  int rc = connect(sock, (const sockaddr*)&sa, sizeof sa);
  if (rc != 0 && errno != EINPROGRESS) return -1;
  if (rc != 0) {
    uint32_t start = pfTimeMs();
    for (;;) {
      // Recomputed on each round so that an interrupted poll does not restart the full wait. The
      // unsigned difference survives a wrap of the clock: from 0xFFFFFFF0 to 0x10 is 32 ms,
      // leaving 68 of 100.
      int32_t left = timeoutMs - (int32_t)(pfTimeMs() - start);
      if (left <= 0) return -1;
      pollfd p = {sock, POLLOUT, 0};
      int n = poll(&p, 1, left);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return -1;
      break;
    }
    // A failed connection also wakes the poll; SO_ERROR tells whether it was made.
    int error = 0;
    socklen_t len = sizeof error;
    if (getsockopt(sock, SOL_SOCKET, SO_ERROR, &error, &len) != 0 || error != 0) return -1;
  }
  return setBlocking(sock, true);
}

int pfTcpListen(int sock, uint32_t address, int32_t port, int32_t backlog) {
  if (pfIsMemorySocket(sock)) return pfMemoryTcpListen(sock, address, port, backlog);
  if (port < 0 || port > 65535) return -1;
  int on = 1;
  // Lets the port be bound again while old connections on it are still in TIME_WAIT.
  setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in sa = makeAddress(address, port);
  if (bind(sock, (const sockaddr*)&sa, sizeof sa) != 0) return -1;
  return listen(sock, backlog) == 0 ? 0 : -1;
}

int pfTcpAccept(int listener) {
  if (pfIsMemorySocket(listener)) return pfMemoryTcpAccept(listener);
  int sock = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
  if (sock < 0) return -1;
  if (setBlocking(sock, true) != 0) {
    close(sock);
    return -1;
  }
  linger off;
  memset(&off, 0, sizeof off);
  setsockopt(sock, SOL_SOCKET, SO_LINGER, &off, sizeof off);
  return sock;
}

int32_t pfSocketLocalPort(int sock) {
  if (pfIsMemorySocket(sock)) return pfMemorySocketLocalPort(sock);
  sockaddr_in sa;
  socklen_t len = sizeof sa;
  if (getsockname(sock, (sockaddr*)&sa, &len) != 0 || sa.sin_family != AF_INET) return -1;
  return ntohs(sa.sin_port);
}

// The count sent may be less than asked; the caller has to send the rest.
int32_t pfSocketSend(int sock, const uint8_t* bytes, int32_t count) {
  if (pfIsMemorySocket(sock)) return pfMemorySocketSend(sock, bytes, count);
  if (count < 0) return -1;
  ssize_t n = send(sock, bytes, (size_t)count, MSG_NOSIGNAL);
  return n < 0 ? -1 : (int32_t)n;
}

int32_t pfSocketRecv(int sock, uint8_t* buffer, int32_t size) {
  if (pfIsMemorySocket(sock)) return pfMemorySocketRecv(sock, buffer, size);
  // A zero-size receive could return 0, which callers take as the peer having closed.
  if (size <= 0) return -1;
  ssize_t n = recv(sock, buffer, (size_t)size, MSG_DONTWAIT);
  if (n < 0) return (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) ? PF_SOCKET_WOULD_BLOCK : -1;
  return (int32_t)n;
}

int pfWaitReadable(PfWaitItem* items, int32_t count, int32_t ms) {
  enum { BATCH = 512 };
  pollfd fds[BATCH];
  int32_t itemOf[BATCH];  // the item of each descriptor polled
  if (count > BATCH) count = BATCH;
  // The memory network's sockets answer at once; only the others are polled,
  // without waiting when a memory socket is ready.
  int ready = 0, polled = 0;
  bool memory = false;
  for (int32_t i = 0; i < count; i++) {
    items[i].readable = items[i].error = 0;
    if (pfIsMemorySocket(items[i].fd)) {
      memory = true;
      ready += pfMemorySocketReadiness(&items[i]);
      continue;
    }
    fds[polled].fd = items[i].fd;
    fds[polled].events = POLLIN;
    fds[polled].revents = 0;
    // Memory sockets leave gaps: with the second of three items in memory, itemOf holds 0 and 2.
    itemOf[polled++] = i;
  }
  // Polling an empty set would just sleep for ms.
  if (memory && polled == 0) return ready;
  int n = poll(polled > 0 ? fds : nullptr, (nfds_t)polled, ready > 0 ? 0 : ms < 0 ? -1 : ms);
  if (n <= 0) return ready;
  for (int32_t k = 0; k < polled; k++) {
    short r = fds[k].revents;
    PfWaitItem* item = &items[itemOf[k]];
    // A hang-up counts as readable: the receive then sees the close.
    item->readable = (r & (POLLIN | POLLHUP)) != 0;
    // Waiting data hides an error, so it is read first.
    item->error = (r & (POLLERR | POLLNVAL)) != 0 && !(r & POLLIN);
    if (item->readable || item->error) ready++;
  }
  return ready;
}
