// The head-to-head start: the set-up dialogs, the link, the head-to-head
// families, then the modules.
#include "flight/plane_record.h"
#include "net/net.h"
#include "net/msgdefs.h"
#include "shell/h2h_dialogs.h"
#include "shell/session.h"
#include "shell/session_start.h"

// Runs the set-up dialogs, opens the link with the chosen host, role and transport, then starts
// the modules; each failure stops the network layer before returning -1.
int ssHthInit() {
  hhRegisterHthFamily();
  hhInitHthHandlers();
  hhInitHostWiring();
  hhInitOwnPlayer();
  return 0;
}

int ssStartHeadToHead() {
  ssNetStart();
  HthSetup setup;
  if (wsRunHthSetup(&setup) != 0) {
    ssNetStop();
    return -1;
  }
  hhSetHostName(setup.hostAddress);
  hhSetRole(setup.role);
  hhSetTransport(setup.transport);
  if (hhOpenLink() != 0) {
    ssNetStop();
    return -1;
  }
  hhSetActive();
  ssHthInit();
  gOwnPlane.planeNumber = 1;
  arSetNetworkActive(1);
  if (ssInitModules(SS_HEAD_TO_HEAD, nullptr) == 0) return 0;
  // Unlike the earlier exits, this one also closes the game connection and calls hhEnd.
  ssAbandonNetworkStart();
  return -1;
}
