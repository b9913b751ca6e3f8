// Dialogs from templates of a resource library: the modal loop and its end,
// the keyboard filter, the controls and their notifications.
#include "dlg_bytes.h"
#include "platform/win/pf_commctl.h"
#include "platform/win/pf_controls.h"
#include "platform/win/pf_dialog.h"
#include "platform/win/pf_keys.h"
#include "platform/win/pf_msgbox.h"
#include "platform/res/pf_reswrite.h"
#include "support/scratch_dir.h"
#include "window_fixture.h"

#include <functional>

namespace {

using W = WindowSystem;
// Builds dialogs from templates written to a small resource library and works them through posted
// input, as a user would. One procedure, dlgProc, serves every dialog: it logs each message in
// gSeen, ends the dialog on the closing commands and hands the rest to the test's own gOnMessage.
// Input is mostly queued during WM_INITDIALOG and takes effect once the dialog's loop runs, so the
// order of posting is the order of events. The log and the handler are global and are reset before
// each test.
const uint32_t kTab = WS_VISIBLE | WS_TABSTOP;

// What the dialog procedure saw, and what it does on a message.
struct Seen {
  uint32_t message;
  PfWParam wParam;
};
std::vector<Seen> gSeen;
std::function<PfResult(PfWindow, uint32_t, PfWParam, PfLParam)> gOnMessage;
// A copy, because tests read it after the dialog has ended, when the pointer in lParam is no
// longer good.
PfDrawItem gLastDraw;

// Logging comes first, so even commands that end the dialog are found by saw(). Exit, OK and
// Cancel return before gOnMessage is asked, so a test's handler does not see them. Only the low
// word, the control's id, is compared there. With no handler set, WM_INITDIALOG is answered with
// 1, which leaves the first focus to the dialog code.
PfResult dlgProc(PfWindow d, uint32_t m, PfWParam wp, PfLParam lp) {
  gSeen.push_back({m, wp});
  if (m == WM_DRAWITEM) gLastDraw = *(const PfDrawItem*)lp;
  if (m == WM_COMMAND && (wp & 0xFFFF) == 1015) return pfEndDialog(d, 0);
  if (m == WM_COMMAND && ((wp & 0xFFFF) == IDOK || (wp & 0xFFFF) == IDCANCEL)) return pfEndDialog(d, (int)(wp & 0xFFFF));
  return gOnMessage ? gOnMessage(d, m, wp, lp) : (m == WM_INITDIALOG);
}

class PfDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    gSeen.clear();
    gOnMessage = nullptr;
    // Dialog 217: a menu of an owner-drawn Play (1020), Exit (1015), a name
    // field (1001, 3 characters) and a label.
    TemplateBytes menu;
    menu.header(WS_POPUP, 4, u"Menu");
    menu.item(kTab | BS_OWNERDRAW, 1020, PF_DLG_BUTTON, u"Play", 10, 10);
    menu.item(kTab, 1015, PF_DLG_BUTTON, u"Exit", 10, 30);
    menu.item(kTab, 1001, PF_DLG_EDIT, u"", 10, 50);
    menu.item(WS_VISIBLE, 1002, PF_DLG_STATIC, u"Name", 10, 70);
    // Dialog 110: OK (default) and Cancel.
    TemplateBytes ask;
    ask.header(WS_POPUP | WS_CAPTION, 2, u"Ask");
    ask.item(kTab | BS_DEFPUSHBUTTON, IDOK, PF_DLG_BUTTON, u"OK");
    ask.item(kTab, IDCANCEL, PF_DLG_BUTTON, u"Cancel");
    // Dialog 218: an owner-drawn static (1381) and a plain one.
    TemplateBytes graph;
    graph.header(WS_POPUP, 2, u"Graph");
    graph.item((uint32_t)WS_VISIBLE | SS_OWNERDRAW, 1381, PF_DLG_STATIC, u"", 10, 10);
    graph.item(WS_VISIBLE, 1002, PF_DLG_STATIC, u"Name", 10, 30);
    // Too short for a dialog header, so dialog 99 is found in the library but cannot be read.
    const uint8_t cut[] = {0, 0, 0};
    const PfResEntry entries[] = {
        {pfResNum(RT_DIALOG), pfResNum(217), menu.b.data(), (uint32_t)menu.b.size()},
        {pfResNum(RT_DIALOG), pfResNum(110), ask.b.data(), (uint32_t)ask.b.size()},
        {pfResNum(RT_DIALOG), pfResNum(99), cut, sizeof cut},
        {pfResNum(RT_DIALOG), pfResNum(218), graph.b.data(), (uint32_t)graph.b.size()},
    };
    ASSERT_EQ(pfResWrite("tvdlgs.dll", entries, 4, nullptr), PF_RESW_OK);
    lib_ = pfResLoad("tvdlgs.dll");
    ASSERT_NE(lib_, 0u);
    main_ = W::make();
    W::drain();
  }
  void TearDown() override { pfResFree(lib_); }

  // Runs dialog id over the main window; `during` runs at WM_INITDIALOG.
  int run(uint16_t id, std::function<void(PfWindow)> during) {
    // The callback is captured by value because gOnMessage keeps this handler after run() has
    // returned.
    gOnMessage = [during](PfWindow d, uint32_t m, PfWParam, PfLParam) -> PfResult {
      if (m != WM_INITDIALOG) return 0;
      during(d);
      return pfIsChild(d, pfGetFocus()) ? 0 : 1;  // 0: the focus was set already
    };
    return pfDialogBox(lib_, id, main_, dlgProc, 0);
  }
  // Only queues the press and release; the button reacts when a message loop takes them. Zero
  // coordinates are the button's top left corner.
  static void click(PfWindow button) {
    pfPostInput(button, WM_LBUTTONDOWN, MK_LBUTTON, 0, PfPoint{});
    pfPostInput(button, WM_LBUTTONUP, 0, 0, PfPoint{});
  }
  // Queues a key going down and up again. The target may be the dialog itself, since the keyboard
  // filter works on its messages as well.
  static void key(PfWindow target, int vk, int scan) {
    pfPostKey(target, scan, vk, 1, 0, 0);
    pfPostKey(target, scan, vk, 0, 0, 0);
  }
  // Compares the whole wParam, so a bare control id matches a command only when the notification
  // code in the high word is 0, as it is for a button click.
  static int saw(uint32_t message, PfWParam wParam) {
    for (const Seen& s : gSeen)
      if (s.message == message && s.wParam == wParam) return 1;
    return 0;
  }

  ScratchDir scratch_;
  WindowSystem ws_;
  PfResLib lib_ = 0;
  PfWindow main_ = 0;
};

// Dialogs register the control classes they use; a class taken out of the
// table since (unregistered, or all at a reset) is registered again.
TEST_F(PfDialogs, ControlClassesComeBackAfterLeavingTheTable) {
  TemplateBytes t;
  t.header(WS_POPUP, 2, u"Two");
  t.item(kTab, IDOK, PF_DLG_BUTTON, u"OK");
  t.item(kTab, 1001, PF_DLG_COMBOBOX, u"", 10, 30);
  // Builds the dialog, counts its direct children and destroys it again. A control whose class
  // could not be found would keep the count from reaching 2.
  auto controls = [&t]() {
    PfWindow d = pfCreateDialogIndirect(t.b.data(), (uint32_t)t.b.size(), 0, dlgProc, 0);
    int n = 0;
    for (PfWindow c = pfGetFirstChild(d); c; c = pfGetNextSibling(c)) n++;
    pfDestroyWindow(d);
    return n;
  };
  EXPECT_EQ(controls(), 2);
  EXPECT_EQ(controls(), 2);
  ASSERT_EQ(pfUnregisterClass("Button"), 1);
  EXPECT_EQ(controls(), 2);
  ASSERT_EQ(pfUnregisterClass(PF_WC_COMBOBOX), 1);
  EXPECT_EQ(controls(), 2);
  pfResetWindowSystem();
  EXPECT_EQ(controls(), 2);
}

TEST_F(PfDialogs, ModalDialogEndsWithItsResultAndIsDestroyed) {
  PfWindow seen = 0, play = 0;
  int result = run(217, [&](PfWindow d) {
    seen = d;
    play = pfGetDlgItem(d, 1020);
    EXPECT_EQ(pfGetParent(d), main_);
    PfWindow exit = pfGetDlgItem(d, 1015);
    ASSERT_NE(exit, 0u);
    PfRect r;
    // Window rectangles are in screen coordinates, so the dialog's client origin is subtracted
    // below. Exit stands at 10, 30 in the template, hence 20, 60 in pixels.
    pfGetWindowRect(exit, &r);
    PfPoint origin = {0, 0};
    pfClientToScreen(d, &origin);
    EXPECT_EQ(r.left - origin.x, 20);  // dialog units doubled
    EXPECT_EQ(r.top - origin.y, 60);
    EXPECT_EQ(r.right - r.left, 100);
    click(exit);
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(pfIsWindow(seen), 0);
  ASSERT_FALSE(gSeen.empty());
  EXPECT_EQ(gSeen.front().message, (uint32_t)WM_INITDIALOG);
  EXPECT_EQ(gSeen.front().wParam, (PfWParam)play);  // the first tab stop
  EXPECT_TRUE(saw(WM_COMMAND, 1015));
  EXPECT_TRUE(saw(WM_DESTROY, 0));
}

TEST_F(PfDialogs, FirstTabStopGetsTheFocus) {
  PfWindow focus = 0, play = 0;
  gOnMessage = [&](PfWindow d, uint32_t m, PfWParam, PfLParam) -> PfResult {
    // The focus is set only after WM_INITDIALOG has been answered with 1, so it is read later,
    // when the posted WM_USER arrives.
    if (m == WM_INITDIALOG) return pfPostMessage(d, WM_USER, 0, 0), 1;
    if (m == WM_USER) focus = pfGetFocus(), play = pfGetDlgItem(d, 1020), pfEndDialog(d, 5);
    return 0;
  };
  EXPECT_EQ(pfDialogBox(lib_, 217, main_, dlgProc, 0), 5);
  EXPECT_EQ(focus, play);
}

TEST_F(PfDialogs, EnterAndEscapeSendTheirCommands) {
  EXPECT_EQ(run(110, [](PfWindow d) { key(d, VK_RETURN, 0x1C); }), IDOK);
  EXPECT_EQ(run(110, [](PfWindow d) { key(d, VK_ESCAPE, 0x01); }), IDCANCEL);
  // Enter on a focused push button presses that one.
  EXPECT_EQ(run(110, [](PfWindow d) {
              // With the focus on a child, run() answers WM_INITDIALOG with 0 and the dialog
              // leaves it there; an answer of 1 would move it back to the first tab stop.
              pfSetFocus(pfGetDlgItem(d, IDCANCEL));
              key(pfGetDlgItem(d, IDCANCEL), VK_RETURN, 0x1C);
            }),
            IDCANCEL);
  // Closing the dialog is Cancel.
  EXPECT_EQ(run(110, [](PfWindow d) { pfPostMessage(d, WM_CLOSE, 0, 0); }), IDCANCEL);
}

TEST_F(PfDialogs, TabMovesTheFocusRound) {
  std::vector<int32_t> ids;
  gOnMessage = [&](PfWindow d, uint32_t m, PfWParam, PfLParam) -> PfResult {
    if (m == WM_INITDIALOG) {
      // Each Tab is followed by a WM_USER that notes where the focus went. From Play (1020) the
      // four steps give 1015, 1001, 1020 and 1015.
      for (int i = 0; i < 4; i++) key(d, VK_TAB, 0x0F), pfPostMessage(d, WM_USER, 0, 0);
      // Shift goes down and is not released, so the next Tab steps back from 1015 to 1020.
      pfPostKey(d, 0x2A, VK_SHIFT, 1, 0, 0);
      key(d, VK_TAB, 0x0F);
      pfPostMessage(d, WM_USER, 0, 0);
      pfPostMessage(d, WM_USER + 1, 0, 0);
      return 1;
    }
    if (m == WM_USER) ids.push_back((int32_t)pfGetWindowLong(pfGetFocus(), GWL_ID));
    if (m == WM_USER + 1) pfEndDialog(d, 0);
    return 0;
  };
  pfDialogBox(lib_, 217, main_, dlgProc, 0);
  EXPECT_EQ(ids, (std::vector<int32_t>{1015, 1001, 1020, 1015, 1020}));  // the label is no stop
}

TEST_F(PfDialogs, OwnerDrawnButtonAsksItsDialogToDrawIt) {
  gOnMessage = [&](PfWindow d, uint32_t m, PfWParam, PfLParam) -> PfResult {
    if (m == WM_INITDIALOG) {
      // No release is posted, so the button stays down until it is painted and no click is
      // reported.
      pfPostInput(pfGetDlgItem(d, 1020), WM_LBUTTONDOWN, MK_LBUTTON, 0, PfPoint{});
      return 1;
    }
    // The button may first be drawn unpressed, so the dialog waits for a drawing with the selected
    // state. dlgProc has already filled gLastDraw by the time this handler runs.
    if (m == WM_DRAWITEM && (gLastDraw.itemState & ODS_SELECTED)) pfEndDialog(d, 4);
    return 0;
  };
  EXPECT_EQ(pfDialogBox(lib_, 217, main_, dlgProc, 0), 4);  // drawn pressed
  EXPECT_EQ(gLastDraw.controlId, 1020u);
  EXPECT_EQ(gLastDraw.controlType, (uint32_t)ODT_BUTTON);
  EXPECT_NE(gLastDraw.itemState & ODS_FOCUS, 0u);
  EXPECT_EQ(gLastDraw.rect.right, 100);
}

TEST_F(PfDialogs, OwnerDrawnStaticAsksItsDialogToDrawIt) {
  std::vector<uint32_t> drawn;
  gOnMessage = [&](PfWindow d, uint32_t m, PfWParam wp, PfLParam lp) -> PfResult {
    if (m == WM_INITDIALOG) return 1;
    if (m != WM_DRAWITEM) return 0;
    // For WM_DRAWITEM, wParam is the control's id; noting each one shows which statics asked to be
    // drawn.
    drawn.push_back((uint32_t)wp);
    // Checked here, while the message is being handled, since the device context is meant for this
    // drawing only.
    EXPECT_NE(((const PfDrawItem*)lp)->dc, 0u);
    pfEndDialog(d, 5);
    return 1;
  };
  EXPECT_EQ(pfDialogBox(lib_, 218, main_, dlgProc, 0), 5);
  EXPECT_EQ(drawn, (std::vector<uint32_t>{1381}));  // the plain static draws itself
  EXPECT_EQ(gLastDraw.controlType, (uint32_t)ODT_STATIC);
  EXPECT_EQ(gLastDraw.rect.right, 100);
}

TEST_F(PfDialogs, EditFieldKeepsItsLimitAndTellsOfChanges) {
  char text[32] = "";
  int changes = 0;
  gOnMessage = [&](PfWindow d, uint32_t m, PfWParam wp, PfLParam) -> PfResult {
    if (m == WM_INITDIALOG) {
      pfSendDlgItemMessage(d, 1001, EM_LIMITTEXT, 3, 0);
      PfWindow edit = pfGetDlgItem(d, 1001);
      pfSetFocus(edit);
      // The limit of 3 takes "abc" and refuses the d; backspace leaves "ab", and the 1 fits again.
      // The letters share one scan code, so the text has to follow from the virtual key. Without
      // Shift they come out in lower case.
      for (int vk : {'A', 'B', 'C', 'D'}) key(edit, vk, 0x1E);
      key(edit, VK_BACK, 0x0E);
      key(edit, '1', 0x02);
      pfPostMessage(d, WM_USER, 0, 0);
      // 0 keeps the focus on the edit field, which was set by hand above.
      return 0;
    }
    // The high word carries the notification code and the low word the control's id.
    if (m == WM_COMMAND && (wp >> 16) == EN_CHANGE && (wp & 0xFFFF) == 1001) changes++;
    if (m == WM_USER) pfGetDlgItemText(d, 1001, text, sizeof text), pfEndDialog(d, 0);
    return 0;
  };
  pfDialogBox(lib_, 217, main_, dlgProc, 0);
  EXPECT_STREQ(text, "ab1");
  EXPECT_EQ(changes, 5);  // a, b, c, backspace, 1 (d did not fit)
}

TEST_F(PfDialogs, QuitDuringTheDialogReachesTheOuterLoop) {
  // The dialog's own loop meets the quit message first. It must end with -1 and still leave the
  // quit, with its exit code 3, for the caller's loop.
  EXPECT_EQ(run(217, [](PfWindow) { pfPostQuitMessage(3); }), -1);
  PfMsg m;
  EXPECT_EQ(pfGetMessage(&m), 0);
  EXPECT_EQ(m.wParam, 3u);
}

TEST_F(PfDialogs, NestedModalDialogs) {
  int inner = -2;
  gOnMessage = [&](PfWindow d, uint32_t m, PfWParam, PfLParam) -> PfResult {
    // Both dialogs share this handler and are told apart by their parent: the outer one belongs to
    // main_, the inner one to the outer dialog.
    if (m == WM_INITDIALOG && pfGetParent(d) == main_) {
      pfPostMessage(d, WM_USER, 0, 0);
      return 1;
    }
    if (m == WM_INITDIALOG) return key(d, VK_ESCAPE, 0x01), 1;  // the inner one
    // Opened from a posted message, so the outer dialog's loop is already running. The call
    // returns only when the inner dialog has ended, and the outer one then ends with 9.
    if (m == WM_USER) inner = pfDialogBox(lib_, 110, d, dlgProc, 0), pfEndDialog(d, 9);
    return 0;
  };
  EXPECT_EQ(pfDialogBox(lib_, 217, main_, dlgProc, 0), 9);
  EXPECT_EQ(inner, IDCANCEL);
}

TEST_F(PfDialogs, ModelessDialogTakesItsMessagesThroughTheFilter) {
  gOnMessage = [](PfWindow, uint32_t m, PfWParam, PfLParam) -> PfResult { return m == WM_INITDIALOG; };
  PfWindow d = pfCreateDialog(lib_, 110, main_, dlgProc, 7);
  ASSERT_NE(d, 0u);
  EXPECT_EQ(pfIsWindowVisible(d), 0);  // the template has no WS_VISIBLE
  // Two messages for the dialog's button, followed by one for the main window that the filter must
  // leave alone.
  click(pfGetDlgItem(d, IDCANCEL));
  pfPostMessage(main_, WM_USER, 0, 0);
  PfMsg m;
  int taken = 0, others = 0;
  while (pfPeekMessage(&m, PM_REMOVE)) {
    // A message the filter takes has been handled by it already, so only the others are
    // dispatched; dispatching both kinds would deliver the click twice.
    if (pfIsDialogMessage(d, &m)) taken++;
    else others++, pfDispatchMessage(&m);
  }
  EXPECT_EQ(taken, 2);
  EXPECT_GE(others, 1);
  EXPECT_TRUE(saw(WM_COMMAND, IDCANCEL));
  // The item helpers and the button's own messages.
  char text[16];
  // Cancel made dlgProc call pfEndDialog, yet the modeless dialog and its controls still exist
  // until pfDestroyWindow below.
  ASSERT_EQ(pfSetDlgItemText(d, IDOK, "Fly"), 1);
  EXPECT_EQ(pfGetDlgItemText(d, IDOK, text, sizeof text), 3);
  EXPECT_STREQ(text, "Fly");
  EXPECT_EQ(pfGetDlgItemText(d, 4242, text, sizeof text), 0);
  // Forgets the earlier messages, so the IDOK command found next can only come from BM_CLICK.
  gSeen.clear();
  pfSendDlgItemMessage(d, IDOK, BM_CLICK, 0, 0);
  EXPECT_TRUE(saw(WM_COMMAND, IDOK));
  EXPECT_EQ(pfSendDlgItemMessage(d, IDOK, BM_GETSTATE, 0, 0), 0);
  // Sent rather than posted, so it acts at once; with no release after it the button stays pushed.
  pfSendDlgItemMessage(d, IDOK, WM_LBUTTONDOWN, MK_LBUTTON, 0);
  EXPECT_EQ(pfSendDlgItemMessage(d, IDOK, BM_GETSTATE, 0, 0), BST_PUSHED | BST_FOCUS);  // the press took the focus
  EXPECT_EQ(pfDestroyWindow(d), 1);
}

TEST_F(PfDialogs, MissingOrDamagedTemplatesBuildNothing) {
  EXPECT_EQ(pfDialogBox(lib_, 500, main_, dlgProc, 0), -1);
  EXPECT_EQ(pfDialogBox(lib_, 99, main_, dlgProc, 0), -1);
  EXPECT_EQ(pfCreateDialog(0, 217, main_, dlgProc, 0), 0u);
  // The templates are refused before any window exists to receive a message.
  EXPECT_TRUE(gSeen.empty());
  // An item cut short: nothing is left behind.
  TemplateBytes t;
  // The header promises two items but only one follows, so building fails after a good first item.
  t.header(WS_POPUP, 2, u"Cut");
  t.item(kTab, 1, PF_DLG_BUTTON, u"One");
  EXPECT_EQ(pfCreateDialogIndirect(t.b.data(), (uint32_t)t.b.size(), main_, dlgProc, 0), 0u);
  EXPECT_EQ(pfGetFirstChild(main_), 0u);
}

}  // namespace
