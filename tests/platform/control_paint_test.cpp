// What the plain controls of a dialog look like on the headless back end:
// the dialog's face, push buttons, static text, edit fields and list boxes,
// read back from the frame presented for the dialog. The checks look at the
// colours in regions, never at single glyph pixels.
#include "dlg_bytes.h"
#include "platform/win/pf_control_paint.h"
#include "platform/win/pf_controls.h"
#include "platform/win/pf_dialog.h"
#include "platform/win/pf_listbox.h"
#include "platform/win/pf_present.h"
#include "window_fixture.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using W = WindowSystem;

enum { OK_ID = 1, CANCEL_ID = 2, EDIT_ID = 1001, SECRET_ID = 1003, STARS_ID = 1004, LABEL_ID = 1002, LIST_ID = 1016 };
enum : uint32_t { RED = 0xFF0000 };

// Control rectangles in pixels (two a dialog unit), as the template places them.
const PfRect kOk = {10, 10, 110, 38};
const PfRect kCancel = {130, 10, 230, 38};
const PfRect kEdit = {10, 50, 170, 74};
const PfRect kSecret = {10, 80, 170, 104};
const PfRect kStars = {200, 80, 360, 104};
const PfRect kLabel = {10, 120, 130, 160};
const PfRect kList = {200, 120, 380, 190};
const PfPoint kBareFace = {300, 30};

std::function<PfResult(uint32_t, PfWParam, PfLParam)> gAnswer;

PfResult dlgProc(PfWindow, uint32_t m, PfWParam wp, PfLParam lp) { return gAnswer ? gAnswer(m, wp, lp) : 0; }

int darkest(uint32_t p) { return std::min({(int)(p >> 16 & 0xFF), (int)(p >> 8 & 0xFF), (int)(p & 0xFF)}); }

class ControlPaint : public ::testing::Test {
 protected:
  void TearDown() override { gAnswer = nullptr; }

  // A 400 x 200 dialog of every plain control; labelStyle is the static's.
  PfWindow open(uint32_t labelStyle = SS_LEFT, const std::u16string& label = u"Name") {
    const uint32_t v = WS_VISIBLE, tab = WS_VISIBLE | WS_TABSTOP;
    TemplateBytes t;
    t.header(WS_POPUP, 7, u"Paint");
    t.item(tab | BS_DEFPUSHBUTTON, OK_ID, PF_DLG_BUTTON, u"OK", 5, 5, 50, 14);
    t.item(tab | WS_DISABLED, CANCEL_ID, PF_DLG_BUTTON, u"Cancel", 65, 5, 50, 14);
    t.item(tab | WS_BORDER, EDIT_ID, PF_DLG_EDIT, u"", 5, 25, 80, 12);
    t.item(v | WS_BORDER | ES_PASSWORD, SECRET_ID, PF_DLG_EDIT, u"xyz", 5, 40, 80, 12);
    t.item(v | WS_BORDER, STARS_ID, PF_DLG_EDIT, u"***", 100, 40, 80, 12);
    t.item(v | labelStyle, LABEL_ID, PF_DLG_STATIC, label, 5, 60, 60, 20);
    t.item(tab | WS_BORDER, LIST_ID, PF_DLG_LISTBOX, u"", 100, 60, 90, 35);
    dialog_ = pfCreateDialogIndirect(t.b.data(), (uint32_t)t.b.size(), 0, dlgProc, 0);
    EXPECT_NE(dialog_, 0u);
    pfShowWindow(dialog_, SW_SHOW);
    W::drain();
    return dialog_;
  }
  PfWindow item(int32_t id) const { return pfGetDlgItem(dialog_, id); }

  uint32_t at(int32_t x, int32_t y) const {
    int32_t width = 0, height = 0;
    const uint32_t* frame = pfLastPresented(dialog_, &width, &height);
    EXPECT_NE(frame, nullptr);
    if (!frame || x < 0 || y < 0 || x >= width || y >= height) return CLR_INVALID;
    return frame[y * width + x];
  }
  // Pixels of the region that pass the test.
  int count(PfRect r, const std::function<bool(uint32_t)>& test) const {
    int n = 0;
    for (int32_t y = r.top; y < r.bottom; y++)
      for (int32_t x = r.left; x < r.right; x++) n += test(at(x, y)) ? 1 : 0;
    return n;
  }
  int inked(PfRect r) const {
    return count(r, [](uint32_t p) { return darkest(p) < 0x40; });
  }
  // A column inside r that is dark from top to bottom of the text's cell: the caret.
  bool caretIn(PfRect r) const {
    for (int32_t x = r.left; x < r.right; x++) {
      int run = 0, longest = 0;
      for (int32_t y = r.top; y < r.bottom; y++) {
        run = at(x, y) == PF_TEXT_COLOR ? run + 1 : 0;
        longest = std::max(longest, run);
      }
      if (longest >= 14) return true;
    }
    return false;
  }
  static PfRect inside(PfRect r, int32_t n) { return {r.left + n, r.top + n, r.right - n, r.bottom - n}; }

  WindowSystem ws_;
  PfWindow dialog_ = 0;
};

TEST_F(ControlPaint, DialogFaceAndPushButtons) {
  open();
  EXPECT_EQ(at(kBareFace.x, kBareFace.y), PF_FACE_COLOR);
  const int mid = (kOk.top + kOk.bottom) / 2;
  // The default button: a dark frame, then the raised bevel; a face with a dark label.
  EXPECT_EQ(at(kOk.left, mid), PF_DARK_COLOR);
  EXPECT_EQ(at(kOk.left + 1, mid), PF_LIGHT_COLOR);
  EXPECT_EQ(at(kOk.right - 2, mid), PF_DARK_COLOR);
  EXPECT_GT(count(inside(kOk, 4), [](uint32_t p) { return p == PF_FACE_COLOR; }), 1000);
  EXPECT_GT(inked(inside(kOk, 4)), 10);
  // A plain button has no frame: the bevel starts at its edge.
  EXPECT_EQ(at(kCancel.left, mid), PF_LIGHT_COLOR);
  // Disabled: a grey label, nothing dark inside the bevel.
  EXPECT_EQ(inked(inside(kCancel, 3)), 0);
  EXPECT_GT(count(inside(kCancel, 3), [](uint32_t p) { return p != PF_FACE_COLOR; }), 10);
  // Enabled again: the label is dark once more.
  pfEnableWindow(item(CANCEL_ID), 1);
  W::drain();
  EXPECT_GT(inked(inside(kCancel, 3)), 10);
}

TEST_F(ControlPaint, ButtonLooksPressedWhileTheMouseIsDownOnIt) {
  open();
  const int mid = (kOk.top + kOk.bottom) / 2;
  pfPostInput(item(OK_ID), WM_LBUTTONDOWN, MK_LBUTTON, 0, PfPoint{});
  W::drain();
  EXPECT_EQ(at(kOk.left + 1, mid), PF_SHADOW_COLOR);
  EXPECT_GT(inked(inside(kOk, 4)), 10);
  pfPostInput(item(OK_ID), WM_LBUTTONUP, 0, 0, PfPoint{});
  W::drain();
  EXPECT_EQ(at(kOk.left + 1, mid), PF_LIGHT_COLOR);
}

// The focus frame's dots of a button far larger than the screen: its visible
// corner looks like that of a small button.
// Push-like check boxes: drawn as push buttons, marked while checked; the
// plain kind keeps its state when clicked (its owner sets it), the automatic
// kind turns over.
TEST_F(ControlPaint, PushLikeCheckBoxesLookLikeButtonsAndAreMarkedWhenChecked) {
  enum { PLAIN_ID = 1010, AUTO_ID = 1011 };
  const PfRect plain = {10, 10, 70, 40}, automatic = {90, 10, 150, 40};
  TemplateBytes t;
  t.header(WS_POPUP, 2, u"Keys");
  t.item(WS_VISIBLE | (uint32_t)BS_CHECKBOX | BS_PUSHLIKE, PLAIN_ID, PF_DLG_BUTTON, u"A", 5, 5, 30, 15);
  t.item(WS_VISIBLE | (uint32_t)BS_AUTOCHECKBOX | BS_PUSHLIKE, AUTO_ID, PF_DLG_BUTTON, u"B", 45, 5, 30, 15);
  dialog_ = pfCreateDialogIndirect(t.b.data(), (uint32_t)t.b.size(), 0, dlgProc, 0);
  ASSERT_NE(dialog_, 0u);
  pfShowWindow(dialog_, SW_SHOW);
  W::drain();
  auto face = [this](PfRect r, uint32_t colour) {
    return count(inside(r, 4), [colour](uint32_t p) { return p == colour; });
  };
  const int area = (plain.right - plain.left - 8) * (plain.bottom - plain.top - 8);
  for (PfRect r : {plain, automatic}) {
    EXPECT_EQ(at(r.left, r.top + 10), PF_LIGHT_COLOR);  // raised, no check box square
    EXPECT_GT(face(r, PF_FACE_COLOR), area / 2);
    EXPECT_GT(inked(inside(r, 4)), 5);
  }
  pfSendMessage(item(PLAIN_ID), BM_CLICK, 0, 0);
  pfSendMessage(item(AUTO_ID), BM_CLICK, 0, 0);
  W::drain();
  EXPECT_EQ(pfIsDlgButtonChecked(dialog_, PLAIN_ID), (uint32_t)BST_UNCHECKED);
  EXPECT_GT(face(plain, PF_FACE_COLOR), area / 2);
  EXPECT_EQ(pfIsDlgButtonChecked(dialog_, AUTO_ID), (uint32_t)BST_CHECKED);
  pfCheckDlgButton(dialog_, PLAIN_ID, BST_CHECKED);
  W::drain();
  for (PfRect r : {plain, automatic}) {
    EXPECT_EQ(at(r.left, r.top + 10), PF_SHADOW_COLOR);  // sunken
    EXPECT_GT(face(r, PF_SELECTION_COLOR), area / 2);
    EXPECT_GT(count(inside(r, 4), [](uint32_t p) { return darkest(p) > 0x80; }), 3);  // a light label
  }
}

TEST_F(ControlPaint, FocusFrameOfAHugeButtonIsDottedWhereItShows) {
  auto corner = [this](int16_t cx, int16_t cy) {
    TemplateBytes t;
    t.header(WS_POPUP, 1, u"Focus");
    t.item(WS_VISIBLE | WS_TABSTOP, OK_ID, PF_DLG_BUTTON, u"", 5, 5, cx, cy);
    dialog_ = pfCreateDialogIndirect(t.b.data(), (uint32_t)t.b.size(), 0, dlgProc, 0);
    EXPECT_NE(dialog_, 0u);
    pfShowWindow(dialog_, SW_SHOW);
    pfSetFocus(item(OK_ID));
    W::drain();
    std::vector<uint32_t> pixels;
    for (int32_t y = kOk.top; y < kOk.top + 12; y++)
      for (int32_t x = kOk.left; x < kOk.left + 12; x++) pixels.push_back(at(x, y));
    pfDestroyWindow(dialog_);
    W::drain();
    return pixels;
  };
  std::vector<uint32_t> small = corner(50, 14), huge = corner(32000, 32000);
  EXPECT_GE(std::count(small.begin(), small.end(), PF_DARK_COLOR), 8);
  EXPECT_EQ(small, huge);
}

TEST_F(ControlPaint, EditFieldShowsItsTextAndACaretOnlyWhenFocused) {
  open();
  const PfRect inner = inside(kEdit, 2);
  EXPECT_EQ(at(kEdit.left, kEdit.top + 5), PF_SHADOW_COLOR);  // sunken
  EXPECT_EQ(count(inner, [](uint32_t p) { return p != PF_WINDOW_COLOR; }), 0);
  pfSetDlgItemText(dialog_, EDIT_ID, "abc");
  W::drain();
  EXPECT_GT(inked(inner), 10);
  EXPECT_FALSE(caretIn(inner));
  pfSetFocus(item(EDIT_ID));
  W::drain();
  EXPECT_TRUE(caretIn(inner));
  pfSetFocus(item(OK_ID));
  W::drain();
  EXPECT_FALSE(caretIn(inner));
}

TEST_F(ControlPaint, LongTextScrollsSoTheCaretStaysInTheBox) {
  open();
  pfSetFocus(item(EDIT_ID));
  for (int i = 0; i < 40; i++) pfPostMessage(item(EDIT_ID), WM_CHAR, 'm', 0);
  W::drain();
  EXPECT_TRUE(caretIn(inside(kEdit, 2)));
  EXPECT_EQ(at(kEdit.left, kEdit.top + 5), PF_SHADOW_COLOR);  // the text stays inside the frame
  EXPECT_EQ(at(kEdit.left + 1, kEdit.top + 5), PF_DARK_COLOR);
}

TEST_F(ControlPaint, PasswordFieldShowsStarsOnly) {
  open();
  ASSERT_GT(inked(kStars), 10);
  for (int32_t y = kSecret.top; y < kSecret.bottom; y++)
    for (int32_t x = kSecret.left; x < kSecret.right; x++)
      ASSERT_EQ(at(x, y), at(x + kStars.left - kSecret.left, y)) << x << "," << y;
}

TEST_F(ControlPaint, StaticTextIsAlignedAndWrappedByItsStyle) {
  struct Case {
    uint32_t style;
    const char16_t* text;
    bool secondLine;   // ink below the first line
    bool inkAtLeft;    // ink in the first ten pixels
  } const cases[] = {
      {SS_LEFT, u"Name", false, true},
      {SS_CENTER, u"Name", false, false},
      {SS_RIGHT, u"Name", false, false},
      {SS_LEFT, u"Choose one of six characters", true, true},
      {SS_LEFTNOWORDWRAP, u"Choose one of six characters", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << c.style << " text " << std::string(c.text, c.text + 4));
    open(c.style, c.text);
    const PfRect firstLine = {kLabel.left, kLabel.top, kLabel.right, kLabel.top + 14};
    const PfRect below = {kLabel.left, kLabel.top + 18, kLabel.right, kLabel.bottom};
    const PfRect leftEdge = {kLabel.left, kLabel.top, kLabel.left + 10, kLabel.bottom};
    EXPECT_GT(inked(firstLine), 10);
    EXPECT_EQ(inked(below) > 0, c.secondLine);
    EXPECT_EQ(inked(leftEdge) > 0, c.inkAtLeft);
    EXPECT_EQ(at(kLabel.right - 1, kLabel.bottom - 1), PF_FACE_COLOR);
    pfDestroyWindow(dialog_);
  }
}

TEST_F(ControlPaint, ListBoxHighlightsTheChosenRow) {
  open();
  for (const char* row : {"Adapter one", "Adapter two"})
    pfSendDlgItemMessage(dialog_, LIST_ID, LB_ADDSTRING, 0, (PfLParam)row);
  pfSendDlgItemMessage(dialog_, LIST_ID, LB_SETCURSEL, 1, 0);
  W::drain();
  const PfRect rows[] = {{kList.left + 3, kList.top + 2, kList.right - 3, kList.top + PF_LIST_ROW_HEIGHT},
                         {kList.left + 3, kList.top + 17, kList.right - 3, kList.top + 2 * PF_LIST_ROW_HEIGHT}};
  auto chosen = [](uint32_t p) { return p == PF_SELECTION_COLOR; };
  auto light = [](uint32_t p) { return darkest(p) > 0xC0 && p != PF_WINDOW_COLOR; };  // anti-aliased white text
  EXPECT_EQ(count(rows[0], chosen), 0);
  EXPECT_GT(inked(rows[0]), 10);
  EXPECT_GT(count(rows[1], chosen), 500);
  EXPECT_GT(count(rows[1], [](uint32_t p) { return p == PF_SELECTED_TEXT_COLOR; }) + count(rows[1], light), 10);
  EXPECT_EQ(at(kList.right - 10, kList.bottom - 5), PF_WINDOW_COLOR);
  EXPECT_EQ(at(kList.left, kList.bottom - 5), PF_SHADOW_COLOR);

  pfSendDlgItemMessage(dialog_, LIST_ID, LB_SETCURSEL, 0, 0);
  W::drain();
  EXPECT_GT(count(rows[0], chosen), 500);
  EXPECT_EQ(count(rows[1], chosen), 0);
}

TEST_F(ControlPaint, DialogProcedureChoosesTheColours) {
  PfGdiObj red = pfCreateSolidBrush(RED);
  struct Case {
    uint32_t message;  // the one the procedure answers with the red brush
    uint32_t face, label;
  } const cases[] = {
      {WM_CTLCOLORDLG, RED, PF_FACE_COLOR},
      {WM_CTLCOLORSTATIC, PF_FACE_COLOR, RED},
      {WM_CTLCOLORBTN, PF_FACE_COLOR, PF_FACE_COLOR},  // not asked by plain controls
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    gAnswer = [&](uint32_t m, PfWParam, PfLParam) -> PfResult { return m == c.message ? (PfResult)red : 0; };
    open();
    EXPECT_EQ(at(kBareFace.x, kBareFace.y), c.face);
    EXPECT_EQ(at(kLabel.right - 1, kLabel.bottom - 1), c.label);
    EXPECT_EQ(at(kOk.left + 5, kOk.top + 5), PF_FACE_COLOR);
    pfDestroyWindow(dialog_);
  }
  // A procedure that erases the background itself keeps it; an answer
  // that is no brush falls back on the face colour.
  gAnswer = [&](uint32_t m, PfWParam wp, PfLParam) -> PfResult {
    if (m == WM_ERASEBKGND) {
      PfRect all = {0, 0, 400, 200};
      pfFillRect((PfDC)wp, &all, red);
      return 1;
    }
    return m == WM_CTLCOLORSTATIC ? 12345 : 0;
  };
  open();
  EXPECT_EQ(at(kBareFace.x, kBareFace.y), RED);
  EXPECT_EQ(at(kLabel.right - 1, kLabel.bottom - 1), PF_FACE_COLOR);
  pfDeleteObject(red);
}

}  // namespace
