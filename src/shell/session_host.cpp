// The game-server address fix-up: net.cfg can move the client to the same
// server number in another of the service's networks.
#include "net/launch.h"
#include "platform/os/pf_socket.h"
#include "core/config.h"
#include "shell/session.h"

#include <cstdio>
#include <cstring>

namespace {

// The service's own server networks and server addresses (ordinary
// constants: documentation and private ranges).
const char* const kServerNetworks[] = {"192.0.2.0", "198.51.100.0", "203.0.113.0", "10.77.1.0", "172.20.5.0"};
const char* const kServerAddresses[] = {"192.0.2.10", "198.51.100.10", "203.0.113.10"};

// A text of digits and dots is taken as a dotted address, anything else is
// looked up by name: the address, or 0 when neither works.
uint32_t resolve(const char* host) {
  bool dotted = true;
  for (const char* p = host; *p; p++)
    if (!((*p >= '0' && *p <= '9') || *p == '.')) dotted = false;
  uint32_t address = 0;
  if (dotted) {
    if (pfParseIPv4(host, &address) != 0) address = 0;
  } else if (pfResolveIPv4(host, &address) != 0) {
    printf("Could not resolve your host!\n");
    address = 0;
  }
  return address;
}

bool isServerNetwork(uint32_t address) {
  for (const char* network : kServerNetworks) {
    uint32_t n;
    if (pfParseIPv4(network, &n) == 0 && (address & 0xFFFFFF00u) == n) return true;
  }
  return false;
}

bool isServerAddress(const char* host) {
  for (const char* server : kServerAddresses)
    if (strcmp(host, server) == 0) return true;
  return false;
}

}  // namespace

void ssResolveHost(LaunchRecord* record) {
  if (!record) return;
  NetConfig net;
  cfReadNet(&net);
  char host[sizeof record->hostadd + 1];
  snprintf(host, sizeof host, "%.*s", (int)sizeof record->hostadd, record->hostadd);
  uint32_t address = resolve(host);
  if (!isServerNetwork(address) || !isServerAddress(net.host)) return;
  uint32_t moved = (resolve(net.host) & 0xFFFFFF00u) | (address & 0xFFu);
  snprintf(record->hostadd, sizeof record->hostadd, "%u.%u.%u.%u", moved >> 24, (moved >> 16) & 0xFF,
           (moved >> 8) & 0xFF, moved & 0xFF);
}
