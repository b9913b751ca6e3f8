// This version has no online service to hand over to: each choice says so.
#include "shell/service.h"

#include "platform/win/pf_msgbox.h"
#include "shell/program.h"
#include "core/steplog.h"

void wsStartService() {
  ssLogStep("wsStartService");
  pfMessageBox(gMainWindow,
               "Online play is not available in this version of Talvenor.\n\nOffline starts a practice session.",
               "Play", MB_OK);
}

void wsCreateAccount(const char*) {
  ssLogStep("wsCreateAccount");
  pfMessageBox(gMainWindow, "Accounts cannot be created in this version of Talvenor.", "Create Account", MB_OK);
}

void wsOpenWebPage() {
  ssLogStep("wsOpenWebPage");
  pfMessageBox(gMainWindow, "This version of Talvenor does not open the service's web page.", "Web Page", MB_OK);
}
