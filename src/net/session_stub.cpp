#include "net/session_stub.h"

#include "net/connection.h"
#include "shell/steplog.h"

void arStartSlots() { ssLogStep("arStartSlots"); }
void arStopSlots() { ssLogStep("arStopSlots"); }
void arUpdateRemotePlayers() { ssLogStep("arUpdateRemotePlayers"); }
void arSendOwnStateTick() { ssLogStep("arSendOwnStateTick"); }
int arInitPiFamily() { return ssLogStep("arInitPiFamily"), 0; }
int arInitPcFamily() { return ssLogStep("arInitPcFamily"), 0; }
int arInitBgHandlers() { return ssLogStep("arInitBgHandlers"), 0; }
int arInitArnaHandlers() { return ssLogStep("arInitArnaHandlers"), 0; }
int arInitUtilHandlers() { return ssLogStep("arInitUtilHandlers"), 0; }
int lsInitCnFamily() { return ssLogStep("lsInitCnFamily"), 0; }
void xfSetTransferFolder(const char*) { ssLogStep("xfSetTransferFolder"); }
void ntDpShutdown() { ssLogStep("ntDpShutdown"); }
void hhEnd() { ssLogStep("hhEnd"); }
void lsKeepAlive() {}
void lsCloseAllConnections() {
  ssLogStep("lsCloseAllConnections");
  ntCloseAll();
}
