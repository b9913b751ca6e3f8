// Stand-ins for the arena-play calls of a session (remote slots, own-state
// send, families not registered yet, the head-to-head end, the service
// keep-alive) until those modules exist. Each notes its call in the step
// log. The modules that build these replace this file.
#pragma once

void arStartSlots();
void arStopSlots();
void arUpdateRemotePlayers();
void arSendOwnStateTick();
int arInitPiFamily();
int arInitPcFamily();
int arInitBgHandlers();
int arInitArnaHandlers();
int arInitUtilHandlers();
int lsInitCnFamily();
void xfSetTransferFolder(const char* folder);
void ntDpShutdown();
void hhEnd();
void lsKeepAlive();
// Closes every connection of the connection manager.
void lsCloseAllConnections();
