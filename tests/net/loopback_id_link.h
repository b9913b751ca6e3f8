// A loopback link for tests of the id family: the network layer started with
// the id family, a listener on 127.0.0.1 whose id requests go to the given
// server handler, and a client connected to it.
#pragma once
#include "net/connection.h"
#include "net/gameid.h"
#include "net/message_layer.h"
#include "net/msgdefs.h"

// The client's connection (> 0), or -1 when any step failed.
inline int openLoopbackIdLink(MessageHandler serverAnswer) {
  if (ntInit(20, 32000) != 0 || nmInit(20) != 0 || giInitIdFamily() != 0) return -1;
  if (nmSetHandler(FAMILY_ID, idSET_PLAYER_ID, serverAnswer) != 0) return -1;
  ntSetListenAddress("127.0.0.1");
  int listener = ntListen(0, CONNECT_TCP, nmResetChannel, nmReceive, nullptr);
  if (listener <= 0) return -1;
  ConnectParams params = {CONNECT_TCP, nmResetChannel, nmReceive, nullptr};
  return ntConnect("127.0.0.1", ntLocalPort(listener), &params);
}

inline void closeLoopbackIdLink() {
  nmSetHandler(FAMILY_ID, idSET_PLAYER_ID, nullptr);
  ntCloseAll();
  ntShutdown();
  nmShutdown();
}
