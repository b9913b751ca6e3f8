// The chat line: radio chat on the current radio, dot commands to the
// interpreter, and in a head-to-head game to the host's.
#include "core/console.h"
#include "core/session_flags.h"
#include "net/msgdefs.h"
#include "net/net.h"
#include "flight/gun_positions.h"
#include "ui/dotcmd_internal.h"
#include "ui/radio.h"

#include <cstring>

namespace {

// A radio-text record as the message layer would deliver it.
void buildRecord(MessageRecord* record, int32_t channel, const char* text) {
  *record = MessageRecord{};
  record->family = FAMILY_RM;
  record->id = rmRADIO_TALK;
  record->slot[0] = (uint32_t)channel;
  record->slot[1] = arGetOwnPlayerId();
  // strncpy adds no terminator when the text reaches the limit; the record was zeroed above, so
  // the byte after the copy is already 0.
  strncpy(nmText(record, 2), text, CM_TEXT_BYTES - 1);
}

int currentChannel() { return cmGetRadioChannel(gCurrentRadio); }

// Carries out EXIT on the ground and JUMP to a valid position here; other lines, such as EXIT in
// flight, go on to the host's interpreter.
int headToHeadLine(const CmLine* line) {
  if (!strcmp(line->keyword, "EXIT") && !gFlying) {
    lsCloseGameConnection();
    gUiImports.requestQuit();
    return 0;
  }
  if (!strcmp(line->keyword, "JUMP")) {
    const char* word = cmWord(line, 1);
    if (!word) return cmSay("\nYou must specify a gun position to jump to."), 0;
    int32_t position = cmGunPosition(word, 1);
    if (position >= 0) {
      if (gFlying && !cmBailedOut()) gnTakePosition(position);
      return 0;
    }
    cmSay("\nInvalid Gun");
  }
  // The host hands the line to its own interpreter as a local record; a client sends it as radio
  // text, and without a connection it is dropped.
  if (hhGetRole() == HH_ROLE_HOST) {
    MessageRecord record;
    buildRecord(&record, currentChannel(), line->text);
    hhHostCommand(LocalConnection, &record);
  } else if (gGameConnection != -1) {
    send_rmRADIO_TALK(gGameConnection, currentChannel(), arGetOwnPlayerId(), line->text);
  }
  return 0;
}

}  // namespace

int cmSubmitLine(const char* text) {
  if (!text) return 0;
  char cut[CM_LINE_CHARS + 1];
  // A line of 300 characters keeps its first 255, which leaves the last byte of the buffer for the
  // terminator.
  size_t n = strnlen(text, CM_LINE_CHARS);
  memcpy(cut, text, n);
  cut[n] = 0;
  if (cut[0] != '.') {
    if (!gNetworkActive) return 0;
    if (gGameConnection != -1) send_rmRADIO_TALK(gGameConnection, currentChannel(), arGetOwnPlayerId(), cut);
    if (gHthActive) {
      MessageRecord record;
      buildRecord(&record, currentChannel(), cut);
      // The player's own line goes through the receiving handler, as if it had arrived from the
      // local connection.
      recv_rmRADIO_TALK(LocalConnection, &record);
    }
    return 0;
  }
  if (!gHthActive) return cmDotCommand(cut);
  CmLine line;
  cmReadLine(cut, &line);
  return headToHeadLine(&line);
}
