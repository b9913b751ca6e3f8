// The Plane and Field pages of the offline plane selector in a session over
// the generated terrain and aircraft data: the fuel gauge and convergence
// areas take clicks, the preview turns in view 1 and makes way for the
// Field page's map, the large preview shows the description, and a click on
// the map picks the field under it.
#include "core/session_flags.h"
#include "flight/fly_step.h"
#include "flight/misc_file.h"
#include "platform/win/pf_controls.h"
#include "platform/win/pf_headless.h"
#include "platform/win/pf_listbox.h"
#include "platform/win/pf_msgbox.h"
#include "platform/win/pf_propsheet.h"
#include "platform/win/pf_queue.h"
#include "platform/win/pf_window.h"
#include "render/render_port.h"
#include "scene/camera.h"
#include "scene/nodes.h"
#include "scene/viewer.h"
#include "scene/views.h"
#include "shell/session.h"
#include "ui/plane_text.h"
#include "ui/selector.h"
#include "ui/selector_plane.h"
#include "ui/ui.h"
#include "weapons/trigger.h"
#include "weapons/weapon_table.h"

#include "../shell/shell_fixture.h"
#include "sheet_script.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

PfWindow sheet() { return scriptSheet(); }
PfWindow page() { return scriptPage(); }
void click(PfWindow window, int32_t x, int32_t y) { scriptClick(window, x, y); }

void type(int32_t id, const char* text) {
  pfSetDlgItemText(page(), id, text);
  pfSendMessage(page(), WM_COMMAND, (PfWParam)(id | EN_CHANGE << 16), (PfLParam)pfGetDlgItem(page(), id));
}
std::string itemText(int32_t id) {
  char text[64] = "";
  pfGetDlgItemText(page(), id, text, sizeof text);
  return text;
}
bool shown(int32_t id) { return pfIsWindowVisible(pfGetDlgItem(page(), id)); }

class SelectorPages : public ShellTest {
 protected:
  SelectorPages() {
    for (const char* name : {"MISC.BIN", "tvawt3.trn", "tvawt3.TEX", "plntxt.dll"})
      std::filesystem::copy_file(std::string(TV_GAME_DIR) + "/" + name, name);
    EXPECT_EQ(useDialogLibrary(), 1);
    useCockpitArt();
    feResetSelector();
    gOwnCountry = 0;
    sheetScript({});
    EXPECT_EQ(ssStartSession(SS_OFFLINE, 0, nullptr), 0);  // the selector comes and goes (no script yet)
  }
  ~SelectorPages() override { sheetScriptStop(); }
  // Runs the script in the selector, then Cancel.
  void run(std::vector<std::function<void()>> script) {
    script.push_back([] { click(pfGetDlgItem(sheet(), IDCANCEL), 5, 5); });
    sheetScript(std::move(script));
    feOpenPlaneSelector(0);
    EXPECT_EQ(sheetScriptDone(), sheetScriptSize()) << "the selector closed early";
  }
};

TEST_F(SelectorPages, GaugeAndConvergenceClicksAndTypedValues) {
  int32_t fuelShown = -1;
  PfWindow focusAfterGauge = 0, focusAfterConvergence = 0, fuelEdit = 0, convergenceEdit = 0;
  int32_t x = 0, y = 0;
  ASSERT_EQ(feFuelNeedleEnd(25, &x, &y), 1);
  // Halfway along the 25 percent needle.
  const int32_t gx = (406 + x) / 2, gy = (46 + y) / 2;
  run({[] { pfSendMessage(sheet(), PSM_SETCURSEL, 0, 0); },
       [&] { click(page(), gx, gy); },
       [&] {
         fuelShown = atoi(itemText(1002).c_str());
         focusAfterGauge = pfGetFocus();
         fuelEdit = pfGetDlgItem(page(), 1002);
         click(page(), 300, 70);  // the convergence area, beside its box
       },
       [&] {
         focusAfterConvergence = pfGetFocus();
         convergenceEdit = pfGetDlgItem(page(), 1001);
       }});
  EXPECT_EQ(fuelShown, 25);
  EXPECT_EQ(focusAfterGauge, fuelEdit);
  EXPECT_EQ(focusAfterConvergence, convergenceEdit);

  // Typing: 7 is a distance still being typed, 250 is taken; leaving the
  // page sends what was taken.
  struct Typed {
    const char* text;
    int32_t yards;
  };
  const Typed typed[] = {{"300", 300}, {"7", 300}, {"250", 250}};
  for (const Typed& t : typed) {
    SCOPED_TRACE(t.text);
    run({[] { pfSendMessage(sheet(), PSM_SETCURSEL, 0, 0); },
         [&t] {
           type(1001, t.text);
           pfSendMessage(sheet(), PSM_SETCURSEL, 1, 0);
         }});
    EXPECT_EQ(wpGetConvergence(), t.yards * 3);
  }
}

// The stores list names each weapon of the chosen loadout (as the weapons
// know it), one line a weapon, whatever its number.
TEST_F(SelectorPages, TheStoresListNamesTheLoadoutsWeapons) {
  std::vector<std::string> lines;
  int32_t plane = 0, loadout = -1;
  run({[] { pfSendMessage(sheet(), PSM_SETCURSEL, 0, 0); },
       [&] {
         plane = fmGetPlaneNumber();
         loadout = (int32_t)pfSendDlgItemMessage(page(), 1038, CB_GETCURSEL, 0, 0);
         for (int32_t i = 0; i < (int32_t)pfSendDlgItemMessage(page(), 1016, LB_GETCOUNT, 0, 0); i++) {
           char text[PF_LIST_TEXT] = "";
           pfSendDlgItemMessage(page(), 1016, LB_GETTEXT, (PfWParam)i, (PfLParam)text);
           lines.push_back(text);
         }
       }});
  const PlaneParams* block = pdGetPlaneBlock(gPlaneTypes, plane);
  ASSERT_NE(block, nullptr);
  ASSERT_GE(loadout, 0);
  std::vector<int32_t> weapons;
  for (int32_t i = 0; i < block->loadouts[loadout].entryCount; i++) {
    int32_t id = block->loadouts[loadout].entries[i].weaponId;
    if (id > 0 && std::find(weapons.begin(), weapons.end(), id) == weapons.end()) weapons.push_back(id);
  }
  ASSERT_FALSE(weapons.empty()) << "the loadout carries nothing";
  ASSERT_EQ(lines.size(), weapons.size());
  for (size_t k = 0; k < weapons.size(); k++) {
    ASSERT_NE(wpWeaponName(weapons[k]), nullptr);
    EXPECT_NE(lines[k].find(wpWeaponName(weapons[k])), std::string::npos) << lines[k];
  }
}

TEST_F(SelectorPages, ThePreviewTurnsInViewOneAndTheLargeViewShowsTheDescription) {
  std::vector<FePreviewAngles> angles;
  bool previewOpen = false, portOnPlanePage = false, largeSwapped = false, backSwapped = false;
  std::vector<std::string> description;
  bool previewAfterLeaving = true;
  run({[] { pfSendMessage(sheet(), PSM_SETCURSEL, 0, 0); },
       [&] {
         previewOpen = fePreviewIsOpen();
         portOnPlanePage = vwGetViewport(1) != nullptr;
         for (int i = 0; i < 3; i++) {
           angles.push_back(fePreviewAngles());
           pfSendMessage(page(), WM_TIMER, 1, 0);
         }
         angles.push_back(fePreviewAngles());
         click(pfGetDlgItem(page(), 1051), 5, 5);  // Large view
       },
       [&] {
         largeSwapped = shown(1053) && shown(1052) && !shown(1000) && !shown(1051) && !shown(1001);
         PfWindow list = pfGetDlgItem(page(), 1053);
         for (int i = 0; i < (int)pfSendMessage(list, LB_GETCOUNT, 0, 0); i++) {
           char line[128] = "";
           pfSendMessage(list, LB_GETTEXT, (PfWParam)i, (PfLParam)line);
           description.push_back(line);
         }
         click(pfGetDlgItem(page(), 1052), 5, 5);  // back
       },
       [&] {
         backSwapped = !shown(1053) && !shown(1052) && shown(1000) && shown(1051);
         pfSendMessage(sheet(), PSM_SETCURSEL, 1, 0);  // the Field page
         previewAfterLeaving = fePreviewIsOpen();
       }});
  EXPECT_TRUE(previewOpen);
  EXPECT_TRUE(portOnPlanePage);
  ASSERT_EQ(angles.size(), 4u);
  for (size_t i = 1; i < angles.size(); i++) {
    EXPECT_EQ((uint16_t)(angles[i].heading - angles[i - 1].heading), 910);
    EXPECT_EQ(angles[i].pitch - angles[i - 1].pitch, 364);
  }
  EXPECT_TRUE(largeSwapped);
  EXPECT_TRUE(backSwapped);
  ASSERT_GE(description.size(), 2u);
  // The chosen aircraft is the flight model's: its name from the library heads the text.
  PfResLib lib = pfResLoad("plntxt.dll");
  char name[64] = "";
  EXPECT_EQ(fePlaneName(lib, fmGetPlaneNumber(), name, sizeof name), 1);
  pfResFree(lib);
  EXPECT_EQ(description[0], name);
  EXPECT_FALSE(previewAfterLeaving);
  EXPECT_FALSE(fePreviewIsOpen());
}

// The spawn points of the default terrain's three fields, from its
// description (tools/terrain/tvawt3.txt): field cells (0, -4) along x, 5
// long; (-14, 8) along z, 4 long; (34, -30) along x, 4 long; cells 2^19
// units, a field's first spawn point 20,000 short of its runway's half length
// back from its centre.
struct Spawn {
  int32_t x, z;
};
Spawn spawnOf(int32_t cellX, int32_t cellZ, int32_t length, bool alongX) {
  const int32_t cx = cellX * 524288 + 262144, cz = cellZ * 524288 + 262144;
  const int32_t back = length * 262144 - 40000;
  return alongX ? Spawn{cx - back, cz} : Spawn{cx, cz - back};
}

TEST_F(SelectorPages, TheFieldMapLooksAtEveryFieldAndAClickPicksOne) {
  const Spawn spawns[] = {spawnOf(0, -4, 5, true), spawnOf(-14, 8, 4, false), spawnOf(34, -30, 4, true)};
  ASSERT_EQ(gFieldCount, 3);
  int32_t minX = spawns[0].x, maxX = minX, minZ = spawns[0].z, maxZ = minZ;
  for (const Spawn& s : spawns) {
    minX = std::min(minX, s.x), maxX = std::max(maxX, s.x);
    minZ = std::min(minZ, s.z), maxZ = std::max(maxZ, s.z);
  }
  FeMapPlace place{};
  ASSERT_EQ(feMapPlace(&place), 1);
  EXPECT_EQ(place.x, (minX + maxX) / 2);
  EXPECT_EQ(place.z, (minZ + maxZ) / 2);
  // 5/4 of the larger side over 1.75, over tan 45.
  const double larger = std::max(maxX - minX, maxZ - minZ);
  EXPECT_NEAR(place.height, 1.25 * larger / 1.75, 2.0);

  bool mapOpen = false;
  WorldVector cameraAt{};
  std::vector<int32_t> picked;
  bool closedAfterLeaving = false;
  run({[] { pfSendMessage(sheet(), PSM_SETCURSEL, 1, 0); },
       [&] {
         mapOpen = (vwGetViewFlags(1) & CAM_MAP_MODE) != 0 && vwGetViewport(1) != nullptr;
         if (Camera* c = vwGetCamera(1)) cameraAt = c->position;
       },
       // Each field where its spawn point shows on the map: the camera looks
       // straight down, so a point's place is the focal length times its
       // offset over the height, from the port's middle (y down the page is
       // z down the map).
       [&] {
         Camera* c = vwGetCamera(1);
         const RenderPort* port = vwGetViewport(1);
         ASSERT_TRUE(c && port);
         PfWindow map = pfGetDlgItem(page(), 1012);
         PfRect r;
         ASSERT_TRUE(pfGetWindowRect(map, &r));
         PfPoint corner{r.left, r.top};
         pfScreenToClient(page(), &corner);
         for (int32_t n : {3, 1, 2}) {
           const Spawn& s = spawns[n - 1];
           const double h = c->position.y;
           const int32_t px = port->width / 2 + (int32_t)std::lround(c->focal * (s.x - c->position.x) / h);
           const int32_t py = port->height / 2 - (int32_t)std::lround(c->focal * (s.z - c->position.z) / h);
           PfLParam where = (PfLParam)((uint32_t)(corner.x + px) | (uint32_t)(corner.y + py) << 16);
           pfSendMessage(page(), WM_LBUTTONDOWN, MK_LBUTTON, where);
           picked.push_back(fmGetStartField());
         }
         pfSendMessage(sheet(), PSM_SETCURSEL, 0, 0);  // back to the Plane page
         closedAfterLeaving = (vwGetViewFlags(1) & CAM_MAP_MODE) == 0;
       }});
  EXPECT_TRUE(mapOpen);
  EXPECT_EQ(cameraAt.x, place.x);
  EXPECT_EQ(cameraAt.z, place.z);
  EXPECT_EQ(cameraAt.y, place.height);
  EXPECT_EQ(picked, (std::vector<int32_t>{3, 1, 2}));
  EXPECT_TRUE(closedAfterLeaving);
}

}  // namespace
