// Check boxes, radio button groups and group boxes in a dialog, by mouse and
// by the dialog's keyboard (Tab, the arrows, Space), and the property
// sheet's notifications to its pages, modal and modeless.
#include "commctl_fixture.h"
#include "dlg_bytes.h"
#include "platform/win/pf_controls.h"
#include "platform/win/pf_dialog.h"
#include "platform/win/pf_headless.h"
#include "platform/win/pf_msgbox.h"
#include "platform/win/pf_propsheet.h"

#include <cstdio>
#include <functional>

namespace {

using I = Input;
// EASY, NORMAL and HARD stay consecutive because pfCheckRadioButton is given them as the range
// EASY to HARD; LEVEL_OFF lies outside that range though it stands in the same radio group. The
// numbers also appear as plain text in the expected lines, so "cmd 62 0" is NORMAL with code 0.
enum { GROUP = 60, EASY = 61, NORMAL = 62, HARD = 63, SOUND = 64, MANUAL = 65, LEVEL_OFF = 66, OK = 1 };

// Global because the dialog procedure is a plain function with no way to reach the fixture. Each
// case clears it just before its input, so that nothing from building the dialog is compared.
std::vector<std::string> gHeard;

// WM_COMMAND carries the control's id in the low 16 bits of wp and the notification code above
// them. The answer is 1 for WM_INITDIALOG alone; commands are written down but still reported as
// not handled.
PfResult recordingProc(PfWindow, uint32_t m, PfWParam wp, PfLParam) {
  if (m == WM_COMMAND) gHeard.push_back("cmd " + std::to_string(wp & 0xFFFF) + " " + std::to_string(wp >> 16));
  return m == WM_INITDIALOG;
}

// Builds one dialog with a radio group, a check box group and a push button. Keys go through
// press(), which pumps the queue by way of pfIsDialogMessage; clicks go straight to a control
// through ControlOwner::feed. Both end up as lines in gHeard and as checks that checks() reads
// back.
class ButtonGroups : public ::testing::Test {
 public:
  void SetUp() override {
    gHeard.clear();
    const uint32_t v = WS_VISIBLE, tab = WS_VISIBLE | WS_TABSTOP;
    TemplateBytes t;
    // The 8 is the number of items that follow and has to change with them.
    t.header(WS_POPUP, 8, u"Levels");
    // The group box comes before the first WS_GROUP item and has no tab stop, so it is in nobody's
    // group and Tab passes it by.
    t.item(v | BS_GROUPBOX, GROUP, PF_DLG_BUTTON, u"Level", 5, 5, 100, 70);
    // WS_GROUP starts the radio group here, and the next WS_GROUP, on SOUND, ends it. The order of
    // the items is thus what makes EASY, NORMAL, HARD and LEVEL_OFF one group.
    t.item(tab | WS_GROUP | BS_AUTORADIOBUTTON, EASY, PF_DLG_BUTTON, u"Easy", 10, 15, 80, 12);
    t.item(v | BS_AUTORADIOBUTTON, NORMAL, PF_DLG_BUTTON, u"Normal", 10, 30, 80, 12);
    t.item(v | BS_AUTORADIOBUTTON, HARD, PF_DLG_BUTTON, u"Hard", 10, 45, 80, 12);
    // Disabled and last in the group, so that Up from EASY, going round the end, meets it first
    // and has to pass on to HARD.
    t.item(v | WS_DISABLED | BS_AUTORADIOBUTTON, LEVEL_OFF, PF_DLG_BUTTON, u"Off", 10, 58, 80, 12);
    t.item(tab | WS_GROUP | BS_AUTOCHECKBOX, SOUND, PF_DLG_BUTTON, u"Sound", 120, 15, 70, 12);
    // Without WS_GROUP it shares SOUND's group, which lets the arrows go from one to the other.
    // BS_CHECKBOX, unlike BS_AUTOCHECKBOX, leaves its check to the dialog.
    t.item(tab | BS_CHECKBOX, MANUAL, PF_DLG_BUTTON, u"Manual", 120, 30, 70, 12);
    t.item(tab | WS_GROUP | BS_DEFPUSHBUTTON, OK, PF_DLG_BUTTON, u"OK", 120, 60, 50, 14);
    dialog_ = pfCreateDialogIndirect(t.b.data(), (uint32_t)t.b.size(), 0, recordingProc, 0);
    ASSERT_NE(dialog_, 0u);
    pfShowWindow(dialog_, SW_SHOW);
    pfCheckRadioButton(dialog_, EASY, HARD, EASY);
    // Handles what creating, showing and checking have queued before the list is cleared, so that
    // none of it turns up later among a test's lines.
    WindowSystem::drain();
    gHeard.clear();
  }
  PfWindow item(int id) const { return pfGetDlgItem(dialog_, id); }
  // A key through the dialog's keyboard handling.
  void press(int vk) {
    // Both halves of the key are posted before either is handled. When Tab moves the focus on its
    // press, the release is therefore still addressed to the control that had the focus before.
    pfPostKey(pfGetFocus(), 0x01, vk, 1, 0, 0);
    pfPostKey(pfGetFocus(), 0x01, vk, 0, 0, 0);
    PfMsg m;
    // pfIsDialogMessage has the first look at each message, as in a real dialog loop; only what it
    // declines is dispatched. Without it Tab and the arrows would just reach the focused button as
    // keys.
    while (pfPeekMessage(&m, PM_REMOVE))
      if (!pfIsDialogMessage(dialog_, &m)) pfDispatchMessage(&m);
  }
  std::string checks() const {
    std::string s;
    // One digit for each button in this fixed order: "10010" means Easy and Sound are checked.
    // LEVEL_OFF is left out, and any state other than 0 reads as '1'.
    for (int id : {EASY, NORMAL, HARD, SOUND, MANUAL}) s += pfIsDlgButtonChecked(dialog_, id) ? '1' : '0';
    return s;
  }

  WindowSystem ws_;
  PfWindow dialog_ = 0;
};

// Each row gives the focus to one control, plays its input and compares three things: the commands
// heard, the five checks and the control that has the focus at the end. Each starts with Easy
// chosen, so "10000" means that the checks did not change.
TEST_F(ButtonGroups, KeysAndMouse) {
  struct Case {
    const char* name;
    int focus;
    // Takes the fixture as an argument because the lambdas in the table capture nothing.
    std::function<void(ButtonGroups*)> act;
    std::vector<std::string> heard;
    const char* checks;  // Easy Normal Hard Sound Manual
    int focusAfter;
  } const cases[] = {
      {"a click on a radio button chooses it in its group", EASY,
       [](ButtonGroups* t) { ControlOwner::feed(t->item(NORMAL), {{I::CLICK, 3, 3}}); }, {"cmd 62 0"}, "01000", NORMAL},
      {"Down moves to the next and chooses it", EASY, [](ButtonGroups* t) { t->press(VK_DOWN); }, {"cmd 62 0"},
       "01000", NORMAL},
      {"Up from the first goes round, past the disabled one", EASY, [](ButtonGroups* t) { t->press(VK_UP); },
       {"cmd 63 0"}, "00100", HARD},
      {"Tab leaves the group for the next group's stop", EASY, [](ButtonGroups* t) { t->press(VK_TAB); }, {},
       "10000", SOUND},
      {"Shift+Tab into a radio group lands on its chosen button", SOUND,
       [](ButtonGroups* t) {
         // Moves the choice off EASY, the button with WS_TABSTOP in the template, so landing on
         // NORMAL shows that Tab goes by the check and not by the template's style.
         pfCheckRadioButton(t->dialog_, EASY, HARD, NORMAL);
         // Shift has to be down while Tab is handled: press() pumps the Shift press together with
         // Tab, and the release is posted only after that. The drain then takes the release off
         // the queue, so that Shift is up again for the next case.
         pfPostKey(t->item(SOUND), 0x2A, VK_SHIFT, 1, 0, 0);
         t->press(VK_TAB);
         pfPostKey(t->item(SOUND), 0x2A, VK_SHIFT, 0, 0, 0);
         WindowSystem::drain();
       },
       {}, "01000", NORMAL},
      {"Space turns an automatic check box over", SOUND, [](ButtonGroups* t) { t->press(VK_SPACE); }, {"cmd 64 0"},
       "10010", SOUND},
      {"twice turns it back", SOUND, [](ButtonGroups* t) { t->press(VK_SPACE), t->press(VK_SPACE); },
       {"cmd 64 0", "cmd 64 0"}, "10000", SOUND},
      {"a plain check box only tells", MANUAL, [](ButtonGroups* t) { ControlOwner::feed(t->item(MANUAL), {{I::CLICK, 3, 3}}); },
       {"cmd 65 0"}, "10000", MANUAL},
      {"the arrows move within the check boxes' group without checking", SOUND,
       [](ButtonGroups* t) { t->press(VK_DOWN); }, {}, "10000", MANUAL},
      {"a release outside the button is no click", SOUND,
       [](ButtonGroups* t) { ControlOwner::feed(t->item(SOUND), {{I::DOWN, 3, 3}, {I::UP, 400, 3}}); }, {}, "10000",
       SOUND},
      {"the group box takes no click", EASY,
       [](ButtonGroups* t) { ControlOwner::feed(t->item(GROUP), {{I::CLICK, 3, 3}}); }, {}, "10000", EASY},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Builds a new dialog for each row, with EASY chosen again, so that no check or focus carries
    // over from the row before.
    SetUp();
    pfSetFocus(item(c.focus));
    gHeard.clear();
    c.act(this);
    EXPECT_EQ(joined(gHeard), joined(c.heard));
    EXPECT_EQ(checks(), c.checks);
    EXPECT_EQ(pfGetFocus(), item(c.focusAfter));
    pfDestroyWindow(dialog_);
  }
}

// Checks set by message or by the dialog functions tell the dialog nothing; BM_CLICK acts as a
// user's click and does.
TEST_F(ButtonGroups, StatesByMessage) {
  EXPECT_EQ(pfSendMessage(item(EASY), BM_GETCHECK, 0, 0), BST_CHECKED);
  pfCheckDlgButton(dialog_, MANUAL, BST_CHECKED);
  EXPECT_EQ(pfIsDlgButtonChecked(dialog_, MANUAL), (uint32_t)BST_CHECKED);
  pfSetFocus(item(MANUAL));
  // BM_GETSTATE answers with the check, the focus and the pushed look together as bits, so the
  // focus set on the line above shows up next to the check.
  EXPECT_EQ(pfSendMessage(item(MANUAL), BM_GETSTATE, 0, 0), BST_CHECKED | BST_FOCUS);
  // BM_SETSTATE changes the pushed bit alone; the check and the focus stay as they were.
  pfSendMessage(item(MANUAL), BM_SETSTATE, 1, 0);
  EXPECT_EQ(pfSendMessage(item(MANUAL), BM_GETSTATE, 0, 0), BST_CHECKED | BST_FOCUS | BST_PUSHED);
  // Push buttons keep no check; BM_CLICK on a radio button chooses it.
  pfSendMessage(item(OK), BM_SETCHECK, BST_CHECKED, 0);
  EXPECT_EQ(pfSendMessage(item(OK), BM_GETCHECK, 0, 0), 0);
  pfSendMessage(item(HARD), BM_CLICK, 0, 0);
  // The last 1 is MANUAL, checked near the top of the test. The 1 in the middle is HARD, which
  // took the choice from EASY when BM_CLICK reached it.
  EXPECT_EQ(checks(), "00101");
  // The one line comes from BM_CLICK; neither pfCheckDlgButton nor BM_SETCHECK has added any.
  EXPECT_EQ(joined(gHeard), "cmd 63 0");
}

// ---- Property sheets ----

std::vector<std::string> gPages;
// Decides what a page answers to a notification; when it is empty, each notification is answered
// with 0.
std::function<PfResult(int page, int32_t code)> gPageAnswer;
std::vector<std::function<void()>> gScript;  // one step each time the loop would wait
// Index of the next step. It goes up before the step is called, so while the first step runs, and
// while what it posted is handled, it reads 1. The answers that test gStep == 1 rely on that to
// refuse once only.
size_t gStep = 0;

// Called from inside the sheet's own loop when it has nothing left to do. It returns 0 after
// running a step and -1 once the script is used up.
int scriptIdle(int32_t) {
  if (gStep >= gScript.size()) return -1;
  gScript[gStep++]();
  return 0;
}

// A code not listed here becomes "?", so an unexpected notification still shows up in the compared
// text.
const char* nameOf(int32_t code) {
  switch (code) {
    case PSN_SETACTIVE: return "set";
    case PSN_KILLACTIVE: return "kill";
    case PSN_APPLY: return "apply";
    case PSN_RESET: return "reset";
    case PSN_QUERYCANCEL: return "query";
    default: return "?";
  }
}

// Serves all the pages of a sheet. Each page keeps its number in its window's user data, and each
// notification becomes a line such as "kill 0" in gPages before the answer is worked out.
PfResult pageProc(PfWindow w, uint32_t m, PfWParam, PfLParam lp) {
  if (m == WM_INITDIALOG) {
    const PfPropSheetPage* page = (const PfPropSheetPage*)lp;
    // WM_INITDIALOG is the one message that brings the page's description, so the number is put
    // away here for the messages that follow.
    pfSetWindowLong(w, GWL_USERDATA, page->param);
    gPages.push_back("init " + std::to_string(page->param));
    return 1;
  }
  int page = (int)pfGetWindowLong(w, GWL_USERDATA);
  if (m == WM_DESTROY) gPages.push_back("gone " + std::to_string(page));
  if (m != WM_NOTIFY) return 0;
  const PfPshNotify* n = (const PfPshNotify*)lp;
  gPages.push_back(std::string(nameOf(n->hdr.code)) + " " + std::to_string(page));
  // A dialog procedure's own return value only says that the message was handled. The answer to
  // the notification has to go through DWL_MSGRESULT, with 1 returned below to make it count.
  pfSetWindowLong(w, DWL_MSGRESULT, gPageAnswer ? gPageAnswer(page, n->hdr.code) : 0);
  return 1;
}

// pfPropertySheet does not return while a modal sheet is open, so the tests hand their input over
// as gScript steps, which scriptIdle runs from within that loop. The helpers are static and find
// the sheet through the focus, because steps without captures have no fixture to ask.
class PropertySheet : public ::testing::Test {
 protected:
  void SetUp() override {
    pfRegisterControls();
    gPages.clear();
    gScript.clear();
    gStep = 0;
    gPageAnswer = nullptr;
    for (int i = 0; i < 3; i++) {
      TemplateBytes& t = templates_[i];
      // The third page has a caption of its own and goes without PSP_USETITLE below, so its tab
      // must take the label "Third" from the template and not "Flight" from the title field.
      t.header(WS_CHILD, 1, i == 2 ? u"Third" : u"Page");
      t.item(WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 1000, PF_DLG_BUTTON, u"Option", 5, 5, 80, 12);
      // Points into templates_[i].b, so the template must be complete before this line and stay
      // unchanged while a sheet uses it. The last field is the page's number, which pageProc reads
      // back as param.
      pages_[i] = PfPropSheetPage{i < 2 ? PSP_USETITLE : 0u, 0, 0, templates_[i].b.data(),
                                  (uint32_t)templates_[i].b.size(), pageProc, i == 0 ? "Stick" : "Flight", i};
    }
    header_ = PfPropSheetHeader{0, 0, "Setup", 3, 0, pages_, nullptr};
    pfHeadlessSetIdle(scriptIdle);
  }
  // Steps may hold references to a test's locals, as note does with ids, so they must not stay in
  // the global script after the test.
  void TearDown() override {
    gScript.clear();
    gPageAnswer = nullptr;
  }
  // Goes up from the focused control through its parents to the first window that has the tab
  // control, for example from check box to page to sheet. The result is 0 when the focus is
  // outside a sheet.
  static PfWindow sheet() {
    for (PfWindow w : {pfGetFocus()})
      for (PfWindow p = w; p; p = pfGetParent(p))
        if (pfGetDlgItem(p, PF_SHEET_TAB_ID)) return p;
    return 0;
  }
  static PfWindow tab() { return pfGetDlgItem(sheet(), PF_SHEET_TAB_ID); }
  // Input as the user gives it: a click on tab i or on a button, a key.
  static void clickTab(int i) {
    PfRect r;
    // The rectangle is in the tab control's client coordinates, which is what feed() expects. A
    // press without a release is enough, since a tab is chosen on the press.
    pfSendMessage(tab(), TCM_GETITEMRECT, (PfWParam)i, (PfLParam)&r);
    ControlOwner::feed(tab(), {{I::DOWN, (r.left + r.right) / 2, (r.top + r.bottom) / 2}});
  }
  static void clickButton(int id) { ControlOwner::feed(pfGetDlgItem(sheet(), id), {{I::CLICK, 3, 3}}); }
  // Only posts. The keys are handled after the step has returned, by the sheet's loop and its
  // dialog keyboard; draining here would take them out of that loop's hands.
  static void key(int vk, bool ctrl = false) {
    PfWindow f = pfGetFocus();
    if (ctrl) pfPostKey(f, 0x1D, VK_CONTROL, 1, 0, 0);
    pfPostKey(f, 0x01, vk, 1, 0, 0);
    pfPostKey(f, 0x01, vk, 0, 0, 0);
    if (ctrl) pfPostKey(f, 0x1D, VK_CONTROL, 0, 0, 0);
  }

  WindowSystem ws_;
  TemplateBytes templates_[3];
  PfPropSheetPage pages_[3];
  PfPropSheetHeader header_;
};

// Each row runs a whole modal sheet. With OK, page 0 gets "kill", then the pages are asked to
// apply in order; if page 1 refuses, page 2 is not asked and page 1 is shown. Cancel asks the
// shown page first and resets all three only if it agrees.
TEST_F(PropertySheet, ModalNotificationOrder) {
  const std::string built = "init 0 | init 1 | init 2 | set 0";
  struct Case {
    const char* name;
    std::vector<std::function<void()>> script;
    std::function<PfResult(int, int32_t)> answer;
    // 1 when something was applied, even if Cancel closed the sheet afterwards; 0 when nothing
    // was.
    PfResult result;
    std::string heard;
  } const cases[] = {
      {"a tab switch, then OK: every page applies before any goes",
       {[] { clickTab(1); }, [] { clickButton(IDOK); }}, nullptr, 1,
       built + " | kill 0 | set 1 | kill 1 | apply 0 | apply 1 | apply 2 | gone 0 | gone 1 | gone 2"},
      {"Cancel applies nothing", {[] { clickTab(2); }, [] { clickButton(IDCANCEL); }}, nullptr, 0,
       built + " | kill 0 | set 2 | query 2 | reset 0 | reset 1 | reset 2 | gone 0 | gone 1 | gone 2"},
      {"Esc cancels", {[] { key(VK_ESCAPE); }}, nullptr, 0,
       built + " | query 0 | reset 0 | reset 1 | reset 2 | gone 0 | gone 1 | gone 2"},
      {"Enter is OK", {[] { key(VK_RETURN); }}, nullptr, 1,
       built + " | kill 0 | apply 0 | apply 1 | apply 2 | gone 0 | gone 1 | gone 2"},
      {"Ctrl+Tab goes to the next page, one notification each",
       {[] { key(VK_TAB, true); }, [] { key(VK_ESCAPE); }}, nullptr, 0,
       built + " | kill 0 | set 1 | query 1 | reset 0 | reset 1 | reset 2 | gone 0 | gone 1 | gone 2"},
      {"Apply, then Cancel: something was applied",
       {[] { pfSendMessage(sheet(), PSM_CHANGED, 0, 0); }, [] { clickButton(PF_SHEET_APPLY_ID); },
        [] { clickButton(IDCANCEL); }},
       nullptr, 1,
       built + " | kill 0 | apply 0 | apply 1 | apply 2 | set 0 | query 0 | reset 0 | reset 1 | reset 2 | gone 0 | "
               "gone 1 | gone 2"},
      {"a page that keeps the focus refuses the switch",
       {[] { clickTab(1); }, [] { EXPECT_EQ(pfSendMessage(tab(), TCM_GETCURSEL, 0, 0), 0); },
        [] { clickButton(IDCANCEL); }},
       [](int page, int32_t code) -> PfResult { return page == 0 && code == PSN_KILLACTIVE && gStep == 1; }, 0,
       built + " | kill 0 | query 0 | reset 0 | reset 1 | reset 2 | gone 0 | gone 1 | gone 2"},
      {"a page that finds its values wrong keeps the sheet open on it",
       {[] { clickButton(IDOK); }, [] { clickButton(IDCANCEL); }},
       [](int page, int32_t code) -> PfResult { return page == 1 && code == PSN_APPLY && gStep == 1; }, 0,
       built + " | kill 0 | apply 0 | apply 1 | set 1 | query 1 | reset 0 | reset 1 | reset 2 | gone 0 | gone 1 | "
               "gone 2"},
      {"a refused cancel leaves it open",
       {[] { clickButton(IDCANCEL); }, [] { clickButton(IDOK); }},
       [](int, int32_t code) -> PfResult { return code == PSN_QUERYCANCEL; }, 1,
       built + " | query 0 | kill 0 | apply 0 | apply 1 | apply 2 | gone 0 | gone 1 | gone 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Has to come before the script and the answer are set, since it clears both.
    SetUp();
    gScript = c.script;
    gPageAnswer = c.answer;
    EXPECT_EQ(pfPropertySheet(&header_), c.result);
    EXPECT_EQ(joined(gPages), c.heard);
    // Shows that the sheet stayed open up to the last step: had it closed early, steps would be
    // left over.
    EXPECT_EQ(gStep, c.script.size());
  }
}

TEST_F(PropertySheet, ModalSheetBuildsItsTabsAndStartPage) {
  header_.startPage = 2;
  header_.flags = PSH_NOAPPLYNOW;
  // The checks run as a step because the sheet exists only while pfPropertySheet is running.
  // Escape is a second step, so the sheet is closed even when the ASSERT leaves this one early.
  gScript = {[] {
               PfWindow s = sheet();
               ASSERT_NE(s, 0u);
               char title[16];
               pfGetWindowText(s, title, sizeof title);
               EXPECT_STREQ(title, "Setup");
               EXPECT_EQ(pfSendMessage(tab(), TCM_GETITEMCOUNT, 0, 0), 3);
               char label[16];
               PfTcItem item = {TCIF_TEXT, 0, 0, label, (int32_t)sizeof label, 0, 0};
               pfSendMessage(tab(), TCM_GETITEM, 2, (PfLParam)&item);
               EXPECT_STREQ(label, "Third");  // no title of its own: the page's caption
               pfSendMessage(tab(), TCM_GETITEM, 0, (PfLParam)&item);
               EXPECT_STREQ(label, "Stick");
               // PSH_NOAPPLYNOW means that the button is not made at all, rather than made and
               // disabled.
               EXPECT_EQ(pfGetDlgItem(s, PF_SHEET_APPLY_ID), 0u);
               PfWindow page = (PfWindow)pfSendMessage(s, PSM_GETCURRENTPAGEHWND, 0, 0);
               EXPECT_TRUE(pfIsWindowVisible(page));
               EXPECT_EQ(pfGetWindowLong(page, GWL_USERDATA), 2);
               EXPECT_TRUE(pfIsChild(page, pfGetFocus()));  // the page's first stop
             },
             [] { key(VK_ESCAPE); }};
  EXPECT_EQ(pfPropertySheet(&header_), 0);
  // All three pages are built in order even though the third is the start page; it alone gets
  // "set".
  EXPECT_EQ(joined(gPages), "init 0 | init 1 | init 2 | set 2 | query 2 | reset 0 | reset 1 | reset 2 | gone 0 | "
                            "gone 1 | gone 2");
}

TEST_F(PropertySheet, TabKeyWalksThePageThenTheSheetsButtons) {
  std::vector<int> ids;
  auto note = [&ids] { ids.push_back((int)pfGetWindowLong(pfGetFocus(), GWL_ID)); };
  // Looking and pressing are separate steps: a posted Tab is handled only once its step has
  // returned, so a note in the same step would still see the old focus.
  gScript = {note, [] { key(VK_TAB); }, note, [] { key(VK_TAB); }, note, [] { key(VK_TAB); }, note,
             [] { key(VK_ESCAPE); }};
  pfPropertySheet(&header_);
  // The page's check box, the tab, OK, Cancel (Apply is disabled until a change).
  EXPECT_EQ(ids, (std::vector<int>{1000, IDOK, IDCANCEL, PF_SHEET_TAB_ID}));
}

TEST_F(PropertySheet, ModelessSheetIsDrivenByItsOwnersLoop) {
  header_.flags = PSH_MODELESS;
  // Replaces the script, because a modeless sheet returns at once and the test itself pumps the
  // messages further down.
  pfHeadlessSetIdle([](int32_t) { return -1; });
  PfWindow s = (PfWindow)pfPropertySheet(&header_);
  ASSERT_NE(s, 0u);
  EXPECT_EQ(joined(gPages), "init 0 | init 1 | init 2 | set 0");
  EXPECT_NE(pfSendMessage(s, PSM_GETCURRENTPAGEHWND, 0, 0), 0);
  // Choosing a page by message sends the same "kill 0" and "set 1" as a click on its tab would.
  EXPECT_EQ(pfSendMessage(s, PSM_SETCURSEL, 1, 0), 1);
  pfSendMessage(s, PSM_CHANGED, 0, 0);
  EXPECT_TRUE(pfIsWindowEnabled(pfGetDlgItem(s, PF_SHEET_APPLY_ID)));
  // The owner's loop: keys go through PSM_ISDIALOGMESSAGE.
  pfPostKey(pfGetFocus(), 0x1C, VK_RETURN, 1, 0, 0);
  PfMsg m;
  while (pfPeekMessage(&m, PM_REMOVE))
    if (!pfSendMessage(s, PSM_ISDIALOGMESSAGE, 0, (PfLParam)&m)) pfDispatchMessage(&m);
  // Enter acted as OK on page 1: it was asked with "kill 1", the pages applied, and their windows
  // were destroyed while the sheet itself stayed.
  EXPECT_EQ(joined(gPages), "init 0 | init 1 | init 2 | set 0 | kill 0 | set 1 | kill 1 | apply 0 | apply 1 | "
                            "apply 2 | gone 0 | gone 1 | gone 2");
  // A current page of 0 is how the owner's loop learns that the sheet is finished and may be
  // destroyed.
  EXPECT_EQ(pfSendMessage(s, PSM_GETCURRENTPAGEHWND, 0, 0), 0);
  EXPECT_TRUE(pfIsWindow(s));  // its owner destroys it
  EXPECT_EQ(pfDestroyWindow(s), 1);
}

TEST_F(PropertySheet, BadHeadersAreRefused) {
  EXPECT_EQ(pfPropertySheet(nullptr), -1);
  PfPropSheetHeader none = header_;
  none.pages = 0;
  EXPECT_EQ(pfPropertySheet(&none), -1);
  none.pages = PF_SHEET_PAGES + 1;
  EXPECT_EQ(pfPropertySheet(&none), -1);
  // A page whose template is missing leaves a tab without a page.
  PfPropSheetPage missing[2] = {pages_[0], pages_[1]};
  missing[1].tmpl = nullptr;
  PfPropSheetHeader h = header_;
  h.pages = 2;
  h.page = missing;
  // Leaving page 0 for the empty tab still sends "kill 0". OK then has no shown page to ask, so
  // only the page that exists applies, and the result is still 1.
  gScript = {[] { clickTab(1); }, [] { clickButton(IDOK); }};
  EXPECT_EQ(pfPropertySheet(&h), 1);
  EXPECT_EQ(joined(gPages), "init 0 | set 0 | kill 0 | apply 0 | gone 0");
}

}  // namespace
