// What the connection manager's core asks of its transports.
#pragma once
#include <cstdint>

#include "net/connection.h"

// TCP: an outgoing connection, or a listener (results as ntConnect/ntListen).
int ntTcpConnect(const char* host, int32_t port, const ConnectParams* params);
int ntTcpListen(int32_t port, ConnectionCallback onConnect, ConnectionCallback onData,
                ConnectionCallback onClose);

// The communications kernel: a connection (results as ntConnect).
int ntKernelConnect(const ConnectParams* params);
// The kernel's readiness before the socket wait: POLL_READABLE, POLL_ERROR or
// 0, and whether the notify event decides (then *useEvent is 1 and readiness
// comes from ntKernelEventReady after the wait).
int16_t ntKernelPollStatus(int* useEvent);
int16_t ntKernelEventReady();
// One receive into buffer: the count, 0 for nothing, -1 when the link is gone.
int32_t ntKernelReceive(uint8_t* buffer, int32_t size);
// The kernel's send result, or -1 when not bound.
int ntKernelSend(const uint8_t* bytes, int32_t count);
