// The answer to the game server's version check: go on, offer the update,
// or stop with the server's error.
#include "net/net.h"
#include "shell/program.h"
#include "shell/session.h"
#include "ui/ui.h"
#include "core/console.h"

namespace {

const char kCaption[] = "Version Check";
const char kMustDownload[] =
    "You will not be able to continue until you download\nthe latest version of the game.\n"
    "Visit www.talvenor.net for more information.";
const char kGameId[] = "5a55cf10-b841-11ce-9210-00aa006c4800";

// Asks the file-transfer server for this client's latest version and lets
// the interface fetch and start it.
void downloadUpdate() {
  char fileName[LS_SESSION_TEXT_SIZE];
  if (xfRequestVersionDownload(gClient2D ? 1 : 0, WS_CLIENT_VERSION, kGameId, fileName) == 0)
    apDownloadUpdate(fileName, 1);
  else
    apMessageBox(kMustDownload, kCaption, AP_BOX_OK);
}

}  // namespace

int ssVersionVerdict(int32_t code, const char*, const char*, const char* error) {
  switch (code) {
    case 0:
      return 0;
    case -5:
      if (!apMessageBox("Warning: Your game is out of date.\nThis should not pose a problem, but you may be missing "
                        "out\non some of the latest features from oStrel Online.\nWould you like to download the "
                        "latest version?",
                        kCaption, AP_BOX_YES_NO))
        return 0;
      lsCloseGameConnection();
      downloadUpdate();
      return -1;
    case -4:
      lsCloseGameConnection();
      if (apMessageBox("Warning: Your game is out of date.\nWould you like to download the latest version?", kCaption,
                       AP_BOX_YES_NO))
        downloadUpdate();
      else
        apMessageBox(kMustDownload, kCaption, AP_BOX_OK);
      return -1;
    case -1:
      apMessageBox(error ? error : "", "Session Error", AP_BOX_OK);
      lsCloseGameConnection();
      return -1;
    default:
      lsCloseGameConnection();
      return -1;
  }
}
