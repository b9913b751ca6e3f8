// TCP connections: outgoing connects and listeners.
#include <cstdio>
#include <cstring>

#include "net/transport.h"
#include "platform/os/pf_socket.h"

static uint32_t gListenAddress;  // 0: any local address

// Takes effect for later ntTcpListen calls; null goes back to any local address.
int ntSetListenAddress(const char* dottedAddress) {
  if (!dottedAddress) {
    gListenAddress = 0;
    return 0;
  }
  uint32_t address;
  // Parsed into a local first, so a malformed address leaves the earlier setting in force.
  if (pfParseIPv4(dottedAddress, &address) != 0) return -1;
  gListenAddress = address;
  return 0;
}

// Tests characters only: 999.1 counts as dotted, so it goes to the parser and is not looked up as
// a name.
static bool isDotted(const char* host) {
  for (const char* p = host; *p; p++)
    if ((*p < '0' || *p > '9') && *p != '.') return false;
  return true;
}

// The host's IPv4 address: 0, or -1 (the reason is printed for a name).
static int hostAddress(const char* host, uint32_t* address) {
  if (isDotted(host)) return pfParseIPv4(host, address);
  if (pfResolveIPv4(host, address) == 0) return 0;
  fputs("Could not resolve your host!\n", stdout);
  return -1;
}

// Returns the connection index, or -3 without a socket, -2 when the host or connect fails, -1 when
// no entry can be added.
int ntTcpConnect(const char* host, int32_t port, const ConnectParams* params) {
  int sock = pfTcpSocket();
  if (sock < 0) return -3;
  uint32_t address;
  // The order matters: the address is filled in by hostAddress before pfTcpConnect reads it.
  if (!host || !host[0] || hostAddress(host, &address) != 0 ||
      pfTcpConnect(sock, address, port, NT_CONNECT_TIMEOUT_MS) != 0) {
    pfSocketClose(sock);
    return -2;
  }
  int index = ntAddConnection(sock, ROLE_CONNECTED, TRANSPORT_SOCKET, params->onConnect, params->onData,
                              params->onClose);
  // No connection entry owns the socket yet, so it has to be closed here.
  if (index < 0) {
    pfSocketClose(sock);
    return -1;
  }
  // Called after the entry exists, so the callback can already use the index.
  if (params->onConnect) params->onConnect(index, nullptr, 0, CONNECTION_CONNECTED);
  return index;
}

int ntTcpListen(int32_t port, ConnectionCallback onConnect, ConnectionCallback onData,
                ConnectionCallback onClose) {
  int sock = pfTcpSocket();
  if (sock < 0) return -3;
  if (pfTcpListen(sock, gListenAddress, port, gConnections.maxConnections) != 0) {
    pfSocketClose(sock);
    return -4;
  }
  int index = ntAddConnection(sock, ROLE_LISTENING, TRANSPORT_SOCKET, onConnect, onData, onClose);
  if (index < 0) pfSocketClose(sock);
  return index;
}
