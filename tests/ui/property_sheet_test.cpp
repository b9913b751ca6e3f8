// The overlay property sheet: the notifications its pages get on creation,
// showing, switching and closing, and its answers to the modeless list.
#include "overlay_fixture.h"

#include "platform/win/pf_keys.h"
#include "ui/property_sheet.h"

#include <string>
#include <vector>

namespace {

enum : uint16_t { PAGE_TEMPLATE = 102 };

// Every page event in order: "set 0", "kill 1", "apply 2", "destroy 0".
struct PageLog {
  // Static because the window procedure has no fixture to reach; it therefore outlives each test,
  // and SetUp() has to empty it.
  static std::vector<std::string> events;
  static PfResult proc(PfWindow w, uint32_t m, PfWParam, PfLParam lp) {
    // The sheet hands the page's UiSheetPage over with WM_INITDIALOG. Kept as the dialog's record,
    // it lets the later messages find the page's number; a message that comes before it would be
    // logged with "?".
    if (m == WM_INITDIALOG) uiSetDialogRecord(w, (void*)lp);
    const UiSheetPage* page = (const UiSheetPage*)uiGetDialogRecord(w);
    std::string index = page ? std::to_string(page->param) : "?";
    if (m == WM_NOTIFY) {
      // Only two codes are told apart. Whatever else arrives as a notification is logged as
      // "apply", so a test that provokes a further code needs a branch of its own here.
      int32_t code = ((const UiNotifyHeader*)lp)->code;
      events.push_back((code == PSN_SETACTIVE ? "set " : code == PSN_KILLACTIVE ? "kill " : "apply ") + index);
    }
    if (m == WM_DESTROY) events.push_back("destroy " + index);
    if (m == UIM_PAINT) events.push_back("paint " + index);
    return 0;
  }
};
std::vector<std::string> PageLog::events;

using Events = std::vector<std::string>;

class PropertySheet : public OverlayTest {
 protected:
  void SetUp() override {
    OverlayTest::SetUp();
    PageLog::events.clear();
    // The last member, i, is the number that appears in the log. The pages are filled anew for
    // each test, so a test may change one before it calls open().
    for (int32_t i = 0; i < 3; i++) pages_[i] = UiSheetPage{PSP_USETITLE, PAGE_TEMPLATE, PageLog::proc, kTitles[i], i};
  }
  PfWindow open(int32_t startPage) {
    UiSheetHeader header = {gMainWindow, gDialogLibrary, 3, startPage, pages_, nullptr, "Test sheet"};
    PfWindow sheet = uiCreatePropertySheet(&header);
    EXPECT_NE(sheet, 0u);
    return sheet;
  }
  static constexpr const char* kTitles[3] = {"One", "Two", "Three"};
  UiSheetPage pages_[3] = {};
};

TEST_F(PropertySheet, StartingOnTheFirstPageSendsNothingUntilShown) {
  PfWindow sheet = open(0);
  EXPECT_EQ(PageLog::events, Events{});
  EXPECT_EQ(uiSheetPageCount(sheet), 3);
  pfShowWindow(sheet, SW_SHOW);
  EXPECT_EQ(PageLog::events, Events{"set 0"});
  EXPECT_TRUE(pfIsWindowVisible(uiSheetCurrentPage(sheet)));
  pfShowWindow(sheet, SW_HIDE);
  EXPECT_EQ(PageLog::events, (Events{"set 0", "kill 0"}));
}

// The sheet starts out on page 0 and then moves to the one asked for. So page 0 gets a kill
// without ever having had a set, and page 2 gets its set before the sheet is shown.
TEST_F(PropertySheet, AnotherStartPageLeavesTheFirstDuringCreation) {
  PfWindow sheet = open(2);
  EXPECT_EQ(PageLog::events, (Events{"kill 0", "set 2"}));
  EXPECT_EQ(pfSendMessage(sheet, PSM_GETCURRENTPAGEHWND, 0, 0), (PfResult)uiSheetCurrentPage(sheet));
}

TEST_F(PropertySheet, SwitchingTabsSendsOneKillAndOneSet) {
  PfWindow sheet = open(0);
  pfShowWindow(sheet, SW_SHOW);
  PageLog::events.clear();
  PfWindow first = uiSheetCurrentPage(sheet);
  EXPECT_EQ(uiSheetSelectPage(sheet, 1), 0);
  EXPECT_EQ(PageLog::events, (Events{"kill 0", "set 1"}));
  EXPECT_FALSE(pfIsWindowVisible(first));
  EXPECT_TRUE(pfIsWindowVisible(uiSheetCurrentPage(sheet)));
  EXPECT_EQ(uiSheetSelectPage(sheet, 1), 0);  // the same tab: nothing
  // Pages count from 0, so 3 is just past the last. Neither this nor the repeated tab may add to
  // the two events logged above.
  EXPECT_EQ(uiSheetSelectPage(sheet, 3), -1);
  EXPECT_EQ(PageLog::events.size(), 2u);

  // Ctrl+Tab through the modeless list steps to the next page.
  ASSERT_EQ(apRegisterDialog(sheet, 1), 0);
  // The key goes to whichever window has the focus, so a control inside the sheet must have it for
  // the list to find the sheet.
  pfSetFocus(pfGetDlgItem(sheet, UI_SHEET_CLOSE_ID));
  pfPostInput(pfGetFocus(), WM_KEYDOWN, VK_CONTROL, 1, PfPoint{0, 0});
  pump();
  key(VK_TAB);
  // Control is released only after Tab has been handled; let go earlier, the Tab would arrive as a
  // plain one. The log is not cleared in between, so the first switch still stands in front of the
  // second.
  pfPostInput(pfGetFocus(), WM_KEYUP, VK_CONTROL, 1, PfPoint{0, 0});
  pump();
  EXPECT_EQ(PageLog::events, (Events{"kill 0", "set 1", "kill 1", "set 2"}));
}

TEST_F(PropertySheet, ATabClickSelectsItsPage) {
  PfWindow sheet = open(0);
  pfShowWindow(sheet, SW_SHOW);
  ASSERT_EQ(apRegisterDialog(sheet, 1), 0);
  PageLog::events.clear();
  // The tabs run along the top edge, each at least 52 pixels wide.
  PfPoint screen = {80, 10}, local = screen;
  pfClientToScreen(sheet, &screen);
  // A mouse message packs the client point with y in the high half and x in the low one: (10 <<
  // 16) | 80 = 655440. The screen point travels separately, which is why the point was copied
  // before its conversion.
  PfLParam at = (PfLParam)(((uint32_t)local.y << 16) | (uint32_t)local.x);
  pfPostInput(sheet, WM_LBUTTONDOWN, MK_LBUTTON, at, screen);
  pump();
  EXPECT_EQ(PageLog::events, (Events{"kill 0", "set 1"}));
}

// Closing takes two passes, first every apply, then every destroy, so while a page applies its
// values the windows of the other pages still exist.
TEST_F(PropertySheet, CloseAppliesEveryPageBeforeAnyIsDestroyed) {
  PfWindow sheet = open(0);
  pfShowWindow(sheet, SW_SHOW);
  ASSERT_EQ(apRegisterDialog(sheet, 1), 0);
  PageLog::events.clear();
  click(pfGetDlgItem(sheet, UI_SHEET_CLOSE_ID));
  EXPECT_EQ(PageLog::events,
            (Events{"apply 0", "apply 1", "apply 2", "destroy 0", "destroy 1", "destroy 2"}));
  // The modeless list saw that the sheet has no page left and closed it.
  EXPECT_FALSE(pfIsWindow(sheet));
  EXPECT_EQ(apRegisteredDialogCount(), 0);
}

// Unlike the test above, the sheet is not registered in the modeless list, so nothing destroys it
// when its pages are gone.
TEST_F(PropertySheet, ASheetWithoutPagesAnswersNoCurrentPage) {
  PfWindow sheet = open(0);
  pfSendMessage(sheet, WM_COMMAND, UI_SHEET_CLOSE_ID, 0);
  EXPECT_EQ(pfSendMessage(sheet, PSM_GETCURRENTPAGEHWND, 0, 0), 0);
  EXPECT_EQ(uiSheetPageCount(sheet), 0);
  EXPECT_TRUE(pfIsWindow(sheet));  // the sheet itself is its owner's to destroy
}

// The missing page keeps its tab and its number: selecting it succeeds, with no window as the
// current page, and the next page can still be reached from there.
TEST_F(PropertySheet, APageWithoutItsTemplateLeavesATabWithoutAPage) {
  pages_[1].templateId = 9999;
  PfWindow sheet = open(0);
  EXPECT_EQ(uiSheetPageCount(sheet), 3);
  EXPECT_EQ(uiSheetSelectPage(sheet, 1), 0);
  EXPECT_EQ(pfSendMessage(sheet, PSM_GETCURRENTPAGEHWND, 0, 0), 0);
  EXPECT_EQ(uiSheetSelectPage(sheet, 2), 0);
  EXPECT_NE(pfSendMessage(sheet, PSM_GETCURRENTPAGEHWND, 0, 0), 0);
}

TEST_F(PropertySheet, PaintingShowsOnlyTheCurrentPage) {
  PfWindow sheet = open(0);
  pfShowWindow(sheet, SW_SHOW);
  // Drops the "set 0" that showing the sheet has logged, so that only the paint remains to
  // compare.
  PageLog::events.clear();
  pfRecordClear();
  pfSendMessage(sheet, UIM_PAINT, 12, 0);
  EXPECT_GT(drawCount(), 0);
  EXPECT_EQ(PageLog::events, Events{"paint 0"});  // once, and only the current page
}

}  // namespace
