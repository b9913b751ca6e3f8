// The connection table, the poll list and the poll.
#include <cstring>

#include "net/connection.h"
#include "net/transport.h"
#include "platform/os/pf_socket.h"
#include "core/alloc.h"

// The notify event starts at -1, which ntKernelConnect reads as "not created yet".
ConnectionManager gConnections = {0, nullptr, nullptr, 0, nullptr, 0, {}, -1, 0, 0};

// Index 0 is refused along with negative ones, so a failed add or connect passed on as an index
// finds no entry. With a table of 4, the usable indices are 1 to 3.
static Connection* openEntry(int connection) {
  if (!gConnections.table || connection <= 0 || connection >= gConnections.maxConnections) return nullptr;
  Connection* c = &gConnections.table[connection];
  return c->inUse ? c : nullptr;
}

// Frees memory only: no handle is closed and no on-close runs here. The null pointers are what
// openEntry, ntAddConnection and ntPoll test to see that the manager is down. The kernel binding,
// the notify event and the removals count outlive a restart.
static void releaseTables() {
  utFree(gConnections.table);
  utFree(gConnections.pollList);
  utFree(gConnections.receiveBuffer);
  gConnections.table = nullptr;
  gConnections.pollList = nullptr;
  gConnections.receiveBuffer = nullptr;
  gConnections.maxConnections = 0;
  gConnections.receiveSize = 0;
  gConnections.pollCount = 0;
  gConnections.busy = 0;
}

int ntInit(int32_t maxConnections, int32_t receiveSize) {
  releaseTables();
  // Entry 0 is never handed out, so a table of 2 is the smallest that holds a connection. The
  // division keeps the table's byte count within 32 bits.
  if (maxConnections < 2 || receiveSize <= 0 || maxConnections > INT32_MAX / (int32_t)sizeof(Connection))
    return -1;
  // ntAddConnection reads inUse of entries never written before, so this memory has to arrive
  // zeroed.
  gConnections.table = (Connection*)utAlloc(maxConnections * (int32_t)sizeof(Connection));
  gConnections.pollList = (PollEntry*)utAlloc(maxConnections * (int32_t)sizeof(PollEntry));
  // Each receive writes the bytes it hands on: the buffer needs no fill.
  gConnections.receiveBuffer = (uint8_t*)utAllocUncleared(receiveSize);
  if (!gConnections.table || !gConnections.pollList || !gConnections.receiveBuffer) {
    releaseTables();
    return -1;
  }
  gConnections.maxConnections = maxConnections;
  gConnections.receiveSize = receiveSize;
  gConnections.table[0].inUse = 1;
  return 0;
}

int ntShutdown() {
  releaseTables();
  return 0;
}

// Takes the lowest free index and puts it at the end of the poll list, so indices are reused after
// a close. It does not call onConnect; that is left to the callers, which know when the link is
// up.
int ntAddConnection(int32_t handle, int role, int transport, ConnectionCallback onConnect,
                    ConnectionCallback onData, ConnectionCallback onClose) {
  if (!gConnections.table || gConnections.pollCount >= gConnections.maxConnections) return -1;
  for (int i = 1; i < gConnections.maxConnections; i++) {
    Connection* c = &gConnections.table[i];
    if (c->inUse) continue;
    *c = Connection{1, role, transport, onConnect, onData, onClose, handle, 0};
    // With no events set, an entry added by a callback in the middle of a poll is passed over
    // until the next one.
    gConnections.pollList[gConnections.pollCount++] = PollEntry{i, 0};
    return i;
  }
  return -1;
}

static void removePollEntry(int connection) {
  for (int32_t i = 0; i < gConnections.pollCount; i++) {
    if (gConnections.pollList[i].connection != connection) continue;
    // The order of the remaining entries is kept. Removing position 1 of 5 moves 5 - 1 - 1 = 3
    // entries down; removing the last moves none.
    memmove(&gConnections.pollList[i], &gConnections.pollList[i + 1],
            (size_t)(gConnections.pollCount - i - 1) * sizeof(PollEntry));
    gConnections.pollCount--;
    // ntPoll compares this count to learn that positions have shifted during its pass.
    gConnections.removals++;
    return;
  }
}

// The on-close callback runs first, while the entry and its handle are still open, so it can still
// send on the connection. Its return value is ignored.
int ntClose(int connection) {
  Connection* c = openEntry(connection);
  // A second close, also one from inside the first one's on-close, does nothing.
  if (!c || c->closing) return 0;
  c->closing = 1;
  // Copied out because the callback may shut the manager down and free the table c points into.
  int32_t transport = c->transport, handle = c->handle;
  Connection* table = gConnections.table;
  if (c->onClose) c->onClose(connection, nullptr, 0, CONNECTION_CLOSING);
  // The kernel's library, entry points and notify event stay for its next connection.
  if (transport == TRANSPORT_SOCKET) pfSocketClose(handle);
  // A shutdown leaves the table null, so this also keeps the two steps below from writing through
  // a null pointer.
  if (gConnections.table != table) return 0;  // the manager was restarted meanwhile
  // Freed only after the callback, so a connection added from within on-close cannot be given this
  // same index.
  gConnections.table[connection] = Connection{};
  removePollEntry(connection);
  return 0;
}

int ntCloseConnection(int connection) { return ntClose(connection); }

// Closes from the newest poll entry back and searches afresh each time, since an on-close callback
// may itself close or add connections.
int ntCloseAll() {
  for (;;) {
    int target = -1;
    for (int32_t i = gConnections.pollCount - 1; i >= 0 && target < 0; i--) {
      int index = gConnections.pollList[i].connection;
      // An entry already closing belongs to an outer ntClose, which would return at once here;
      // choosing it would loop forever.
      if (!gConnections.table[index].closing) target = index;
    }
    if (target < 0) return 0;
    ntClose(target);
  }
}

// On a listener the new callbacks also go to the connections it accepts from then on, as acceptOn
// copies them.
void ntSetCallbacks(int connection, ConnectionCallback onConnect, ConnectionCallback onData,
                    ConnectionCallback onClose) {
  Connection* c = openEntry(connection);
  if (!c) return;
  c->onConnect = onConnect;
  c->onData = onData;
  c->onClose = onClose;
}

int ntSend(int connection, const uint8_t* bytes, int32_t count) {
  Connection* c = openEntry(connection);
  if (!c || !bytes || count < 0) return -1;
  switch (c->transport) {
    case TRANSPORT_SOCKET:
      return pfSocketSend(c->handle, bytes, count);
    case TRANSPORT_KERNEL:
      // The kernel is a single link, so no handle is passed.
      return ntKernelSend(bytes, count);
    default:
      return -1;
  }
}

int32_t ntLocalPort(int connection) {
  Connection* c = openEntry(connection);
  if (!c || c->transport != TRANSPORT_SOCKET) return -1;
  return pfSocketLocalPort(c->handle);
}

// Gives a positive connection index or a negative code. The kernel family ignores host and port.
int ntConnect(const char* host, int32_t port, const ConnectParams* params) {
  if (!params) return -2;
  switch (params->family) {
    case CONNECT_TCP:
      return ntTcpConnect(host, port, params);
    case CONNECT_KERNEL:
      return ntKernelConnect(params);
    case CONNECT_DIRECTPLAY:  // no DirectPlay on this system: the join fails
      return -1;
    default:
      return -3;
  }
}

int ntListen(int32_t port, int family, ConnectionCallback onConnect, ConnectionCallback onData,
             ConnectionCallback onClose) {
  if (family == CONNECT_TCP) return ntTcpListen(port, onConnect, onData, onClose);
  return -1;  // no DirectPlay session can be created here
}

// ---- The poll ------------------------------------------------------------

// Marks every poll entry that is ready; whether any is.
static bool waitForReadiness(int32_t ms) {
  enum { MAX_WAIT = 512 };
  PfWaitItem items[MAX_WAIT];
  int32_t socketOf[MAX_WAIT];  // poll-list position of each wait item, -1 for the kernel's event
  int32_t count = 0;
  bool any = false, waitOnEvent = false;
  for (int32_t i = 0; i < gConnections.pollCount; i++) {
    PollEntry* p = &gConnections.pollList[i];
    const Connection* c = &gConnections.table[p->connection];
    // Cleared first, because ntPoll services whatever events are left in the list.
    p->events = 0;
    if (c->transport == TRANSPORT_SOCKET) {
      if (count < MAX_WAIT) {
        items[count].fd = c->handle;
        socketOf[count++] = i;
      }
    } else if (c->transport == TRANSPORT_KERNEL) {
      int useEvent = 0;
      p->events = ntKernelPollStatus(&useEvent);
      if (useEvent) waitOnEvent = true;
      if (p->events) any = true;
    }
  }
  // One wait item serves the event, however many kernel entries ask for it.
  if (waitOnEvent && count < MAX_WAIT) {
    items[count].fd = gConnections.notifyEvent;
    socketOf[count++] = -1;
  }
  // When a kernel entry is already ready, the sockets are still sampled but without waiting.
  pfWaitReadable(items, count, any ? 0 : ms);
  bool eventSignalled = false;
  for (int32_t k = 0; k < count; k++) {
    if (socketOf[k] < 0) {
      eventSignalled = items[k].readable != 0;
      continue;
    }
    PollEntry* p = &gConnections.pollList[socketOf[k]];
    p->events = (int16_t)((items[k].readable ? POLL_READABLE : 0) | (items[k].error ? POLL_ERROR : 0));
    if (p->events) any = true;
  }
  if (eventSignalled) {
    // The event is auto-reset: the first kernel entry takes it.
    for (int32_t i = 0; i < gConnections.pollCount; i++) {
      PollEntry* p = &gConnections.pollList[i];
      if (gConnections.table[p->connection].transport != TRANSPORT_KERNEL) continue;
      p->events = ntKernelEventReady();
      if (p->events) any = true;
      break;
    }
  }
  return any;
}

// Accepts one peer per call; the new connection inherits the listener's transport and callbacks.
static void acceptOn(int listener) {
  Connection* l = &gConnections.table[listener];
  if (l->transport != TRANSPORT_SOCKET) return;
  int sock = pfTcpAccept(l->handle);
  if (sock < 0) return;
  int index = ntAddConnection(sock, ROLE_ACCEPTED, l->transport, l->onConnect, l->onData, l->onClose);
  if (index < 0) {
    pfSocketClose(sock);  // no free entry: the peer is turned away
    return;
  }
  ConnectionCallback onConnect = gConnections.table[index].onConnect;
  // A nonzero answer from on-connect rejects the peer, and ntClose then runs its on-close.
  if (onConnect && onConnect(index, nullptr, 0, CONNECTION_CONNECTED) != 0) ntClose(index);
}

static void receiveOn(int connection) {
  Connection* c = &gConnections.table[connection];
  int32_t n;
  if (c->transport == TRANSPORT_SOCKET) {
    n = pfSocketRecv(c->handle, gConnections.receiveBuffer, gConnections.receiveSize);
    // Tested before the check below, so a socket with nothing to read yet is not taken for a
    // closed one.
    if (n == PF_SOCKET_WOULD_BLOCK) return;
    if (n <= 0) {
      ntClose(connection);  // the peer has gone
      return;
    }
  } else if (c->transport == TRANSPORT_KERNEL) {
    n = ntKernelReceive(gConnections.receiveBuffer, gConnections.receiveSize);
    // Zero means no data from the kernel, whereas from a socket it means the peer has gone.
    if (n == 0) return;
    if (n < 0) {
      ntClose(connection);
      return;
    }
  } else {
    ntClose(connection);
    return;
  }
  // All connections share the receive buffer, so a callback must copy what it wants to keep. A
  // nonzero answer closes the connection.
  if (c->onData && c->onData(connection, gConnections.receiveBuffer, n, CONNECTION_DATA) != 0)
    ntClose(connection);
}

static void service(int32_t position) {
  PollEntry* p = &gConnections.pollList[position];
  // Both values are taken out before any callback can shift or free the list.
  int connection = p->connection;
  int16_t events = p->events;
  p->events = 0;
  if (events & POLL_ERROR) {
    ntClose(connection);
    return;
  }
  if (!(events & POLL_READABLE)) return;
  if (gConnections.table[connection].role == ROLE_LISTENING) acceptOn(connection);
  else receiveOn(connection);
}

int ntPoll(int32_t ms) {
  if (!gConnections.pollList) return -1;
  // A poll made from inside a callback only waits and services nothing, which keeps the shared
  // buffer and the list pass intact.
  if (gConnections.busy) {
    pfWaitReadable(nullptr, 0, ms < 0 ? 0 : ms);
    return 0;
  }
  gConnections.busy = 1;
  if (!waitForReadiness(ms)) {
    gConnections.busy = 0;
    // 1 tells the caller that nothing was ready; 0 follows a serviced or nested poll.
    return 1;
  }
  uint32_t removals = gConnections.removals;
  for (int32_t i = 0; i < gConnections.pollCount; i++) {
    if (!gConnections.pollList[i].events) continue;
    service(i);
    // busy needs no reset here: releaseTables has cleared it.
    if (!gConnections.pollList) return 0;  // a callback shut the manager down
    // Going on would skip an entry: closing position 1 of three moves the third into its place,
    // and i then steps past it.
    if (gConnections.removals != removals) {
      // The list changed under us: the rest waits for the next poll.
      for (int32_t k = 0; k < gConnections.pollCount; k++) gConnections.pollList[k].events = 0;
      break;
    }
  }
  gConnections.busy = 0;
  return 0;
}
