// The player's path through the offline game: what is typed into the plane
// selector stays there; a field picked on its map is where the flight
// starts; a chat line typed in flight goes out and the flight keys work
// again afterwards.
#include "play_fixture.h"

#include "flight/chute.h"
#include "flight/fly_step.h"
#include "flight/plane_record.h"
#include "platform/win/pf_commctl.h"
#include "platform/win/pf_controls.h"
#include "platform/win/pf_propsheet.h"
#include "render/render_port.h"
#include "scene/camera.h"
#include "scene/time_of_day.h"
#include "scene/viewer.h"
#include "scene/views.h"
#include "ui/ui.h"

#include <cmath>

namespace {

PfWindow sheet() { return scriptSheet(); }
PfWindow page() { return scriptPage(); }

void clickTab(PfWindow tab, int index) {
  PfRect r;
  pfSendMessage(tab, TCM_GETITEMRECT, (PfWParam)index, (PfLParam)&r);
  clickIn(tab, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// Where a field's first spawn point lies, in world units.
WorldVector spawnOf(int32_t field) {
  char name[16];
  WorldVector at{};
  AngleTriple angles{};
  EXPECT_NE(fmSpawnPointName(name, field, 0), nullptr);
  EXPECT_EQ(vwNamedViewPoint(name, &at, &angles), 0) << name;
  return at;
}

// Keys typed into the selector's controls are the selector's: "50" typed
// into Fuel sets half fuel and opens no throttle, Return taking an entry of
// a dropped list (three times, as the eject key's series) ejects nobody, and
// Esc closing a dropped list ends no session.
TEST_F(Play, KeysTypedInTheSelectorStayThere) {
  flyFromTheMenu({
      [] { clickTab(pfGetDlgItem(sheet(), PF_SHEET_TAB_ID), 0); },
      [] { clickOn(pfGetDlgItem(page(), 1002)); },  // Fuel
      [] {
        for (int i = 0; i < 3; i++) press(kBack);
        press(kFive);
        press(kZero);
      },
      [] { clickOn(pfGetDlgItem(page(), 1038)); },  // the loadouts drop down
      [] { press(kReturn); },
      [] { clickOn(pfGetDlgItem(page(), 1038)); },
      [] { press(kReturn); },
      [] { clickOn(pfGetDlgItem(page(), 1038)); },
      [] { press(kReturn); },
      [] { clickOn(pfGetDlgItem(page(), 1000)); },  // the aircraft drop down
      [] { press(kEscape); },
      [] { EXPECT_EQ(pfSendDlgItemMessage(page(), 1000, CB_GETDROPPEDSTATE, 0, 0), 0); },
  });
  frames(10);
  EXPECT_EQ(gSessionActive, 1) << "Esc of the drop list ended the session";
  EXPECT_EQ(gFlying, 1);
  EXPECT_EQ(gChuteActive, 0) << "Return of the drop lists ejected the pilot";
  EXPECT_EQ(gOwnPlane.stateFlags & kPlaneBailedOut, 0u);
  EXPECT_LT(throttle(), 500) << "the 0 typed into Fuel opened the throttle";
  EXPECT_DOUBLE_EQ(fmGetFuelFraction(), 0.5);  // the field took what was typed
  // The flight's own keys are the flight's.
  press(kZero);
  frames(3);
  EXPECT_EQ(throttle(), 1000);
}

// A field clicked on the Field page's map is the one the flight starts at
// (not the list's first entry sent again by Fly).
TEST_F(Play, AFieldPickedOnTheMapIsWhereTheFlightStarts) {
  int32_t listed = -1;
  flyFromTheMenu({
      [] { clickTab(pfGetDlgItem(sheet(), PF_SHEET_TAB_ID), 1); },
      [&listed] {
        PfWindow combo = pfGetDlgItem(page(), 1028);
        int32_t item = (int32_t)pfSendMessage(combo, CB_GETCURSEL, 0, 0);
        listed = (int32_t)pfSendMessage(combo, CB_GETITEMDATA, (PfWParam)item, 0) & 0xFFF;
        // The last field unless the list shows it: where its spawn point
        // shows on the map (the camera looks straight down from its height).
        const int32_t pick = listed == gFieldCount ? 1 : gFieldCount;
        Camera* c = vwGetCamera(1);
        const RenderPort* port = vwGetViewport(1);
        ASSERT_TRUE(c && port);
        const WorldVector s = spawnOf(pick);
        const double h = c->position.y;
        PfRect map;
        ASSERT_TRUE(pfGetWindowRect(pfGetDlgItem(page(), 1012), &map));
        clickAt(PfPoint{map.left + port->width / 2 + (int32_t)std::lround(c->focal * (s.x - c->position.x) / h),
                        map.top + port->height / 2 - (int32_t)std::lround(c->focal * (s.z - c->position.z) / h)});
      },
  });
  ASSERT_GE(listed, 1);
  ASSERT_GT(gFieldCount, 1);
  const int32_t picked = listed == gFieldCount ? 1 : gFieldCount;
  EXPECT_EQ(fmGetStartField(), picked);
  // The aircraft stands at the picked field, not at the listed one.
  const WorldVector here{(int32_t)(-120 * gOwnPlane.position[0]), 0, (int32_t)(120 * gOwnPlane.position[1])};
  auto distance = [&here](const WorldVector& w) { return std::hypot((double)(w.x - here.x), (double)(w.z - here.z)); };
  EXPECT_LT(distance(spawnOf(picked)), distance(spawnOf(listed)));
}

// "/" opens the chat entry with the keyboard's focus; a dot command typed
// there and Enter carry it out; then the flight's keys move the controls
// again. Esc leaves the entry without sending, and then ends the flight.
TEST_F(Play, AChatLineInFlightThenTheKeysFlyAgain) {
  flyFromTheMenu({});
  press(kSlash);
  frames(2);
  PfWindow tuner = feRadioTunerWindow();
  ASSERT_NE(tuner, 0u) << "/ opened no chat entry";
  EXPECT_EQ(pfGetFocus(), pfGetDlgItem(tuner, FE_ID_ENTRY));
  EXPECT_TRUE(pfIsWindowVisible(tuner));
  typeText(".time 6 30");
  frames(2);
  char text[64] = "";
  pfGetDlgItemText(tuner, FE_ID_ENTRY, text, sizeof text);
  EXPECT_STREQ(text, ".time 6 30");
  EXPECT_LT(throttle(), 1000);  // the 0 typed was the entry's
  press(kReturn);
  frames(3);
  EXPECT_EQ(feRadioTunerWindow(), 0u) << "Enter did not reach the chat entry";
  EXPECT_EQ(gTimeOfDay.minuteOfDay, 6 * 60 + 30);
  EXPECT_EQ(gChuteActive, 0) << "the Enter of the chat line was taken as the eject key";
  press(kZero);
  frames(3);
  EXPECT_EQ(throttle(), 1000) << "the flight keys do not work after the chat line";

  // Esc leaves a line unsent; the flight goes on and its keys work.
  press(kSlash);
  frames(2);
  ASSERT_NE(feRadioTunerWindow(), 0u);
  typeText(".time 9");
  press(kEscape);
  frames(3);
  EXPECT_EQ(feRadioTunerWindow(), 0u);
  EXPECT_EQ(gTimeOfDay.minuteOfDay, 6 * 60 + 30);
  EXPECT_EQ(gSessionActive, 1);
  press(kOne);
  frames(3);
  EXPECT_EQ(throttle(), 0);
  press(kEscape);
  frames(2);
  EXPECT_EQ(gSessionActive, 0) << "Esc no longer ends the flight";
}

}  // namespace
