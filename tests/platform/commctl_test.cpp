// The common controls by keyboard and mouse: for each control a table of
// input, what the owner hears and the state that follows.
#include "commctl_fixture.h"
#include "platform/win/pf_controls.h"
#include "platform/win/pf_control_paint.h"
#include "platform/win/pf_listbox.h"
#include "platform/win/pf_present.h"

#include <cstring>

namespace {

using I = Input;
// Ids of the controls under test. Several expected lines spell them out, such as "ntf 40" for
// UPDOWN, so a number changed here has to change there too.
const int32_t COMBO = 10, TAB = 20, TRACK = 30, UPDOWN = 40, BUDDY = 41, LIST = 50, BAR = 70;

// Must build the same text as describe() in the fixture, since the two are compared as strings.
std::string cmd(int id, int code) { return "cmd " + std::to_string(id) + " " + std::to_string(code); }

// ---- Combo box ----

struct ComboCase {
  const char* name;
  // A start of -1 means that no item is chosen.
  int items, start;
  std::vector<Input> input;
  std::vector<std::string> heard;
  // The choice after the input, with -1 for none, and 1 if the list is still down.
  int selected, dropped;
};

// A field 22 high over a list of four rows (the control is made 90 high).
const int32_t kFieldY = 10, kRowY = 22 + 1, kRow = 16;

// Row i of the dropped list is hit at kRowY + i * kRow + 4: for Charlie, i = 2, that is 23 + 32 +
// 4 = 59, inside the row's 55 to 70. While the list is down the keys and the mouse only move a
// highlight, so the choice and its CBN_SELCHANGE wait until the list closes with an item taken.
TEST(ComboBox, KeysAndMouse) {
  const std::string sel = cmd(COMBO, CBN_SELCHANGE), dropdown = cmd(COMBO, CBN_DROPDOWN),
                    closeup = cmd(COMBO, CBN_CLOSEUP), ok = cmd(COMBO, CBN_SELENDOK),
                    cancel = cmd(COMBO, CBN_SELENDCANCEL);
  // An item taken from the list is told in the order dropdown, ok, closeup, sel, and sel is left
  // out when the item was chosen already. Closing without taking one has cancel in place of ok.
  const ComboCase cases[] = {
      {"down chooses the first", 4, -1, {{I::KEY, VK_DOWN}}, {sel}, 0, 0},
      {"up chooses the one before", 4, 2, {{I::KEY, VK_UP}}, {sel}, 1, 0},
      {"up at the top does nothing", 4, 0, {{I::KEY, VK_UP}}, {}, 0, 0},
      {"end goes to the last", 4, 0, {{I::KEY, VK_END}}, {sel}, 3, 0},
      {"a letter finds its item", 4, 0, {{I::CHAR, 'c'}}, {sel}, 2, 0},
      {"F4 drops the list", 4, 0, {{I::KEY, VK_F4}}, {dropdown}, 0, 1},
      {"Alt+Down drops the list", 4, 0, {{I::SYSKEY, VK_DOWN}}, {dropdown}, 0, 1},
      {"dropped, Enter takes the highlight",
       4, 0, {{I::KEY, VK_F4}, {I::KEY, VK_DOWN}, {I::KEY, VK_DOWN}, {I::KEY, VK_RETURN}},
       {dropdown, ok, closeup, sel}, 2, 0},
      {"dropped, Esc keeps the choice", 4, 0, {{I::KEY, VK_F4}, {I::KEY, VK_DOWN}, {I::KEY, VK_ESCAPE}},
       {dropdown, cancel, closeup}, 0, 0},
      {"dropped, Enter on the same item tells no change", 4, 1, {{I::KEY, VK_F4}, {I::KEY, VK_RETURN}},
       {dropdown, ok, closeup}, 1, 0},
      {"a click on the field drops the list", 4, 0, {{I::CLICK, 20, kFieldY}}, {dropdown}, 0, 1},
      {"a click on an item takes it",
       4, 0, {{I::CLICK, 20, kFieldY}, {I::DOWN, 20, kRowY + 2 * kRow + 4}, {I::UP, 20, kRowY + 2 * kRow + 4}},
       {dropdown, ok, closeup, sel}, 2, 0},
      {"a press outside closes without a change",
       4, 0, {{I::CLICK, 20, kFieldY}, {I::DOWN, -20, 5}}, {dropdown, cancel, closeup}, 0, 0},
      {"the mouse moving over the list moves the highlight only",
       4, 0, {{I::CLICK, 20, kFieldY}, {I::MOVE, 20, kRowY + 3 * kRow + 4}}, {dropdown}, 0, 1},
      {"an empty list drops and closes quietly", 0, -1, {{I::KEY, VK_F4}, {I::KEY, VK_RETURN}},
       {dropdown, ok, closeup}, -1, 0},
  };
  static const char* const kItems[] = {"Alpha", "Bravo", "Charlie", "Delta"};
  for (const ComboCase& c : cases) {
    SCOPED_TRACE(c.name);
    ControlOwner owner;
    // The 90 is the height with the list down: the 22 of the field and four rows of 16, with a few
    // pixels left for the borders.
    PfWindow combo = owner.make(PF_WC_COMBOBOX, COMBO, (uint32_t)CBS_DROPDOWNLIST | WS_TABSTOP, 10, 10, 150, 90);
    for (int i = 0; i < c.items; i++) pfSendMessage(combo, CB_ADDSTRING, 0, (PfLParam)kItems[i]);
    // A start of -1 goes through the cast as the message's own value for no choice.
    pfSendMessage(combo, CB_SETCURSEL, (PfWParam)c.start, 0);
    pfSetFocus(combo);
    // Cleared last, so that filling the box and giving it the focus are not counted as heard.
    ControlOwner::events.clear();
    ControlOwner::feed(combo, c.input);
    EXPECT_EQ(joined(ControlOwner::events), joined(c.heard));
    EXPECT_EQ(pfSendMessage(combo, CB_GETCURSEL, 0, 0), c.selected);
    EXPECT_EQ(pfSendMessage(combo, CB_GETDROPPEDSTATE, 0, 0), c.dropped);
    PfRect r;
    pfGetClientRect(combo, &r);
    // The window itself shrinks and grows: it is exactly as high as the field when, and only when,
    // the list is closed.
    EXPECT_EQ(r.bottom == PF_COMBO_FIELD_HEIGHT, c.dropped == 0) << "height " << r.bottom;
  }
}

TEST(ComboBox, MessagesAnswerAsTheStandardOnes) {
  ControlOwner owner;
  PfWindow combo = owner.make(PF_WC_COMBOBOX, COMBO, CBS_DROPDOWNLIST, 10, 10, 150, 90);
  EXPECT_EQ(pfSendMessage(combo, CB_GETCURSEL, 0, 0), CB_ERR);
  EXPECT_EQ(pfSendMessage(combo, CB_ADDSTRING, 0, (PfLParam) "Spad"), 0);
  EXPECT_EQ(pfSendMessage(combo, CB_ADDSTRING, 0, (PfLParam) "Camel"), 1);
  // Inserting at 0 moves the others down, giving Albatros, Spad, Camel; the indexes below count on
  // that order.
  EXPECT_EQ(pfSendMessage(combo, CB_INSERTSTRING, 0, (PfLParam) "Albatros"), 0);
  EXPECT_EQ(pfSendMessage(combo, CB_SETITEMDATA, 2, 77), 1);
  EXPECT_EQ(pfSendMessage(combo, CB_GETITEMDATA, 2, 0), 77);
  // The whole text has to match, but not its case: "camel" finds Camel, while "Cam" on the next
  // line finds nothing. A start of -1 searches from the top.
  EXPECT_EQ(pfSendMessage(combo, CB_FINDSTRINGEXACT, (PfWParam)-1, (PfLParam) "camel"), 2);
  EXPECT_EQ(pfSendMessage(combo, CB_FINDSTRINGEXACT, (PfWParam)-1, (PfLParam) "Cam"), CB_ERR);
  // This search is content with the beginning of an item, so "sp" finds and chooses Spad.
  EXPECT_EQ(pfSendMessage(combo, CB_SELECTSTRING, (PfWParam)-1, (PfLParam) "sp"), 1);
  EXPECT_EQ(pfSendMessage(combo, CB_GETCURSEL, 0, 0), 1);
  char text[PF_COMBO_TEXT];
  // The answer is the length without the closing zero.
  EXPECT_EQ(pfSendMessage(combo, CB_GETLBTEXT, 1, (PfLParam)text), 4);
  EXPECT_STREQ(text, "Spad");
  EXPECT_EQ(pfSendMessage(combo, CB_GETLBTEXT, 3, (PfLParam)text), CB_ERR);
  EXPECT_EQ(pfSendMessage(combo, CB_SETCURSEL, 9, 0), CB_ERR);
  EXPECT_EQ(pfSendMessage(combo, CB_GETCURSEL, 0, 0), CB_ERR);  // out of range clears
  pfSendMessage(combo, CB_SETCURSEL, 1, 0);
  // The answer is the number of items left. Albatros goes, so Spad, the chosen item, moves from 1
  // to 0, and Camel takes its data 77 along from 2 to 1.
  EXPECT_EQ(pfSendMessage(combo, CB_DELETESTRING, 0, 0), 2);
  EXPECT_EQ(pfSendMessage(combo, CB_GETCURSEL, 0, 0), 0);  // the choice follows its item
  EXPECT_EQ(pfSendMessage(combo, CB_GETITEMDATA, 1, 0), 77);
  EXPECT_TRUE(ControlOwner::events.empty()) << joined(ControlOwner::events);  // messages tell nothing
  // The list holds a bounded number of items.
  pfSendMessage(combo, CB_RESETCONTENT, 0, 0);
  // After the reset the indexes start at 0 again, so each answer equals i until the list is full.
  for (int i = 0; i < PF_COMBO_ITEMS; i++) ASSERT_EQ(pfSendMessage(combo, CB_ADDSTRING, 0, (PfLParam) "x"), i);
  EXPECT_EQ(pfSendMessage(combo, CB_ADDSTRING, 0, (PfLParam) "x"), CB_ERRSPACE);
  std::string longText(500, 'w');
  // Inserting is refused in a full list just as adding is.
  EXPECT_EQ(pfSendMessage(combo, CB_INSERTSTRING, 0, (PfLParam)longText.c_str()), CB_ERRSPACE);
}

TEST(ComboBox, LongListScrollsByItsBarAndFollowsTheHighlight) {
  ControlOwner owner;
  PfWindow combo = owner.make(PF_WC_COMBOBOX, COMBO, CBS_DROPDOWNLIST, 10, 10, 150, 90);
  for (int i = 0; i < 12; i++) pfSendMessage(combo, CB_ADDSTRING, 0, (PfLParam) "row");
  // F4 drops the list; the bar belongs to the dropped list, so its layout can be asked for only
  // after this.
  ControlOwner::feed(combo, {{I::KEY, VK_F4}});
  PfScrollInfo s = {};
  ASSERT_EQ(pfSendMessage(combo, SBM_GETSCROLLINFO, SB_VERT, (PfLParam)&s), 1);
  EXPECT_EQ(s.shown, 1);
  // Four rows in view out of twelve, which makes 12 - 4 = 8 the last possible top row.
  EXPECT_EQ(s.page, 4);
  // The down arrow: one row; below the thumb: a page less one.
  ControlOwner::feed(combo, {{I::CLICK, s.bar.left + 4, s.bar.bottom - 4}});
  EXPECT_EQ(pfSendMessage(combo, CB_GETTOPINDEX, 0, 0), 1);
  // Two pixels above the down arrow is the channel below the thumb. The top row goes from 1 to 1 +
  // (4 - 1) = 4, so one row of the old page stays in view.
  ControlOwner::feed(combo, {{I::CLICK, s.bar.left + 4, s.bar.bottom - PF_SCROLL_ARROW - 2}});
  EXPECT_EQ(pfSendMessage(combo, CB_GETTOPINDEX, 0, 0), 4);
  // Clicks on the bar are neither a choice nor a press outside, so the list stays down.
  EXPECT_EQ(pfSendMessage(combo, CB_GETDROPPEDSTATE, 0, 0), 1);
  // The keys keep the highlight in view.
  ControlOwner::feed(combo, {{I::KEY, VK_HOME}});
  EXPECT_EQ(pfSendMessage(combo, CB_GETTOPINDEX, 0, 0), 0);
  ControlOwner::feed(combo, {{I::KEY, VK_END}});
  // End puts the highlight on row 11, and the list scrolls just far enough to show it as the last
  // of four, from row 8.
  EXPECT_EQ(pfSendMessage(combo, CB_GETTOPINDEX, 0, 0), 8);
  // Losing the focus closes it without a change.
  ControlOwner::events.clear();
  pfSetFocus(owner.window());
  EXPECT_EQ(pfSendMessage(combo, CB_GETDROPPEDSTATE, 0, 0), 0);
  // The highlight stood on the last row, but leaving takes nothing: there is still no choice.
  EXPECT_EQ(pfSendMessage(combo, CB_GETCURSEL, 0, 0), CB_ERR);
  // The cancel is told before anything else that losing the focus brings.
  EXPECT_EQ(ControlOwner::events.front(), cmd(COMBO, CBN_SELENDCANCEL));
}

TEST(ComboBox, DroppedListLiesOverItsNeighboursForTheMouse) {
  ControlOwner owner;
  PfWindow combo = owner.make(PF_WC_COMBOBOX, COMBO, CBS_DROPDOWNLIST, 10, 10, 150, 90);
  PfWindow below = owner.make("Button", 99, BS_PUSHBUTTON, 10, 40, 150, 30, "Below");
  for (const char* s : {"a", "b", "c"}) pfSendMessage(combo, CB_ADDSTRING, 0, (PfLParam)s);
  // With the list up, the combo box covers only y = 10 to 32 of the owner, so the point at y = 50
  // belongs to the button.
  EXPECT_EQ(pfChildWindowFromPoint(owner.window(), PfPoint{20, 50}), below);
  pfSendMessage(combo, CB_SHOWDROPDOWN, 1, 0);
  // The same point is now y = 40 of the combo box, inside its list. The list wins although the
  // button was made later, and the button has the point back once the list is closed.
  EXPECT_EQ(pfChildWindowFromPoint(owner.window(), PfPoint{20, 50}), combo);
  pfSendMessage(combo, CB_SHOWDROPDOWN, 0, 0);
  EXPECT_EQ(pfChildWindowFromPoint(owner.window(), PfPoint{20, 50}), below);
}

// ---- Tab control ----

struct TabCase {
  const char* name;
  int start;
  bool refuse;  // the owner answers TCN_SELCHANGING with 1
  // Coordinates of -1 stand for the third tab's middle and are replaced once the tab exists.
  std::vector<Input> input;
  int heard;    // 0 nothing, 1 changing only, 2 changing and change
  int selected;
};

TEST(TabControl, KeysAndMouse) {
  // The third tab's middle, and a point below the tabs.
  const int32_t x3 = -1, y3 = -1;
  // A change is always asked about before it is made: the owner hears TCN_SELCHANGING, and
  // TCN_SELCHANGE follows only if it did not refuse. A key or click that leads to the tab already
  // chosen is not even asked about.
  const TabCase cases[] = {
      {"right moves on", 0, false, {{I::KEY, VK_RIGHT}}, 2, 1},
      {"left at the first stays", 0, false, {{I::KEY, VK_LEFT}}, 0, 0},
      {"end goes to the last", 0, false, {{I::KEY, VK_END}}, 2, 2},
      {"home goes to the first", 2, false, {{I::KEY, VK_HOME}}, 2, 0},
      {"a click on a tab chooses it", 0, false, {{I::DOWN, x3, y3}}, 2, 2},
      {"a click on the chosen tab tells nothing", 2, false, {{I::DOWN, x3, y3}}, 0, 2},
      {"a click below the tabs does nothing", 0, false, {{I::DOWN, x3, 150}}, 0, 0},
      {"a click right of the last tab does nothing", 0, false, {{I::DOWN, 290, y3}}, 0, 0},
      {"the owner may refuse", 0, true, {{I::KEY, VK_RIGHT}}, 1, 0},
  };
  for (const TabCase& c : cases) {
    SCOPED_TRACE(c.name);
    ControlOwner owner;
    PfWindow tab = owner.make(PF_WC_TABCONTROL, TAB, WS_TABSTOP, 10, 10, 300, 200);
    for (const char* s : {"Stick", "Flight", "Sound"}) {
      PfTcItem item = {TCIF_TEXT, 0, 0, (char*)s, 0, 0, 0};
      // Index 9 is past the end, which appends, so the tabs keep the order of the list above.
      pfSendMessage(tab, TCM_INSERTITEM, 9, (PfLParam)&item);
    }
    // The answer is the tab chosen before, and that is 0 because the first tab inserted comes
    // chosen. Setting it by message sends the owner no notification.
    EXPECT_EQ(pfSendMessage(tab, TCM_SETCURSEL, (PfWParam)c.start, 0), 0);
    PfRect third;
    ASSERT_EQ(pfSendMessage(tab, TCM_GETITEMRECT, 2, (PfLParam)&third), 1);
    std::vector<Input> input = c.input;
    // Works on a copy, as the table is const. Key input is left alone: no key code is -1, and its
    // b is 0.
    for (Input& i : input) {
      if (i.a == x3) i.a = (third.left + third.right) / 2;
      if (i.b == y3) i.b = (third.top + third.bottom) / 2;
    }
    pfSetFocus(tab);
    // Refuses the question alone; other notifications still get 0.
    if (c.refuse) ControlOwner::notifyAnswer = [](int32_t code) { return code == TCN_SELCHANGING ? 1 : 0; };
    ControlOwner::events.clear();
    ControlOwner::feed(tab, input);
    // The expected lines are built from the count: 1 gives the question, 2 the question and the
    // change that followed.
    std::vector<std::string> heard;
    if (c.heard >= 1) heard.push_back("ntf 20 " + std::to_string(TCN_SELCHANGING));
    if (c.heard >= 2) heard.push_back("ntf 20 " + std::to_string(TCN_SELCHANGE));
    EXPECT_EQ(joined(ControlOwner::events), joined(heard));
    EXPECT_EQ(pfSendMessage(tab, TCM_GETCURSEL, 0, 0), c.selected);
  }
}

TEST(TabControl, ItemsRectanglesAndDisplayArea) {
  ControlOwner owner;
  PfWindow tab = owner.make(PF_WC_TABCONTROL, TAB, 0, 10, 10, 300, 200);
  // No tabs, no choice; the first insertion changes that by itself.
  EXPECT_EQ(pfSendMessage(tab, TCM_GETCURSEL, 0, 0), -1);
  char one[] = "One", two[] = "Two";
  // Only a carries TCIF_PARAM, so its 11 can be told apart when it is read back from its new
  // place.
  PfTcItem a = {TCIF_TEXT | TCIF_PARAM, 0, 0, one, 0, 0, 11}, b = {TCIF_TEXT, 0, 0, two, 0, 0, 0};
  EXPECT_EQ(pfSendMessage(tab, TCM_INSERTITEM, 0, (PfLParam)&a), 0);
  EXPECT_EQ(pfSendMessage(tab, TCM_GETCURSEL, 0, 0), 0);  // the first tab comes chosen
  EXPECT_EQ(pfSendMessage(tab, TCM_INSERTITEM, 0, (PfLParam)&b), 0);  // before it
  EXPECT_EQ(pfSendMessage(tab, TCM_GETCURSEL, 0, 0), 1);  // the choice follows its tab
  char text[16];
  PfTcItem got = {TCIF_TEXT | TCIF_PARAM, 0, 0, text, (int32_t)sizeof text, 0, 0};
  // One was pushed to index 1 by Two, and its text and param have moved with it.
  ASSERT_EQ(pfSendMessage(tab, TCM_GETITEM, 1, (PfLParam)&got), 1);
  EXPECT_STREQ(text, "One");
  EXPECT_EQ(got.param, 11);
  PfRect r0, r1;
  ASSERT_EQ(pfSendMessage(tab, TCM_GETITEMRECT, 0, (PfLParam)&r0), 1);
  ASSERT_EQ(pfSendMessage(tab, TCM_GETITEMRECT, 1, (PfLParam)&r1), 1);
  // The tabs touch, with no gap between one's right edge and the next one's left.
  EXPECT_EQ(r0.right, r1.left);
  EXPECT_GT(r0.right - r0.left, 20);
  // Index 2 is one past the last of two tabs and is answered with 0.
  EXPECT_EQ(pfSendMessage(tab, TCM_GETITEMRECT, 2, (PfLParam)&r1), 0);
  // The display area and the window rectangle round it are inverses.
  PfRect area = {0, 0, 300, 200};
  // wp = 0 turns the control's rectangle into the area left for pages, which starts below the
  // tabs; wp = 1 goes the other way. Putting one result into the other must give back 0, 0, 300,
  // 200 exactly.
  pfSendMessage(tab, TCM_ADJUSTRECT, 0, (PfLParam)&area);
  EXPECT_GT(area.top, r0.bottom);
  pfSendMessage(tab, TCM_ADJUSTRECT, 1, (PfLParam)&area);
  EXPECT_EQ(area.left, 0);
  EXPECT_EQ(area.top, 0);
  EXPECT_EQ(area.right, 300);
  EXPECT_EQ(area.bottom, 200);
  // Removes the chosen tab, One. The choice goes to the tab that remains, and the owner hears
  // nothing of it.
  EXPECT_EQ(pfSendMessage(tab, TCM_DELETEITEM, 1, 0), 1);
  EXPECT_EQ(pfSendMessage(tab, TCM_GETITEMCOUNT, 0, 0), 1);
  EXPECT_EQ(pfSendMessage(tab, TCM_GETCURSEL, 0, 0), 0);
  EXPECT_TRUE(ControlOwner::events.empty()) << joined(ControlOwner::events);
}

// ---- Trackbar ----

struct TrackCase {
  const char* name;
  // TBS_HORZ or TBS_VERT; it decides both the shape the control is made in and whether the owner
  // hears "hs" or "vs".
  uint32_t style;
  int start;
  std::vector<Input> input;
  // The first number is the scroll code: 0 and 1 for a line, 2 and 3 for a page, 5 while the thumb
  // is dragged, 4 when it is let go, 6 and 7 for the two ends, 8 when the input is over. Only 4
  // and 5 carry the position.
  std::vector<std::string> heard;
  int pos;
};

// A pixel becomes a position through the channel's 184 pixels: a thumb dragged to 146 is at (146 -
// 8) * 100 / 184 = 75. A page is 20, so a press beside the thumb goes from 50 to 70 or 30. Each
// finished piece of input ends with code 8, also when the position could not move.
TEST(Trackbar, KeysAndMouse) {
  // 0..100 across 200 pixels: the channel runs from 8 to 192, the thumb of
  // position 50 is centred at 100.
  const TrackCase cases[] = {
      {"right steps a line up", TBS_HORZ, 50, {{I::KEY, VK_RIGHT}}, {"hs 1 0", "hs 8 0"}, 51},
      {"left steps a line down", TBS_HORZ, 50, {{I::KEY, VK_LEFT}}, {"hs 0 0", "hs 8 0"}, 49},
      {"down on a vertical one", TBS_VERT, 50, {{I::KEY, VK_DOWN}}, {"vs 1 0", "vs 8 0"}, 51},
      {"page down", TBS_HORZ, 50, {{I::KEY, VK_NEXT}}, {"hs 3 0", "hs 8 0"}, 70},
      {"page up", TBS_HORZ, 50, {{I::KEY, VK_PRIOR}}, {"hs 2 0", "hs 8 0"}, 30},
      {"home", TBS_HORZ, 50, {{I::KEY, VK_HOME}}, {"hs 6 0", "hs 8 0"}, 0},
      {"end", TBS_HORZ, 50, {{I::KEY, VK_END}}, {"hs 7 0", "hs 8 0"}, 100},
      {"past the end stays there", TBS_HORZ, 100, {{I::KEY, VK_RIGHT}}, {"hs 1 0", "hs 8 0"}, 100},
      {"a held key repeats; one end on release", TBS_HORZ, 50,
       {{I::KEYDOWN, VK_RIGHT}, {I::KEYDOWN, VK_RIGHT}, {I::KEYUP, VK_RIGHT}}, {"hs 1 0", "hs 1 0", "hs 8 0"}, 52},
      {"dragging the thumb", TBS_HORZ, 50, {{I::DOWN, 100, 15}, {I::MOVE, 146, 15}, {I::UP, 146, 15}},
       {"hs 5 75", "hs 4 75", "hs 8 0"}, 75},
      {"a drag that goes nowhere", TBS_HORZ, 50, {{I::DOWN, 100, 15}, {I::UP, 100, 15}}, {"hs 4 50", "hs 8 0"}, 50},
      {"dragging past the end", TBS_HORZ, 50, {{I::DOWN, 101, 15}, {I::MOVE, 400, 15}, {I::UP, 400, 15}},
       {"hs 5 100", "hs 4 100", "hs 8 0"}, 100},
      {"a press right of the thumb pages", TBS_HORZ, 50, {{I::DOWN, 170, 15}, {I::UP, 170, 15}},
       {"hs 3 0", "hs 8 0"}, 70},
      {"a press left of the thumb pages", TBS_HORZ, 50, {{I::DOWN, 20, 15}, {I::UP, 20, 15}}, {"hs 2 0", "hs 8 0"},
       30},
  };
  for (const TrackCase& c : cases) {
    SCOPED_TRACE(c.name);
    ControlOwner owner;
    int vertical = (c.style & TBS_VERT) != 0;
    // The long side follows the style, 200 by 30 or 30 by 200.
    PfWindow t = owner.make(PF_WC_TRACKBAR, TRACK, c.style | WS_TABSTOP, 10, 10, vertical ? 30 : 200,
                            vertical ? 200 : 30);
    pfSendMessage(t, TBM_SETRANGE, 1, pfMakeLong(0, 100));
    pfSendMessage(t, TBM_SETPOS, 1, c.start);
    // Setting the range and the position by message is not meant to be heard, so counting starts
    // here.
    ControlOwner::events.clear();
    pfSetFocus(t);
    ControlOwner::feed(t, c.input);
    EXPECT_EQ(joined(ControlOwner::events), joined(c.heard));
    EXPECT_EQ(pfSendMessage(t, TBM_GETPOS, 0, 0), c.pos);
    // The mouse capture taken by a press must be given back by the release; if it stayed, later
    // mouse input would keep going to this control.
    EXPECT_EQ(pfGetCapture(), 0u);
  }
}

TEST(Trackbar, RangeSizesAndRectangles) {
  ControlOwner owner;
  PfWindow t = owner.make(PF_WC_TRACKBAR, TRACK, 0, 10, 10, 200, 30);
  // The maximum a new trackbar has before anyone sets a range.
  EXPECT_EQ(pfSendMessage(t, TBM_GETRANGEMAX, 0, 0), 100);
  pfSendMessage(t, TBM_SETRANGE, 1, pfMakeLong(0, 20000));  // the widest range the pages use
  EXPECT_EQ(pfSendMessage(t, TBM_GETRANGEMAX, 0, 0), 20000);
  pfSendMessage(t, TBM_SETPOS, 1, 30000);
  // 30000 is held to the end of the range.
  EXPECT_EQ(pfSendMessage(t, TBM_GETPOS, 0, 0), 20000);
  pfSendMessage(t, TBM_SETRANGEMAX, 1, 50);
  // Shrinking the range to 50 pulls the position down from 20000 with it.
  EXPECT_EQ(pfSendMessage(t, TBM_GETPOS, 0, 0), 50);
  // Answers with the page size it replaces, 20, which is why a page step in the table above goes
  // from 50 to 70.
  EXPECT_EQ(pfSendMessage(t, TBM_SETPAGESIZE, 0, 5), 20);
  EXPECT_EQ(pfSendMessage(t, TBM_GETPAGESIZE, 0, 0), 5);
  // 0 is asked for, and the old size, 1, comes back. The size is then still 1, since a line of 0
  // would leave the arrow keys without effect.
  EXPECT_EQ(pfSendMessage(t, TBM_SETLINESIZE, 0, 0), 1);
  EXPECT_EQ(pfSendMessage(t, TBM_GETLINESIZE, 0, 0), 1);  // at least one
  PfRect thumb, channel;
  pfSendMessage(t, TBM_GETTHUMBRECT, 0, (PfLParam)&thumb);
  pfSendMessage(t, TBM_GETCHANNELRECT, 0, (PfLParam)&channel);
  // At the end of the range the thumb's centre lies on the channel's edge, so half of the thumb
  // sticks out past the channel.
  EXPECT_EQ((thumb.left + thumb.right) / 2, channel.right);  // at the maximum
  EXPECT_TRUE(ControlOwner::events.empty()) << joined(ControlOwner::events);
}

// ---- Up-down with its buddy ----

struct UpDownCase {
  const char* name;
  uint32_t style;
  int start;
  int refuse;  // the owner refuses UDN_DELTAPOS
  // The table's first input decides the target: a KEY means the whole list goes to the buddy.
  std::vector<Input> input;  // to the up-down, or to the buddy for keys
  std::vector<std::string> heard;
  int pos;
};

// A step is first offered to the owner as UDN_DELTAPOS with the old position and the delta. If it
// is accepted and the position changes, "vs 4" tells the new one, and "vs 8 0" ends the input. At
// 10 of 0..10 the step up has nowhere to go, so "vs 4" is missing; with UDS_WRAP it goes round to
// 0.
TEST(UpDown, ArrowsKeysAndBuddy) {
  const std::string delta = "ntf 40 " + std::to_string(UDN_DELTAPOS);
  // UDS_SETBUDDYINT writes the position into the buddy's text, UDS_AUTOBUDDY finds the buddy
  // without being told, and UDS_ARROWKEYS makes Up and Down in the buddy count as the arrows.
  const uint32_t kBase = UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS;
  const UpDownCase cases[] = {
      {"the upper arrow", kBase, 5, 0, {{I::DOWN, 5, 3}, {I::UP, 5, 3}}, {delta + " pos 5 delta 1", "vs 4 6", "vs 8 0"}, 6},
      {"the lower arrow", kBase, 5, 0, {{I::DOWN, 5, 20}, {I::UP, 5, 20}},
       {delta + " pos 5 delta -1", "vs 4 4", "vs 8 0"}, 4},
      {"Up in the buddy", kBase, 5, 0, {{I::KEY, VK_UP}}, {delta + " pos 5 delta 1", "vs 4 6", "vs 8 0"}, 6},
      {"Down in the buddy", kBase, 5, 0, {{I::KEY, VK_DOWN}}, {delta + " pos 5 delta -1", "vs 4 4", "vs 8 0"}, 4},
      {"at the upper end", kBase, 10, 0, {{I::DOWN, 5, 3}, {I::UP, 5, 3}}, {delta + " pos 10 delta 1", "vs 8 0"}, 10},
      {"wrapping round", kBase | UDS_WRAP, 10, 0, {{I::DOWN, 5, 3}, {I::UP, 5, 3}},
       {delta + " pos 10 delta 1", "vs 4 0", "vs 8 0"}, 0},
      {"the owner refuses", kBase, 5, 1, {{I::DOWN, 5, 3}, {I::UP, 5, 3}}, {delta + " pos 5 delta 1", "vs 8 0"}, 5},
      {"no arrow keys without UDS_ARROWKEYS", kBase & ~UDS_ARROWKEYS, 5, 0, {{I::KEY, VK_UP}}, {}, 5},
  };
  for (const UpDownCase& c : cases) {
    SCOPED_TRACE(c.name);
    ControlOwner owner;
    // Made before the up-down on purpose: UDS_AUTOBUDDY takes the window that comes just before
    // it.
    PfWindow buddy = owner.make("Edit", BUDDY, WS_BORDER | WS_TABSTOP, 10, 10, 80, 24);
    // The place 0, 0 does not matter, since the control moves itself to its buddy's side.
    PfWindow ud = owner.make(PF_WC_UPDOWN, UPDOWN, c.style, 0, 0, 16, 24);
    EXPECT_EQ((PfWindow)pfSendMessage(ud, UDM_GETBUDDY, 0, 0), buddy);
    pfSendMessage(ud, UDM_SETRANGE32, 0, 10);
    pfSendMessage(ud, UDM_SETPOS32, 0, c.start);
    // A nonzero answer to UDN_DELTAPOS stops the step.
    if (c.refuse) ControlOwner::notifyAnswer = [](int32_t) { return (PfResult)1; };
    ControlOwner::events.clear();
    pfSetFocus(buddy);
    bool keys = c.input.front().kind == Input::KEY;
    ControlOwner::feed(keys ? buddy : ud, c.input);
    EXPECT_EQ(joined(ControlOwner::events), joined(c.heard));
    EXPECT_EQ(pfSendMessage(ud, UDM_GETPOS32, 0, 0), c.pos);
    char text[16];
    pfGetWindowText(buddy, text, sizeof text);
    // Holds in each row of the table, also where the step was refused or the end was reached: the
    // text always agrees with the position.
    EXPECT_EQ(std::string(text), std::to_string(c.pos));
  }
}

TEST(UpDown, SitsAtItsBuddysRightAndReadsItsText) {
  ControlOwner owner;
  PfWindow buddy = owner.make("Edit", BUDDY, WS_BORDER, 10, 10, 80, 24);
  PfWindow ud = owner.make(PF_WC_UPDOWN, UPDOWN, UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY, 0, 0, 16, 24);
  PfRect b, u;
  pfGetWindowRect(buddy, &b);
  pfGetWindowRect(ud, &u);
  // The edit makes room inside its own place: it ends where the up-down begins, and the two
  // together are still the 80 wide that the edit was alone.
  EXPECT_EQ(b.right, u.left);
  EXPECT_EQ(u.right - b.left, 80);
  EXPECT_EQ(u.top, b.top);
  // The upper end goes in the low word and the lower end in the high word, so this is the range 0
  // to 60.
  pfSendMessage(ud, UDM_SETRANGE, 0, pfMakeLong(60, 0));
  EXPECT_EQ(pfSendMessage(ud, UDM_GETRANGE, 0, 0), pfMakeLong(60, 0));
  pfSetWindowText(buddy, "42");
  // The position is read from the buddy's text, not from a stored number, so typing counts without
  // any message to the up-down.
  EXPECT_EQ(pfSendMessage(ud, UDM_GETPOS, 0, 0), 42);
  pfSetWindowText(buddy, "99");
  EXPECT_EQ(pfSendMessage(ud, UDM_GETPOS, 0, 0), 60);  // held to the range
  pfSetWindowText(buddy, "4x");
  // The high word marks an answer that could not be read as a number.
  EXPECT_NE(pfSendMessage(ud, UDM_GETPOS, 0, 0) >> 16, 0);  // not a number
  // The old position comes back as 60, left from the 99 that was held to the range; the unreadable
  // "4x" did not touch it.
  EXPECT_EQ(pfSendMessage(ud, UDM_SETPOS, 0, 7), 60);
  char text[8];
  pfGetWindowText(buddy, text, sizeof text);
  EXPECT_STREQ(text, "7");
  // The buddy goes first: its procedure is its own again and nothing dangles.
  pfDestroyWindow(buddy);
  // With its buddy destroyed the control answers 0 for it and works on alone: the click takes it
  // from 7 to 8.
  EXPECT_EQ(pfSendMessage(ud, UDM_GETBUDDY, 0, 0), 0);
  ControlOwner::feed(ud, {{I::CLICK, 5, 3}});
  EXPECT_EQ(pfSendMessage(ud, UDM_GETPOS32, 0, 0), 8);
}

// ---- List view ----

struct ListCase {
  const char* name;
  int start;          // the row chosen first (-1 none)
  bool refuse;        // the owner refuses LVN_ITEMCHANGING
  std::vector<Input> input;
  std::vector<std::string> heard;
  // The chosen row and the first row in view after the input.
  int chosen, top;
};

// One row at most is chosen, so moving the choice is two changes: the old row gives up its state,
// then the new row gets it. Each is asked about with LVN_ITEMCHANGING and told with
// LVN_ITEMCHANGED. Keys are first reported as LVN_KEYDOWN, even when they then change nothing.
TEST(ListView, KeysAndMouse) {
  // Twelve rows, five in view: the header 20 high, rows 16 from y = 21.
  auto changing = [](int row, int from, int to) {
    // The states are bits: 3 is selected and focused together, 0 is neither. "3>0" is a row losing
    // the choice.
    return "ntf 50 " + std::to_string(LVN_ITEMCHANGING) + " row " + std::to_string(row) + " " +
           std::to_string(from) + ">" + std::to_string(to);
  };
  auto changed = [](int row, int from, int to) {
    return "ntf 50 " + std::to_string(LVN_ITEMCHANGED) + " row " + std::to_string(row) + " " + std::to_string(from) +
           ">" + std::to_string(to);
  };
  auto keyd = [](int vk) { return "ntf 50 " + std::to_string(LVN_KEYDOWN) + " key " + std::to_string(vk); };
  // Four lines for one move, with the old row's pair complete before the new row's begins.
  auto moved = [&](int from, int to) {
    return std::vector<std::string>{changing(from, 3, 0), changed(from, 3, 0), changing(to, 0, 3), changed(to, 0, 3)};
  };
  auto join = [](std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // 21 + 32 + 5 = 58, inside the third row's 53 to 68.
  const int32_t rowY = 21 + 16 * 2 + 5;  // the third row shown
  // When the owner refuses, both questions are still asked, but no LVN_ITEMCHANGED follows and row
  // 0 stays chosen. A press on a row chooses it at once, and the NM_CLICK line, code -2, comes
  // with the release, so it stands last. The header reports row -1 with the column.
  const ListCase cases[] = {
      {"down with nothing chosen takes the first", -1, false, {{I::KEY, VK_DOWN}},
       {keyd(VK_DOWN), changing(0, 0, 3), changed(0, 0, 3)}, 0, 0},
      {"down moves the choice", 0, false, {{I::KEY, VK_DOWN}}, join({keyd(VK_DOWN)}, moved(0, 1)), 1, 0},
      {"up at the top", 0, false, {{I::KEY, VK_UP}}, {keyd(VK_UP)}, 0, 0},
      {"end scrolls the last into view", 0, false, {{I::KEY, VK_END}}, join({keyd(VK_END)}, moved(0, 11)), 11, 7},
      {"page down", 0, false, {{I::KEY, VK_NEXT}}, join({keyd(VK_NEXT)}, moved(0, 4)), 4, 0},
      {"a click chooses, NM_CLICK when let go", 0, false, {{I::CLICK, 30, rowY}},
       join(moved(0, 2), {"ntf 50 -2 row 2 col 0"}), 2, 0},
      {"a click in the second column", 0, false, {{I::CLICK, 150, rowY}},
       join(moved(0, 2), {"ntf 50 -2 row 2 col 1"}), 2, 0},
      {"a double click", 2, false, {{I::DBL, 30, rowY}}, {"ntf 50 -3 row 2 col 0"}, 2, 0},
      {"a click on the header", 0, false, {{I::CLICK, 150, 10}}, {"ntf 50 -108 row -1 col 1"}, 0, 0},
      {"the owner refuses the change", 0, true, {{I::KEY, VK_DOWN}}, {keyd(VK_DOWN), changing(0, 3, 0), changing(1, 0, 3)}, 0, 0},
      {"the scroll bar's down arrow scrolls without a change", 0, false, {{I::CLICK, 290, 95}}, {}, 0, 1},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.name);
    ControlOwner owner;
    // 102 high leaves room for the 20 of the header, five rows of 16 and the border lines.
    PfWindow list = owner.make(PF_WC_LISTVIEW, LIST, LVS_REPORT | LVS_SINGLESEL | WS_TABSTOP, 10, 10, 300, 102);
    char key[] = "Key Function", used[] = "Key Used";
    // The first column is 120 wide, so x = 30 is in column 0 and x = 150 in column 1; the second
    // is given no width and gets one from the control.
    PfLvColumn c0 = {LVCF_TEXT | LVCF_WIDTH, 0, 120, key, 0, 0}, c1 = {LVCF_TEXT, 0, 0, used, 0, 1};
    EXPECT_EQ(pfSendMessage(list, LVM_INSERTCOLUMN, 0, (PfLParam)&c0), 0);
    EXPECT_EQ(pfSendMessage(list, LVM_INSERTCOLUMN, 1, (PfLParam)&c1), 1);
    for (int i = 0; i < 12; i++) {
      std::string name = "row " + std::to_string(i);
      PfLvItem item = {};
      item.mask = LVIF_TEXT | LVIF_PARAM;
      item.item = i;
      item.text = name.data();
      item.param = 100 + i;
      EXPECT_EQ(pfSendMessage(list, LVM_INSERTITEM, 0, (PfLParam)&item), i);
    }
    // End relies on this: showing row 11 as the last of five puts row 12 - 5 = 7 at the top.
    EXPECT_EQ(pfSendMessage(list, LVM_GETCOUNTPERPAGE, 0, 0), 5);
    if (c.start >= 0) {
      PfLvItem s = {};
      // Both bits are set, so a row chosen this way starts from state 3, as the expected "3>0"
      // lines require.
      s.state = s.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
      pfSendMessage(list, LVM_SETITEMSTATE, (PfWParam)c.start, (PfLParam)&s);
    }
    pfSetFocus(list);
    if (c.refuse) ControlOwner::notifyAnswer = [](int32_t code) { return code == LVN_ITEMCHANGING ? 1 : 0; };
    ControlOwner::events.clear();
    ControlOwner::feed(list, c.input);
    EXPECT_EQ(joined(ControlOwner::events), joined(c.heard));
    // Searching from -1 starts before row 0, so the first row counts too.
    EXPECT_EQ(pfSendMessage(list, LVM_GETNEXTITEM, (PfWParam)-1, LVNI_SELECTED), c.chosen);
    EXPECT_EQ(pfSendMessage(list, LVM_GETTOPINDEX, 0, 0), c.top);
  }
}

// A row chosen by message takes the focus from the row that had it: the
// arrow keys move on from the row chosen last.
TEST(ListView, DownMovesOnFromTheRowChosenLastByMessage) {
  ControlOwner owner;
  // Same size as in the table above, so the six rows do not all fit in view, but the test looks
  // only at which row is chosen.
  PfWindow list = owner.make(PF_WC_LISTVIEW, LIST, LVS_REPORT | LVS_SINGLESEL | WS_TABSTOP, 10, 10, 300, 102);
  char name[] = "Name";
  PfLvColumn col = {LVCF_TEXT | LVCF_WIDTH, 0, 175, name, 0, 0};
  pfSendMessage(list, LVM_INSERTCOLUMN, 0, (PfLParam)&col);
  for (int i = 0; i < 6; i++) {
    PfLvItem item = {};
    item.mask = LVIF_TEXT;
    // The rows share one text because they are told apart by index alone.
    item.item = i, item.text = name;
    pfSendMessage(list, LVM_INSERTITEM, 0, (PfLParam)&item);
  }
  PfLvItem s = {};
  s.state = s.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  pfSendMessage(list, LVM_SETITEMSTATE, 1, (PfLParam)&s);
  pfSendMessage(list, LVM_SETITEMSTATE, 3, (PfLParam)&s);
  // Had row 1 kept the focus, Down would go from there to row 2 and not from row 3 to row 4.
  EXPECT_EQ(pfSendMessage(list, LVM_GETITEMSTATE, 1, LVIS_FOCUSED), 0);
  pfSetFocus(list);
  ControlOwner::feed(list, {{I::KEY, VK_DOWN}});
  EXPECT_EQ(pfSendMessage(list, LVM_GETNEXTITEM, (PfWParam)-1, LVNI_SELECTED), 4);
}

TEST(ListView, TextsStatesAndRows) {
  ControlOwner owner;
  PfWindow list = owner.make(PF_WC_LISTVIEW, LIST, LVS_REPORT | LVS_SINGLESEL, 10, 10, 300, 102);
  char name[] = "Name";
  PfLvColumn col = {LVCF_TEXT | LVCF_WIDTH, 0, 175, name, 0, 0};
  pfSendMessage(list, LVM_INSERTCOLUMN, 0, (PfLParam)&col);
  EXPECT_EQ(pfSendMessage(list, LVM_GETCOLUMNWIDTH, 0, 0), 175);
  char a[] = "Fire", b[] = "Space";
  PfLvItem item = {};
  item.mask = LVIF_TEXT;
  item.item = 0, item.text = a;
  pfSendMessage(list, LVM_INSERTITEM, 0, (PfLParam)&item);
  item.item = 9999;  // past the end: added at the end
  EXPECT_EQ(pfSendMessage(list, LVM_INSERTITEM, 0, (PfLParam)&item), 1);
  // The same structure now names the second column; only the row comes from wp. No such column has
  // been inserted, and the text is kept all the same.
  item.subItem = 1, item.text = b;
  EXPECT_EQ(pfSendMessage(list, LVM_SETITEMTEXT, 1, (PfLParam)&item), 1);
  char text[8];
  PfLvItem get = {};
  // The buffer's size goes along with it: 8 is enough for "Space" and its closing zero, and the
  // answer is the 5 characters copied.
  get.subItem = 1, get.text = text, get.textMax = (int32_t)sizeof text;
  EXPECT_EQ(pfSendMessage(list, LVM_GETITEMTEXT, 1, (PfLParam)&get), 5);
  EXPECT_STREQ(text, "Space");
  // Choosing one row by message clears the other, with the notifications.
  PfLvItem s = {};
  s.state = s.stateMask = LVIS_SELECTED;
  pfSendMessage(list, LVM_SETITEMSTATE, 0, (PfLParam)&s);
  pfSendMessage(list, LVM_SETITEMSTATE, 1, (PfLParam)&s);
  EXPECT_EQ(pfSendMessage(list, LVM_GETITEMSTATE, 0, LVIS_SELECTED), 0);
  EXPECT_EQ(pfSendMessage(list, LVM_GETITEMSTATE, 1, LVIS_SELECTED), (PfResult)LVIS_SELECTED);
  // Two lines for choosing row 0, then four for row 1: two as row 0 gives up the choice and two as
  // row 1 takes it. Inserting the rows and setting the text have added none.
  EXPECT_EQ(ControlOwner::events.size(), 6u) << joined(ControlOwner::events);
  EXPECT_EQ(pfSendMessage(list, LVM_DELETEITEM, 0, 0), 1);
  // Row 1 was the chosen one; with row 0 deleted it is now row 0 and still chosen.
  EXPECT_EQ(pfSendMessage(list, LVM_GETNEXTITEM, (PfWParam)-1, LVNI_SELECTED), 0);
  // There is no row 4, so the answer is an empty length rather than an error value.
  EXPECT_EQ(pfSendMessage(list, LVM_GETITEMTEXT, 4, (PfLParam)&get), 0);
  // Rows and columns are bounded.
  pfSendMessage(list, LVM_DELETEALLITEMS, 0, 0);
  EXPECT_EQ(pfSendMessage(list, LVM_INSERTITEM, 0, (PfLParam)&item), -1);  // a row starts at its first column
  item.subItem = 0;
  // item.item still holds 9999 from above, so each row is added at the end and its index comes
  // back as i.
  for (int i = 0; i < PF_LV_ROWS; i++) ASSERT_EQ(pfSendMessage(list, LVM_INSERTITEM, 0, (PfLParam)&item), i);
  EXPECT_EQ(pfSendMessage(list, LVM_INSERTITEM, 0, (PfLParam)&item), -1);
  // Counting starts at 1 because the column inserted at the top of the test is still there;
  // deleting the rows does not remove columns.
  for (int i = 1; i < PF_LV_COLUMNS; i++) EXPECT_EQ(pfSendMessage(list, LVM_INSERTCOLUMN, 9, (PfLParam)&col), i);
  EXPECT_EQ(pfSendMessage(list, LVM_INSERTCOLUMN, 9, (PfLParam)&col), -1);
  // One past the last possible column, which reads as no text.
  get.subItem = PF_LV_COLUMNS;
  EXPECT_EQ(pfSendMessage(list, LVM_GETITEMTEXT, 0, (PfLParam)&get), 0);
}

// ---- Progress bar ----

TEST(ProgressBar, MessagesAndNoInput) {
  // One bar goes through all the steps, so each starts from the position and range the one before
  // has left, and their order matters.
  ControlOwner owner;
  PfWindow bar = owner.make(PF_WC_PROGRESS, BAR, 0, 10, 10, 200, 20);
  struct Step {
    uint32_t message;
    PfWParam wp;
    PfLParam lp;
    // For most of these messages the answer is the value being replaced: the old position, the old
    // range or the old step.
    PfResult answer;
    int32_t pos;
  } const steps[] = {
      {PBM_SETPOS, 40, 0, 0, 40},
      {PBM_SETRANGE32, 0, 200, pfMakeLong(0, 100), 40},
      {PBM_DELTAPOS, 25, 0, 40, 65},
      {PBM_SETSTEP, 100, 0, 10, 65},
      {PBM_STEPIT, 0, 0, 65, 165},
      {PBM_STEPIT, 0, 0, 165, 0},  // past the end: round again
      {PBM_SETPOS, 500, 0, 0, 200},
      {PBM_SETRANGE, 0, pfMakeLong(10, 50), pfMakeLong(0, 200), 50},
      {PBM_GETRANGE, 1, 0, 10, 50},
      {PBM_GETRANGE, 0, 0, 50, 50},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.message);
    EXPECT_EQ(pfSendMessage(bar, s.message, s.wp, s.lp), s.answer);
    EXPECT_EQ(pfSendMessage(bar, PBM_GETPOS, 0, 0), s.pos);
  }
  // Clicks and keys must leave the bar where the last step put it, at 50, and send the owner
  // nothing.
  ControlOwner::feed(bar, {{I::CLICK, 5, 5}, {I::KEY, VK_RIGHT}});
  EXPECT_EQ(pfSendMessage(bar, PBM_GETPOS, 0, 0), 50);
  EXPECT_TRUE(ControlOwner::events.empty());
}

}  // namespace

namespace {

// ---- List box with its scroll bar ----

struct ListBoxCase {
  const char* name;
  // The row chosen before the input; the view always starts at row 0.
  int start;
  std::vector<Input> input;
  std::vector<std::string> heard;
  int chosen, top;
};

TEST(ListBox, ScrollBarKeysAndMouse) {
  // Twelve rows of 16 pixels, five in view (80 high); the bar along the right 16 pixels.
  const std::string sel = cmd(LIST, LBN_SELCHANGE), dbl = cmd(LIST, LBN_DBLCLK);
  // With twelve rows and five in view, the top row can be at most 12 - 5 = 7. The bar moves the
  // view and leaves the choice alone, so these rows hear nothing: a page less one goes from 0 to
  // 4. In the last row, y = 79 after End is the fifth row shown, 7 + 4 = 11, which is already
  // chosen.
  const ListBoxCase cases[] = {
      {"down moves and scrolls to show", 4, {{I::KEY, VK_DOWN}}, {sel}, 5, 1},
      {"end", 0, {{I::KEY, VK_END}}, {sel}, 11, 7},
      {"page down", 0, {{I::KEY, VK_NEXT}}, {sel}, 4, 0},
      {"home at the top tells nothing", 0, {{I::KEY, VK_HOME}}, {}, 0, 0},
      {"a click on a row", 0, {{I::CLICK, 20, 2 * 16 + 4}}, {sel}, 2, 0},
      {"a double click", 2, {{I::DBL, 20, 2 * 16 + 4}}, {dbl}, 2, 0},
      {"the down arrow scrolls one row", 0, {{I::CLICK, 190, 76}}, {}, 0, 1},
      {"below the thumb scrolls a page less one", 0, {{I::CLICK, 190, 60}}, {}, 0, 4},
      {"the thumb dragged to the bottom", 0, {{I::DOWN, 190, 20}, {I::MOVE, 190, 200}, {I::UP, 190, 200}}, {}, 0, 7},
      {"a click on the chosen row tells nothing", 0, {{I::KEY, VK_END}, {I::CLICK, 20, 79}}, {sel}, 11, 7},
  };
  for (const ListBoxCase& c : cases) {
    SCOPED_TRACE(c.name);
    ControlOwner owner;
    // 80 / 16 gives the five rows in view, and x = 190 falls on the bar, which takes the last 16
    // of the 200 pixels.
    PfWindow list = owner.make("ListBox", LIST, WS_VSCROLL | WS_TABSTOP, 10, 10, 200, 80);
    for (int i = 0; i < 12; i++) pfSendMessage(list, LB_ADDSTRING, 0, (PfLParam) "row");
    pfSendMessage(list, LB_SETCURSEL, (PfWParam)c.start, 0);
    // Puts the view back to the top, as choosing a row may have scrolled it.
    pfSendMessage(list, LB_SETTOPINDEX, 0, 0);
    ControlOwner::events.clear();
    ControlOwner::feed(list, c.input);
    EXPECT_EQ(joined(ControlOwner::events), joined(c.heard));
    EXPECT_EQ(pfSendMessage(list, LB_GETCURSEL, 0, 0), c.chosen);
    EXPECT_EQ(pfSendMessage(list, LB_GETTOPINDEX, 0, 0), c.top);
  }
}

TEST(ListBox, BarOnlyWhenAskedForAndNeeded) {
  ControlOwner owner;
  PfWindow plain = owner.make("ListBox", LIST, 0, 10, 10, 200, 80);
  PfWindow barred = owner.make("ListBox", LIST + 1, WS_VSCROLL, 10, 100, 200, 80);
  PfScrollInfo s = {};
  for (int i = 0; i < 5; i++) pfSendMessage(barred, LB_ADDSTRING, 0, (PfLParam) "row");
  pfSendMessage(barred, SBM_GETSCROLLINFO, SB_VERT, (PfLParam)&s);
  // Five rows of 16 fill the 80 pixels exactly, so the sixth is the first one that needs the bar.
  EXPECT_EQ(s.shown, 0);  // all five fit
  pfSendMessage(barred, LB_ADDSTRING, 0, (PfLParam) "row");
  pfSendMessage(barred, SBM_GETSCROLLINFO, SB_VERT, (PfLParam)&s);
  EXPECT_EQ(s.shown, 1);
  for (int i = 0; i < 12; i++) pfSendMessage(plain, LB_ADDSTRING, 0, (PfLParam) "row");
  pfSendMessage(plain, SBM_GETSCROLLINFO, SB_VERT, (PfLParam)&s);
  // Without WS_VSCROLL there is no bar, however many rows there are.
  EXPECT_EQ(s.shown, 0);
}

// A long file shown in a list, and the many lists of a busy screen: every
// row a list is given stays, in order, and every list box a dialog asks for
// is made. A row longer than a list's text is cut, not refused.
TEST(ListBox, HoldsEveryRowItIsGivenAndAsManyListsAsDialogsMake) {
  ControlOwner owner;
  std::vector<PfWindow> lists;
  for (int i = 0; i < 40; i++) {
    // Ids run from 50 to 89, and all forty lists stay alive until the end of the test.
    lists.push_back(owner.make("ListBox", LIST + i, WS_VSCROLL, 10, 10, 200, 80));
    ASSERT_NE(lists.back(), 0u) << "list box " << i;
  }
  PfWindow list = lists[39];
  for (int i = 0; i < 500; i++) {
    std::string row = "line " + std::to_string(i);
    ASSERT_EQ(pfSendMessage(list, LB_ADDSTRING, 0, (PfLParam)row.c_str()), i);
  }
  const std::string wide(600, 'w');
  // The long row is accepted and gets the next index, 500; LB_GETTEXT further down shows it cut to
  // PF_LIST_TEXT - 1 characters, which leaves room for the closing zero.
  ASSERT_EQ(pfSendMessage(list, LB_ADDSTRING, 0, (PfLParam)wide.c_str()), 500);
  EXPECT_EQ(pfSendMessage(list, LB_GETCOUNT, 0, 0), 501);
  char text[PF_LIST_TEXT];
  EXPECT_EQ(pfSendMessage(list, LB_GETTEXT, 499, (PfLParam)text), 8);
  EXPECT_STREQ(text, "line 499");
  EXPECT_EQ(pfSendMessage(list, LB_GETTEXT, 500, (PfLParam)text), PF_LIST_TEXT - 1);
  // The last rows can be reached: End chooses the last and scrolls to it.
  ControlOwner::feed(list, {{I::KEY, VK_END}});
  EXPECT_EQ(pfSendMessage(list, LB_GETCURSEL, 0, 0), 500);
  // 501 rows with five in view, so the last top row is 496.
  EXPECT_EQ(pfSendMessage(list, LB_GETTOPINDEX, 0, 0), 501 - 5);
  // Emptied and filled again; the lists of a closed dialog make room for new ones.
  pfSendMessage(list, LB_RESETCONTENT, 0, 0);
  EXPECT_EQ(pfSendMessage(list, LB_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(pfSendMessage(list, LB_ADDSTRING, 0, (PfLParam) "again"), 0);
  for (PfWindow w : lists) pfDestroyWindow(w);
  PfWindow fresh = owner.make("ListBox", LIST, 0, 10, 10, 200, 80);
  ASSERT_NE(fresh, 0u);
  // A new list starts empty and with no choice, even though forty filled or used ones were
  // destroyed just before.
  EXPECT_EQ(pfSendMessage(fresh, LB_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(pfSendMessage(fresh, LB_GETCURSEL, 0, 0), LB_ERR);
}

// ---- Mouse capture and lists dropped over their neighbours ----

TEST(MouseCapture, TheHolderGetsTheMouseInItsOwnCoordinates) {
  ControlOwner owner;
  PfWindow track = owner.make(PF_WC_TRACKBAR, TRACK, 0, 100, 100, 200, 30);
  PfWindow other = owner.make("Button", 9, BS_PUSHBUTTON, 10, 10, 50, 20, "Other");
  // Position 50 of the default range 0..100 puts the thumb where the press below expects it.
  pfSendMessage(track, TBM_SETPOS, 1, 50);
  // The thumb (centre at 100, 15 of the trackbar) taken, then the mouse goes
  // far to the right over other windows and lets go there.
  PfPoint origin = {0, 0};
  pfClientToScreen(track, &origin);
  // pfPostInput takes the point twice, in the window's own coordinates and on the screen. For the
  // press the two agree.
  pfPostInput(track, WM_LBUTTONDOWN, MK_LBUTTON, pfMakeLong(100, 15), PfPoint{origin.x + 100, origin.y + 15});
  WindowSystem::drain();
  EXPECT_EQ(pfGetCapture(), track);
  // Posted to the button with its point 5, 5, as if the mouse were over it. The trackbar holds the
  // capture, so the message must go there with the point worked out anew from the screen: x = 146,
  // which is position 75. Had 5 been passed on, the thumb would have gone to the left end.
  pfPostInput(other, WM_MOUSEMOVE, MK_LBUTTON, pfMakeLong(5, 5), PfPoint{origin.x + 146, origin.y + 300});
  pfPostInput(other, WM_LBUTTONUP, 0, pfMakeLong(5, 5), PfPoint{origin.x + 146, origin.y + 300});
  WindowSystem::drain();
  EXPECT_EQ(pfGetCapture(), 0u);
  EXPECT_EQ(pfSendMessage(track, TBM_GETPOS, 0, 0), 75);
  // The same lines as a drag within the control, so the owner cannot tell that the mouse had left
  // it.
  EXPECT_EQ(joined(ControlOwner::events), "hs 5 75 | hs 4 75 | hs 8 0");
  // A destroyed holder holds nothing.
  pfSetCapture(track);
  pfDestroyWindow(track);
  EXPECT_EQ(pfGetCapture(), 0u);
}

}  // namespace

namespace {

// ---- Held presses repeat ----

TEST(HeldPress, TrackbarChannelPagesUntilTheThumbReachesThePress) {
  ControlOwner owner;
  PfWindow t = owner.make(PF_WC_TRACKBAR, TRACK, 0, 10, 10, 200, 30);
  pfSendMessage(t, TBM_SETPOS, 1, 50);
  // No release follows yet, so the press stays held while the clock is moved by hand. The first
  // page step comes at once, from 50 to 70.
  ControlOwner::feed(t, {{I::DOWN, 170, 15}});
  EXPECT_EQ(pfSendMessage(t, TBM_GETPOS, 0, 0), 70);
  // The first repeat is due 400 after the press, so 399 must bring nothing and one more must bring
  // the step.
  WindowSystem::now += 399;
  WindowSystem::drain();
  EXPECT_EQ(pfSendMessage(t, TBM_GETPOS, 0, 0), 70);  // not yet
  WindowSystem::now += 1;
  WindowSystem::drain();
  EXPECT_EQ(pfSendMessage(t, TBM_GETPOS, 0, 0), 90);  // the thumb is under the press now
  // At 90 the thumb's centre is near 8 + 90 * 184 / 100 = 173, which covers the press at 170.
  // Three more intervals therefore change nothing.
  for (int i = 0; i < 3; i++) WindowSystem::now += 100, WindowSystem::drain();
  EXPECT_EQ(pfSendMessage(t, TBM_GETPOS, 0, 0), 90);
  ControlOwner::feed(t, {{I::UP, 170, 15}});
  // Two page steps and one end: the idle intervals sent no line.
  EXPECT_EQ(joined(ControlOwner::events), "hs 3 0 | hs 3 0 | hs 8 0");
}

TEST(HeldPress, UpDownArrowRepeatsWhileTheMouseStaysOnIt) {
  ControlOwner owner;
  PfWindow buddy = owner.make("Edit", BUDDY, WS_BORDER, 10, 10, 80, 24);
  PfWindow ud = owner.make(PF_WC_UPDOWN, UPDOWN, UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY, 0, 0, 16, 24);
  pfSendMessage(ud, UDM_SETRANGE32, 0, 100);
  pfSendMessage(ud, UDM_SETPOS32, 0, 5);
  // Both points are kept on the screen as well, because input posted to a control that holds the
  // mouse is placed by its screen point.
  PfPoint up = {4, 4}, away = {4, 200};
  pfClientToScreen(ud, &up);
  pfClientToScreen(ud, &away);
  pfPostInput(ud, WM_LBUTTONDOWN, MK_LBUTTON, pfMakeLong(4, 4), up);
  WindowSystem::drain();
  // The press itself gives 6; the wait of 400 gives 7, and two of 100 give 8 and 9. The drain
  // after each move of the clock lets the timer be handled before the next.
  for (int i = 0; i < 3; i++) WindowSystem::now += i == 0 ? 400 : 100, WindowSystem::drain();
  EXPECT_EQ(pfSendMessage(ud, UDM_GETPOS32, 0, 0), 9);
  // Off the arrow it waits; back on it, it goes on.
  pfPostInput(ud, WM_MOUSEMOVE, MK_LBUTTON, pfMakeLong(4, 200), away);
  WindowSystem::drain();
  // A whole interval passes with the mouse 200 down and off the arrow, and the position stays at
  // 9.
  WindowSystem::now += 100, WindowSystem::drain();
  EXPECT_EQ(pfSendMessage(ud, UDM_GETPOS32, 0, 0), 9);
  pfPostInput(ud, WM_MOUSEMOVE, MK_LBUTTON, pfMakeLong(4, 4), up);
  WindowSystem::drain();
  // Coming back does not start a new wait of 400: one interval of 100 is enough for the next step.
  WindowSystem::now += 100, WindowSystem::drain();
  EXPECT_EQ(pfSendMessage(ud, UDM_GETPOS32, 0, 0), 10);
  pfPostInput(ud, WM_LBUTTONUP, 0, pfMakeLong(4, 4), up);
  WindowSystem::drain();
  // Far longer than any interval, to show that the release has stopped the repeats.
  WindowSystem::now += 1000, WindowSystem::drain();
  EXPECT_EQ(pfSendMessage(ud, UDM_GETPOS32, 0, 0), 10);
  char text[8];
  pfGetWindowText(buddy, text, sizeof text);
  EXPECT_STREQ(text, "10");
  EXPECT_EQ(ControlOwner::events.back(), "vs 8 0");
}

}  // namespace

namespace {

TEST(ComboBox, DroppedListIsDrawnOverEverythingPastItsParent) {
  ControlOwner owner;
  // The combo box sits in a panel 40 high; a button below the panel, made
  // later, would lie over a list that stayed inside its parent.
  PfWindow panel =
      pfCreateWindow(0, "CtlOwner", "", WS_CHILD | WS_VISIBLE, 0, 0, 200, 40, owner.window(), 5, nullptr);
  // The field ends at y = 32 of the panel, so nearly all of the list lies below the panel's edge
  // at 40.
  PfWindow combo = pfCreateWindow(0, PF_WC_COMBOBOX, "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 10, 10, 150, 90,
                                  panel, COMBO, nullptr);
  owner.make("Button", 99, BS_PUSHBUTTON, 0, 40, 200, 60, "Below");
  for (const char* s : {"a", "b", "c"}) pfSendMessage(combo, CB_ADDSTRING, 0, (PfLParam)s);
  // Drains first, so that the frame looked at includes the last change, and reads it row by row at
  // y * width + x. With no frame, or a point outside it, the answer is 0xFF00FF.
  auto pixel = [&](int32_t x, int32_t y) {
    WindowSystem::drain();
    int32_t width = 0, height = 0;
    const uint32_t* frame = pfLastPresented(owner.window(), &width, &height);
    return frame && x < width && y < height ? frame[y * width + x] : 0xFF00FFu;
  };
  EXPECT_EQ(pixel(140, 60), PF_FACE_COLOR);  // the button
  // The point is y = 50 of the combo box, within its second row. It turns from the button's colour
  // to the list's and back, so closing the list must also repaint what it had covered.
  pfSendMessage(combo, CB_SHOWDROPDOWN, 1, 0);
  EXPECT_EQ(pixel(140, 60), PF_WINDOW_COLOR);  // the list
  pfSendMessage(combo, CB_SHOWDROPDOWN, 0, 0);
  EXPECT_EQ(pixel(140, 60), PF_FACE_COLOR);
}

}  // namespace

namespace {

// The field shows the chosen item in the text colour the owner sets when it
// is asked for the field's colours (a page marks an entry that way).
TEST(ComboBox, TheFieldTakesTheTextColourItsOwnerSets) {
  ControlOwner owner;
  PfWindow combo = owner.make(PF_WC_COMBOBOX, COMBO, CBS_DROPDOWNLIST, 10, 10, 150, 90);
  // Eight wide letters, so that the text colour covers well over the 10 pixels asked for below.
  pfSendMessage(combo, CB_ADDSTRING, 0, (PfLParam) "WWWWWWWW");
  pfSendMessage(combo, CB_SETCURSEL, 0, 0);
  // Repaints the combo box and counts the pixels of exactly this colour inside the field.
  auto inkOf = [&](uint32_t colour) {
    pfInvalidateRect(combo, nullptr, 1);
    WindowSystem::drain();
    int32_t width = 0, height = 0;
    const uint32_t* frame = pfLastPresented(owner.window(), &width, &height);
    int n = 0;
    // The area stays 3 pixels inside the field's edges and ends 24 before the right one, x from 13
    // to 135, so that the border and the arrow there are not counted as text.
    for (int32_t y = 13; frame && y < 10 + 19; y++)
      for (int32_t x = 13; x < 10 + 150 - 24; x++) n += frame[y * width + x] == colour;
    return n;
  };
  const uint32_t kRed = 0xFF0000;
  EXPECT_GT(inkOf(PF_TEXT_COLOR), 10);
  EXPECT_EQ(inkOf(kRed), 0);
  // The colour is set on the context passed with the question, not returned; the 0 only says that
  // the owner supplies nothing else. Other colour questions go by untouched.
  ControlOwner::colorAnswer = [&](uint32_t m, PfDC dc) -> PfResult {
    if (m == WM_CTLCOLOREDIT) pfSetTextColor(dc, kRed);
    return 0;
  };
  EXPECT_GT(inkOf(kRed), 10);
  // The field's text changes over completely: none of it is left in the default colour.
  EXPECT_EQ(inkOf(PF_TEXT_COLOR), 0);
}

// Global, as a painter is a plain function and has nowhere else to leave its notes.
std::vector<PfWindow> gPainted;

// Calls without a context are not counted, so the list holds real painting only.
void recordingPainter(PfWindow control, PfDC dc) {
  if (dc) gPainted.push_back(control);
}

TEST(PainterTable, AnotherPainterDrawsTheSameControls) {
  ControlOwner owner;
  PfWindow combo = owner.make(PF_WC_COMBOBOX, COMBO, CBS_DROPDOWNLIST, 10, 10, 150, 90);
  PfWindow track = owner.make(PF_WC_TRACKBAR, TRACK, 0, 10, 100, 150, 30);
  gPainted.clear();
  // Setting a painter gives back the one it replaces, kept here to check the reset at the end.
  PfControlPainter old = pfSetControlPainter(PF_PAINT_COMBO, recordingPainter);
  EXPECT_NE(old, nullptr);
  // No painter at all for trackbars, to see what becomes of a control that nothing draws.
  pfSetControlPainter(PF_PAINT_TRACKBAR, nullptr);
  pfInvalidateRect(combo, nullptr, 1);
  pfInvalidateRect(track, nullptr, 1);
  // drain() returns the messages it took. A window that is never validated would be asked to paint
  // over and over, so a short list shows that the paint requests came to an end.
  std::vector<uint32_t> taken = WindowSystem::drain();
  // Exactly one entry: the combo box was painted once, and the trackbar did not reach this
  // painter.
  EXPECT_EQ(gPainted, std::vector<PfWindow>{combo});
  EXPECT_LT(taken.size(), 10u);  // a control without a painter is still validated
  // The logic is the same whoever paints.
  ControlOwner::feed(combo, {{I::KEY, VK_F4}});
  EXPECT_EQ(pfSendMessage(combo, CB_GETDROPPEDSTATE, 0, 0), 1);
  EXPECT_EQ(pfGetControlPainter(PF_PAINT_COMBO), recordingPainter);
  // PF_PAINT_KINDS is the count and so one past the last kind; the call gives nullptr and leaves
  // the table alone.
  EXPECT_EQ(pfSetControlPainter(PF_PAINT_KINDS, recordingPainter), nullptr);  // no such kind
  // Puts back both defaults, including the trackbar's, which had been taken out.
  pfResetControlPainters();
  EXPECT_EQ(pfGetControlPainter(PF_PAINT_COMBO), old);
  EXPECT_NE(pfGetControlPainter(PF_PAINT_TRACKBAR), nullptr);
}

}  // namespace
