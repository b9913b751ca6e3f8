#include "platform/os/pf_socket_memory.h"

#include <cstring>

namespace {

enum SocketState : uint8_t { SOCKET_FREE, SOCKET_OPEN, SOCKET_LISTENING, SOCKET_CONNECTED };
enum { NO_SOCKET = -1, FIRST_PORT = 40000, LAST_PORT = 65535 };

// One socket: a listener keeps its connections not yet accepted in a list
// (first, then each one's next; each knows the listener it waits on); a
// connected one its peer (NO_SOCKET once the peer has closed) and what it has
// received, in a ring.
struct MemorySocket {
  uint8_t state;
  uint8_t peerClosed;
  uint16_t port;
  uint32_t address;
  int16_t peer;
  int16_t next, waitsOn;
  int16_t first, last;
  int32_t pending, backlog;
  uint32_t head, count;
};

struct MemoryNetwork {
  int on;
  int32_t nextPort;
  MemorySocket sockets[PF_MEMORY_SOCKETS];
};
MemoryNetwork gNet;
// The rings, apart from the sockets so that pages of rings never used are
// never touched.
uint8_t gRings[PF_MEMORY_SOCKETS][PF_MEMORY_SOCKET_BUFFER];

MemorySocket* socketOf(int sock, int* index = nullptr) {
  if (!pfIsMemorySocket(sock)) return nullptr;
  int i = sock - PF_MEMORY_SOCKET_BASE;
  MemorySocket* s = &gNet.sockets[i];
  if (s->state == SOCKET_FREE) return nullptr;
  if (index) *index = i;
  return s;
}

int take(SocketState state) {
  for (int i = 0; i < PF_MEMORY_SOCKETS; i++) {
    MemorySocket* s = &gNet.sockets[i];
    if (s->state != SOCKET_FREE) continue;
    *s = MemorySocket{};
    s->state = state;
    s->peer = s->next = s->waitsOn = s->first = s->last = NO_SOCKET;
    return i;
  }
  return NO_SOCKET;
}

// Whether a socket is on the port; with listenersOnly, a listener (another
// may listen where connections of a closed one go on, as with SO_REUSEADDR).
bool portInUse(int32_t port, bool listenersOnly) {
  for (const MemorySocket& s : gNet.sockets)
    if (s.state != SOCKET_FREE && s.port == port && (!listenersOnly || s.state == SOCKET_LISTENING)) return true;
  return false;
}

// A free port from FIRST_PORT on, as the system picks one for port 0; 0 when
// every one is taken.
uint16_t freePort() {
  for (int32_t tries = 0; tries <= LAST_PORT - FIRST_PORT; tries++) {
    if (gNet.nextPort < FIRST_PORT || gNet.nextPort > LAST_PORT) gNet.nextPort = FIRST_PORT;
    int32_t port = gNet.nextPort++;
    if (!portInUse(port, false)) return (uint16_t)port;
  }
  return 0;
}

// Takes a connection off its listener's list of those not yet accepted.
void unqueue(int i) {
  MemorySocket* s = &gNet.sockets[i];
  if (s->waitsOn == NO_SOCKET) return;
  MemorySocket* l = &gNet.sockets[s->waitsOn];
  int16_t* link = &l->first;
  int16_t before = NO_SOCKET;
  while (*link != NO_SOCKET && *link != i) {
    before = *link;
    link = &gNet.sockets[*link].next;
  }
  if (*link == i) {
    *link = s->next;
    if (l->last == i) l->last = before;
    l->pending--;
  }
  s->next = s->waitsOn = NO_SOCKET;
}

// The end of one side of a connection: the other side sees the close.
void hangUp(int i) {
  MemorySocket* s = &gNet.sockets[i];
  unqueue(i);
  if (s->state == SOCKET_CONNECTED && s->peer != NO_SOCKET) {
    MemorySocket* other = &gNet.sockets[s->peer];
    other->peer = NO_SOCKET;
    other->peerClosed = 1;
  }
  s->state = SOCKET_FREE;
}

}  // namespace

void pfUseMemorySockets(int on) { gNet.on = on != 0; }
int pfMemorySocketsOn() { return gNet.on; }

int pfIsMemorySocket(int sock) { return sock >= PF_MEMORY_SOCKET_BASE && sock < PF_MEMORY_SOCKET_BASE + PF_MEMORY_SOCKETS; }

int pfMemoryTcpSocket() {
  int i = take(SOCKET_OPEN);
  return i == NO_SOCKET ? -1 : PF_MEMORY_SOCKET_BASE + i;
}

void pfMemorySocketClose(int sock) {
  int i;
  MemorySocket* s = socketOf(sock, &i);
  if (!s) return;
  if (s->state == SOCKET_LISTENING) {
    // Connections never accepted are closed with their listener.
    while (s->first != NO_SOCKET) hangUp(s->first);
  }
  hangUp(i);
}

int pfMemoryTcpListen(int sock, uint32_t address, int32_t port, int32_t backlog) {
  MemorySocket* s = socketOf(sock);
  if (!s || s->state != SOCKET_OPEN || port < 0 || port > LAST_PORT) return -1;
  if (port == 0) port = freePort();
  if (port == 0 || portInUse(port, true)) return -1;
  s->state = SOCKET_LISTENING;
  s->address = address;
  s->port = (uint16_t)port;
  s->backlog = backlog < 1 ? 1 : backlog;
  return 0;
}

int pfMemoryTcpConnect(int sock, uint32_t address, int32_t port) {
  int client;
  MemorySocket* c = socketOf(sock, &client);
  if (!c || c->state != SOCKET_OPEN || port <= 0 || port > LAST_PORT) return -1;
  MemorySocket* listener = nullptr;
  for (MemorySocket& s : gNet.sockets)
    if (s.state == SOCKET_LISTENING && s.port == port && (s.address == 0 || s.address == address)) listener = &s;
  if (!listener || listener->pending >= listener->backlog) return -1;  // refused
  uint16_t ownPort = freePort();
  int server = take(SOCKET_CONNECTED);
  if (ownPort == 0 || server == NO_SOCKET) {
    if (server != NO_SOCKET) gNet.sockets[server].state = SOCKET_FREE;
    return -1;
  }
  MemorySocket* s = &gNet.sockets[server];
  s->port = listener->port;
  s->address = address;
  s->peer = (int16_t)client;
  s->waitsOn = (int16_t)(listener - gNet.sockets);
  c->state = SOCKET_CONNECTED;
  c->port = ownPort;
  c->peer = (int16_t)server;
  if (listener->last == NO_SOCKET)
    listener->first = (int16_t)server;
  else
    gNet.sockets[listener->last].next = (int16_t)server;
  listener->last = (int16_t)server;
  listener->pending++;
  return 0;
}

int pfMemoryTcpAccept(int listener) {
  MemorySocket* l = socketOf(listener);
  if (!l || l->state != SOCKET_LISTENING || l->first == NO_SOCKET) return -1;
  int server = l->first;
  unqueue(server);
  return PF_MEMORY_SOCKET_BASE + server;
}

int32_t pfMemorySocketLocalPort(int sock) {
  MemorySocket* s = socketOf(sock);
  return s && s->state != SOCKET_OPEN ? s->port : -1;
}

int32_t pfMemorySocketSend(int sock, const uint8_t* bytes, int32_t count) {
  MemorySocket* s = socketOf(sock);
  if (!s || s->state != SOCKET_CONNECTED || s->peer == NO_SOCKET || count < 0) return -1;
  MemorySocket* to = &gNet.sockets[s->peer];
  uint8_t* ring = gRings[s->peer];
  uint32_t room = PF_MEMORY_SOCKET_BUFFER - to->count;
  uint32_t n = (uint32_t)count < room ? (uint32_t)count : room;
  uint32_t at = (to->head + to->count) % PF_MEMORY_SOCKET_BUFFER;
  uint32_t first = n < PF_MEMORY_SOCKET_BUFFER - at ? n : PF_MEMORY_SOCKET_BUFFER - at;
  if (first) memcpy(ring + at, bytes, first);
  if (n > first) memcpy(ring, bytes + first, n - first);
  to->count += n;
  return (int32_t)n;
}

int32_t pfMemorySocketRecv(int sock, uint8_t* buffer, int32_t size) {
  int i;
  MemorySocket* s = socketOf(sock, &i);
  if (!s || s->state != SOCKET_CONNECTED || size <= 0) return -1;
  if (s->count == 0) return s->peerClosed ? 0 : PF_SOCKET_WOULD_BLOCK;
  uint32_t n = (uint32_t)size < s->count ? (uint32_t)size : s->count;
  uint32_t first = n < PF_MEMORY_SOCKET_BUFFER - s->head ? n : PF_MEMORY_SOCKET_BUFFER - s->head;
  memcpy(buffer, gRings[i] + s->head, first);
  if (n > first) memcpy(buffer + first, gRings[i], n - first);
  s->head = (s->head + n) % PF_MEMORY_SOCKET_BUFFER;
  s->count -= n;
  return (int32_t)n;
}

int pfMemorySocketReadiness(PfWaitItem* item) {
  const MemorySocket* s = socketOf(item->fd);
  item->readable = 0;
  item->error = s == nullptr;  // as a descriptor that is not open
  if (s && s->state == SOCKET_LISTENING) item->readable = s->first != NO_SOCKET;
  if (s && s->state == SOCKET_CONNECTED) item->readable = s->count > 0 || s->peerClosed;
  return item->readable || item->error;
}
