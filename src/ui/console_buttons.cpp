// The console's command buttons, the page request's limit, the labels that
// follow the flying state and the TALK button's blink.
#include "core/clock.h"
#include "core/console.h"
#include "core/session_flags.h"
#include "flight/flight_input.h"
#include "ui/chat.h"
#include "ui/console_state.h"
#include "ui/tuner.h"

namespace {

// Key functions the console's buttons run: radio 1 with the tuner, and the
// key reference.
constexpr int32_t kKeyRadio1 = 26;
constexpr int32_t kKeyReference = 68;

// These two labels must use the same conditions as the AP_ID_EXIT and AP_ID_ROOM cases of
// apConsoleCommand, or a button would announce something other than what it does.
const char* labelExit(int flying) { return flying || !gNetworkActive ? "Exit Plane" : "Page Trainer"; }
const char* labelRoom(int flying) { return flying && gNetworkActive ? "Page Trainer" : "Room"; }

}  // namespace

// The pageSent flag lets the first request through whatever the clock says, since lastPageMs
// starts at 0. A refused request leaves the time alone, so repeated tries do not prolong the wait.
int apPageRequest() {
  if (gConsole.pageSent && gClock.nowMs - gConsole.lastPageMs < AP_PAGE_INTERVAL_MS) {
    apPrint(gConsoleChannel2, "\nPage requests limited to one every 30 seconds.");
    return 0;
  }
  gConsole.pageSent = 1;
  gConsole.lastPageMs = gClock.nowMs;
  cmSubmitLine(".PAGE");
  return 1;
}

void apConsoleCommand(int32_t id) {
  switch (id) {
    case AP_ID_SIZE: apToggleConsoleSize(); break;
    case AP_ID_LINE_UP: apConsoleLineUp(); break;
    case AP_ID_LINE_DOWN: apConsoleLineDown(); break;
    case AP_ID_RADIO:
      fcKeyCommand(kKeyRadio1);
      break;
    case AP_ID_KEYS:
      fcKeyCommand(kKeyReference);
      break;
    case AP_ID_TALK:
      feOpenTalkWindow();
      break;
    case AP_ID_ROSTER: cmSubmitLine(".ROS"); break;
    case AP_ID_EXIT:
      if (!gNetworkActive || gFlying) {
        cmSubmitLine(".E");
      } else {
        apPageRequest();
      }
      break;
    case AP_ID_ROOM:
      if (gFlying && gNetworkActive) {
        apPageRequest();
      } else {
        cmSubmitLine(".ROOM");
      }
      break;
    default: break;
  }
}

void apConsoleTimer() {
  // shownFlying starts at -1 and follows the flying state only while the network is active; the
  // labels treat -1 as not flying.
  if (gNetworkActive && gConsole.shownFlying != (gFlying != 0)) gConsole.shownFlying = gFlying != 0;
  if (gConsole.talkWaiting) {
    gConsole.talkTicks += gClock.ticks100;
    // With 4 ticks a call the sum runs 4, 8, 12: the third call flips the highlight and counting
    // restarts from 0, dropping the extra 2.
    if (gConsole.talkTicks >= 10) {
      gConsole.talkTicks = 0;
      gConsole.talkHighlight = !gConsole.talkHighlight;
    }
  } else if (gConsole.talkStop) {
    // Runs once after the waiting ends, so the button cannot stay lit; clearing talkStop makes
    // later calls leave it alone.
    gConsole.talkHighlight = 0;
    gConsole.talkStop = 0;
  }
}

const char* apConsoleButtonLabel(int32_t id) {
  int flying = gConsole.shownFlying > 0;
  switch (id) {
    case AP_ID_EXIT: return labelExit(flying);
    case AP_ID_ROOM: return labelRoom(flying);
    case AP_ID_LINE_UP: return "^";
    case AP_ID_LINE_DOWN: return "v";
    case AP_ID_SIZE: return gConsole.enlarged ? "-" : "+";
    case AP_ID_RADIO: return "Radio";
    case AP_ID_TALK: return "Talk";
    case AP_ID_KEYS: return "Keys";
    case AP_ID_ROSTER: return "Roster";
    default: return "";
  }
}

// Right and bottom edges are outside a button, so two that touch never both claim a point. 0 means
// no button was hit.
int32_t apConsoleButtonAt(int32_t x, int32_t y) {
  if (!gConsole.exists) return 0;
  for (int i = 0; i < gConsole.buttonCount; i++) {
    const PfRect& r = gConsole.buttonRects[i];
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return gConsole.buttonIds[i];
  }
  return 0;
}

int apConsoleClick(int32_t x, int32_t y) {
  int32_t id = apConsoleButtonAt(x, y);
  if (id) apConsoleCommand(id);
  return id != 0;
}

// Sets exactly one of the two flags; the highlight itself changes later, in apConsoleTimer.
void apSetTalkWaiting(int waiting) {
  gConsole.talkWaiting = waiting != 0;
  gConsole.talkStop = waiting == 0;
}

int apTalkWaiting() { return gConsole.talkWaiting; }
int apTalkHighlighted() { return gConsole.talkHighlight; }
