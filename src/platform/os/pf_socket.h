// TCP sockets and the readiness wait of the connection manager. Addresses are
// IPv4 in host byte order; sockets are plain descriptors, or the memory
// network's (below).
#pragma once
#include <cstdint>

// A new TCP socket, or -1.
int pfTcpSocket();
// Closes a socket (a negative one is ignored).
void pfSocketClose(int sock);

// A dotted IPv4 address ("127.0.0.1") into *address: 0, or -1 when the text
// is not one.
int pfParseIPv4(const char* text, uint32_t* address);
// The first IPv4 address of a host name: 0, or -1 when it does not resolve.
int pfResolveIPv4(const char* name, uint32_t* address);

// Connects to address:port, waiting at most timeoutMs: 0, or -1 when the
// connection is refused, fails or does not complete in time. The socket is
// left in blocking mode.
int pfTcpConnect(int sock, uint32_t address, int32_t port, int32_t timeoutMs);
// Binds to address:port (address 0: any local address; port 0: a free one)
// and listens: 0, or -1.
int pfTcpListen(int sock, uint32_t address, int32_t port, int32_t backlog);
// Accepts a pending connection with lingering switched off: the new socket,
// or -1.
int pfTcpAccept(int listener);
// The local port a socket is bound to, or -1.
int32_t pfSocketLocalPort(int sock);

// One send call that never raises SIGPIPE: the count sent, or -1.
int32_t pfSocketSend(int sock, const uint8_t* bytes, int32_t count);
// One receive without blocking: the count received, 0 when the peer closed,
// -1 on an error, PF_SOCKET_WOULD_BLOCK when nothing is there after all.
enum { PF_SOCKET_WOULD_BLOCK = -2 };
int32_t pfSocketRecv(int sock, uint8_t* buffer, int32_t size);

// Readiness of a set of descriptors: fill fd, get readable and error.
struct PfWaitItem {
  int32_t fd;
  int32_t readable;
  int32_t error;
};
// Waits at most ms (negative: without limit) until any item is readable or
// has an error: the number of such items, or 0. With no items it only sleeps.
int pfWaitReadable(PfWaitItem* items, int32_t count, int32_t ms);

// The memory network, for fuzz targets whose turns would otherwise be spent in
// system calls: with 1, pfTcpSocket makes sockets that live in this process
// (PF_MEMORY_SOCKETS at most, numbered from PF_MEMORY_SOCKET_BASE, far above
// any descriptor the system gives). They listen, connect, accept, send,
// receive and close among themselves as loopback TCP sockets do: a connect
// reaches a memory listener on the port (bound to that address or to any)
// or is refused; each side of a connection buffers PF_MEMORY_SOCKET_BUFFER
// bytes, and a send takes what fits (0 when nothing does); once a side
// closes, the other receives what is left and then 0, and its sends fail.
// pfWaitReadable answers for them without waiting (it waits on the other
// descriptors as before, at once when a memory socket is ready). Every call
// that takes a socket tells the two kinds apart by its number, so sockets made
// before a switch keep working. 0 again by default: the system's sockets.
enum { PF_MEMORY_SOCKETS = 32, PF_MEMORY_SOCKET_BUFFER = 1 << 16, PF_MEMORY_SOCKET_BASE = 0x40000000 };
void pfUseMemorySockets(int on);
int pfIsMemorySocket(int sock);
