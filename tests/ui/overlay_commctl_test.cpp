// The common controls inside overlay dialogs, painted through the renderer
// from what each control answers to its queries (checked on the recording
// device); and the setup sheet of a flight as an overlay sheet.
#include "overlay_fixture.h"

#include "platform/win/pf_commctl.h"
#include "platform/win/pf_controls.h"
#include "render/color.h"
#include "ui/console_lines.h"
#include "ui/overlay_controls.h"
#include "ui/property_sheet.h"
#include "ui/setup.h"
#include "ui/tuner.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

enum : int32_t { ID_CONTROL = 700, QUIT_TEMPLATE = 138 };

// The dialog procedure behind the controls under test, answering their questions about colours and
// drawing. It is a plain function without an object, so the answers and the record of the
// questions are static and a test sets them directly.
struct Host {
  static std::vector<int32_t> listItemsAsked;  // items of UIM_LISTCOLORS queries
  static uint32_t listBack;
  static int drawOwner;
  static PfResult proc(PfWindow, uint32_t m, PfWParam, PfLParam lp) {
    switch (m) {
      case UIM_LISTCOLORS:
        // Noted in the order asked, so a test can check which items were asked about and also that
        // the list's back came first.
        listItemsAsked.push_back(((ColorQuery*)lp)->item);
        ((ColorQuery*)lp)->back = listBack;
        ((ColorQuery*)lp)->text = 0x00FF00FF;  // magenta: the dialog's answer
        // Nonzero tells the control that the dialog has filled in the colours.
        return 1;
      case UIM_DRAWITEM:
        // Nonzero claims that the dialog has drawn the back itself, and the control then leaves
        // out its own face.
        return drawOwner;
      default:
        return 0;
    }
  }
};
std::vector<int32_t> Host::listItemsAsked;
uint32_t Host::listBack;
int Host::drawOwner;

// 0x00BBGGRR as the recorded vertex colour holds it (0x..RRGGBB).
uint32_t vertexColor(uint32_t bgr) { return (bgr & 0xFF) << 16 | (bgr & 0xFF00) | (bgr >> 16 & 0xFF); }

// One recorded draw reduced to its bounding box, its vertical range in the picture and the colour
// of its first vertex. That is enough to tell what was drawn where.
struct Quad {
  float left, top, right, bottom, vMin, vMax;
  uint32_t color;
};

class OverlayCommonControls : public OverlayTest {
 protected:
  void SetUp() override {
    OverlayTest::SetUp();
    // The static answers outlive a test, so they are put back before the dialog is created and can
    // start asking.
    Host::listItemsAsked.clear();
    Host::listBack = 0x00102030;
    Host::drawOwner = 0;
    dialog_ = uiCreateDialog(gDialogLibrary, QUIT_TEMPLATE, gMainWindow, Host::proc, 0);
    ASSERT_NE(dialog_, 0u);
    pfShowWindow(dialog_, SW_SHOW);
  }
  // A control of the class as a child of the dialog, taken over.
  PfWindow make(const char* cls, int32_t x, int32_t y, int32_t w, int32_t h, int32_t id = ID_CONTROL,
                uint32_t style = 0) {
    PfWindow c = pfCreateWindow(0, cls, "", WS_CHILD | WS_VISIBLE | style, x, y, w, h, dialog_, id, nullptr);
    EXPECT_NE(c, 0u) << cls;
    // From here on the overlay code paints the control when it gets UIM_PAINT. UI_CONTROL_NONE
    // would mean that the class is not one it knows how to draw.
    EXPECT_NE(uiTakeOverControl(c), UI_CONTROL_NONE) << cls;
    return c;
  }
  static std::vector<Quad> quads() {
    std::vector<Quad> out;
    for (const auto& v : draws()) {
      // An empty draw has no first vertex to start the box from.
      if (v.empty()) continue;
      // The box starts as a single point and grows over the other vertices. The top byte of the
      // colour is masked off, so that it compares with what vertexColor() gives.
      Quad q = {v[0].sx, v[0].sy, v[0].sx, v[0].sy, v[0].tv, v[0].tv, v[0].color & 0x00FFFFFF};
      for (const PfTlVertex& p : v) {
        q.left = std::min(q.left, p.sx), q.right = std::max(q.right, p.sx);
        q.top = std::min(q.top, p.sy), q.bottom = std::max(q.bottom, p.sy);
        q.vMin = std::min(q.vMin, p.tv), q.vMax = std::max(q.vMax, p.tv);
      }
      out.push_back(q);
    }
    return out;
  }
  // The controls give their parts in client coordinates, while the recorded vertices are in screen
  // coordinates.
  static PfRect screenRect(PfWindow w, PfRect r) {
    PfPoint a = {r.left, r.top}, b = {r.right, r.bottom};
    pfClientToScreen(w, &a);
    pfClientToScreen(w, &b);
    return PfRect{a.x, a.y, b.x, b.y};
  }
  // The quads drawn over exactly the rectangle.
  static std::vector<Quad> over(const std::vector<Quad>& all, const PfRect& r) {
    // The edges must match to the pixel after cutting off fractions. A part drawn one pixel aside
    // gives an empty list, which is how the tests notice it.
    std::vector<Quad> out;
    for (const Quad& q : all)
      if ((int32_t)q.left == r.left && (int32_t)q.top == r.top && (int32_t)q.right == r.right &&
          (int32_t)q.bottom == r.bottom)
        out.push_back(q);
    return out;
  }
  PfWindow dialog_ = 0;
};

TEST_F(OverlayCommonControls, TheTrackbarsThumbFollowsItsPositionAndTheDialogMayDrawTheBack) {
  PfWindow bar = make(PF_WC_TRACKBAR, 20, 20, 160, 24);
  pfSendMessage(bar, TBM_SETRANGE, 0, pfMakeLong(0, 100));
  // The last case repeats position 100 with the dialog drawing the back, so it is left out of the
  // check that the thumb moves.
  const struct {
    int32_t position;
    int drawOwner;
  } kCases[] = {{0, 0}, {50, 0}, {100, 0}, {100, 1}};
  float lastThumb = -1;
  for (const auto& c : kCases) {
    // Position and drawing in one number: 500 is position 50 in the control's own look, 1001 is
    // position 100 over the dialog's drawing.
    SCOPED_TRACE(c.position * 10 + c.drawOwner);
    Host::drawOwner = c.drawOwner;
    pfSendMessage(bar, TBM_SETPOS, 1, c.position);
    PfRect thumb, channel, all;
    // The rectangles are asked from the trackbar itself, so the test holds for whatever layout the
    // control computes.
    pfSendMessage(bar, TBM_GETTHUMBRECT, 0, (PfLParam)&thumb);
    pfSendMessage(bar, TBM_GETCHANNELRECT, 0, (PfLParam)&channel);
    pfGetWindowRect(bar, &all);
    // Cleared directly before painting, so that the record holds this one paint and nothing from
    // the set-up or from the case before.
    pfRecordClear();
    pfSendMessage(bar, UIM_PAINT, 12, 0);
    std::vector<Quad> q = quads();
    std::vector<Quad> thumbs = over(q, screenRect(bar, thumb));
    ASSERT_EQ(thumbs.size(), 1u) << "the thumb is drawn where the trackbar says it is";
    if (!c.drawOwner) {
      EXPECT_GT(thumbs[0].left, lastThumb) << "the thumb moves right with the position";
    }
    lastThumb = thumbs[0].left;
    // The channel: dark grey in the toolkit's own look, brown over the dialog's drawing.
    std::vector<Quad> channels = over(q, screenRect(bar, channel));
    // Must stop the test here when nothing was drawn, as the next line reads the first entry.
    ASSERT_FALSE(channels.empty());
    EXPECT_EQ(channels[0].color, vertexColor(c.drawOwner ? gDefaultColors[CO_BROWN] : gDefaultColors[CO_DARK_GREY]));
    EXPECT_EQ(over(q, all).size(), c.drawOwner ? 0u : 1u) << "the grey face only without the dialog's drawing";
  }
}

TEST_F(OverlayCommonControls, TheSelectedTabIsDrawnSelected) {
  PfWindow tab = make(PF_WC_TABCONTROL, 10, 10, 300, 120);
  char labels[3][8] = {"One", "Two", "Three"};
  for (int i = 0; i < 3; i++) {
    PfTcItem item = {TCIF_TEXT, 0, 0, labels[i], 0, 0, 0};
    pfSendMessage(tab, TCM_INSERTITEM, (PfWParam)i, (PfLParam)&item);
  }
  for (int32_t chosen : {1, 2}) {
    SCOPED_TRACE(chosen);
    pfSendMessage(tab, TCM_SETCURSEL, (PfWParam)chosen, 0);
    pfRecordClear();
    pfSendMessage(tab, UIM_PAINT, 12, 0);
    std::vector<Quad> q = quads();
    float vOf[3] = {};
    for (int32_t i = 0; i < 3; i++) {
      PfRect r;
      ASSERT_TRUE(pfSendMessage(tab, TCM_GETITEMRECT, (PfWParam)i, (PfLParam)&r));
      PfRect s = screenRect(tab, r);
      // The tab's picture is drawn two pixels narrower than the rectangle the control reports, and
      // over() accepts exact edges only.
      s.right -= 2;
      std::vector<Quad> drawn = over(q, s);
      ASSERT_EQ(drawn.size(), 1u) << "tab " << i;
      // Each tab is one picture whose v range shows which state was taken from the skin. The
      // chosen tab must have the smaller value, as v is smaller in the lower half of the picture.
      vOf[i] = drawn[0].vMax;
    }
    // The chosen tab shows the skin's pushed state (the lower half of the picture).
    for (int32_t i = 0; i < 3; i++) {
      if (i != chosen) {
        EXPECT_LT(vOf[chosen], vOf[i]) << "tab " << i;
      }
    }
  }
}

TEST_F(OverlayCommonControls, ADroppedComboShowsItsItemsInTheDialogsColours) {
  // The height of 120 includes the dropped list; the closed box is lower.
  PfWindow combo = make(PF_WC_COMBOBOX, 20, 20, 160, 120, ID_CONTROL, CBS_DROPDOWNLIST);
  for (const char* item : {"Camel", "Dolphin", "Snipe"}) pfSendMessage(combo, CB_ADDSTRING, 0, (PfLParam)item);
  // Dolphin, item 1, becomes the highlighted item. That is why 1 is missing from the items asked
  // about further down.
  pfSendMessage(combo, CB_SETCURSEL, 1, 0);
  pfRecordClear();
  pfSendMessage(combo, UIM_PAINT, 12, 0);
  EXPECT_TRUE(Host::listItemsAsked.empty()) << "closed, it has no list to ask about";

  pfSendMessage(combo, CB_SHOWDROPDOWN, 1, 0);
  pfRecordClear();
  pfSendMessage(combo, UIM_PAINT, 12, 0);
  PfRect list;
  ASSERT_TRUE(pfSendMessage(combo, CB_GETDROPPEDCONTROLRECT, 0, (PfLParam)&list));
  std::vector<Quad> q = quads();
  std::vector<Quad> back = over(q, list);
  // Item -1 in the questions below stands for the list as a whole. Its answer colours this single
  // quad, and the items follow one by one.
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].color, vertexColor(Host::listBack));
  // Every item is asked about but the highlighted one, drawn yellow whatever the dialog says.
  EXPECT_EQ(Host::listItemsAsked, (std::vector<int32_t>{-1, 0, 2}));
  // Painting the dropped list has entered the combo in the table that pairs it with its list.
  // Destroying the combo must take the entry out again, or a dead window would hold a place.
  EXPECT_EQ(uiComboPairCount(), 1);
  pfDestroyWindow(combo);
  EXPECT_EQ(uiComboPairCount(), 0);
}

TEST_F(OverlayCommonControls, TheTableOfDroppedCombosIsBoundedAndEveryListIsStillDrawn) {
  std::vector<PfWindow> combos;
  // One combo more than the table has places, so the last one finds it full.
  for (int32_t i = 0; i < UI_COMBO_PAIRS + 1; i++) {
    PfWindow c = make(PF_WC_COMBOBOX, 5 + 10 * i, 5, 60, 80, ID_CONTROL + i, CBS_DROPDOWNLIST);
    pfSendMessage(c, CB_ADDSTRING, 0, (PfLParam)"row");
    combos.push_back(c);
  }
  for (PfWindow c : combos) {
    pfSendMessage(c, CB_SHOWDROPDOWN, 1, 0);
    Host::listItemsAsked.clear();
    pfSendMessage(c, UIM_PAINT, 12, 0);
    // No item has been selected, so none is highlighted and item 0 is asked about too.
    EXPECT_EQ(Host::listItemsAsked, (std::vector<int32_t>{-1, 0})) << "the list is drawn past the bound too";
    // Closing a list does not give its place back, as the full count after the loop shows. Only
    // destroying the combo does.
    pfSendMessage(c, CB_SHOWDROPDOWN, 0, 0);
  }
  EXPECT_EQ(uiComboPairCount(), UI_COMBO_PAIRS);
  pfDestroyWindow(combos[0]);
  EXPECT_EQ(uiComboPairCount(), UI_COMBO_PAIRS - 1);
  // This combo found the table full before. Being painted open again is what lets it take the
  // place that was freed.
  pfSendMessage(combos.back(), CB_SHOWDROPDOWN, 1, 0);
  pfSendMessage(combos.back(), UIM_PAINT, 12, 0);
  EXPECT_EQ(uiComboPairCount(), UI_COMBO_PAIRS) << "the freed place is taken";
}

TEST_F(OverlayCommonControls, AnUpDownIsItsTwoArrowHalves) {
  PfWindow updown = make(PF_WC_UPDOWN, 40, 40, 16, 30);
  PfRect r;
  pfGetWindowRect(updown, &r);
  pfRecordClear();
  pfSendMessage(updown, UIM_PAINT, 12, 0);
  std::vector<Quad> q = quads();
  // With a height of 30 the middle is 15 below the top: the upper arrow covers 0 to 15 and the
  // lower one 16 to 30, leaving a one-pixel gap between them.
  int32_t middle = (r.top + r.bottom) / 2;
  EXPECT_EQ(over(q, PfRect{r.left, r.top, r.right, middle}).size(), 1u);
  EXPECT_EQ(over(q, PfRect{r.left, middle + 1, r.right, r.bottom}).size(), 1u);
}

// The setup sheet of a flight.
class OverlaySetup : public OverlayTest {
 protected:
  // The sheet belongs to the program and not to the test, so it is closed here even when a failed
  // check left the test early, and before the fixture beneath it is taken down.
  void TearDown() override {
    suCloseSetup();
    OverlayTest::TearDown();
  }
};

TEST_F(OverlaySetup, HasTheFirstFiveTabsAndOpensOnce) {
  suOpenSetup(0);
  PfWindow sheet = suSetupWindow();
  ASSERT_NE(sheet, 0u);
  EXPECT_TRUE(uiIsOverlayDialog(sheet));
  std::vector<std::string> titles;
  for (int32_t i = 0; i < uiSheetPageCount(sheet); i++) titles.push_back(uiSheetTabTitle(sheet, i));
  EXPECT_EQ(titles, (std::vector<std::string>{"Stick", "Flight", "Sound", "HTH", "Colors"}));
  // Counted with the sheet open. A second opening must then leave the window, this count and the
  // position as they are, and closing must lower the count by exactly one.
  int32_t registered = apRegisteredDialogCount();
  PfRect before;
  pfGetWindowRect(sheet, &before);
  suOpenSetup(0);
  EXPECT_EQ(suSetupWindow(), sheet);
  EXPECT_EQ(apRegisteredDialogCount(), registered);
  PfRect after;
  pfGetWindowRect(sheet, &after);
  EXPECT_EQ(after.top, before.top);
  // The notes tell where the other settings are.
  char note[128] = "";
  pfGetDlgItemText(uiSheetCurrentPage(sheet), 1424, note, sizeof note);
  // Just that there is a note, not its wording, so the text can be edited without touching the
  // test.
  EXPECT_NE(std::string(note), "");
  suCloseSetup();
  EXPECT_EQ(suSetupWindow(), 0u);
  EXPECT_EQ(apRegisteredDialogCount(), registered - 1);
}

TEST_F(OverlaySetup, LiesAtTheLeftEdgeBelowTheConsoleKeepingItsSize) {
  suOpenSetup(0);
  // The place and size without a console. The size is the measure for both console positions
  // below, so a sheet squeezed to fit would be noticed.
  PfRect alone;
  ASSERT_TRUE(pfGetWindowRect(suSetupWindow(), &alone));
  EXPECT_EQ(alone.left, 0);
  EXPECT_EQ(alone.top, 0);
  suCloseSetup();

  ASSERT_EQ(apCreateConsole(), 0);
  for (int atTop : {0, 1}) {
    SCOPED_TRACE(atTop ? "console along the top" : "console along the bottom");
    // The call flips the position and the flag survives from earlier tests, so it is flipped only
    // when it differs from the one wanted.
    if (apConsoleAtTop() != atTop) apToggleConsoleExtra();
    ASSERT_EQ(apConsoleAtTop(), atTop);
    PfRect console;
    ASSERT_EQ(apGetConsoleRect(&console), 0);
    suOpenSetup(0);
    PfRect r;
    ASSERT_TRUE(pfGetWindowRect(suSetupWindow(), &r));
    EXPECT_EQ(r.left, 0);
    if (atTop) {
      // The bottom edge of a rectangle lies just outside it, so equal numbers mean that the two
      // touch without overlapping.
      EXPECT_EQ(r.top, console.bottom);
    } else {
      EXPECT_EQ(r.bottom, console.top) << "no room below: just above it";
    }
    EXPECT_EQ(r.right - r.left, alone.right - alone.left);
    EXPECT_EQ(r.bottom - r.top, alone.bottom - alone.top);
    // Opening an open sheet leaves it where it is, so it has to be closed for the next console
    // position to count.
    suCloseSetup();
  }
  if (apConsoleAtTop()) apToggleConsoleExtra();  // the flag outlives the console
}

// Opens the sheet from the menu panel, then checks three separate ways of closing it: the panels
// closing for a flight, the key reference opening, and the typed FLY. The sheet is opened again
// before each, so that every close has something to do.
TEST_F(OverlaySetup, TheMenuPanelOpensItAndTheFlightAndKeyReferenceCloseIt) {
  ASSERT_EQ(apOpenMenuPanelDlg(), 0);
  PfWindow menu = apMenuPanelWindow();
  ASSERT_NE(menu, 0u);
  pfShowWindow(menu, SW_SHOW);
  click(pfGetDlgItem(menu, 5));
  ASSERT_NE(suSetupWindow(), 0u);
  // A second panel open beside the sheet shows that closing for a flight takes down more than the
  // setup.
  ASSERT_EQ(feOpenRadioTuner(), 0);
  ASSERT_NE(feRadioTunerWindow(), 0u);
  apClosePanelsForFlight();
  EXPECT_EQ(suSetupWindow(), 0u);
  EXPECT_EQ(feRadioTunerWindow(), 0u);
  suOpenSetup(0);
  ASSERT_NE(suSetupWindow(), 0u);
  apOpenKeyReference();
  EXPECT_EQ(suSetupWindow(), 0u);
  apCloseKeyReference();
  suOpenSetup(0);
  cmSubmitLine(".FLY");
  EXPECT_EQ(suSetupWindow(), 0u) << "FLY closes the setup sheet";
}

TEST_F(OverlaySetup, PaintsItsPageControls) {
  suOpenSetup(0);
  PfWindow sheet = suSetupWindow();
  pfShowWindow(sheet, SW_SHOW);
  PfWindow page = uiSheetCurrentPage(sheet);
  ASSERT_NE(page, 0u);
  PfRect dead;
  ASSERT_TRUE(pfGetWindowRect(pfGetDlgItem(page, 1017), &dead));
  pfRecordClear();
  // Only the sheet gets the message; the controls of its page have to be reached through it.
  pfSendMessage(sheet, UIM_PAINT, 12, 0);
  // The dead-band trackbar's face is drawn where it stands.
  size_t faces = 0;
  // Looks at the first vertex of each draw and counts those within one pixel of the trackbar. This
  // is looser than an exact match, as it is about the control being painted at all and not about
  // its parts.
  for (const auto& v : draws())
    if (!v.empty() && (int32_t)v[0].sx >= dead.left - 1 && (int32_t)v[0].sx <= dead.right + 1 &&
        (int32_t)v[0].sy >= dead.top - 1 && (int32_t)v[0].sy <= dead.bottom + 1)
      faces++;
  EXPECT_GE(faces, 3u);  // face, channel, thumb
}

}  // namespace
