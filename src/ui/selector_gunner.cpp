// The Gunner page: the gun positions of multi-crew aircraft. The player asks
// to ride at a position of another player's aircraft, or accepts, refuses
// and detaches the players who ride in his own. While the page is shown it
// asks the server for the positions every three seconds.
#include "core/console.h"
#include "core/session_flags.h"
#include "net/frontend_records.h"
#include "net/gameid.h"
#include "net/net.h"
#include "platform/win/pf_commctl.h"
#include "platform/win/pf_controls.h"
#include "platform/win/pf_listbox.h"
#include "platform/win/pf_queue.h"
#include "platform/win/pf_propsheet.h"
#include "platform/win/pf_queue.h"
#include "platform/win/pf_window.h"
#include "ui/chat.h"
#include "ui/selector_internal.h"
#include "ui/setup_internal.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {

// Shows who asks for and who holds each gun position, and turns clicks into dot commands. Requests
// go out from the timer, page activation, the pilot list and some buttons; the answers land in
// gFrontEnd and arrive here as WM_NOTIFY codes, on which the lists and buttons are redrawn. A
// command does not change the lists itself: they change when a later answer comes. The position
// number links everything, being at once the index of the word and format tables, of the gFrontEnd
// arrays and of the list rows.
enum {
  IDC_POSITION = 1038, IDC_PILOT = 1056, IDC_REQUESTS = 1060, IDC_POSITIONS = 1059, IDC_ACCEPT = 1048,
  IDC_DETACH = 1058, IDC_CLEAR_ALL = 1049, IDC_REQUEST = 1021, IDC_LEAVE = 1382,
};
// The player list is asked for on every fourth timer tick, so about every 12 seconds against 3 for
// the gun positions.
enum : uint32_t { TIMER_ID = 2000, TIMER_MS = 3000, PLAYERS_EVERY = 4, PLAYER_LIST_KIND = 3 };
enum { FIRST_POSITION_STRING = 15, LINE = 64 };

// The words the .gun and .GACCEPT commands carry. Their order must match the two format tables
// below, since a list row is used directly as an index here.
constexpr const char* kPositionWords[FE_GUN_POSITIONS] = {"obs", "tail", "nose", "left", "right", "top", "bottom"};
constexpr const char* kRequestLines[FE_GUN_POSITIONS] = {
    "Observer Request: %s",    "Tail Gunner Request: %s", "Nose Gunner Request: %s",   "Left Gunner Request: %s",
    "Right Gunner Request: %s", "Top Gunner Request: %s", "Bottom Gunner Request: %s"};
constexpr const char* kPositionLines[FE_GUN_POSITIONS] = {
    "Observer Position: %s",    "Tail Gunner Position: %s", "Nose Gunner Position: %s",   "Left Gunner Position: %s",
    "Right Gunner Position: %s", "Top Gunner Position: %s", "Bottom Gunner Position: %s"};

// The page's state, reset by open. While update is set, gunStatus refills the lists whichever
// pilot is chosen; handle is the player's own.
struct GunnerPage {
  int32_t ticks;
  int32_t update;
  char handle[GAME_ID_LENGTH + 2];
};
GunnerPage gGunner;

uint32_t ownId() { return arGetOwnPlayerId(); }

void askOwnStatus() { send_pcREQUEST_SPEC_GUN_STATUS(gGameConnection, ownId()); }

// The pilot chosen in the pilot list: handle and id (0 for none).
uint32_t chosenPilot(PfWindow page, char* handle) {
  handle[0] = 0;
  int32_t item = (int32_t)pfSendDlgItemMessage(page, IDC_PILOT, CB_GETCURSEL, 0, 0);
  if (item < 0) return 0;
  char text[PF_COMBO_TEXT];
  if (pfSendDlgItemMessage(page, IDC_PILOT, CB_GETLBTEXT, (PfWParam)item, (PfLParam)text) < 0) return 0;
  // Only the first six characters of the list text are taken as the handle.
  snprintf(handle, GAME_ID_LENGTH + 1, "%.6s", text);
  return (uint32_t)pfSendDlgItemMessage(page, IDC_PILOT, CB_GETITEMDATA, (PfWParam)item, 0);
}

// Adds a row for every position, occupied or not, so that the row number stays equal to the
// position. With only ids[1] set, kRequestLines gives "Observer Request: OPEN", then "Tail Gunner
// Request: " with the handle, then five more OPEN rows, and the result is 1.
int fillList(PfWindow page, int32_t id, const char* const* formats, const uint32_t* ids) {
  int32_t taken = 0;
  pfSendDlgItemMessage(page, id, LB_RESETCONTENT, 0, 0);
  for (int32_t p = 0; p < FE_GUN_POSITIONS; p++) {
    char handle[GAME_ID_LENGTH + 1] = "OPEN", line[LINE];
    if (ids[p]) {
      giIdToText(ids[p], handle);
      taken++;
    }
    snprintf(line, sizeof line, formats[p], handle);
    pfSendDlgItemMessage(page, id, LB_ADDSTRING, 0, (PfLParam)line);
  }
  return taken;
}

void gunStatus(PfWindow page) {
  char handle[GAME_ID_LENGTH + 2];
  uint32_t pilot = chosenPilot(page, handle);
  int pending = 0;
  for (uint32_t id : gFrontEnd.gunRequests) pending |= id != 0;
  // Without update set, the lists are touched only when the player's own entry is chosen and at
  // least one request is waiting.
  if (!((pilot == ownId() && pending) || gGunner.update)) return;
  pending = fillList(page, IDC_REQUESTS, kRequestLines, gFrontEnd.gunRequests) > 0;
  suShow(page, IDC_ACCEPT, pending);
  suShow(page, IDC_DETACH, pending);
  int taken = fillList(page, IDC_POSITIONS, kPositionLines, gFrontEnd.gunOccupants) > 0;
  // A held position overrides what the waiting requests decided above: Accept and Detach are shown
  // even with no request. With no position held they keep that earlier state, and Request is
  // offered.
  if (taken) {
    for (int32_t id : {IDC_CLEAR_ALL, IDC_ACCEPT, IDC_DETACH}) suShow(page, id, 1);
    for (int32_t id : {IDC_REQUEST, IDC_LEAVE}) suShow(page, id, 0);
  } else {
    suShow(page, IDC_REQUEST, 1);
    suShow(page, IDC_CLEAR_ALL, 0);
    suShow(page, IDC_LEAVE, 0);
  }
}

void onlinePlayers(PfWindow page) {
  char kept[GAME_ID_LENGTH + 2];
  // The choice has to be read before the list is emptied, so that it survives the refill. With
  // nothing chosen, the player's own handle is looked for instead.
  chosenPilot(page, kept);
  if (!kept[0]) snprintf(kept, sizeof kept, "%s", gGunner.handle);
  pfSendDlgItemMessage(page, IDC_PILOT, CB_RESETCONTENT, 0, 0);
  int32_t select = -1;
  for (int32_t i = 0; i < gFrontEnd.playerCount && i < FE_MAX_PLAYERS; i++) {
    int32_t item = (int32_t)pfSendDlgItemMessage(page, IDC_PILOT, CB_ADDSTRING, 0, (PfLParam)gFrontEnd.playerHandles[i]);
    if (item < 0) break;
    pfSendDlgItemMessage(page, IDC_PILOT, CB_SETITEMDATA, (PfWParam)item, (PfLParam)gFrontEnd.playerIds[i]);
    if (strcmp(gFrontEnd.playerHandles[i], kept) == 0) select = item;
  }
  // A pilot who is no longer listed leaves select at -1, which clears the choice.
  pfSendDlgItemMessage(page, IDC_PILOT, CB_SETCURSEL, (PfWParam)select, 0);
}

void selectOwn(PfWindow page) {
  int32_t count = (int32_t)pfSendDlgItemMessage(page, IDC_PILOT, CB_GETCOUNT, 0, 0);
  for (int32_t i = 0; i < count; i++)
    if ((uint32_t)pfSendDlgItemMessage(page, IDC_PILOT, CB_GETITEMDATA, (PfWParam)i, 0) == ownId())
      pfSendDlgItemMessage(page, IDC_PILOT, CB_SETCURSEL, (PfWParam)i, 0);
}

// Reacts only when the notice names the player himself. A request note leaves the Request button
// showing and a riding note the Leave button; the pilot list then moves to his own entry and his
// own positions are asked for.
void gunnerChanged(PfWindow page, int32_t note) {
  if (gFrontEnd.gunnerChanged != ownId()) return;
  suShow(page, IDC_CLEAR_ALL, 0);
  suShow(page, IDC_REQUEST, note == FE_NOTE_GUNNER_REQUEST);
  suShow(page, IDC_LEAVE, note == FE_NOTE_GUNNER_RIDING);
  selectOwn(page);
  askOwnStatus();
}

int32_t chosenPosition(PfWindow page) {
  int32_t item = (int32_t)pfSendDlgItemMessage(page, IDC_POSITION, CB_GETCURSEL, 0, 0);
  // No choice counts as position 0, the observer, so the result can index kPositionWords without a
  // further check.
  return item >= 0 && item < FE_GUN_POSITIONS ? item : 0;
}

// The handle of the chosen line of a list and its row, or -1 when no line
// with a rider is chosen.
int32_t chosenRider(PfWindow page, int32_t list, char* handle, int size) {
  int32_t row = (int32_t)pfSendDlgItemMessage(page, list, LB_GETCURSEL, 0, 0);
  handle[0] = 0;
  if (row < 0) return -1;
  char line[PF_LIST_TEXT];
  if (pfSendDlgItemMessage(page, list, LB_GETTEXT, (PfWParam)row, (PfLParam)line) < 0) return -1;
  feHandleAfterColon(line, handle, size);
  // An unoccupied row reads "OPEN" after its colon and must not be taken for a rider's handle.
  if (!handle[0] || strcmp(handle, "OPEN") == 0) return -1;
  return row;
}

void detach(PfWindow page) {
  char handle[LINE];
  if (chosenRider(page, IDC_POSITIONS, handle, sizeof handle) < 0) {
    apPrint(gConsoleChannel1, "\nPlease select the gunner/observer to detach.");
    return;
  }
  feSubmitText(".GCLEAR %s", handle);
}

// The row gives the position, the text after the colon the rider: row 1 with "Tail Gunner Request:
// Pilots" sends ".GACCEPT Pilots tail".
void accept(PfWindow page) {
  char handle[LINE], line[2 * LINE];
  int32_t row = chosenRider(page, IDC_REQUESTS, handle, sizeof handle);
  if (row < 0 || row >= FE_GUN_POSITIONS) {
    apPrint(gConsoleChannel1, "\nPlease select the gunner/observer to accept.");
    return;
  }
  snprintf(line, sizeof line, ".GACCEPT %s %s", handle, kPositionWords[row]);
  cmSubmitLine(line);
}

void open(PfWindow page) {
  gGunner = GunnerPage{};
  feOwnHandle(gGunner.handle);
  pfSendDlgItemMessage(page, IDC_POSITION, CB_RESETCONTENT, 0, 0);
  for (int32_t p = 0; p < FE_GUN_POSITIONS; p++) {
    char text[32];
    feString((uint16_t)(FIRST_POSITION_STRING + p), text, sizeof text);
    // A string missing from the dialog library is replaced by the command word, so the list still
    // gets an entry for each position.
    pfSendDlgItemMessage(page, IDC_POSITION, CB_ADDSTRING, 0, (PfLParam)(text[0] ? text : kPositionWords[p]));
  }
  pfSendDlgItemMessage(page, IDC_POSITION, CB_SETCURSEL, 0, 0);
  suShow(page, IDC_ACCEPT, 0);
  suShow(page, IDC_DETACH, 0);
  gGunner.update = 1;
}

int apply(PfWindow) { return PSNRET_NOERROR; }

void control(PfWindow page, int32_t id, int32_t code) {
  // Acts when the drop-down closes, not on each change of selection, so that browsing the list
  // sends no requests.
  if (id == IDC_PILOT && code == CBN_CLOSEUP) {
    char handle[GAME_ID_LENGTH + 2];
    uint32_t pilot = chosenPilot(page, handle);
    if (pilot) send_pcREQUEST_SPEC_GUN_STATUS(gGameConnection, pilot);
    return;
  }
  if (code == LBN_DBLCLK && id == IDC_POSITIONS) detach(page);
  if (code == LBN_DBLCLK && id == IDC_REQUESTS) accept(page);
  if (code != BN_CLICKED) return;
  switch (id) {
    case IDC_REQUEST: {
      char handle[GAME_ID_LENGTH + 2], line[LINE];
      chosenPilot(page, handle);
      snprintf(line, sizeof line, ".gun %s %s", handle, kPositionWords[chosenPosition(page)]);
      cmSubmitLine(line);
      break;
    }
    case IDC_CLEAR_ALL:
      cmSubmitLine(".GCLEAR 0");
      askOwnStatus();
      break;
    case IDC_LEAVE:
      // Leaving clears the player's own handle, where Detach clears the handle of the chosen row.
      feSubmitText(".GCLEAR %s", gGunner.handle);
      break;
    case IDC_DETACH:
      detach(page);
      break;
    case IDC_ACCEPT:
      accept(page);
      break;
  }
}

int other(PfWindow page, uint32_t message, PfWParam wParam, PfLParam lParam, PfResult*) {
  if (message == WM_TIMER) {
    // The sheet passes its own WM_TIMER messages on to the current page, so a timer with another
    // id must be ignored here.
    if (wParam != TIMER_ID) return 0;
    send_pcREQUEST_GUN_STATUS(gGameConnection);
    if (++gGunner.ticks % PLAYERS_EVERY == 0) send_pcREQUEST_ONLINE_PLAYERS(gGameConnection, PLAYER_LIST_KIND);
    return 1;
  }
  if (message != WM_NOTIFY) return 0;
  int32_t code = feNotifyCode(lParam);
  switch (code) {
    case PSN_SETACTIVE:
      // Asks at once, since the first tick is three seconds away. Offline neither the requests nor
      // the timer start.
      if (gNetworkActive) {
        send_pcREQUEST_ONLINE_PLAYERS(gGameConnection, PLAYER_LIST_KIND);
        send_pcREQUEST_GUN_STATUS(gGameConnection);
        gGunner.ticks = 0;
        pfSetTimer(page, TIMER_ID, TIMER_MS);
      }
      return 1;
    case PSN_KILLACTIVE:
      pfKillTimer(page, TIMER_ID);
      return 1;
    case FE_NOTE_ONLINE_PLAYERS:
      onlinePlayers(page);
      return 1;
    case FE_NOTE_GUN_STATUS:
      gunStatus(page);
      return 1;
    // This answer is for one pilot, chosen in the list or the player himself. Accept and Detach
    // stay hidden until gunStatus shows them again.
    case FE_NOTE_SPEC_GUN_STATUS:
      fillList(page, IDC_REQUESTS, kRequestLines, gFrontEnd.gunRequests);
      fillList(page, IDC_POSITIONS, kPositionLines, gFrontEnd.gunOccupants);
      suShow(page, IDC_ACCEPT, 0);
      suShow(page, IDC_DETACH, 0);
      return 1;
    case FE_NOTE_GUNNER_REQUEST:
    case FE_NOTE_GUNNER_RIDING:
      gunnerChanged(page, code);
      return 1;
    default:
      return 0;
  }
}

// Stops the timer even if the page closes without a PSN_KILLACTIVE first.
void close(PfWindow page) { pfKillTimer(page, TIMER_ID); }

const SetupPageOps kOps = {open, apply, control, close, other};

}  // namespace

PfResult feGunnerPageProc(PfWindow page, uint32_t message, PfWParam wParam, PfLParam lParam) {
  return suRunPage(kOps, page, message, wParam, lParam);
}
