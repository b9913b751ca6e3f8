// The list of squelched players: their lines stay off the console, and
// squelching or listening again is told to the player on a private line.
#include "core/console.h"
#include "net/gameid.h"
#include "net/net.h"
#include "ui/radio.h"

#include <cstdio>

namespace {

// "<format>" with the own handle and the player's, to that player.
void tell(const char* format, uint32_t player) {
  if (gGameConnection == -1) return;
  char own[8], other[8], text[CM_TEXT_BYTES * 2];
  uint32_t self = arGetOwnPlayerId();
  giIdToText(self, own);
  giIdToText(player, other);
  snprintf(text, sizeof text, format, own, other);
  send_rmRADIO_TALK(gGameConnection, (int32_t)player, self, text);
}

}  // namespace

int cmIgnore(uint32_t player) {
  for (int32_t& entry : gIgnoreList) {
    if (entry != CM_FREE_IGNORE) continue;
    entry = (int32_t)player;
    tell("%s has squelched %s's messages.", player);
    return 1;
  }
  apPrint(gConsoleChannel2, "\nYou can't ignore everybody.");
  return 0;
}

int cmListen(uint32_t player) {
  for (int32_t& entry : gIgnoreList) {
    if (entry == CM_FREE_IGNORE || (uint32_t)entry != player) continue;
    entry = CM_FREE_IGNORE;
    tell("%s is listening to %s again.", player);
    return 1;
  }
  char handle[8];
  giIdToText(player, handle);
  apPrint(gConsoleChannel2, "\nYou're not ignoring %s.", handle);
  return 0;
}

void cmListenAll() {
  for (int32_t& entry : gIgnoreList) {
    if (entry == CM_FREE_IGNORE) continue;
    uint32_t player = (uint32_t)entry;
    entry = CM_FREE_IGNORE;
    tell("%s is listening to %s again.", player);
  }
  apPrint(gConsoleChannel2, "\nAll ignores removed");
}

void cmListIgnores() {
  int any = 0;
  for (int32_t entry : gIgnoreList) {
    if (entry == CM_FREE_IGNORE) continue;
    if (!any) apPrint(gConsoleChannel3, "\nIgnoring:");
    any = 1;
    char handle[8];
    giIdToText((uint32_t)entry, handle);
    apPrint(gConsoleChannel3, "\n%s", handle);
  }
  if (!any) apPrint(gConsoleChannel3, "\nNo current ignores");
}
