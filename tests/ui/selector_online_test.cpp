// The network game's plane selector: the overlay sheet and its Pilot, Score
// and Gunner pages, driven through their controls' messages. What the pages
// send is captured as the game connection hands it over; the server's
// answers are packed by the message codec and received through the pc
// family's own handlers.
#include "overlay_fixture.h"

#include "core/console.h"
#include "net/frontend_records.h"
#include "net/gameid.h"
#include "net/msgdefs.h"
#include "net/net.h"
#include "platform/os/pf_time.h"
#include "platform/win/pf_commctl.h"
#include "platform/win/pf_controls.h"
#include "platform/win/pf_headless.h"
#include "platform/win/pf_listbox.h"
#include "platform/win/pf_msgbox.h"
#include "ui/property_sheet.h"
#include "ui/selector.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// What the pages sent, in order. Tests compare the whole list, so one that looks at a single
// action must first clear what came before it.
std::vector<std::string> gSent;
std::vector<uint8_t> gFrame;
// The clock the code under test reads. It stands still unless a test moves it, so nothing falls
// due by itself.
uint32_t gNow;

// Prints the value as signed, so 0xFFFFFFFF becomes -1. Captured and expected lines both go
// through here and therefore agree even for ids with the high bit set.
std::string num(uint32_t v) { return std::to_string((int32_t)v); }

// What went out on the game connection, one line each: "talk <line>" for a
// radio line, "pc <id> <a> <b>" and "util <id> <a> <b>" for the others.
int capture(int, MessageRecord* r) {
  // A radio line's text starts at slot 2 of its record; the two slots before it are not logged.
  if (r->family == FAMILY_RM) gSent.push_back(std::string("talk ") + nmText(r, 2));
  else
    gSent.push_back((r->family == FAMILY_PC ? "pc " : "util ") + num(r->id) + " " + num(r->slot[0]) + " " +
                    num(r->slot[1]));
  return 0;
}

// Takes the packed bytes from nmSendFramed, replacing the last frame, and reports them all as
// taken.
int keepFrame(int, const uint8_t* bytes, int32_t count) {
  gFrame.assign(bytes, bytes + count);
  return count;
}

uint32_t id(const char* handle) { return giTextToId(handle); }
// Builds the line that capture() logs for a pc message. Capture prints slots 0 and 1 even when a
// message uses one or neither, hence the zero default for b.
std::string pc(uint32_t message, uint32_t a, uint32_t b = 0) { return "pc " + num(message) + " " + num(a) + " " + num(b); }

// The name lies after the room for FE_MAX_MEMBERS pairs, whatever the member count is. Its field
// is 0x44 = 68 bytes, or 17 slots of four bytes, and the slogan follows it.
enum { SQUAD_NAME_SLOT = 2 + 2 * FE_MAX_MEMBERS, SQUAD_SLOGAN_SLOT = SQUAD_NAME_SLOT + 0x44 / 4 };

// Builds the server's squad answer. The order of the members matters, since the pages treat the
// first one as the leader. The number beside a handle holds permissions: 1 to remove, 2 to invite,
// 3 for both.
MessageRecord squad(const std::vector<std::pair<const char*, int32_t>>& members, const char* name,
                    const char* slogan) {
  MessageRecord r{};
  r.family = FAMILY_PC;
  r.id = pcSEND_SQUAD_INFO;
  r.slot[1] = (uint32_t)members.size();
  for (size_t i = 0; i < members.size(); i++) {
    r.slot[2 + 2 * i] = id(members[i].first);
    r.slot[3 + 2 * i] = (uint32_t)members[i].second;
  }
  // At most 67 of the field's 68 bytes are copied. The record starts zeroed, so the last byte
  // stays zero and ends even the longest text.
  strncpy(nmText(&r, SQUAD_NAME_SLOT), name, 67);
  strncpy(nmText(&r, SQUAD_SLOGAN_SLOT), slogan, 67);
  return r;
}

// Fills the slots from 0 upwards; those not given stay zero.
MessageRecord message(uint32_t which, std::vector<uint32_t> slots) {
  MessageRecord r{};
  r.family = FAMILY_PC;
  r.id = which;
  for (size_t i = 0; i < slots.size(); i++) r.slot[i] = slots[i];
  return r;
}

class OnlineSelector : public OverlayTest {
 protected:
  // Order matters here: the message system starts first, then the families are registered, and
  // only then are handlers installed for their messages.
  void SetUp() override {
    OverlayTest::SetUp();
    gSent.clear();
    gNow = 500000;
    pfSetTimeSource([] { return gNow; });
    ASSERT_EQ(nmInit(4), 0);
    cmInit();
    ASSERT_EQ(arRegisterUtilFamily(), 0);
    ASSERT_EQ(arRegisterPcFamily(), 0);
    feInstallPcHandlers();
    feResetRecords();
    cmResetRadio();
    apResetConsole();
    apCreateConsole();
    // Only the requests listed in these three loops reach gSent. A page that starts to send
    // another message needs its id added here, or the tests will not see it. The answers' ids are
    // not listed, so they keep the handlers from feInstallPcHandlers.
    for (uint32_t m : {rmRADIO_TALK, rmRADIO_TUNE}) nmSetChannelHandler(LocalConnection, FAMILY_RM, (int)m, capture);
    for (uint32_t m : {utilATTACH_REQUEST, utilATTACH_ACCEPT}) nmSetChannelHandler(LocalConnection, FAMILY_UTIL, (int)m, capture);
    for (uint32_t m : {pcREQUEST_ONLINE_PLAYERS, pcREQUEST_SQUAD_INFO, pcREQUEST_SPECIFIC_SQUAD_INFO,
                       pcREQUEST_PILOT_MEDALS, pcREQUEST_GUN_STATUS, pcREQUEST_SPEC_GUN_STATUS})
      nmSetChannelHandler(LocalConnection, FAMILY_PC, (int)m, capture);
    arSetOwnPlayerId(id("PILOTS"));
    gNetworkActive = 1;
    gHthActive = 0;
    // What the pages send on the game connection goes to LocalConnection, the channel that has the
    // capturing handlers.
    gGameConnection = LocalConnection;
  }
  // Closes the sheet while the message system still runs, then gives back the real clock and
  // clears the message box answer, so that neither reaches the next test.
  void TearDown() override {
    feCloseSelector();
    feResetRecords();
    apResetConsole();
    cmResetRadio();
    nmShutdown();
    pfSetTimeSource(nullptr);
    pfHeadlessSetMessageBoxAnswer(0);
    gGameConnection = -1;
    gNetworkActive = 0;
    OverlayTest::TearDown();
  }

  // Opens the sheet on a page and forgets what the opening sent.
  PfWindow openOn(int32_t index) {
    feOpenPlaneSelector(index);
    gSent.clear();
    return uiSheetCurrentPage(feSelectorWindow());
  }
  // Packs the answer as the server sends it and receives it on a connection.
  static void deliver(MessageRecord record) {
    // A failed ASSERT returns from deliver() only. The test itself goes on and fails again at its
    // own checks.
    ASSERT_GT(nmSendFramed(1, &record, keepFrame), 0);
    ASSERT_EQ(nmReceive(1, gFrame.data(), (int32_t)gFrame.size(), 0), 0);
  }
  // Sends the command a control would send to its page: the control's id in the low word and the
  // notification code in the high word. A double click (2) in list 1059 (0x423) gives 0x00020423.
  static void press(PfWindow page, int32_t control, int32_t code = BN_CLICKED) {
    pfSendMessage(page, WM_COMMAND, (PfWParam)((uint32_t)control | (uint32_t)code << 16),
                  (PfLParam)pfGetDlgItem(page, control));
  }
  static void type(PfWindow page, int32_t control, const char* text) { pfSetDlgItemText(page, control, text); }
  static std::string text(PfWindow page, int32_t control) {
    char t[256] = "";
    pfGetDlgItemText(page, control, t, sizeof t);
    return t;
  }
  // Reads the control's own visible style, so the answer does not depend on whether its parent or
  // the sheet can be seen.
  static bool shown(PfWindow page, int32_t control) {
    return (pfGetWindowLong(pfGetDlgItem(page, control), GWL_STYLE) & WS_VISIBLE) != 0;
  }
  // Selecting a row by message does not notify the parent in Win32, so the notification is sent
  // separately, after the selection the page will read.
  static void chooseRow(PfWindow page, int32_t list, int32_t row, int32_t code = LBN_SELCHANGE) {
    pfSendDlgItemMessage(page, list, LB_SETCURSEL, (PfWParam)row, 0);
    press(page, list, code);
  }
  static std::vector<std::string> rows(PfWindow page, int32_t list) {
    std::vector<std::string> out;
    int32_t n = (int32_t)pfSendDlgItemMessage(page, list, LB_GETCOUNT, 0, 0);
    for (int32_t i = 0; i < n; i++) {
      char t[PF_LIST_TEXT] = "";
      pfSendDlgItemMessage(page, list, LB_GETTEXT, (PfWParam)i, (PfLParam)t);
      out.push_back(t);
    }
    return out;
  }
  // Returns the numbers attached to a combo box's entries, in the order shown. Tests can then
  // check which actions are offered without relying on their wording.
  static std::vector<int32_t> itemData(PfWindow page, int32_t combo) {
    std::vector<int32_t> out;
    int32_t n = (int32_t)pfSendDlgItemMessage(page, combo, CB_GETCOUNT, 0, 0);
    for (int32_t i = 0; i < n; i++)
      out.push_back((int32_t)pfSendDlgItemMessage(page, combo, CB_GETITEMDATA, (PfWParam)i, 0));
    return out;
  }
  // With no lines yet it returns an empty text rather than asking for line -1.
  static std::string lastConsoleLine() {
    int n = apConsoleLineCount();
    return n ? apConsoleLine(n - 1)->text : "";
  }
};

// ---- The sheet ----

TEST_F(OnlineSelector, OpensModelessWithFivePagesOnTheRequestedOneAndOnlyOnce) {
  feOpenPlaneSelector(FE_PAGE_SCORE);
  PfWindow sheet = feSelectorWindow();
  ASSERT_NE(sheet, 0u);
  char caption[32] = "";
  pfGetWindowText(sheet, caption, sizeof caption);
  EXPECT_STREQ(caption, "PLANE SELECTOR");
  EXPECT_EQ(uiSheetPageCount(sheet), FE_ONLINE_PAGES);
  EXPECT_NE(pfGetDlgItem(uiSheetCurrentPage(sheet), 4000), 0u) << "not the Score page";
  int32_t listed = apRegisteredDialogCount();
  EXPECT_GE(listed, 1);

  // A second opening, even for another page, must keep the same window and add no second entry to
  // the registered dialogs.
  feOpenPlaneSelector(0);
  EXPECT_EQ(feSelectorWindow(), sheet);
  EXPECT_EQ(apRegisteredDialogCount(), listed);

  feCloseSelector();
  EXPECT_EQ(feSelectorWindow(), 0u);
  EXPECT_FALSE(pfIsWindow(sheet));
  // Exactly one entry goes, so the sheet was registered once and leaves none behind.
  EXPECT_EQ(apRegisteredDialogCount(), listed - 1);
}

TEST_F(OnlineSelector, TheKeyReferenceAndAFlightCloseTheSheet) {
  feOpenPlaneSelector(0);
  ASSERT_NE(feSelectorWindow(), 0u);
  apOpenKeyReference();
  EXPECT_EQ(feSelectorWindow(), 0u);
  // The key reference is closed again before the sheet is reopened for the second half, which
  // tests closing for a flight.
  apCloseKeyReference();
  feOpenPlaneSelector(0);
  ASSERT_NE(feSelectorWindow(), 0u);
  apClosePanelsForFlight();
  EXPECT_EQ(feSelectorWindow(), 0u);
}

// The same answer is delivered twice. The first comes while the Score page is current and leaves
// the Pilot page's list empty even after that page is shown; only the second fills it. A page
// therefore cannot count on answers that came while it was hidden and has to ask when it is
// activated.
TEST_F(OnlineSelector, AnAnswerReachesOnlyTheCurrentPage) {
  PfWindow score = openOn(FE_PAGE_SCORE);
  // Squad data while the Score page is shown: the Pilot page hears nothing.
  deliver(squad({{"PILOTS", 0}, {"BANDIT", 3}}, "Hawks", "Up high"));
  uiSheetSelectPage(feSelectorWindow(), FE_PAGE_PILOT);
  PfWindow pilot = uiSheetCurrentPage(feSelectorWindow());
  ASSERT_NE(pilot, score);
  EXPECT_TRUE(rows(pilot, 1095).empty());
  deliver(squad({{"PILOTS", 0}, {"BANDIT", 3}}, "Hawks", "Up high"));
  EXPECT_EQ(rows(pilot, 1095), (std::vector<std::string>{"PILOTS", "BANDIT"}));
  EXPECT_EQ(text(pilot, 1014), "Hawks");
}

TEST_F(OnlineSelector, ThePlanePageTakesTheServersPlaneSettings) {
  PfWindow page = openOn(0);
  // The message's 900 is shown as 300, a third of it, while the 75 is shown unchanged.
  deliver(message(pcCURRENT_PLANE_SETTINGS, {5, 900, 75, 0}));
  EXPECT_EQ(text(page, 1001), "300");
  EXPECT_EQ(text(page, 1002), "75");
  // Shown again, the page shows the settings the server gave last.
  uiSheetSelectPage(feSelectorWindow(), FE_PAGE_SCORE);
  // gFrontEnd holds the convergence as the page shows it: 400 here reads 400, with no division by
  // three. Setting new values while another page is up proves that the page reads them again when
  // shown.
  gFrontEnd.convergence = 400, gFrontEnd.fuel = 50;
  uiSheetSelectPage(feSelectorWindow(), 0);
  EXPECT_EQ(text(page, 1001), "400");
  EXPECT_EQ(text(page, 1002), "50");
}

TEST_F(OnlineSelector, TheFieldPageOffersTheRoomsOfTheArena) {
  PfWindow page = openOn(1);
  auto choose = [page](const char* entry) {
    // The search starts at -1, which means from the first entry, and gives a negative result when
    // no entry matches exactly.
    int32_t item = (int32_t)pfSendDlgItemMessage(page, 1028, CB_FINDSTRINGEXACT, (PfWParam)-1, (PfLParam)entry);
    ASSERT_GE(item, 0) << entry;
    pfSendDlgItemMessage(page, 1028, CB_SETCURSEL, (PfWParam)item, 0);
    press(page, 1028, CBN_SELCHANGE);
  };
  choose("Brief.Rooms 3");
  choose("Gen.Rooms 3");
  choose("Gen.Rooms 7");
  choose("HQ");
  // Room 3 appears under two headings, so the command needs the letter as well as the number: B3
  // for one and G3 for the other.
  EXPECT_EQ(gSent, (std::vector<std::string>{"talk .mov B3", "talk .mov G3", "talk .mov G7", "talk .mov HQ"}));
}

// ---- Pilot page ----

TEST_F(OnlineSelector, PilotPageCommandsSendWhatTheServerCarriesOut) {
  struct Case {
    const char* name;
    std::vector<std::pair<int32_t, const char*>> typed;
    int32_t button;
    int answer;  // of the box, 0 for none
    std::vector<std::string> sent;
  };
  const uint32_t squadRequest = pcREQUEST_SQUAD_INFO;
  // The rows share one page, and text typed by one stays for the next. Those that join, remove or
  // rename also expect a fresh request for squad data after their commands.
  const std::vector<Case> cases = {
      {"invite", {{1056, "BANDIT"}}, 1011, 0, {"talk .invite BANDIT"}},
      {"join", {}, 1036, 0, {"talk .jsquad", pc(squadRequest, 0)}},
      {"decline", {}, 1037, 0, {"talk .dsquad"}},
      {"remove", {{1056, "BANDIT"}}, 1040, 0, {"talk .remove BANDIT", pc(squadRequest, 0)}},
      {"rename", {{1267, "Hawks"}, {1003, "Up high"}}, 1038, 0,
       {"talk .name Hawks", "talk .slogan Up high", pc(squadRequest, 0)}},
      {"withdraw", {}, 1270, 0, {"talk .withdraw"}},
      {"disband yes", {}, 1041, IDYES, {"talk .disband"}},
      {"disband no", {}, 1041, IDNO, {}},
  };
  PfWindow page = openOn(FE_PAGE_PILOT);
  ASSERT_NE(page, 0u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& [control, value] : c.typed) type(page, control, value);
    // The answer is set before the button is pressed, because the box is asked and answered within
    // that press.
    pfHeadlessSetMessageBoxAnswer(c.answer);
    gSent.clear();
    press(page, c.button);
    // The whole list is compared, so an extra command fails the row too. For "disband no" it must
    // be empty.
    EXPECT_EQ(gSent, c.sent);
  }
}

// After Yes the page clears the name and the roster by itself: no answer from the server is
// delivered between the press and the checks. After No both must stay.
TEST_F(OnlineSelector, DisbandAnsweredNoKeepsTheSquadShown) {
  PfWindow page = openOn(FE_PAGE_PILOT);
  deliver(squad({{"PILOTS", 0}, {"BANDIT", 3}}, "Hawks", "Up high"));
  pfHeadlessSetMessageBoxAnswer(IDNO);
  press(page, 1041);
  EXPECT_EQ(text(page, 1014), "Hawks");
  EXPECT_EQ(rows(page, 1095).size(), 2u);
  pfHeadlessSetMessageBoxAnswer(IDYES);
  press(page, 1041);
  EXPECT_EQ(text(page, 1014), "none");
  EXPECT_TRUE(rows(page, 1095).empty());
}

// The menu depends on the player's place and permission number. First place makes PILOTS the
// leader whatever the number is; further down, 1 adds the removing entries, 2 the inviting one,
// and 3 both.
TEST_F(OnlineSelector, TheActionMenuFollowsThePlayersRole) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, int32_t>> roster;  // empty: no squad data arrives
    std::vector<int32_t> menu;
  };
  // The leader's row has a second member because a leader alone in the roster would make the page
  // disband the squad at once.
  const std::vector<Case> cases = {
      {"no squad", {}, {200, 100}},
      {"leader", {{"PILOTS", 0}, {"BANDIT", 0}}, {100, 600, 300, 500, 700, 800}},
      {"may remove and invite", {{"LEADER", 0}, {"PILOTS", 3}}, {300, 400, 100, 500, 600}},
      {"may remove", {{"LEADER", 0}, {"PILOTS", 1}}, {300, 400, 500, 600}},
      {"may invite", {{"LEADER", 0}, {"PILOTS", 2}}, {300, 100, 400}},
      {"may nothing", {{"LEADER", 0}, {"PILOTS", 0}}, {300, 400}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row starts on a newly opened sheet, so no menu or roster is left over from the row
    // before.
    feCloseSelector();
    PfWindow page = openOn(FE_PAGE_PILOT);
    ASSERT_NE(page, 0u);
    if (!c.roster.empty()) deliver(squad(c.roster, "Hawks", "Up high"));
    EXPECT_EQ(itemData(page, 1039), c.menu);
  }
}

TEST_F(OnlineSelector, ChoosingAnActionShowsItsControls) {
  PfWindow page = openOn(FE_PAGE_PILOT);
  deliver(squad({{"PILOTS", 0}, {"BANDIT", 0}}, "Hawks", "Up high"));
  // The leader's menu opens on the invitation prompt.
  EXPECT_TRUE(shown(page, 1056));
  EXPECT_TRUE(shown(page, 1011));
  EXPECT_FALSE(shown(page, 1041));
  // Entry 4 of the leader's menu {100, 600, 300, 500, 700, 800} is the one with data 700. The
  // index holds for this role only, as other roles have shorter menus in another order.
  pfSendDlgItemMessage(page, 1039, CB_SETCURSEL, 4, 0);  // disband
  press(page, 1039, CBN_SELCHANGE);
  EXPECT_TRUE(shown(page, 1041));
  EXPECT_FALSE(shown(page, 1011));
  EXPECT_EQ(text(page, 1269), "Click disband to disband your squad:");
}

TEST_F(OnlineSelector, ALeaderTogglesAMembersPermissions) {
  PfWindow page = openOn(FE_PAGE_PILOT);
  deliver(squad({{"PILOTS", 0}, {"BANDIT", 1}, {"WOMBAT", 2}}, "Hawks", "Up high"));
  // Row 1 is BANDIT, whose number 1 means he may remove but not invite, so box 1091 starts
  // checked.
  chooseRow(page, 1095, 1);
  EXPECT_EQ(text(page, 1056), "BANDIT");
  EXPECT_EQ(text(page, 1269), "Permissions for BANDIT are:");
  EXPECT_EQ(pfIsDlgButtonChecked(page, 1091) & BST_CHECKED, BST_CHECKED);
  gSent.clear();
  press(page, 1092);  // invite on, remove already on
  press(page, 1091);  // remove off
  // The full new number is sent each time, not the change: 1 + 2 = 3 after the first press, then 3
  // - 1 = 2. The second builds on the first although no answer came in between.
  EXPECT_EQ(gSent, (std::vector<std::string>{"talk .psq BANDIT 3", "talk .psq BANDIT 2"}));
}

// PILOTS holds both permissions (3) but is not first in the roster. Changing another member's
// permissions takes the leader's place, so the press sends nothing.
TEST_F(OnlineSelector, AMemberCannotToggleAnothersPermissions) {
  PfWindow page = openOn(FE_PAGE_PILOT);
  deliver(squad({{"LEADER", 0}, {"PILOTS", 3}, {"BANDIT", 1}}, "Hawks", "Up high"));
  chooseRow(page, 1095, 2);
  gSent.clear();
  press(page, 1092);
  EXPECT_TRUE(gSent.empty());
}

// The disbanding is set off by the answer itself, with no press and no message box. openOn() has
// cleared the log, so the command can only come from the delivery. The page then shows the menu of
// a player without a squad.
TEST_F(OnlineSelector, ALeaderAloneInHisSquadDisbandsIt) {
  PfWindow page = openOn(FE_PAGE_PILOT);
  deliver(squad({{"PILOTS", 0}}, "Hawks", "Up high"));
  EXPECT_EQ(gSent, (std::vector<std::string>{"talk .disband"}));
  EXPECT_TRUE(rows(page, 1095).empty());
  EXPECT_EQ(itemData(page, 1039), (std::vector<int32_t>{200, 100}));
}

TEST_F(OnlineSelector, InvitationsAreShownAndAcceptedOnes) {
  PfWindow page = openOn(FE_PAGE_PILOT);
  EXPECT_EQ(text(page, 1266), "You don't have any outstanding invitations.");
  EXPECT_FALSE(shown(page, 1036));
  deliver(message(pcSEND_SQUAD_INVITE, {id("BANDIT")}));
  EXPECT_EQ(text(page, 1266), "BANDIT has invited you to join their squadron.");
  EXPECT_TRUE(shown(page, 1036));
  // The invitation alone makes the page ask for squad data; nothing was pressed.
  EXPECT_EQ(gSent, (std::vector<std::string>{pc(pcREQUEST_SQUAD_INFO, 0)}));
  // The player took it: a member without permissions.
  deliver(message(pcSEND_SQUAD_INVITATION_ACCEPTED, {id("PILOTS")}));
  // The same menu as a member with permission number 0. The handle in the message decides: the
  // player's own means he joined someone, another's means that someone joined him.
  EXPECT_EQ(itemData(page, 1039), (std::vector<int32_t>{300, 400}));
  // Another took the player's: a new squad's leader, asked for its name.
  deliver(message(pcSEND_SQUAD_INVITATION_ACCEPTED, {id("BANDIT")}));
  // The leader's full menu appears without a roster from the server, and the name edit and its
  // button are shown at once.
  EXPECT_EQ(itemData(page, 1039), (std::vector<int32_t>{100, 600, 300, 500, 700, 800}));
  EXPECT_TRUE(shown(page, 1267));
  EXPECT_TRUE(shown(page, 1038));
}

// A lookup's answer has the same message id as the player's own squad data, so the page must
// remember that it asked for another's.
TEST_F(OnlineSelector, LookingUpASquadAsksForItByHandle) {
  PfWindow page = openOn(FE_PAGE_PILOT);
  type(page, 1265, "BANDIT");
  press(page, 1271);
  EXPECT_EQ(gSent, (std::vector<std::string>{pc(pcREQUEST_SPECIFIC_SQUAD_INFO, 0, id("BANDIT"))}));
  deliver(squad({}, "", ""));
  // An answer without members means that the handle leads no squad.
  EXPECT_EQ(text(page, 1014), "Not a squad leader.");
  // The answer to a lookup names no menu of the player's.
  type(page, 1265, "WOMBAT");
  press(page, 1271);
  deliver(squad({{"WOMBAT", 0}, {"PILOTS", 3}}, "Roos", "Hop"));
  // PILOTS is in this roster with number 3, which would otherwise give a member's menu. As the
  // answer to a lookup it must leave the menu as it was.
  EXPECT_EQ(itemData(page, 1039), (std::vector<int32_t>{200, 100}));
  EXPECT_EQ(text(page, 1014), "Roos");
}

TEST_F(OnlineSelector, ActivationAsksForSquadData) {
  feOpenPlaneSelector(FE_PAGE_SCORE);
  gSent.clear();
  uiSheetSelectPage(feSelectorWindow(), FE_PAGE_PILOT);
  // Only the request of the page being shown is expected, since the log was cleared after the
  // sheet opened on another page.
  EXPECT_EQ(gSent, (std::vector<std::string>{pc(pcREQUEST_SQUAD_INFO, 0)}));
}

TEST_F(OnlineSelector, ALongSquadNameIsCutToItsField) {
  PfWindow page = openOn(FE_PAGE_PILOT);
  // 67 characters fill the message's field up to its closing zero. The page keeps FE_SQUAD_TEXT -
  // 1 of them, leaving room for its own zero. PILOTS is not the leader here, so nothing is
  // disbanded.
  std::string longName(67, 'N');
  deliver(squad({{"LEADER", 0}, {"PILOTS", 0}}, longName.c_str(), longName.c_str()));
  EXPECT_EQ(text(page, 1014), std::string(FE_SQUAD_TEXT - 1, 'N'));
  EXPECT_EQ(text(page, 1002), std::string(FE_SQUAD_TEXT - 1, 'N'));
}

// ---- Score page ----

MessageRecord medals(uint32_t which, std::vector<FeMedal> entries, const char* rank) {
  MessageRecord r{};
  r.family = FAMILY_PC;
  r.id = which;
  // The rank's text lies after the room for the most entries the message can hold, which differs
  // between the two kinds. For new medals it is slot 2 + 4 * 8 = 34, even with a single award.
  int32_t most = which == pcSEND_NEW_MEDALS_AWARDED ? 8 : FE_MAX_MEDALS;
  r.slot[0] = (uint32_t)entries.size();
  for (size_t i = 0; i < entries.size(); i++) {
    // Each award takes four slots starting at 1, so the second one fills slots 5 to 8.
    r.slot[1 + 4 * i] = (uint32_t)entries[i].medal;
    r.slot[2 + 4 * i] = (uint32_t)entries[i].reason;
    r.slot[3 + 4 * i] = (uint32_t)entries[i].time;
    r.slot[4 + 4 * i] = (uint32_t)entries[i].value;
  }
  strncpy(nmText(&r, 2 + 4 * most), rank, 31);
  return r;
}

// Noon UTC of 2026-03-14 and 2025-11-02: the same date in every time zone
// within eleven hours.
constexpr int32_t kMarch14 = 1773489600, kNovember2 = 1762084800;

TEST_F(OnlineSelector, TheScorePageAsksForTheOwnScoreWhenShown) {
  feOpenPlaneSelector(FE_PAGE_PILOT);
  gSent.clear();
  uiSheetSelectPage(feSelectorWindow(), FE_PAGE_SCORE);
  EXPECT_EQ(gSent, (std::vector<std::string>{"talk .score PILOTS"}));
  // The page also puts the player's own handle in its edit, matching the score it asked for.
  EXPECT_EQ(text(uiSheetCurrentPage(feSelectorWindow()), 1038), "PILOTS");
}

TEST_F(OnlineSelector, ScoreQueriesRunTheirCommands) {
  struct Case {
    int32_t item;
    const char* typed;  // into the handle edit first
    std::vector<std::string> sent;
  };
  // The item is the index in the combo box 1040. Items 1 and 2 use the typed handle; item 2 sends
  // it as an id in a pc message, not as a radio line.
  const std::vector<Case> cases = {
      {1, "BANDIT", {"talk .sqscore BANDIT"}},
      {2, "BANDIT", {pc(pcREQUEST_PILOT_MEDALS, id("BANDIT"))}},
      {3, "", {"talk .rank"}},
      {4, "", {"talk .bufrank"}},
      {5, "", {"talk .sqrank"}},
      {6, "", {"talk .bsqrank"}},
      {7, "", {"talk .medal"}},
      {8, "", {"talk .bmedal"}},
      {9, "", {}},  // the handle lookup waits for its text
  };
  PfWindow page = openOn(FE_PAGE_SCORE);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    type(page, 1038, c.typed);
    gSent.clear();
    pfSendDlgItemMessage(page, 1040, CB_SETCURSEL, (PfWParam)c.item, 0);
    press(page, 1040, CBN_SELCHANGE);
    EXPECT_EQ(gSent, c.sent);
  }
  // The loop ends with item 9 chosen, which sent nothing. Its command goes out only when 3031 is
  // pressed, with the text of edit 3032.
  type(page, 3032, "Red Baron");
  gSent.clear();
  press(page, 3031);
  EXPECT_EQ(gSent, (std::vector<std::string>{"talk .han Red Baron"}));
}

TEST_F(OnlineSelector, NewMedalsOpenTheScorePageWithALinePerAward) {
  // No sheet is open yet: the delivery itself must open it, on the Score page.
  deliver(medals(pcSEND_NEW_MEDALS_AWARDED, {{4, 1, kMarch14, 5}, {2, 3, kNovember2, 12}}, "Captain"));
  PfWindow sheet = feSelectorWindow();
  ASSERT_NE(sheet, 0u) << "the award did not open the sheet";
  PfWindow page = uiSheetCurrentPage(sheet);
  EXPECT_NE(pfGetDlgItem(page, 4000), 0u) << "not the Score page";
  EXPECT_EQ(text(page, 3030), "You have been awarded medals:");
  EXPECT_EQ(text(page, 3033), "Air Combat Cross on 03/14/26 for 5 victories.");
  EXPECT_EQ(text(page, 3034), "Order of the Falcon on 11/02/25 for 12 ground targets destroyed.");
  EXPECT_FALSE(shown(page, 3035));
  // One button per medal, counting back from the last award.
  EXPECT_EQ(text(page, 4000), "Order of the Falcon");
  EXPECT_EQ(text(page, 4001), "Air Combat Cross");
  EXPECT_FALSE(shown(page, 4002));
  press(page, 4001);
  // Pressing a medal replaces the announcement with the rank and that medal's citations.
  EXPECT_EQ(text(page, 3030), "Rank:  Captain\nAir Combat Cross on 03/14/26 for 5 victories.\n");
}

TEST_F(OnlineSelector, OneNewMedalAndAnUnknownReason) {
  PfWindow page = openOn(FE_PAGE_SCORE);
  deliver(medals(pcSEND_NEW_MEDALS_AWARDED, {{0, 8, kMarch14, 900}}, "Major"));
  EXPECT_EQ(text(page, 3030), "You have been awarded a medal:");
  EXPECT_EQ(text(page, 3033), "Grand Star on 03/14/26 for 900 points in one tour.");
  // An unknown reason repeats the line before it.
  deliver(medals(pcSEND_NEW_MEDALS_AWARDED, {{0, 8, kMarch14, 900}, {1, 99, kMarch14, 1}}, "Major"));
  EXPECT_EQ(text(page, 3034), text(page, 3033));
}

TEST_F(OnlineSelector, PilotMedalsShowTheRankOrNone) {
  PfWindow page = openOn(FE_PAGE_SCORE);
  deliver(medals(pcSEND_PILOT_MEDALS, {}, "Cadet"));
  EXPECT_EQ(text(page, 3030), "No medals awarded yet.");
  EXPECT_FALSE(shown(page, 4000));
  // Three awards give two buttons, because the two of medal 5 share one. Counting back from the
  // last, medal 3 comes first on 4000 and medal 5 second on 4001.
  deliver(medals(pcSEND_PILOT_MEDALS, {{5, 1, kMarch14, 1}, {5, 1, kMarch14, 2}, {3, 2, kMarch14, 3}}, "Colonel"));
  EXPECT_EQ(text(page, 3030), "Rank: Colonel");
  EXPECT_EQ(text(page, 3033), "Click a medal to read its citations.");
  EXPECT_EQ(text(page, 4000), "Silver Star");
  EXPECT_EQ(text(page, 4001), "Air Combat Medal");
  EXPECT_FALSE(shown(page, 4002));
}

// ---- Gunner page ----

MessageRecord gunStatus(uint32_t which, std::vector<uint32_t> occupants, std::vector<uint32_t> requests) {
  // The wire gives each group in the order bottom, left, right, nose, tail, top, obs.
  static constexpr int kWire[7] = {6, 3, 4, 2, 1, 5, 0};
  MessageRecord r{};
  r.family = FAMILY_PC;
  r.id = which;
  // Positions not given become 0, which the page shows as OPEN, so callers list only as far as the
  // last one they need.
  occupants.resize(7), requests.resize(7);
  for (int k = 0; k < 7; k++) {
    // Callers number the positions as the lists show them, from 0 for the observer to 6 for the
    // bottom gunner. kWire turns a wire slot into that number: an occupant at 1 (tail) goes to
    // slot 4, and a request at 2 (nose) to slot 7 + 3 = 10.
    r.slot[k] = occupants[(size_t)kWire[k]];
    r.slot[7 + k] = requests[(size_t)kWire[k]];
  }
  return r;
}

TEST_F(OnlineSelector, GunnerPageShowsRequestsAndPositions) {
  PfWindow page = openOn(FE_PAGE_GUNNER);
  // With nobody aboard or asking, there is no one to accept, detach or clear, so those buttons are
  // hidden and only the request to ride is offered.
  deliver(gunStatus(pcSEND_GUN_STATUS, {}, {}));
  EXPECT_FALSE(shown(page, 1048));
  EXPECT_FALSE(shown(page, 1058));
  EXPECT_TRUE(shown(page, 1021));
  EXPECT_FALSE(shown(page, 1049));
  EXPECT_EQ(rows(page, 1060)[0], "Observer Request: OPEN");
  EXPECT_EQ(rows(page, 1059)[6], "Bottom Gunner Position: OPEN");

  deliver(gunStatus(pcSEND_GUN_STATUS, {0, id("WOMBAT")}, {0, 0, id("BANDIT")}));
  EXPECT_EQ(rows(page, 1060),
            (std::vector<std::string>{"Observer Request: OPEN", "Tail Gunner Request: OPEN", "Nose Gunner Request: BANDIT",
                                      "Left Gunner Request: OPEN", "Right Gunner Request: OPEN",
                                      "Top Gunner Request: OPEN", "Bottom Gunner Request: OPEN"}));
  EXPECT_EQ(rows(page, 1059)[1], "Tail Gunner Position: WOMBAT");
  for (int32_t control : {1048, 1058, 1049}) EXPECT_TRUE(shown(page, control)) << control;
  // With a gunner aboard or asking, the player's request button goes. The leave button 1382 stays
  // hidden too, as he is not riding with anyone.
  EXPECT_FALSE(shown(page, 1021));
  EXPECT_FALSE(shown(page, 1382));

  // Another pilot's positions: both lists, no accepting.
  deliver(gunStatus(pcSEND_SPEC_GUN_STATUS, {id("WOMBAT")}, {id("BANDIT")}));
  EXPECT_EQ(rows(page, 1059)[0], "Observer Position: WOMBAT");
  // The lists are filled as before, but another pilot's gunners are not the player's to accept or
  // detach, so both buttons must go.
  EXPECT_FALSE(shown(page, 1048));
  EXPECT_FALSE(shown(page, 1058));
}

TEST_F(OnlineSelector, GunnerCommands) {
  PfWindow page = openOn(FE_PAGE_GUNNER);
  deliver(message(pcSEND_ONLINE_PLAYERS, {3, 3, id("BANDIT"), id("PILOTS"), id("WOMBAT")}));
  deliver(gunStatus(pcSEND_GUN_STATUS, {0, id("WOMBAT")}, {0, 0, id("BANDIT")}));
  struct Case {
    const char* name;
    int32_t list, row;  // chosen first (-1: none)
    int32_t control, code;
    std::vector<std::string> sent;
    const char* printed;  // the console's last line, or null
  };
  // The rows rely on the state delivered above, with WOMBAT at the tail and BANDIT asking for the
  // nose. No answer comes between rows, so the lists do not change.
  const std::vector<Case> cases = {
      {"clear all", -1, -1, 1049, BN_CLICKED, {"talk .GCLEAR 0", pc(pcREQUEST_SPEC_GUN_STATUS, 0, id("PILOTS"))}, nullptr},
      {"leave", -1, -1, 1382, BN_CLICKED, {"talk .GCLEAR PILOTS"}, nullptr},
      {"detach", 1059, 1, 1058, BN_CLICKED, {"talk .GCLEAR WOMBAT"}, nullptr},
      {"detach by double click", 1059, 1, 1059, LBN_DBLCLK, {"talk .GCLEAR WOMBAT"}, nullptr},
      {"detach an open position", 1059, 0, 1058, BN_CLICKED, {}, "Please select the gunner/observer to detach."},
      {"accept", 1060, 2, 1048, BN_CLICKED, {"util " + num(utilATTACH_ACCEPT) + " " + num(id("BANDIT")) + " 1"}, nullptr},
      {"accept nothing chosen", 1060, -1, 1048, BN_CLICKED, {}, "Please select the gunner/observer to accept."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A selection stays from row to row. Row -1 clears it, which the last case needs because the
    // one before chose row 2 of the same list.
    if (c.list > 0) pfSendDlgItemMessage(page, c.list, LB_SETCURSEL, (PfWParam)c.row, 0);
    // The console is emptied for each row, so a message printed by an earlier one cannot satisfy
    // this check.
    apResetConsole();
    apCreateConsole();
    gSent.clear();
    press(page, c.control, c.code);
    EXPECT_EQ(gSent, c.sent);
    if (c.printed) {
      // Looks for the words within the line, so anything printed around them does not matter.
      EXPECT_NE(lastConsoleLine().find(c.printed), std::string::npos) << lastConsoleLine();
    }
  }
}

TEST_F(OnlineSelector, GunnerAsksToRideAtTheChosenPosition) {
  PfWindow page = openOn(FE_PAGE_GUNNER);
  deliver(message(pcSEND_ONLINE_PLAYERS, {3, 2, id("BANDIT"), id("PILOTS")}));
  // The own handle is chosen until the player picks another.
  char chosen[PF_COMBO_TEXT] = "";
  pfSendDlgItemMessage(page, 1056, CB_GETLBTEXT,
                       (PfWParam)pfSendDlgItemMessage(page, 1056, CB_GETCURSEL, 0, 0), (PfLParam)chosen);
  EXPECT_STREQ(chosen, "PILOTS");
  pfSendDlgItemMessage(page, 1056, CB_SETCURSEL, 0, 0);
  gSent.clear();
  // The page acts when the combo box closes, so the new choice is set first and then the closing
  // is reported.
  press(page, 1056, CBN_CLOSEUP);
  EXPECT_EQ(gSent, (std::vector<std::string>{pc(pcREQUEST_SPEC_GUN_STATUS, 0, id("BANDIT"))}));
  // A new list keeps the choice.
  deliver(message(pcSEND_ONLINE_PLAYERS, {3, 3, id("WOMBAT"), id("PILOTS"), id("BANDIT")}));
  // The choice follows the handle, not the index: BANDIT was entry 0 and is entry 2 in the new
  // list.
  EXPECT_EQ(pfSendDlgItemMessage(page, 1056, CB_GETCURSEL, 0, 0), 2);
  // The entry's index is also the position number in the request, so entry 2 ends the expected
  // line.
  pfSendDlgItemMessage(page, 1038, CB_SETCURSEL, 2, 0);  // nose
  gSent.clear();
  press(page, 1021);
  EXPECT_EQ(gSent, (std::vector<std::string>{"util " + num(utilATTACH_REQUEST) + " " + num(id("BANDIT")) + " 2"}));
}

// The message names a player and a number: here 2 puts him aboard as a gunner and 0 takes him off.
// Only the player's own handle changes the buttons.
TEST_F(OnlineSelector, AGunnerChangeOfThePlayerSwapsRequestAndLeave) {
  PfWindow page = openOn(FE_PAGE_GUNNER);
  deliver(message(pcSEND_GUNNER_STATUS_CHANGE, {id("PILOTS"), 2}));
  EXPECT_TRUE(shown(page, 1382));
  EXPECT_FALSE(shown(page, 1021));
  EXPECT_FALSE(shown(page, 1049));
  // Going aboard makes the page ask for the gun positions, here with the player's own id.
  EXPECT_EQ(gSent, (std::vector<std::string>{pc(pcREQUEST_SPEC_GUN_STATUS, 0, id("PILOTS"))}));
  deliver(message(pcSEND_GUNNER_STATUS_CHANGE, {id("PILOTS"), 0}));
  EXPECT_TRUE(shown(page, 1021));
  EXPECT_FALSE(shown(page, 1382));
  // Another player's change leaves the page alone.
  gSent.clear();
  deliver(message(pcSEND_GUNNER_STATUS_CHANGE, {id("BANDIT"), 2}));
  EXPECT_TRUE(shown(page, 1021));
  // The log was cleared just before, so a change for BANDIT must neither swap the buttons nor
  // cause a question.
  EXPECT_TRUE(gSent.empty());
}

TEST_F(OnlineSelector, TheGunnerPageAsksAgainEveryThreeSeconds) {
  feOpenPlaneSelector(FE_PAGE_PILOT);
  gSent.clear();
  uiSheetSelectPage(feSelectorWindow(), FE_PAGE_GUNNER);
  const std::string players = pc(pcREQUEST_ONLINE_PLAYERS, 3), guns = pc(pcREQUEST_GUN_STATUS, 0);
  // Showing the page asks for both lists at once, without waiting for the first interval.
  EXPECT_EQ(gSent, (std::vector<std::string>{players, guns}));
  gSent.clear();
  // Each turn moves the clock by 2999 + 1 = 3000 ms, and four turns make 12 seconds. In that time
  // the guns are asked for four times and the players once, after the fourth question about the
  // guns.
  for (int tick = 0; tick < 4; tick++) {
    gNow += 2999;
    pump();
    gNow += 1;
    pump();
  }
  EXPECT_EQ(gSent, (std::vector<std::string>{guns, guns, guns, guns, players}));
  // Leaving the page stops the questions.
  uiSheetSelectPage(feSelectorWindow(), FE_PAGE_SCORE);
  gSent.clear();
  // 9000 ms is three full intervals, so a timer that outlived the page would show up in the log.
  gNow += 9000;
  pump();
  EXPECT_TRUE(gSent.empty());
}

}  // namespace
