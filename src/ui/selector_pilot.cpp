// The Pilot page: the player's squad desk. It shows the own squad (name,
// slogan, roster), answers invitations, and lets a leader or a member with
// the right permissions invite, remove, rename, set permissions or disband.
// Every action is a dot command the server carries out; after most of them
// the page asks for fresh squad data.
#include "core/console.h"
#include "core/session_flags.h"
#include "net/frontend_records.h"
#include "net/gameid.h"
#include "net/net.h"
#include "platform/win/pf_commctl.h"
#include "platform/win/pf_controls.h"
#include "platform/win/pf_msgbox.h"
#include "platform/win/pf_listbox.h"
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

// Drives the squad desk from two things: the role of the player, which decides the action menu,
// and the action chosen, which decides the visible controls. Squad data arrives in gFrontEnd;
// squadArrived works out the role from it, buildMenu fills the menu and showAction lays out the
// page. Buttons send commands, and several are followed by askSquad, whose answer comes back
// through squadArrived. gPilot holds the role, the permission word on display and whether the next
// answer belongs to a lookup of another squad.
enum {
  IDC_NAME = 1014, IDC_SLOGAN = 1002, IDC_MENU = 1039, IDC_HANDLE = 1056, IDC_INVITE = 1011, IDC_JOIN = 1036,
  IDC_DECLINE = 1037, IDC_INVITATION = 1266, IDC_WITHDRAW = 1270, IDC_REMOVE = 1040, IDC_NEW_NAME = 1267,
  IDC_NEW_SLOGAN = 1003, IDC_SUBMIT = 1038, IDC_DISBAND = 1041, IDC_MAY_REMOVE = 1091, IDC_MAY_INVITE = 1092,
  IDC_ROSTER = 1095, IDC_LOOKUP_HANDLE = 1265, IDC_LOOKUP = 1271, IDC_PROMPT = 1269,
};
// The values must stay multiples of 100, because buildMenu divides by 100 to find the menu string:
// 100 gives string 7, 800 gives string 14.
enum {
  ACT_INVITE = 100, ACT_INVITATION = 200, ACT_VIEW_PERMISSIONS = 300, ACT_WITHDRAW = 400, ACT_REMOVE = 500,
  ACT_RENAME = 600, ACT_DISBAND = 700, ACT_SET_PERMISSIONS = 800,
};
// Bits of one permission word, so 3 grants both.
enum : int32_t { MAY_REMOVE = 1, MAY_INVITE = 2 };
enum { EDIT_MOST = 79, SLOGAN_MOST = 40, FIRST_MENU_STRING = 6 };

// The menus by role.
struct Menu {
  const int32_t* actions;
  int32_t count;
};
// The first entry of each menu is the action shown when the menu is built without a particular
// choice.
constexpr int32_t kNoSquad[] = {ACT_INVITATION, ACT_INVITE};
constexpr int32_t kLeader[] = {ACT_INVITE, ACT_RENAME, ACT_VIEW_PERMISSIONS, ACT_REMOVE, ACT_DISBAND,
                               ACT_SET_PERMISSIONS};
constexpr int32_t kMayBoth[] = {ACT_VIEW_PERMISSIONS, ACT_WITHDRAW, ACT_INVITE, ACT_REMOVE, ACT_RENAME};
constexpr int32_t kMayRemove[] = {ACT_VIEW_PERMISSIONS, ACT_WITHDRAW, ACT_REMOVE, ACT_RENAME};
constexpr int32_t kMayInvite[] = {ACT_VIEW_PERMISSIONS, ACT_INVITE, ACT_WITHDRAW};
constexpr int32_t kMayNothing[] = {ACT_VIEW_PERMISSIONS, ACT_WITHDRAW};
// Counts the elements with sizeof, so it works on the arrays themselves and not on a pointer to
// one.
#define MENU(a) Menu{a, (int32_t)(sizeof a / sizeof a[0])}
Menu memberMenu(int32_t permissions) {
  // Other bits are masked off before the choice: a word of 6 leaves 2 and gives kMayInvite.
  switch (permissions & (MAY_REMOVE | MAY_INVITE)) {
    case MAY_REMOVE | MAY_INVITE: return MENU(kMayBoth);
    case MAY_REMOVE: return MENU(kMayRemove);
    case MAY_INVITE: return MENU(kMayInvite);
    default: return MENU(kMayNothing);
  }
}

// What each action shows besides the menu and its prompt.
constexpr int32_t kActionControls[] = {IDC_HANDLE,  IDC_INVITE,   IDC_JOIN,       IDC_DECLINE,
                                       IDC_WITHDRAW, IDC_REMOVE,  IDC_NEW_NAME,   IDC_NEW_SLOGAN,
                                       IDC_SUBMIT,   IDC_DISBAND, IDC_MAY_REMOVE, IDC_MAY_INVITE};

struct PilotPage {
  int32_t shown;        // the permission word the toggles show
  int32_t own;          // the player's own permission word
  int32_t leader;       // the player leads the squad shown
  int32_t lookup;       // the squad shown was asked for by handle
  int32_t leaderMenu;   // the leader's menu was built
  int32_t action;       // the action shown
  char handle[GAME_ID_LENGTH + 2];
};
PilotPage gPilot;

void showToggles(PfWindow page, int32_t word) {
  // The word is remembered, not read back from the boxes, because togglePermission flips its bits
  // and sends the result.
  gPilot.shown = word;
  suCheck(page, IDC_MAY_REMOVE, word & MAY_REMOVE);
  suCheck(page, IDC_MAY_INVITE, word & MAY_INVITE);
}

void showInvitation(PfWindow page) {
  char text[96];
  // An empty inviterShown means no invitation, and then Join and Decline are hidden.
  int invited = gFrontEnd.inviterShown[0] != 0;
  if (invited) snprintf(text, sizeof text, "%.31s has invited you to join their squadron.", gFrontEnd.inviterShown);
  else snprintf(text, sizeof text, "You don't have any outstanding invitations.");
  pfSetDlgItemText(page, IDC_INVITATION, text);
  suShow(page, IDC_JOIN, invited);
  suShow(page, IDC_DECLINE, invited);
}

void showAction(PfWindow page, int32_t action) {
  gPilot.action = action;
  // Everything is hidden first, so nothing of the former action stays and each case names only
  // what it needs.
  for (int32_t id : kActionControls) suShow(page, id, 0);
  const char* prompt = "";
  auto show = [page](std::initializer_list<int32_t> ids) {
    for (int32_t id : ids) suShow(page, id, 1);
  };
  switch (action) {
    case ACT_INVITE:
      prompt = "Please enter the player id and click invite:";
      show({IDC_HANDLE, IDC_INVITE});
      break;
    case ACT_INVITATION:
      // The invitation has its own text control, so the prompt stays empty here.
      showInvitation(page);
      break;
    case ACT_VIEW_PERMISSIONS:
      prompt = "Double click a squad member in the\nroster to view their permissions.";
      show({IDC_MAY_REMOVE, IDC_MAY_INVITE});
      // Starts from the player's own word; a click in the roster replaces it with that member's.
      showToggles(page, gPilot.own);
      break;
    case ACT_WITHDRAW:
      prompt = "Click withdraw to withdraw from your squad:";
      show({IDC_WITHDRAW});
      break;
    case ACT_REMOVE:
      prompt = "Select the member in the roster to be removed\nand click remove:";
      show({IDC_HANDLE, IDC_REMOVE});
      break;
    case ACT_RENAME:
      prompt = "Please change the squad name and \nlogo, then click submit:";
      show({IDC_NEW_NAME, IDC_NEW_SLOGAN, IDC_SUBMIT});
      break;
    case ACT_DISBAND:
      prompt = "Click disband to disband your squad:";
      show({IDC_DISBAND});
      break;
    case ACT_SET_PERMISSIONS:
      prompt = "Double click a member in the roster then\nselect the permissions you'd like them to have.";
      show({IDC_MAY_REMOVE, IDC_MAY_INVITE});
      break;
  }
  pfSetDlgItemText(page, IDC_PROMPT, prompt);
}

// Fills the action menu and shows its first entry (or the one asked for).
void buildMenu(PfWindow page, Menu menu, int32_t select = 0) {
  pfSendDlgItemMessage(page, IDC_MENU, CB_RESETCONTENT, 0, 0);
  int32_t chosen = 0;
  for (int32_t i = 0; i < menu.count; i++) {
    char text[64];
    feString((uint16_t)(FIRST_MENU_STRING + menu.actions[i] / 100), text, sizeof text);
    int32_t item = (int32_t)pfSendDlgItemMessage(page, IDC_MENU, CB_ADDSTRING, 0, (PfLParam)text);
    // The action travels as item data, so control can read it back without knowing which menu is
    // loaded.
    if (item >= 0) pfSendDlgItemMessage(page, IDC_MENU, CB_SETITEMDATA, (PfWParam)item, menu.actions[i]);
    // No action has the value 0, so the default select matches none and the first entry stays
    // chosen. The menu must have at least one entry.
    if (menu.actions[i] == select) chosen = i;
  }
  pfSendDlgItemMessage(page, IDC_MENU, CB_SETCURSEL, (PfWParam)chosen, 0);
  showAction(page, menu.actions[chosen]);
}

void askSquad() { send_pcREQUEST_SQUAD_INFO(gGameConnection, 0); }

void clearSquad(PfWindow page, const char* name) {
  pfSetDlgItemText(page, IDC_NAME, name);
  pfSetDlgItemText(page, IDC_SLOGAN, name);
  pfSendDlgItemMessage(page, IDC_ROSTER, LB_RESETCONTENT, 0, 0);
}

// Out of the squad: nothing shown, the menu of a player without one.
void leaveSquad(PfWindow page) {
  clearSquad(page, "none");
  // leaderMenu is cleared too, or a player who leads a squad again would not get the leader's
  // menu.
  gPilot.leader = gPilot.leaderMenu = 0;
  gPilot.own = 0;
  buildMenu(page, MENU(kNoSquad));
}

// Handles the answer to askSquad and to lookUp alike. Name, slogan and roster are shown for both,
// but the player's role and menu change only when no lookup is pending.
void squadArrived(PfWindow page) {
  const FrontEndRecords& r = gFrontEnd;
  int isLeader = r.squadLeader[0] && strcmp(r.squadLeader, gPilot.handle) == 0;
  if (!gPilot.lookup && r.memberCount > 1 && !isLeader) {
    for (int32_t i = 0; i < r.memberCount; i++)
      if (strcmp(r.memberHandles[i], gPilot.handle) == 0) gPilot.own = r.memberValues[i];
    buildMenu(page, memberMenu(gPilot.own));
  }
  pfSetDlgItemText(page, IDC_NAME, r.squadName);
  pfSetDlgItemText(page, IDC_SLOGAN, r.squadSlogan);
  if (!gPilot.lookup && isLeader) {
    if (r.memberCount == 1) {
      // A squad of only its leader is given up at once.
      cmSubmitLine(".disband");
      leaveSquad(page);
      // leaveSquad has already emptied the name and roster, and going on would fill them again
      // from the old record.
      return;
    }
    gPilot.leader = 1;
    // Built once, since a rebuild jumps back to the first action and would disturb a leader at
    // work whenever squad data arrives.
    if (!gPilot.leaderMenu) buildMenu(page, MENU(kLeader));
    gPilot.leaderMenu = 1;
  }
  pfSendDlgItemMessage(page, IDC_ROSTER, LB_RESETCONTENT, 0, 0);
  for (int32_t i = 0; i < r.memberCount && i < FE_MAX_MEMBERS; i++)
    pfSendDlgItemMessage(page, IDC_ROSTER, LB_ADDSTRING, 0, (PfLParam)r.memberHandles[i]);
  if (gPilot.lookup && r.memberCount == 0) pfSetDlgItemText(page, IDC_NAME, "Not a squad leader.");
  // The mark covers a single answer; the next one counts as the player's own squad again.
  gPilot.lookup = 0;
}

void invitationAccepted(PfWindow page) {
  clearSquad(page, "");
  // If the player himself accepted, he is now a member and starts with permission word 0. Any
  // other accepter makes him the leader.
  if (gFrontEnd.accepter[0] && strcmp(gFrontEnd.accepter, gPilot.handle) == 0) {
    gPilot.own = 0;
    buildMenu(page, memberMenu(0));
  } else {
    // Someone took the player's invitation: a new squad wants its name.
    gPilot.leader = gPilot.leaderMenu = 1;
    // Opens on the rename action. As leaderMenu is already set, the next squad answer does not
    // move him away from it.
    buildMenu(page, MENU(kLeader), ACT_RENAME);
  }
}

void rosterClicked(PfWindow page) {
  int32_t row = (int32_t)pfSendDlgItemMessage(page, IDC_ROSTER, LB_GETCURSEL, 0, 0);
  // Rows were added in the order of memberHandles, so the row is the index. It is checked against
  // the current count, as the record may have changed since the list was filled.
  if (row < 0 || row >= gFrontEnd.memberCount || row >= FE_MAX_MEMBERS) return;
  const char* member = gFrontEnd.memberHandles[row];
  pfSetDlgItemText(page, IDC_HANDLE, member);
  // For a removal the handle in the edit is all that is needed, and the removal prompt stays in
  // place.
  if (gPilot.action == ACT_REMOVE) return;
  char text[64];
  snprintf(text, sizeof text, "Permissions for %.31s are:", member);
  pfSetDlgItemText(page, IDC_PROMPT, text);
  showToggles(page, gFrontEnd.memberValues[row]);
}

void lookUp(PfWindow page) {
  char handle[EDIT_MOST + 1];
  feEditText(page, IDC_LOOKUP_HANDLE, handle, GAME_ID_LENGTH);
  send_pcREQUEST_SPECIFIC_SQUAD_INFO(gGameConnection, 0, giTextToId(handle));
  clearSquad(page, "");
  // Tells squadArrived that the next answer describes someone else's squad, so the player's own
  // role is left alone.
  gPilot.lookup = 1;
}

void submitWithEdit(PfWindow page, const char* format, int32_t edit) {
  char text[EDIT_MOST + 1];
  feEditText(page, edit, text, EDIT_MOST);
  feSubmitText(format, text);
}

void togglePermission(PfWindow page, int32_t bit) {
  if (!gPilot.leader) {
    // Only a leader may change permissions; for others the boxes are set back to the word they
    // showed before the click.
    showToggles(page, gPilot.shown);
    return;
  }
  // showToggles stores the flipped word before the command is built from it. With 1 shown,
  // clicking the invite box gives 3 and sends ".psq Pilots 3"; clicking it again gives 1.
  showToggles(page, gPilot.shown ^ bit);
  char handle[EDIT_MOST + 1], line[128];
  feEditText(page, IDC_HANDLE, handle, EDIT_MOST);
  snprintf(line, sizeof line, ".psq %s %d", handle, gPilot.shown);
  cmSubmitLine(line);
}

void open(PfWindow page) {
  gPilot = PilotPage{};
  pfSendDlgItemMessage(page, IDC_LOOKUP_HANDLE, EM_LIMITTEXT, GAME_ID_LENGTH, 0);
  pfSendDlgItemMessage(page, IDC_NEW_SLOGAN, EM_LIMITTEXT, SLOGAN_MOST, 0);
  feOwnHandle(gPilot.handle);
  // In a network game the page starts as if the player had no squad; the answer to askSquad then
  // corrects the menu.
  if (gNetworkActive) leaveSquad(page);
  showInvitation(page);
}

int apply(PfWindow) { return PSNRET_NOERROR; }

void control(PfWindow page, int32_t id, int32_t code) {
  switch (id) {
    case IDC_MENU:
      if (code == CBN_SELCHANGE) {
        int32_t item = (int32_t)pfSendDlgItemMessage(page, IDC_MENU, CB_GETCURSEL, 0, 0);
        if (item >= 0) showAction(page, (int32_t)pfSendDlgItemMessage(page, IDC_MENU, CB_GETITEMDATA, (PfWParam)item, 0));
      }
      return;
    case IDC_ROSTER:
      if (code == LBN_SELCHANGE || code == LBN_DBLCLK) rosterClicked(page);
      return;
    default:
      break;
  }
  // The menu and roster use notification codes of their own and are dealt with above; what follows
  // are plain button clicks.
  if (code != BN_CLICKED) return;
  switch (id) {
    case IDC_INVITE:
      submitWithEdit(page, ".invite %s", IDC_HANDLE);
      break;
    case IDC_JOIN:
      cmSubmitLine(".jsquad");
      askSquad();
      // Both copies of the inviter are emptied first, so that showInvitation reports no invitation
      // and hides the two buttons.
      gFrontEnd.inviter[0] = gFrontEnd.inviterShown[0] = 0;
      showInvitation(page);
      break;
    case IDC_DECLINE:
      cmSubmitLine(".dsquad");
      break;
    case IDC_REMOVE:
      submitWithEdit(page, ".remove %s", IDC_HANDLE);
      askSquad();
      break;
    case IDC_SUBMIT:
      submitWithEdit(page, ".name %s", IDC_NEW_NAME);
      submitWithEdit(page, ".slogan %s", IDC_NEW_SLOGAN);
      // Asked after both commands, so that the answer can carry the new name and slogan.
      askSquad();
      break;
    case IDC_WITHDRAW:
      cmSubmitLine(".withdraw");
      // The page changes at once and does not wait for the server's answer.
      leaveSquad(page);
      break;
    case IDC_DISBAND:
      // Only a result of 1 disbands the squad; any other leaves it as it is.
      if (apMessageBox("Are you sure you want to disband your squad?", "Talvenor", AP_BOX_YES_NO) == 1) {
        cmSubmitLine(".disband");
        leaveSquad(page);
      }
      break;
    case IDC_MAY_REMOVE:
      togglePermission(page, MAY_REMOVE);
      break;
    case IDC_MAY_INVITE:
      togglePermission(page, MAY_INVITE);
      break;
    case IDC_LOOKUP:
      lookUp(page);
      break;
  }
}

int other(PfWindow page, uint32_t message, PfWParam wParam, PfLParam lParam, PfResult*) {
  // Enter in a dialog arrives as IDOK; with no control handle in lParam it starts a lookup, as the
  // button does.
  if (message == WM_COMMAND && !lParam && (wParam & 0xFFFF) == IDOK) {
    lookUp(page);
    return 1;
  }
  if (message != WM_NOTIFY) return 0;
  switch (feNotifyCode(lParam)) {
    case PSN_SETACTIVE:
      // Fresh data is requested on each activation, because notes that came while another page was
      // in front did not reach this one.
      if (gNetworkActive) {
        showInvitation(page);
        askSquad();
      }
      return 1;
    case FE_NOTE_SQUAD_INFO:
      squadArrived(page);
      return 1;
    case FE_NOTE_SQUAD_INVITE:
      showInvitation(page);
      askSquad();
      return 1;
    case FE_NOTE_INVITATION_ACCEPTED:
      invitationAccepted(page);
      return 1;
    default:
      return 0;
  }
}

const SetupPageOps kOps = {open, apply, control, nullptr, other};

}  // namespace

PfResult fePilotPageProc(PfWindow page, uint32_t message, PfWParam wParam, PfLParam lParam) {
  return suRunPage(kOps, page, message, wParam, lParam);
}
