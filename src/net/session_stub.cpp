/*
 * Answers arena, head-to-head and session calls, in most cases with little more than a step-log
 * note or a stored value. Opening a game session, opening a link and requesting a version download
 * each run a script function when one is set; without one they give a text saying that the action
 * is not possible. Closing does real work through the connection manager, and hhEnd resets the
 * shared network flags along with the role and peer id.
 */
#include "net/net.h"

#include "net/connection.h"
#include "net/message_layer.h"
#include "core/session_flags.h"
#include "core/steplog.h"
#include "core/console.h"

#include <cstdio>

namespace {
int32_t gHhRole;
uint32_t gHhPeerId;
}  // namespace

void arStartSlots() { ssLogStep("arStartSlots"); }
void arStopSlots() { ssLogStep("arStopSlots"); }
void arUpdateRemotePlayers() { ssLogStep("arUpdateRemotePlayers"); }
void arSendOwnStateTick() { ssLogStep("arSendOwnStateTick"); }
// The comma operator logs the call first and then yields 0 as the result, as in the other one-line
// stubs that return int.
int arInitPiFamily() { return ssLogStep("arInitPiFamily"), 0; }
int arInitBgHandlers() { return ssLogStep("arInitBgHandlers"), 0; }
int arInitArnaHandlers() { return ssLogStep("arInitArnaHandlers"), 0; }
int arInitUtilHandlers() { return ssLogStep("arInitUtilHandlers"), 0; }
void xfSetTransferFolder(const char*) { ssLogStep("xfSetTransferFolder"); }
void ntDpShutdown() { ssLogStep("ntDpShutdown"); }
// Ends with the role set back to host and no peer id; the host name from hhSetHostName is kept.
void hhEnd() {
  ssLogStep("hhEnd");
  gNetworkActive = 0;
  gHthActive = 0;
  gHhRole = HH_ROLE_HOST;
  gHhPeerId = 0;
}
void lsKeepAlive() {}
void lsCloseAllConnections() {
  ssLogStep("lsCloseAllConnections");
  ntCloseAll();
}

// Starts at -1, meaning no connection, which lsCloseGameConnection checks before closing.
int32_t gGameConnection = -1;

namespace {

uint32_t gOwnPlayerId;
char gHostName[64];
GameSessionScript gGameSessionScript;
OpenLinkScript gOpenLinkScript;
VersionDownloadScript gVersionDownloadScript;

}  // namespace

void lsScriptGameSession(GameSessionScript script) { gGameSessionScript = script; }
void hhScriptOpenLink(OpenLinkScript script) { gOpenLinkScript = script; }
void xfScriptVersionDownload(VersionDownloadScript script) { gVersionDownloadScript = script; }

int lsOpenGameSession(LaunchRecord* record, char* playerId, char* terrain, char* error) {
  ssLogStep("lsOpenGameSession");
  // All three texts are emptied first, so the caller can read them even when the script writes
  // nothing.
  playerId[0] = terrain[0] = error[0] = 0;
  if (gGameSessionScript) return gGameSessionScript(record, playerId, terrain, error);
  snprintf(error, LS_SESSION_TEXT_SIZE, "Online play is not available in this version of Talvenor.");
  return -1;
}

void lsCloseGameConnection() {
  ssLogStep("lsCloseGameConnection");
  // LocalConnection is only forgotten, not passed to ntCloseConnection. Once the index is -1, a
  // second call closes nothing.
  if (gGameConnection != -1 && gGameConnection != LocalConnection) ntCloseConnection(gGameConnection);
  gGameConnection = -1;
}

void arSetOwnPlayerId(uint32_t id) {
  ssLogStep("arSetOwnPlayerId");
  gOwnPlayerId = id;
}

uint32_t arGetOwnPlayerId() { return gOwnPlayerId; }

void arSetNetworkActive(int32_t flag) {
  ssLogStep("arSetNetworkActive");
  gNetworkActive = flag;
}

void hhSetHostName(const char* host) {
  ssLogStep("hhSetHostName");
  // A null host becomes an empty name, and a longer one is cut to 63 characters plus the
  // terminator.
  snprintf(gHostName, sizeof gHostName, "%s", host ? host : "");
}

const char* hhGetHostName() { return gHostName; }
void hhSetRole(int32_t role) {
  ssLogStep("hhSetRole");
  gHhRole = role;
}
int32_t hhGetRole() { return gHhRole; }
uint32_t hhGetPeerPlayerId() { return gHhPeerId; }
void hhSetPeerPlayerId(uint32_t id) { gHhPeerId = id; }
int hhHostCommand(int, MessageRecord*) { return ssLogStep("hhHostCommand"), 0; }
void hhSetTransport(int32_t) { ssLogStep("hhSetTransport"); }

int hhOpenLink() {
  ssLogStep("hhOpenLink");
  if (gOpenLinkScript) return gOpenLinkScript();
  apMessageBox("Head-to-head play is not available in this version of Talvenor.", "Head To Head", AP_BOX_OK);
  return 1;
}

void hhInitHthHandlers() { ssLogStep("hhInitHthHandlers"); }
void hhInitHostWiring() { ssLogStep("hhInitHostWiring"); }
void hhInitOwnPlayer() { ssLogStep("hhInitOwnPlayer"); }

int xfRequestVersionDownload(int32_t product, int32_t version, const char* gameId, char* fileName) {
  ssLogStep("xfRequestVersionDownload");
  // Emptied before either path, so a refused request leaves no old name behind.
  fileName[0] = 0;
  if (gVersionDownloadScript) return gVersionDownloadScript(product, version, gameId, fileName);
  apMessageBox("Could not connect to the ftserver.", "Download Error", AP_BOX_OK);
  return -1;
}
