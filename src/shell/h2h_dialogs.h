// The shell's small modal dialogs over the main window: the player-id dialog
// (110), which asks the game server for a new six-character player id, and
// the head-to-head set-up (role 126, link kind 127, host address 128).
#pragma once
#include <cstdint>

enum { HTH_HOST_ADDRESS_LENGTH = 29 };

// What the head-to-head set-up chose.
struct HthSetup {
  int32_t transport;  // 0 TCP, 1 DirectPlay
  int32_t role;       // 0 host, 1 client
  char hostAddress[HTH_HOST_ADDRESS_LENGTH + 1];
};

// Dialog 110: the player types a new id, which is asked of the server on the
// connection for the login; a refusal or a missing answer is shown in a box
// "Error" and the dialog stays. 0 when an id was accepted, 1 when the player
// cancelled, -1 when the dialog cannot be shown.
int wsRunIdDialog(int connection, const char* login);

// Dialogs 126 and 127, and 128 for a client over TCP: 0 with the choices in
// out, -1 for a null out or when a dialog was cancelled or cannot be shown.
int wsRunHthSetup(HthSetup* out);
