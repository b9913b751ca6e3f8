// The radio tuner, the chat entry beside the console: the line to send,
// the radio it goes out on and the four radios' channels. Enter sends the
// line and closes it; Esc closes it (on the ground it first empties a
// line). And the TALK window of private voice talk: the players who asked
// to talk, the up to three partners, and the ".TALK" line that tells the
// server the partners.
#pragma once
#include "platform/win/pf_winmsg.h"

#include <cstdint>

enum {
  FE_TUNER_DIALOG = 115,
  FE_TALK_DIALOG = 221,
  FE_TALK_REQUESTS = 25,
  FE_TALK_PARTNERS = 3,
  FE_HANDLE_SLOT = 7,  // six characters and a zero
  FE_ENTRY_CHARS = 63,
};

// The tuner's controls.
enum {
  FE_ID_RADIO1 = 1003,  // 1003..1006: radios 1..4
  FE_ID_ENTRY = 1036,
  FE_ID_CHANNEL1 = 1037,  // 1037..1040: the radios' channels
};
// The TALK window's controls.
enum {
  FE_ID_PARTNER3 = 1003,
  FE_ID_PARTNER1 = 1013,
  FE_ID_PARTNER2 = 1014,
  FE_ID_REQUEST = 1018,
  FE_ID_AUTO_OPEN = 1019,
  FE_ID_SEND = 1020,
  FE_ID_CLOSE = 1021,
  FE_ID_SEND_CLOSE = 1022,
  FE_ID_REFUSE = 1023,
  FE_ID_ACCEPT = 1024,
};

// The tuner: -1 when it is open, else opens it over the main window: 0.
int feOpenRadioTuner();
int feCloseRadioTuner();  // 0
PfWindow feRadioTunerWindow();
// Shows the channels ("%d", or the player's handle for a private line).
void feRefreshRadioTuner();
// Beside the console: above it when there is room, else below it.
void fePlaceRadioTuner();

// The colour table index a tuner control's text is drawn in: the entry in
// the current radio's channel colour, each channel field in its channel's,
// the rest in 11 (all on black).
int32_t feTunerTextColor(int32_t id);

// The TALK window: -1 when it is open, else opens it: 0.
int feOpenTalkWindow();
int feCloseTalkWindow();
PfWindow feTalkWindow();

// Talk lists.
void feAddTalkRequest(int32_t player);
void feRemoveTalkRequest(int32_t player);
void feAddTalkPartner(int32_t player);
void feRemoveTalkPartner(int32_t player);
// Slot i's handle ("" when empty); the count of requests.
const char* feTalkRequest(int i);
int feTalkRequestCount();
const char* feTalkPartner(int i);
// Sets partner slot i (0..2) to the first six characters of the handle.
void feSetTalkPartner(int i, const char* handle);
// The ".TALK" line of the partners, submitted through the chat line.
void feSendTalkPartners();
int feTalkAutoOpen();
void feSetTalkAutoOpen(int on);
// The console's waiting flag (its TALK button blinks while set).
void feSetTalkWaiting(int waiting);
// Back to the program's start: empty lists, auto-open on, no windows.
void feResetTalk();
