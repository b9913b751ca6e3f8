// The offline plane selector over the generated terrain and aircraft data:
// from the main menu's Offline button through the selector's pages into a
// flight of the chosen aircraft from the chosen field, by mouse and keyboard
// input alone; and the pages' rules for what is typed into them.
#include "ai/offline.h"
#include "core/session_flags.h"
#include "scene/ground_objects.h"
#include "flight/fly_step.h"
#include "flight/misc_file.h"
#include "platform/win/pf_commctl.h"
#include "platform/win/pf_controls.h"
#include "platform/win/pf_headless.h"
#include "platform/win/pf_keys.h"
#include "platform/win/pf_msgbox.h"
#include "platform/win/pf_propsheet.h"
#include "platform/win/pf_queue.h"
#include "platform/win/pf_window.h"
#include "scene/viewer.h"
#include "shell/mainwnd.h"
#include "shell/session.h"
#include "ui/selector.h"
#include "ui/ui.h"

#include "../shell/shell_fixture.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

std::vector<std::function<void()>> gScript;
size_t gStep;

int runScript(int32_t) {
  if (gStep >= gScript.size()) return -1;
  gScript[gStep++]();
  return 0;
}

PfWindow sheet() {
  for (PfWindow p = pfGetFocus(); p; p = pfGetParent(p))
    if (pfGetDlgItem(p, PF_SHEET_TAB_ID)) return p;
  return 0;
}
PfWindow page() { return (PfWindow)pfSendMessage(sheet(), PSM_GETCURRENTPAGEHWND, 0, 0); }

void click(PfWindow window, int32_t x, int32_t y) {
  PfPoint at{x, y};
  pfClientToScreen(window, &at);
  PfLParam where = (PfLParam)((uint32_t)x | (uint32_t)y << 16);
  pfPostInput(window, WM_LBUTTONDOWN, MK_LBUTTON, where, at);
  pfPostInput(window, WM_LBUTTONUP, 0, where, at);
}
void clickTab(int index) {
  PfWindow tab = pfGetDlgItem(sheet(), PF_SHEET_TAB_ID);
  PfRect r;
  pfSendMessage(tab, TCM_GETITEMRECT, (PfWParam)index, (PfLParam)&r);
  click(tab, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
}
void key(int scan, int vk) {
  pfPostKey(pfGetFocus(), scan, vk, 1, 0, 0);
  pfPostKey(pfGetFocus(), scan, vk, 0, 0, 0);
}
enum { SCAN_UP = 0xC8, SCAN_DOWN = 0xD0, SCAN_RETURN = 0x1C };
int32_t chosenData(int32_t id) {
  PfWindow combo = pfGetDlgItem(page(), id);
  int32_t item = (int32_t)pfSendMessage(combo, CB_GETCURSEL, 0, 0);
  return item < 0 ? -1 : (int32_t)pfSendMessage(combo, CB_GETITEMDATA, (PfWParam)item, 0);
}
std::string comboText(int32_t id, int32_t item) {
  char text[PF_COMBO_TEXT] = "";
  pfSendDlgItemMessage(page(), id, CB_GETLBTEXT, (PfWParam)item, (PfLParam)text);
  return text;
}

class PlaneSelector : public ShellTest {
 protected:
  PlaneSelector() {
    for (const char* name : {"MISC.BIN", "tvawt3.trn", "tvawt3.TEX"})
      std::filesystem::copy_file(std::string(TV_GAME_DIR) + "/" + name, name);
    EXPECT_EQ(useDialogLibrary(), 1);
    useCockpitArt();
    feResetSelector();
    gOwnCountry = 0;
    gScript.clear();
    gStep = 0;
    pfHeadlessSetIdle(runScript);
  }
  ~PlaneSelector() override { pfHeadlessSetIdle(nullptr); }
  void frames(int n) {
    for (int i = 0; i < n; i++) {
      ShellTest::now += 40;
      PfMsg msg;
      while (pfPeekMessage(&msg, PM_REMOVE)) pfDispatchMessage(&msg);
      ASSERT_EQ(ssFrame(), 0);
    }
  }
};

TEST_F(PlaneSelector, MainMenuThroughTheSelectorIntoTheChosenFlight) {
  int32_t plane = -1, field = -1, shownField = -1;
  std::vector<std::string> tabs, places;
  gScript = {
      // The main menu: a click on Offline.
      [] { click(pfGetDlgItem(pfGetParent(pfGetFocus()), 1021), 5, 5); },
      // The selector opens on the Game page; its tabs.
      [&tabs] {
        ASSERT_NE(sheet(), 0u) << "no plane selector";
        char caption[32];
        pfGetWindowText(sheet(), caption, sizeof caption);
        EXPECT_STREQ(caption, "PLANE SELECTOR");
        PfWindow tab = pfGetDlgItem(sheet(), PF_SHEET_TAB_ID);
        for (int i = 0; i < (int)pfSendMessage(tab, TCM_GETITEMCOUNT, 0, 0); i++) {
          char label[PF_TAB_TEXT];
          PfTcItem item = {TCIF_TEXT, 0, 0, label, (int32_t)sizeof label, 0, 0};
          pfSendMessage(tab, TCM_GETITEM, (PfWParam)i, (PfLParam)&item);
          tabs.push_back(label);
        }
        EXPECT_EQ(pfSendMessage(tab, TCM_GETCURSEL, 0, 0), 2);
        clickTab(0);
      },
      // Plane: the aircraft list drops down; Down and Return take the next one.
      [] { click(pfGetDlgItem(page(), 1000), 10, 8); },
      [] {
        key(SCAN_DOWN, VK_DOWN);
        key(SCAN_RETURN, VK_RETURN);
      },
      [&plane] {
        plane = chosenData(1000);
        clickTab(1);
      },
      // Field: the own fields of the terrain, then HQ. The list opens on the
      // place the viewer was last put at (an earlier session's, in this
      // process); the next field is taken, or the one before when the next
      // entry is HQ or HQ itself is shown.
      [&places, &shownField] {
        PfWindow combo = pfGetDlgItem(page(), 1028);
        for (int i = 0; i < (int)pfSendMessage(combo, CB_GETCOUNT, 0, 0); i++) places.push_back(comboText(1028, i));
        shownField = chosenData(1028) & 0xFFF;
        click(combo, 10, 8);
      },
      [&shownField] {
        const bool last = shownField == 0 || shownField >= gFieldCount;  // HQ (0) or the last field
        key(last ? SCAN_UP : SCAN_DOWN, last ? VK_UP : VK_DOWN);
        key(SCAN_RETURN, VK_RETURN);
      },
      [&field] {
        field = chosenData(1028) & 0xFFF;
        click(pfGetDlgItem(sheet(), IDOK), 5, 5);  // Fly
      },
  };
  ASSERT_EQ(wsRunMainMenu(), 2);
  wsMenuCommand(2);
  EXPECT_EQ(gStep, gScript.size()) << "the selector closed early";
  EXPECT_EQ(tabs, (std::vector<std::string>{"Plane", "Field", "Game"}));
  ASSERT_GT(gFieldCount, 1);
  // No country chosen yet: every field of the terrain, then HQ.
  ASSERT_EQ(places.size(), (size_t)gFieldCount + 1);
  EXPECT_EQ(places.back(), "HQ");
  EXPECT_EQ(places[0].rfind("Field: ", 0), 0u);
  ASSERT_GT(plane, 0);
  EXPECT_NE(plane, 1) << "Down took no other aircraft";
  ASSERT_GE(field, 1);
  EXPECT_NE(field, shownField) << "the key took no other field";
  frames(3);
  EXPECT_EQ(gFlying, 1);
  EXPECT_EQ(fmGetPlaneNumber(), plane);
  EXPECT_EQ(fmGetStartField(), field);
}

TEST_F(PlaneSelector, TypedValuesFollowThePagesRules) {
  struct Typed {
    int page;
    int32_t id;
    const char* text;
    std::function<void()> check;
  };
  const Typed cases[] = {
      {2, 1292, "75", [] { EXPECT_EQ(ofGetTimeLimit(), 60); }},
      {2, 1421, "5", [] { EXPECT_EQ(ofGetWingmen(), 2); }},  // refused: the two wingmen stay
      {2, 1421, "1", [] { EXPECT_EQ(ofGetWingmen(), 1); }},
  };
  ASSERT_EQ(ssStartSession(SS_OFFLINE, 0, nullptr), 0);  // the selector came and went (no script)
  for (const Typed& c : cases) {
    SCOPED_TRACE(c.text);
    gScript = {[&c] {
                 pfSendMessage(sheet(), PSM_SETCURSEL, (PfWParam)c.page, 0);
                 pfSetDlgItemText(page(), c.id, c.text);
                 pfSendMessage(page(), WM_COMMAND, (PfWParam)(c.id | EN_CHANGE << 16),
                               (PfLParam)pfGetDlgItem(page(), c.id));
               },
               [] { click(pfGetDlgItem(sheet(), IDOK), 5, 5); }};
    gStep = 0;
    feOpenPlaneSelector(0);
    c.check();
  }
  // Switching the limit on at 0 minutes gives 10.
  ofSetTimeLimit(0);
  gScript = {[] {
               pfSendMessage(sheet(), PSM_SETCURSEL, 2, 0);
               click(pfGetDlgItem(page(), 1290), 3, 3);
             },
             [] { click(pfGetDlgItem(sheet(), IDCANCEL), 5, 5); }};
  gStep = 0;
  feOpenPlaneSelector(0);
  EXPECT_EQ(ofTimeLimitOn(), 1);
  EXPECT_EQ(ofGetTimeLimit(), 10);
  // Convergence takes three digits; fuel anything but 0, at most 100.
  gScript = {[] {
               pfSendMessage(sheet(), PSM_SETCURSEL, 0, 0);
               for (const char* t : {"7", "250"}) {
                 pfSetDlgItemText(page(), 1001, t);
                 pfSendMessage(page(), WM_COMMAND, (PfWParam)(1001 | EN_CHANGE << 16), (PfLParam)pfGetDlgItem(page(), 1001));
               }
               pfSetDlgItemText(page(), 1002, "150");
               pfSendMessage(page(), WM_COMMAND, (PfWParam)(1002 | EN_CHANGE << 16), (PfLParam)pfGetDlgItem(page(), 1002));
             },
             [] { click(pfGetDlgItem(sheet(), IDOK), 5, 5); }};
  gStep = 0;
  feOpenPlaneSelector(0);
  EXPECT_DOUBLE_EQ(fmGetFuelFraction(), 1.0);
}

TEST_F(PlaneSelector, ACountryButtonOffersThatCountrysFieldsAndHQ) {
  ASSERT_EQ(ssStartSession(SS_OFFLINE, 0, nullptr), 0);
  ASSERT_GT(gFieldCount, 1);
  std::vector<std::string> places;
  gScript = {[] {
               pfSendMessage(sheet(), PSM_SETCURSEL, 1, 0);
               click(pfGetDlgItem(page(), 1225), 5, 5);  // country 2
             },
             [&places] {
               for (int i = 0; i < (int)pfSendDlgItemMessage(page(), 1028, CB_GETCOUNT, 0, 0); i++)
                 places.push_back(comboText(1028, i));
             },
             [] { click(pfGetDlgItem(sheet(), IDCANCEL), 5, 5); }};
  feOpenPlaneSelector(0);
  EXPECT_EQ(gOwnCountry, 2);
  std::vector<std::string> expected;
  for (int32_t field = 1; field <= gFieldCount; field++)
    if (wdFieldOwner(field - 1) == 2) expected.push_back("Field: " + std::to_string(field));
  expected.push_back("HQ");
  EXPECT_GE(expected.size(), 2u) << "the terrain gives country 2 no field";
  EXPECT_EQ(places, expected);
}

}  // namespace
