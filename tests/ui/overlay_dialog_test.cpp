// Overlay dialogs: built from a template of a library, they keep the window
// system's keys, mouse and focus, are never painted by it and paint through
// the renderer only when visible, buttons first and then the other controls
// from the bottom of the screen up.
#include "overlay_fixture.h"

#include "platform/dlg_bytes.h"
#include "platform/win/pf_controls.h"
#include "platform/win/pf_keys.h"
#include "platform/win/pf_listbox.h"
#include "skin_bytes.h"
#include "ui/overlay_controls.h"

#include <vector>

namespace {

enum : uint16_t { TEST_DIALOG = 500, ID_OK = 10, ID_OTHER = 11, ID_EDIT = 20, ID_LIST = 21, ID_TEXT = 22,
                  ID_SCROLL = 23, ID_CUSTOM = 24, ID_DRAWN = 25 };
enum : uint32_t { LBS_NOTIFY = 0x1 };

struct Seen {
  uint32_t message;
  PfWParam wParam;
};

struct Recorder {
  static std::vector<Seen> seen;
  static std::vector<int32_t> colorQueries;  // control ids, in the order the controls asked
  static uint32_t listBack;
  static int drawOwner;
  static OwnerDrawRequest lastOffer;
  static PfResult proc(PfWindow w, uint32_t m, PfWParam wp, PfLParam lp) {
    seen.push_back({m, wp});
    switch (m) {
      case UIM_BUTTONCOLORS:
      case UIM_STATICCOLORS:
      case UIM_EDITCOLORS:
      case UIM_LISTCOLORS:
        if (((ColorQuery*)lp)->item == -1) colorQueries.push_back((int32_t)wp);
        if (m == UIM_LISTCOLORS) ((ColorQuery*)lp)->back = listBack;
        return 1;
      case UIM_DRAWITEM:
        lastOffer = *(const OwnerDrawRequest*)lp;
        return drawOwner;
      case WM_COMMAND:
        if ((wp & 0xFFFF) == ID_OTHER) uiEndModal(0, 7);
        return 1;
      default:
        (void)w;
        return 0;
    }
  }
  static int count(uint32_t message, PfWParam wParam) {
    int n = 0;
    for (const Seen& s : seen) n += s.message == message && s.wParam == wParam;
    return n;
  }
};
std::vector<Seen> Recorder::seen;
std::vector<int32_t> Recorder::colorQueries;
uint32_t Recorder::listBack;
int Recorder::drawOwner;
OwnerDrawRequest Recorder::lastOffer;

// An item whose class is given by name.
void namedItem(TemplateBytes* t, uint32_t style, uint16_t id, const std::u16string& cls, int16_t y) {
  t->dword(style), t->dword(0);
  t->word(5), t->word((uint16_t)y), t->word(50), t->word(10), t->word(id);
  t->text(cls);
  t->text(u"");
  t->word(0);
  t->align();
}

// Buttons at y 60 and 5 (dialog units), an edit at 30, a list at 40, a static
// at 10, a scroll bar, a control of an unknown class and an owner-drawn button.
std::vector<uint8_t> testTemplate() {
  TemplateBytes t;
  t.header(WS_POPUP | WS_VISIBLE | DS_SETFONT, 8, u"Overlay");
  t.item(WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, ID_OK, PF_DLG_BUTTON, u"OK", 5, 60, 40, 12);
  t.item(WS_CHILD | WS_VISIBLE | WS_TABSTOP, ID_OTHER, PF_DLG_BUTTON, u"Other", 60, 5, 40, 12);
  t.item(WS_CHILD | WS_VISIBLE | WS_TABSTOP, ID_EDIT, PF_DLG_EDIT, u"template text", 5, 30, 80, 10);
  t.item(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY, ID_LIST, PF_DLG_LISTBOX, u"", 100, 40, 80, 40);
  t.item(WS_CHILD | WS_VISIBLE, ID_TEXT, PF_DLG_STATIC, u"one\ntwo", 5, 10, 80, 16);
  t.item(WS_CHILD | WS_VISIBLE, ID_SCROLL, PF_DLG_SCROLLBAR, u"", 5, 80, 80, 8);
  namedItem(&t, WS_CHILD | WS_VISIBLE, ID_CUSTOM, u"NoSuchClass", 90);
  t.item(WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, ID_DRAWN, PF_DLG_BUTTON, u"Drawn", 120, 60, 40, 12);
  return t.b;
}

class OverlayDialogs : public OverlayTest {
 protected:
  void SetUp() override {
    OverlayTest::SetUp();
    ASSERT_TRUE(skin_bytes::writeLibrary("dialogs.dll", {{RT_DIALOG, TEST_DIALOG, testTemplate()}}));
    lib_ = pfResLoad("dialogs.dll");
    ASSERT_NE(lib_, 0u);
    Recorder::seen.clear();
    Recorder::colorQueries.clear();
    Recorder::listBack = 0x00123456;
    Recorder::drawOwner = 0;
    Recorder::lastOffer = OwnerDrawRequest{};
  }
  void TearDown() override {
    pfResFree(lib_);
    OverlayTest::TearDown();
  }
  PfWindow open() {
    PfWindow d = uiCreateDialog(lib_, TEST_DIALOG, gMainWindow, Recorder::proc, 1234);
    EXPECT_NE(d, 0u);
    return d;
  }
  PfResLib lib_ = 0;
};

TEST_F(OverlayDialogs, BuildsTheControlsItKnowsAndSkipsTheRest) {
  EXPECT_EQ(uiCreateDialog(lib_, TEST_DIALOG + 1, gMainWindow, Recorder::proc, 0), 0u);
  PfWindow d = open();
  EXPECT_TRUE(uiIsOverlayDialog(d));
  EXPECT_FALSE(pfIsWindowVisible(d));  // the panel list or the owner shows it
  for (uint16_t id : {ID_OK, ID_OTHER, ID_EDIT, ID_LIST, ID_TEXT, ID_DRAWN}) EXPECT_NE(pfGetDlgItem(d, id), 0u) << id;
  EXPECT_EQ(pfGetDlgItem(d, ID_SCROLL), 0u);
  EXPECT_EQ(pfGetDlgItem(d, ID_CUSTOM), 0u);
  // The template's text is not the edit field's.
  char text[64] = "x";
  pfGetDlgItemText(d, ID_EDIT, text, sizeof text);
  EXPECT_STREQ(text, "");
  // The list's scroll bar is the toolkit's: the style bit moved to the user word.
  PfWindow list = pfGetDlgItem(d, ID_LIST);
  EXPECT_FALSE(pfGetWindowLong(list, GWL_STYLE) & WS_VSCROLL);
  EXPECT_TRUE(pfGetWindowLong(list, GWL_USERDATA) & WS_VSCROLL);
  int initialised = 0;
  for (const Seen& s : Recorder::seen) initialised += s.message == WM_INITDIALOG;
  EXPECT_EQ(initialised, 1);
}

TEST_F(OverlayDialogs, PaintsOnlyWhenVisibleButtonsFirstThenBottomUp) {
  PfWindow d = open();
  pfRecordClear();
  pfSendMessage(d, UIM_PAINT, 12, 0);
  EXPECT_EQ(drawCount(), 0);
  EXPECT_EQ(Recorder::count(UIM_PAINT, 12), 0);
  EXPECT_TRUE(Recorder::colorQueries.empty());

  pfShowWindow(d, SW_SHOW);
  pump();  // the window system's paint messages do nothing
  EXPECT_EQ(drawCount(), 0);
  pfSendMessage(d, UIM_PAINT, 12, 0);
  EXPECT_EQ(Recorder::count(UIM_PAINT, 12), 1);
  EXPECT_GT(drawCount(), 0);
  // Buttons in creation order, then the list (y 40), the edit (30) and the static (10).
  EXPECT_EQ(Recorder::colorQueries, (std::vector<int32_t>{ID_OK, ID_OTHER, ID_DRAWN, ID_LIST, ID_EDIT, ID_TEXT}));
}

TEST_F(OverlayDialogs, AListIsFilledWithTheColourItsDialogAnswers) {
  PfWindow d = open();
  pfShowWindow(d, SW_SHOW);
  pfRecordClear();
  pfSendMessage(pfGetDlgItem(d, ID_LIST), UIM_PAINT, 12, 0);
  std::vector<std::vector<PfTlVertex>> quads = draws();
  ASSERT_FALSE(quads.empty());
  ASSERT_FALSE(quads[0].empty());
  // 0x00BBGGRR 0x123456 is red 0x56, green 0x34, blue 0x12.
  EXPECT_EQ(quads[0][0].color & 0x00FFFFFF, 0x563412u);
}

TEST_F(OverlayDialogs, AnOwnerDrawnButtonIsOfferedToItsDialog) {
  PfWindow d = open();
  pfShowWindow(d, SW_SHOW);
  PfWindow drawn = pfGetDlgItem(d, ID_DRAWN);
  Recorder::drawOwner = 1;
  pfRecordClear();
  pfSendMessage(drawn, UIM_PAINT, 12, 0);
  EXPECT_EQ(Recorder::lastOffer.controlId, (uint32_t)ID_DRAWN);
  EXPECT_EQ(Recorder::lastOffer.item, -1);
  EXPECT_EQ(Recorder::lastOffer.control, drawn);
  PfRect r;
  pfGetWindowRect(drawn, &r);
  EXPECT_EQ(Recorder::lastOffer.rect.left, r.left);
  EXPECT_EQ(Recorder::lastOffer.state, 0u);
  EXPECT_EQ(drawCount(), 0);  // the dialog drew it
  Recorder::drawOwner = 0;
  pfSendMessage(drawn, UIM_PAINT, 12, 0);
  EXPECT_GT(drawCount(), 0);  // drawn as a push button
}

TEST_F(OverlayDialogs, KeysMoveTheFocusAndPressTheFocusedButton) {
  PfWindow d = open();
  pfShowWindow(d, SW_SHOW);
  ASSERT_EQ(apRegisterDialog(d, 0), 0);
  pfSetFocus(pfGetDlgItem(d, ID_OK));
  key(VK_TAB);
  EXPECT_EQ(pfGetFocus(), pfGetDlgItem(d, ID_OTHER));
  key(VK_TAB);
  EXPECT_EQ(pfGetFocus(), pfGetDlgItem(d, ID_EDIT));
  EXPECT_EQ(apFocusIsEdit(), 1);
  pfPostInput(pfGetFocus(), WM_KEYDOWN, 'A', 1, PfPoint{0, 0});
  pump();
  char text[16] = "";
  pfGetDlgItemText(d, ID_EDIT, text, sizeof text);
  EXPECT_STREQ(text, "a");
  key(VK_TAB);
  key(VK_TAB);
  EXPECT_EQ(pfGetFocus(), pfGetDlgItem(d, ID_OK));
  EXPECT_EQ(apFocusIsEdit(), 0);
  key(VK_RETURN);
  EXPECT_EQ(Recorder::count(WM_COMMAND, ID_OK), 1);
  // Closing the dialog leaves no field that would keep the keys.
  pfSetFocus(pfGetDlgItem(d, ID_EDIT));
  pfDestroyWindow(d);
  EXPECT_EQ(apFocusIsEdit(), 0);
  EXPECT_EQ(apRegisteredDialogCount(), 0);
}

TEST_F(OverlayDialogs, ClicksPressButtonsAndChooseListRowsWithANotification) {
  PfWindow d = open();
  pfShowWindow(d, SW_SHOW);
  ASSERT_EQ(apRegisterDialog(d, 0), 0);
  click(pfGetDlgItem(d, ID_OTHER));
  EXPECT_EQ(Recorder::count(WM_COMMAND, ID_OTHER), 1);

  PfWindow list = pfGetDlgItem(d, ID_LIST);
  for (const char* row : {"first", "second", "third"}) pfSendMessage(list, LB_ADDSTRING, 0, (PfLParam)row);
  PfRect r;
  pfGetWindowRect(list, &r);
  PfPoint screen = {r.left + 5, r.top + PF_LIST_ROW_HEIGHT + 3}, local = {5, PF_LIST_ROW_HEIGHT + 3};
  PfLParam at = (PfLParam)(((uint32_t)local.y << 16) | (uint32_t)local.x);
  pfPostInput(list, WM_LBUTTONDOWN, MK_LBUTTON, at, screen);
  pfPostInput(list, WM_LBUTTONUP, 0, at, screen);
  pump();
  EXPECT_EQ(pfSendMessage(list, LB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(Recorder::count(WM_COMMAND, ((PfWParam)LBN_SELCHANGE << 16) | ID_LIST), 1);
}

// A press (and release) at a point of the list's client area.
void pressList(PfWindow list, int32_t x, int32_t y, uint32_t message = WM_LBUTTONDOWN) {
  PfPoint screen = {x, y};
  pfClientToScreen(list, &screen);
  PfLParam at = (PfLParam)(((uint32_t)y << 16) | (uint32_t)x);
  pfPostInput(list, message, MK_LBUTTON, at, screen);
  pfPostInput(list, WM_LBUTTONUP, 0, at, screen);
  OverlayTest::pump();
}

TEST_F(OverlayDialogs, TheListsScrollBarIsTheToolkits) {
  PfWindow d = open();
  pfShowWindow(d, SW_SHOW);
  ASSERT_EQ(apRegisterDialog(d, 0), 0);
  PfWindow list = pfGetDlgItem(d, ID_LIST);
  PfRect r;
  pfGetClientRect(list, &r);  // 160 x 80: five rows
  const int32_t barX = r.right - 4, downY = r.bottom - 4, upY = 4;
  for (int i = 0; i < 3; i++) pfSendMessage(list, LB_ADDSTRING, 0, (PfLParam)"row");
  // Every row fits: no bar; a press at the right edge chooses a row.
  pressList(list, barX, 2 * PF_LIST_ROW_HEIGHT + 2);
  EXPECT_EQ(pfSendMessage(list, LB_GETCURSEL, 0, 0), 2);
  for (int i = 3; i < 12; i++) pfSendMessage(list, LB_ADDSTRING, 0, (PfLParam)"row");

  const struct {
    int32_t y;  // in the bar; -1: below the thumb
    int32_t top;
  } kPresses[] = {{downY, 1}, {upY, 0}, {upY, 0}, {-1, 5}, {downY, 6}, {downY, 7}, {downY, 8}, {-1, 11}, {downY, 11}};
  for (const auto& p : kPresses) {
    int32_t y = p.y;
    if (y < 0) y = r.bottom - PF_LIST_ROW_HEIGHT - 2;  // just above the down arrow, below the thumb
    pressList(list, barX, y);
    EXPECT_EQ(uiListTopIndex(list), p.top) << "after a press at " << p.y;
  }
  pfRecordClear();
  pfSendMessage(list, UIM_PAINT, 12, 0);
  EXPECT_GT(drawCount(), 4);  // face, field, two arrows, thumb, rows

  // A press on the second row shown chooses row top + 1, and says so.
  Recorder::seen.clear();
  pressList(list, 10, PF_LIST_ROW_HEIGHT + 3);
  EXPECT_EQ(pfSendMessage(list, LB_GETCURSEL, 0, 0), 2);  // top 11 + 1 is past the rows: nothing
  pressList(list, 10, 3);
  EXPECT_EQ(pfSendMessage(list, LB_GETCURSEL, 0, 0), 11);
  // The keys move the selection; the top row follows it.
  pfSetFocus(list);
  for (int i = 0; i < 9; i++) key(VK_UP);
  EXPECT_EQ(pfSendMessage(list, LB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(uiListTopIndex(list), 2);
  pressList(list, 10, PF_LIST_ROW_HEIGHT + 3);
  EXPECT_EQ(pfSendMessage(list, LB_GETCURSEL, 0, 0), 3);
  EXPECT_EQ(Recorder::count(WM_COMMAND, ((PfWParam)LBN_SELCHANGE << 16) | ID_LIST), 11);

  // Dragging the thumb (at 16 + 32 x 2 / 12 = 21 for top row 2) moves the top
  // row with the pointer: (y - 24) x 12 / 32.
  auto post = [&](uint32_t message, PfWParam buttons, int32_t y) {
    PfPoint screen = {barX, y};
    pfClientToScreen(list, &screen);
    pfPostInput(list, message, buttons, (PfLParam)(((uint32_t)y << 16) | (uint32_t)barX), screen);
    pump();
  };
  post(WM_LBUTTONDOWN, MK_LBUTTON, 23);
  EXPECT_EQ(uiListTopIndex(list), 2);
  post(WM_MOUSEMOVE, MK_LBUTTON, 40);
  EXPECT_EQ(uiListTopIndex(list), 6);
  post(WM_LBUTTONUP, 0, 40);
  post(WM_MOUSEMOVE, 0, 60);
  EXPECT_EQ(uiListTopIndex(list), 6);  // released: the thumb stays
}

TEST_F(OverlayDialogs, TheModalLoopEndsWithTheResultOrAQuit) {
  // The click is queued before the loop runs; the procedure ends the loop with 7.
  PfWindow before = pfGetFirstChild(gMainWindow);
  EXPECT_EQ(before, 0u);
  struct Clicker {
    static PfResult proc(PfWindow w, uint32_t m, PfWParam wp, PfLParam lp) {
      if (m == WM_INITDIALOG) pfPostMessage(w, WM_COMMAND, ID_OTHER, 0);
      return Recorder::proc(w, m, wp, lp);
    }
  };
  EXPECT_EQ(uiDialogModal(lib_, TEST_DIALOG, gMainWindow, Clicker::proc), 7);
  EXPECT_EQ(pfGetFirstChild(gMainWindow), 0u);  // destroyed
  pfPostQuitMessage(3);
  EXPECT_EQ(uiDialogModal(lib_, TEST_DIALOG, gMainWindow, Recorder::proc), 1);
  PfMsg msg;
  EXPECT_EQ(pfGetMessage(&msg), 0);  // the quit is posted again for the loop outside
}

TEST(OverlayCaret, BlinksInTheSecondHalfOfEachSecond) {
  const struct {
    int32_t nowMs;
    int visible;
  } kCases[] = {{0, 0}, {500, 0}, {501, 1}, {999, 1}, {1000, 0}, {1700, 1}};
  for (const auto& c : kCases) EXPECT_EQ(uiCaretVisible(c.nowMs), c.visible) << c.nowMs;
}

}  // namespace
