// The talk lists: up to 25 players who asked to talk (kept packed) and the
// three talk partners.
#include "devices/voice.h"
#include "net/gameid.h"
#include "ui/chat.h"
#include "ui/console_lines.h"
#include "ui/tuner.h"

#include <cstring>

namespace {

// The first requestCount request slots are in use and the rest are empty strings. Partner slots
// may have gaps, because feSetTalkPartner can empty any one of them.
struct TalkLists {
  char requests[FE_TALK_REQUESTS][FE_HANDLE_SLOT];
  int32_t requestCount;
  char partners[FE_TALK_PARTNERS][FE_HANDLE_SLOT];
  int32_t autoOpen = 1;
} gTalk;

void handleOf(int32_t player, char* out) { giIdToText((uint32_t)player, out); }

// Clearing the whole slot and copying at most one byte less than its size keeps the text
// terminated; a longer handle is cut.
void setSlot(char* slot, const char* handle) {
  memset(slot, 0, FE_HANDLE_SLOT);
  strncpy(slot, handle, FE_HANDLE_SLOT - 1);
}

// Removes slot i of n, moving the following ones up.
void removeSlot(char (*slots)[FE_HANDLE_SLOT], int n, int i) {
  // With n = 3 and i = 0, two slots move up and the third is cleared. For the last slot the move
  // is zero bytes long.
  memmove(slots[i], slots[i + 1], (size_t)(n - 1 - i) * FE_HANDLE_SLOT);
  memset(slots[n - 1], 0, FE_HANDLE_SLOT);
}

}  // namespace

// A player already listed is not added again, and a request that finds the list full is dropped
// without notice.
void feAddTalkRequest(int32_t player) {
  char handle[FE_HANDLE_SLOT];
  handleOf(player, handle);
  for (int i = 0; i < gTalk.requestCount; i++)
    if (!strcmp(gTalk.requests[i], handle)) return;
  if (gTalk.requestCount >= FE_TALK_REQUESTS) return;
  setSlot(gTalk.requests[gTalk.requestCount++], handle);
}

void feRemoveTalkRequest(int32_t player) {
  char handle[FE_HANDLE_SLOT];
  handleOf(player, handle);
  for (int i = 0; i < gTalk.requestCount; i++) {
    if (strcmp(gTalk.requests[i], handle)) continue;
    removeSlot(gTalk.requests, FE_TALK_REQUESTS, i);
    gTalk.requestCount--;
    return;
  }
}

void feSetTalkPartner(int i, const char* handle) {
  if (i >= 0 && i < FE_TALK_PARTNERS) setSlot(gTalk.partners[i], handle ? handle : "");
}

// Takes the first empty slot. When all are taken, the last partner is replaced, so the newest one
// always gets in.
void feAddTalkPartner(int32_t player) {
  char handle[FE_HANDLE_SLOT];
  handleOf(player, handle);
  for (int i = 0; i < FE_TALK_PARTNERS; i++) {
    if (gTalk.partners[i][0]) continue;
    setSlot(gTalk.partners[i], handle);
    return;
  }
  setSlot(gTalk.partners[FE_TALK_PARTNERS - 1], handle);
}

void feRemoveTalkPartner(int32_t player) {
  char handle[FE_HANDLE_SLOT];
  handleOf(player, handle);
  for (int i = 0; i < FE_TALK_PARTNERS; i++) {
    if (strcmp(gTalk.partners[i], handle)) continue;
    removeSlot(gTalk.partners, FE_TALK_PARTNERS, i);
    return;
  }
}

// The bound is the capacity, not the count: slots past the count are zeroed and read as "".
const char* feTalkRequest(int i) { return i >= 0 && i < FE_TALK_REQUESTS ? gTalk.requests[i] : ""; }
int feTalkRequestCount() { return gTalk.requestCount; }
const char* feTalkPartner(int i) { return i >= 0 && i < FE_TALK_PARTNERS ? gTalk.partners[i] : ""; }

void feSendTalkPartners() {
  // Each partner needs a blank and at most FE_HANDLE_SLOT - 1 characters, which is one slot's
  // size; the 8 hold ".TALK" and the terminator, so strcat cannot overrun.
  char line[8 + FE_TALK_PARTNERS * FE_HANDLE_SLOT] = ".TALK";
  for (const char* partner : gTalk.partners) {
    // Gaps are passed over. With no partner at all the bare ".TALK" is still submitted.
    if (!partner[0]) continue;
    strcat(line, " ");
    strcat(line, partner);
  }
  cmSubmitLine(line);
}

int feTalkAutoOpen() { return gTalk.autoOpen; }
void feSetTalkAutoOpen(int on) { gTalk.autoOpen = on != 0; }
void feSetTalkWaiting(int waiting) { apSetTalkWaiting(waiting); }

void feResetTalk() {
  feCloseTalkWindow();
  feCloseRadioTuner();
  // A fresh value empties both lists and also turns auto-open back on through its initialiser.
  gTalk = TalkLists{};
}
