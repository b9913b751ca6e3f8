// The network layer as a session needs it: the connection manager, the
// message layer and every family's definitions and handlers.
#include "devices/devices.h"
#include "flight/flight.h"
#include "devices/voice.h"
#include "net/checksum.h"
#include "net/connection.h"
#include "net/gameid.h"
#include "net/message_layer.h"
#include "net/msgdefs.h"
#include "net/net.h"
#include "shell/session.h"
#include "shell/session_start.h"
#include "ui/ui.h"
#include "weapons/weapons.h"

int32_t gNetStarted;

namespace {

// ftDISPLAY_FILE (a word, then the file name): the named file in the
// display-file viewer. Only a plain file name of the program's folder is
// shown; a name with a folder in it is dropped.
int recv_ftDISPLAY_FILE(int, MessageRecord* record) {
  const char* name = nmText(record, 1);
  if (ssIsPlainFileName(name)) apShowDisplayFile(name);
  return 0;
}

}  // namespace

int ssNetStart() {
  if (gNetStarted) return 0;
  gNetStarted = 1;
  ntInit(20, 32000);
  nmInit(20);
  lsRegisterTkFamily();
  cmInit();
  arInitPiFamily();
  arRegisterArnaFamily();
  wpRegisterMessages();
  arRegisterBgFamily();
  arRegisterUtilFamily();
  gnResetStations();
  lsInitCnFamily();
  giInitIdFamily();
  arInitPcFamily();
  xfRegisterFtFamily();
  lsInitCsFamily();
  vxInit();
  xfSetTransferFolder(".");
  arInitBgHandlers();
  arInitArnaHandlers();
  arInitUtilHandlers();
  nmSetHandler(FAMILY_FT, ftDISPLAY_FILE, recv_ftDISPLAY_FILE);
  return 0;
}

// Open connections are closed before their table goes, so no socket
// outlives the network layer.
int ssNetStop() {
  if (gNetStarted) {
    gNetStarted = 0;
    nmShutdown();
    ntCloseAll();
    ntShutdown();
  }
  return 0;
}

void ssAbandonNetworkStart() {
  lsCloseGameConnection();
  hhEnd();
  ssNetStop();
}
