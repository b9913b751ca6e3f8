// The online arena start: network layer, arena choice, game session with its
// version check, player id and terrain, then the modules.
#include "devices/voice.h"
#include "net/gameid.h"
#include "net/launch.h"
#include "net/net.h"
#include "core/fileutil.h"
#include "shell/h2h_dialogs.h"
#include "shell/session.h"
#include "shell/session_start.h"
#include "ui/ui.h"
#include "core/console.h"

#include <cstdio>

namespace {

// The login name and the account text of the first launch record that had a
// login, kept for the program's life.
struct SessionLogin {
  char login[LS_SESSION_TEXT_SIZE];
  char text[LS_SESSION_TEXT_SIZE];
};
SessionLogin gSessionLogin;

void keepLogin(const LaunchRecord* record) {
  if (gSessionLogin.login[0] && gSessionLogin.text[0]) return;
  if (!record || !record->login[0]) return;
  snprintf(gSessionLogin.login, sizeof gSessionLogin.login, "%.*s", (int)sizeof record->login, record->login);
  snprintf(gSessionLogin.text, sizeof gSessionLogin.text, "%.*s", (int)sizeof record->accountText,
           record->accountText);
}

// The texts the game-session open hands back.
struct SessionTexts {
  char playerId[LS_SESSION_TEXT_SIZE];
  char terrain[LS_SESSION_TEXT_SIZE];
  char error[LS_SESSION_TEXT_SIZE];
};

// Opens the game session until the server knows the player's id: 0 with the
// own player id set, -1 when the version is refused or the player gave up.
int openGameSession(LaunchRecord* record, SessionTexts* t) {
  for (;;) {
    int r = lsOpenGameSession(record, t->playerId, t->terrain, t->error);
    if (r != 0) {
      if (ssVersionVerdict(r, t->playerId, t->terrain, t->error) != 0) return -1;
    } else {
      apDownloadBanner(gGameConnection);
    }
    if (t->playerId[0]) break;
    if (wsRunIdDialog(gGameConnection, gSessionLogin.login) != 0) return -1;
  }
  arSetOwnPlayerId(giTextToId(t->playerId));
  // Voice goes to the game server's connection.
  vxSetConnection(gGameConnection);
  return 0;
}

}  // namespace

int ssStartOnline(int32_t launchMode, LaunchRecord* record) {
  ssNetStart();
  SessionTexts t = {};
  keepLogin(record);
  for (;;) {
    if (launchMode != 32) {
      char arena[LS_SESSION_TEXT_SIZE] = "";
      if (apSelectArena(arena, gSessionLogin.login, gSessionLogin.text, record, launchMode) != 0) break;
    }
    ssResolveHost(record);
    if (openGameSession(record, &t) != 0) break;
    // The server names the terrain: it must name a file of the program's
    // folder before anything is looked up, opened or deleted by that name.
    if (!ssIsPlainFileName(t.terrain)) {
      apMessageBox("The game server named a terrain that is not a plain file name.", "Session Error", AP_BOX_OK);
      lsCloseGameConnection();
      break;
    }
    char file[LS_SESSION_TEXT_SIZE + 8];
    snprintf(file, sizeof file, "%s.trn", t.terrain);
    if (utFileExists(file)) {
      arSetNetworkActive(1);
      if (ssInitModules(SS_ONLINE, t.terrain) == 0) return 0;
      ssAbandonNetworkStart();
      return -1;
    }
    lsCloseGameConnection();
    if (apDownloadTerrain(t.terrain) != 0) break;
    snprintf(file, sizeof file, "%s.exe", t.terrain);
    utDeleteFile(file);
  }
  ssNetStop();
  return -1;
}
