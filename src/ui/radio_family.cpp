// The rm family: its registration with the handler, the senders and the
// reception of radio lines.
#include "core/console.h"
#include "core/steplog.h"
#include "net/gameid.h"
#include "net/msgdefs.h"
#include "net/net.h"
#include "ui/radio.h"
#include "ui/tuner.h"
#include "ui/ui.h"

#include <cstring>

namespace {

// Slots of the radio-line record: channel, sender, then the text.
enum { kSlotChannel = 0, kSlotSender = 1, kSlotText = 2 };

// Clears all 64 bytes before copying at most 63 characters, so the field always ends in a zero and
// carries no leftovers. A null text gives an empty field.
void putText(MessageRecord* record, int slot, const char* text) {
  char* field = nmText(record, slot);
  memset(field, 0, CM_TEXT_BYTES);
  if (text) strncpy(field, text, CM_TEXT_BYTES - 1);
}

int listeningOn(int32_t channel) {
  for (int32_t radio : gRadioChannels)
    if (radio == channel) return 1;
  return 0;
}

// Free entries are skipped before the unsigned comparison; otherwise the id 0xFFFFFFFF would match
// every empty place in the list.
int ignored(uint32_t player) {
  for (int32_t entry : gIgnoreList)
    if (entry != CM_FREE_IGNORE && (uint32_t)entry == player) return 1;
  return 0;
}

// Who sent a line that came on a head-to-head link: the player at the other
// end. Only the host may speak as "-HOST-" (its interpreter's answers).
uint32_t trustedSender(int connection, uint32_t claimed) {
  if (!gHthActive || connection == LocalConnection) return claimed;
  if (hhGetRole() == HH_ROLE_CLIENT && claimed == giTextToId("-HOST-")) return claimed;
  return hhGetPeerPlayerId();
}

}  // namespace

void cmInit() {
  ssLogStep("cmInit");
  cmRegisterRmFamily();
  nmSetHandler(FAMILY_RM, rmRADIO_TALK, recv_rmRADIO_TALK);
  for (int32_t& entry : gIgnoreList) entry = CM_FREE_IGNORE;
}

int send_rmRADIO_TALK(int connection, int32_t channel, uint32_t sender, const char* text) {
  MessageRecord record{};
  record.family = FAMILY_RM;
  record.id = rmRADIO_TALK;
  // The cast keeps the bits of a negative private channel: -1500 travels as 4294965796 and the
  // receiver's cast to int32_t turns it back into -1500.
  record.slot[kSlotChannel] = (uint32_t)channel;
  record.slot[kSlotSender] = sender;
  putText(&record, kSlotText, text);
  return nmSend(connection, &record);
}

int send_rmRADIO_TUNE(int connection, int32_t radio, int32_t channel) {
  MessageRecord record{};
  record.family = FAMILY_RM;
  record.id = rmRADIO_TUNE;
  record.slot[0] = (uint32_t)radio;
  record.slot[1] = (uint32_t)channel;
  return nmSend(connection, &record);
}

int send_rmRADIO_TALK_WITH_ACK(int connection, int32_t a, int32_t b, int32_t c, const char* text) {
  MessageRecord record{};
  record.family = FAMILY_RM;
  record.id = rmRADIO_TALK_WITH_ACK;
  record.slot[0] = (uint32_t)a;
  record.slot[1] = (uint32_t)b;
  record.slot[2] = (uint32_t)c;
  // Three numbers fill slots 0 to 2, so the text starts one slot later here than in a plain radio
  // line.
  putText(&record, 3, text);
  return nmSend(connection, &record);
}

int send_rmRADIO_TALK_RESPONSE(int connection, int32_t value) {
  MessageRecord record{};
  record.family = FAMILY_RM;
  record.id = rmRADIO_TALK_RESPONSE;
  record.slot[0] = (uint32_t)value;
  return nmSend(connection, &record);
}

int recv_rmRADIO_TALK(int connection, MessageRecord* record) {
  int32_t channel = (int32_t)record->slot[kSlotChannel];
  uint32_t sender = trustedSender(connection, record->slot[kSlotSender]);
  // The settled sender is written back because hhHostCommand is handed the record itself, not the
  // local variables.
  record->slot[kSlotSender] = sender;
  char text[CM_TEXT_BYTES];
  memcpy(text, nmText(record, kSlotText), CM_TEXT_BYTES);
  // A received field may be full to its last byte, so the copy is terminated here before it is
  // read as a string.
  text[CM_TEXT_BYTES - 1] = 0;
  // Tested before the host's dot commands, so a squelched player's commands are dropped too,
  // unless they come on channel 201.
  if (channel != CM_CHANNEL_ALWAYS && ignored(sender)) return 0;
  if (gHthActive && hhGetRole() == HH_ROLE_HOST && text[0] == '.') {
    hhHostCommand(connection, record);
    return 0;
  }
  if (channel == CM_CHANNEL_ARENA && !listeningOn(CM_CHANNEL_ARENA)) return 0;
  char handle[8];
  giIdToText(sender, handle);
  // The colour belongs to the console channel, not to the line, so the earlier one is kept and put
  // back after printing.
  int previous = apSetChannelColor(gConsoleChannel3, cmChannelColor(channel));
  apPrint(gConsoleChannel3, "\n%s:%s", handle, text);
  apSetChannelColor(gConsoleChannel3, previous);
  return 0;
}
