// The connection manager and the stream buffer.
//
// The manager owns every connection of the program: one table over the
// transports (TCP sockets, the online service's communications kernel; the
// DirectPlay transport answers with its failure codes), small connection
// indices 1..N-1, a poll of all of them with a bounded wait, and three
// callbacks per connection: connected (event 1), data received (event 2) and
// closing (event 3). It knows nothing of messages.
//
// The stream buffer is the per-connection byte queue the message layer scans.
#pragma once
#include <cstdint>

#include "platform/os/pf_kernel_abi.h"

// ---- Stream buffer -------------------------------------------------------

// Bytes between readIndex and writeIndex are unread; at most capacity of
// them. There is no wrap-around: both indices return to 0 when a consume
// leaves nothing unread (or on clear), and an append that does not fit behind
// the write index first moves the unread bytes to the start. The storage is
// twice the capacity, so a move happens only after at least capacity bytes
// were consumed, and moves no more than were consumed. Beside the bytes the
// buffer keeps their running sum, so the sum of any unread run costs two
// reads however long the run.
struct StreamBuffer {
  int32_t capacity;
  int32_t writeIndex;
  int32_t readIndex;
  uint8_t* bytes;  // 2 x capacity bytes, in the same block right behind the header
  uint8_t* sums;   // 2 x capacity + 1 running sums (mod 256) behind the bytes: sums[i + 1] = sums[i] + bytes[i],
                   // kept from readIndex to writeIndex
};

// A buffer with both indices 0, or null when memory is exhausted (or capacity <= 0).
StreamBuffer* ntNewStreamBuffer(int32_t capacity);
void ntFreeStreamBuffer(StreamBuffer* buffer);
// Appends count bytes: the unread count afterwards, or -1 when they do not
// fit even after compacting (nothing is appended then). Never writes past
// the buffer.
int32_t ntStreamAppend(StreamBuffer* buffer, const uint8_t* bytes, int32_t count);
// How many bytes an append can take now (capacity minus unread bytes).
int32_t ntStreamRoom(const StreamBuffer* buffer);
// The first unread byte.
uint8_t* ntStreamPeek(StreamBuffer* buffer);
// Consumes count unread bytes (at most all of them): the unread count left.
int32_t ntStreamConsume(StreamBuffer* buffer, int32_t count);
// Forgets every unread byte.
void ntStreamClear(StreamBuffer* buffer);
// The unread count.
int32_t ntStreamCount(const StreamBuffer* buffer);
// The sum (mod 256) of count unread bytes from the offset-th unread byte on;
// the run must lie within the unread bytes.
uint8_t ntStreamSum(const StreamBuffer* buffer, int32_t offset, int32_t count);

// ---- Connections ---------------------------------------------------------

enum ConnectionEvent {
  CONNECTION_CONNECTED = 1,  // connected or accepted: bytes null, count 0
  CONNECTION_DATA = 2,       // the bytes of one receive
  CONNECTION_CLOSING = 3     // bytes null, count 0
};

enum ConnectionRole {
  ROLE_LISTENING = 1,
  ROLE_CONNECTED = 2,  // outgoing TCP, DirectPlay join, communications kernel
  ROLE_ACCEPTED = 3    // incoming TCP, DirectPlay player that joined the host
};

enum TransportKind {
  TRANSPORT_SOCKET = 2,
  TRANSPORT_DIRECTPLAY = 4,
  TRANSPORT_KERNEL = 5
};

// Address families of ntListen and ntConnect.
enum ConnectFamily {
  CONNECT_TCP = 2,
  CONNECT_DIRECTPLAY = 3,
  CONNECT_KERNEL = 4
};

// (connection, bytes, count, event). A non-zero result of on-data closes the
// connection; a non-zero result of on-connect closes a connection that was
// just accepted; the result of on-close is ignored.
typedef int (*ConnectionCallback)(int connection, const uint8_t* bytes, int32_t count, int event);

// One entry of the connection table. Entry 0 is in use from the start and
// never handed out, so 0 never names a connection.
struct Connection {
  int32_t inUse;
  int32_t role;       // ConnectionRole
  int32_t transport;  // TransportKind
  ConnectionCallback onConnect;
  ConnectionCallback onData;
  ConnectionCallback onClose;
  int32_t handle;  // the socket, or 0 for the communications kernel
  int32_t closing;  // its close has begun: a second close does nothing
};

enum { POLL_READABLE = 0x1, POLL_ERROR = 0x8 };

// One open connection in the dense poll list (creation order).
struct PollEntry {
  int32_t connection;
  int16_t events;  // POLL_READABLE | POLL_ERROR, cleared after servicing
};

// The communications kernel's five entry points, null until bound.
struct KernelEntryPoints {
  TvKernelInitialize initialize;
  TvKernelReadStatus readStatus;
  TvKernelGetBuffer getBuffer;
  TvKernelSendBuffer sendBuffer;
  TvKernelSetNotifyEvent setNotifyEvent;
};

struct ConnectionManager {
  int32_t maxConnections;  // N: indices 1..N-1 are usable
  Connection* table;
  PollEntry* pollList;
  int32_t pollCount;
  uint8_t* receiveBuffer;  // shared by every connection, one receive at a time
  int32_t receiveSize;
  KernelEntryPoints kernel;
  int32_t notifyEvent;  // the kernel's notify event, -1 while none exists
  int32_t busy;         // a poll is running: a nested poll only sleeps
  uint32_t removals;    // counts poll-list removals, so a poll sees a change
};
extern ConnectionManager gConnections;

// Starts the manager: the zeroed table with entry 0 in use, the empty poll
// list and the receive buffer. 0, or -1 when memory runs out. A repeated
// ntInit first releases the earlier tables.
int ntInit(int32_t maxConnections, int32_t receiveSize);
// Frees the tables (connections must be closed first: ntCloseAll). 0.
int ntShutdown();

// The local address listening sockets bind to: a dotted IPv4 address, or
// null for any local address (the default). Tests bind 127.0.0.1. 0, or -1
// when the text is not a dotted address (the setting is then unchanged).
int ntSetListenAddress(const char* dottedAddress);

// A listening connection: the index, or -1 (table full, or no DirectPlay
// session), -3 (no socket), -4 (bind or listen failed). Family CONNECT_TCP
// listens on the port (0: a free one, see ntLocalPort); CONNECT_DIRECTPLAY
// is not available and gives -1.
int ntListen(int32_t port, int family, ConnectionCallback onConnect, ConnectionCallback onData,
             ConnectionCallback onClose);

struct ConnectParams {
  int32_t family;  // ConnectFamily
  ConnectionCallback onConnect;
  ConnectionCallback onData;
  ConnectionCallback onClose;
};

// An outgoing connection; its on-connect is called at once with event 1.
// The index, or -1 (table full, or DirectPlay join failed), -2 (no address,
// host not resolved, refused or timed out), -3 (no socket), -10 (the
// communications kernel refused to initialise), -11 (the kernel library or
// its initialise function not found). Host and port are used by TCP only;
// a TCP connect waits at most NT_CONNECT_TIMEOUT_MS.
enum { NT_CONNECT_TIMEOUT_MS = 10000 };
int ntConnect(const char* host, int32_t port, const ConnectParams* params);

// Registers an open handle: the lowest free index, or -1 when the poll list
// is full or no index is free.
int ntAddConnection(int32_t handle, int role, int transport, ConnectionCallback onConnect,
                    ConnectionCallback onData, ConnectionCallback onClose);

// One transport call with the whole buffer. Socket: the count sent, or -1;
// kernel: its send function's result, or -1 when not bound; -1 for an index
// that is not open.
int ntSend(int connection, const uint8_t* bytes, int32_t count);

// Waits at most ms (negative: without limit) for any connection to be ready
// and services the ready ones: 0 when something was serviced, 1 when nothing
// was ready, -1 when the manager is not started. A poll from inside a
// callback sleeps for ms and services nothing.
int ntPoll(int32_t ms);

// Calls on-close (event 3), releases the handle and frees the entry. An index
// out of range or not in use does nothing. Both return 0.
int ntClose(int connection);
int ntCloseConnection(int connection);
// Closes every open connection, the last one first. 0.
int ntCloseAll();

// Replaces the three callbacks of an open connection.
void ntSetCallbacks(int connection, ConnectionCallback onConnect, ConnectionCallback onData,
                    ConnectionCallback onClose);

// The local port of a socket connection (a listener bound to port 0 gets a
// free one), or -1.
int32_t ntLocalPort(int connection);

// The folder the communications kernel library is loaded from. It comes from
// ntSetKernelFolder, else the environment variable TV_KERNEL_FOLDER, else the
// service key's "dllpath" registry value; without any, no library is loaded.
// Null clears the setting.
void ntSetKernelFolder(const char* folder);
// 0 with the folder in out, or -1 when none is set.
int ntKernelFolder(char* out, int32_t size);
