// RADIO: the table of the four radios, or tuning one of them to a channel
// or to a player's private line; and TALK's partner list.
#include "core/config.h"
#include "core/console.h"
#include "core/session_flags.h"
#include "net/gameid.h"
#include "net/net.h"
#include "ui/dotcmd_internal.h"
#include "ui/radio.h"
#include "ui/tuner.h"

#include <cstring>

namespace {

void saveChannels() {
  RadioConfig config;
  for (int i = 0; i < CM_RADIOS; i++) config.channels[i] = gRadioChannels[i];
  cfWriteRadio(&config);
  feRefreshRadioTuner();
}

void listRadios() {
  cmSay("\nRadio#  Channel");
  for (int i = 0; i < CM_RADIOS; i++) {
    int32_t channel = gRadioChannels[i];
    if (cmIsPlayerChannel(channel)) {
      char handle[8];
      giIdToText((uint32_t)channel, handle);
      apPrint(gConsoleChannel2, "\n  %d      %s", i + 1, handle);
    } else {
      apPrint(gConsoleChannel2, "\n  %d      %d", i + 1, channel);
    }
  }
}

}  // namespace

int cmTuneRadio(const CmLine* line) {
  const char* first = cmWord(line, 1);
  if (!first) return listRadios(), 0;
  int32_t radio = cmNumber(first);
  if (radio < 1 || radio > CM_RADIOS) return cmSay("\nRadio number must be between 1 and 4"), 0;
  const char* second = cmWord(line, 2);
  if (!second) return cmSay("\nYou must give a chanel to tune to"), 1;
  if (strlen(second) == GAME_ID_LENGTH) {
    // A handle: a private line to that player. A handle whose id would read
    // as a plain channel is no player's.
    int32_t id = (int32_t)giTextToId(second);
    if (!cmIsPlayerChannel(id)) return cmSay("\nInvalid player name."), 1;
    cmSetRadioChannel(radio - 1, id);
    saveChannels();
    apPrint(gConsoleChannel2, "\nRadio %d tuned to %s", radio, second);
    return 0;
  }
  int32_t channel = cmNumber(second);
  if (channel < 1 || channel > CM_CHANNEL_MAX) return cmSay("\nRadio chanels must be from 1 to 201 or player Id"), 1;
  if (channel < CM_CHANNEL_ARENA && radio != 1) return cmSay("\nOnly radio 1 can be tuned less than 100"), 1;
  if (gNetworkActive && radio == 1 && gGameConnection != -1) {
    send_rmRADIO_TUNE(gGameConnection, 1, channel < CM_CHANNEL_ARENA ? channel : 0);
  }
  cmSetRadioChannel(radio - 1, channel);
  saveChannels();
  apPrint(gConsoleChannel2, "\nRadio %d tuned to %d", radio, channel);
  return 0;
}

void cmTalkCommand(const CmLine* line) {
  for (int i = 0; i < FE_TALK_PARTNERS; i++) {
    const char* word = cmWord(line, i + 1);
    if (!word || !word[0]) continue;
    char handle[CM_TALK_WORD + 1];
    size_t n = strnlen(word, CM_TALK_WORD);
    memcpy(handle, word, n);
    handle[n] = 0;
    feSetTalkPartner(i, handle);
  }
}
