// The mouse as the stick (no joystick) in an offline flight: it holds the
// pointer while it steers; Alt+M or the right button let go of it so that
// the pointer clicks the console's buttons and the key reference's tabs.
#include "play_fixture.h"

#include "devices/devices.h"
#include "platform/os/pf_mouse.h"
#include "ui/panels.h"
#include "ui/property_sheet.h"
#include "ui/ui.h"

namespace {

// The mouse is the stick (no joystick): it holds the pointer while it
// steers. Alt+M lets go: the pointer clicks the console's Keys button and
// the key reference's tabs; Alt+M again takes the stick back. The right
// button held lets go for as long as it is held.
TEST_F(Play, TheMouseLetsGoOfTheStickToClickThePanels) {
  flyFromTheMenu({});
  ASSERT_EQ(inIsMouseStick(), 1);
  EXPECT_EQ(pfMouseRelative(), 1);
  PfRect console;
  ASSERT_EQ(apGetConsoleRect(&console), 0);
  PfPoint keys{-1, -1};
  for (int32_t y = console.top; y < console.bottom && keys.x < 0; y++)
    for (int32_t x = console.left; x < console.right && keys.x < 0; x++)
      if (apConsoleButtonAt(x, y) == AP_ID_KEYS) keys = PfPoint{x + 4, y + 4};
  ASSERT_GE(keys.x, 0) << "no Keys button on the console";
  // Steering, a click is the trigger, not a press of the button under the pointer.
  clickAt(keys);
  frames(2);
  EXPECT_EQ(apKeyReferenceWindow(), 0u);

  pressWithAlt(kM);
  frames(2);
  EXPECT_EQ(pfMouseRelative(), 0) << "Alt+M did not let go of the pointer";
  clickAt(keys);
  frames(2);
  PfWindow reference = apKeyReferenceWindow();
  ASSERT_NE(reference, 0u) << "the console's Keys button did not answer the click";
  PfWindow first = uiSheetCurrentPage(reference);
  PfRect tab;
  ASSERT_TRUE(uiSheetTabRect(reference, 3, &tab));
  clickAt(PfPoint{(tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2});
  frames(2);
  EXPECT_NE(uiSheetCurrentPage(reference), first) << "the key reference's tab did not take the click";
  // The keys still fly meanwhile.
  press(kZero);
  frames(2);
  EXPECT_EQ(throttle(), 1000);

  pressWithAlt(kM);
  frames(2);
  EXPECT_EQ(pfMouseRelative(), 1) << "Alt+M again did not take the stick back";
  PfPoint centre{(console.left + console.right) / 2, console.top - 100};
  PfPoint client = centre;
  pfScreenToClient(gMainWindow, &client);
  pfPostMouse(gMainWindow, client, WM_RBUTTONDOWN, MK_RBUTTON);
  frames(2);
  EXPECT_EQ(pfMouseRelative(), 0) << "the right button held did not let go";
  pfPostMouse(gMainWindow, client, WM_RBUTTONUP, 0);
  frames(2);
  EXPECT_EQ(pfMouseRelative(), 1);
}

}  // namespace
