// The memory network's side of the socket calls (pf_socket.h), for
// pf_socket.cpp: each answers as the system's call does for a memory socket.
#pragma once
#include <cstdint>

#include "platform/os/pf_socket.h"

int pfMemorySocketsOn();
int pfMemoryTcpSocket();
void pfMemorySocketClose(int sock);
int pfMemoryTcpConnect(int sock, uint32_t address, int32_t port);
int pfMemoryTcpListen(int sock, uint32_t address, int32_t port, int32_t backlog);
int pfMemoryTcpAccept(int listener);
int32_t pfMemorySocketLocalPort(int sock);
int32_t pfMemorySocketSend(int sock, const uint8_t* bytes, int32_t count);
int32_t pfMemorySocketRecv(int sock, uint8_t* buffer, int32_t size);
// Sets the item's readable and error; 1 when either is set.
int pfMemorySocketReadiness(PfWaitItem* item);
