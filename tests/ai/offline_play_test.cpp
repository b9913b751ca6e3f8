// The offline practice game played as a player plays it: the program's main
// menu, Offline, the plane selector's Game page (the dogfight at the third
// level, a time limit of a minute typed in), Fly; the flight on the OpenGL
// device (Mesa, SDL's off-screen driver) with the keyboard — full throttle,
// the guns' trigger pressed again and again — against the enemy's flights,
// which are seen in the main view and whose rounds hit the player; the time
// running out, the mission's results panel with the counts; Exit on the menu
// panel, and the main menu again. Every step is a click or a key as the
// platform's input delivers it; the frames are the program's own (ssFrame,
// 40 ms of the clock each).
//
// TV_OFFLINE_SHOT=<prefix> keeps the pictures as <prefix>start.png,
// <prefix>combat.png and <prefix>results.png for a look.
#include "shell/shell_fixture.h"
#include "ui/sheet_script.h"

#include "ai/ai_debug.h"
#include "ai/ai_pilot.h"
#include "ai/pilot_registry.h"
#include "ai/drone_pilot.h"
#include "ai/offline.h"
#include "ai/stats.h"
#include "core/session_flags.h"
#include "flight/coords.h"
#include "flight/flight.h"
#include "flight/fm_state.h"
#include "platform/os/pf_time.h"
#include "platform/res/pf_resource.h"
#include "platform/win/pf_device.h"
#include "platform/win/pf_dialog.h"
#include "platform/win/pf_headless.h"
#include "platform/win/pf_keys.h"
#include "platform/win/pf_msgbox.h"
#include "platform/win/pf_present.h"
#include "platform/win/pf_propsheet.h"
#include "platform/win/pf_queue.h"
#include "platform/win/pf_surface.h"
#include "platform/win/pf_window.h"
#include "render/device.h"
#include "render/font_atlas.h"
#include "render/render_port.h"
#include "scene/transform.h"
#include "shell/mainwnd.h"
#include "shell/program.h"
#include "shell/session.h"
#include "support/png_write.h"
#include "ui/panels.h"
#include "ui/results.h"
#include "ui/ui.h"
#include "weapons/weapons.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

// The controls the player uses.
enum : int32_t {
  kMenuOffline = 1021,                 // main menu
  kGamePage = 2,                       // the selector's third page
  kDogfightButton = 3009,              // Game page: the dogfight
  kThirdLevel = 1420,
  kLimitOn = 1290, kLimitText = 1292,
  kMenuPanelExit = 1015,               // the menu panel between flights
  kResultsGunRounds = 1265, kResultsScore = 1306,
};
enum : uint32_t { kScanFullThrottle = 11, kScanFire = 33, kScanOne = 2, kScanBackspace = 14 };  // '0', 'F', '1', Backspace
constexpr int32_t kDogfightType = 1;

struct Picture {
  std::vector<uint32_t> pixels;
  int32_t width = 0, height = 0;
};

Picture shown() {
  Picture p;
  const uint32_t* px = pfLastPresented(gMainWindow, &p.width, &p.height);
  if (px) p.pixels.assign(px, px + (size_t)p.width * p.height);
  return p;
}

void keep(const Picture& p, const char* name) {
  if (const char* prefix = getenv("TV_OFFLINE_SHOT"))
    if (!p.pixels.empty()) pngWrite(std::string(prefix) + name, p.pixels, p.width, p.height);
}

size_t colours(const Picture& p) {
  std::set<uint32_t> seen;
  for (uint32_t c : p.pixels) {
    seen.insert(c & 0xFFFFFF);
    if (seen.size() > 200) break;
  }
  return seen.size();
}

// The dialog holding the focus that has the control; 0 when none.
PfWindow dialogWith(int32_t control) {
  for (PfWindow p = pfGetFocus(); p; p = pfGetParent(p))
    if (pfGetDlgItem(p, control)) return p;
  return 0;
}

// A key struck in a window, as the keyboard sends it.
void typeKey(PfWindow window, uint32_t scan, int vk) {
  pfPostKey(window, (int)scan, vk, 1, 0, 0);
  pfPostKey(window, (int)scan, vk, 0, 0, 0);
}

void clickControl(PfWindow dialog, int32_t control) { scriptClick(pfGetDlgItem(dialog, control), 4, 4); }

std::string controlText(PfWindow dialog, int32_t control) {
  char text[64] = "";
  pfGetDlgItemText(dialog, control, text, sizeof text);
  return text;
}

// The live drones whose aircraft lie inside the main view.
int32_t dronesInView() {
  const AiDebugMetrics& m = aiDebugMetrics();
  if (!m.port) return 0;
  int32_t n = 0;
  for (int i = 0; i < aiPilotCount(); i++) {
    PilotBase* p = aiPilotAt(i);
    if (!p || p->Kind() != kAiDronePilot) continue;
    DronePilot* d = static_cast<DronePilot*>(p);
    if (!d->IsAlive()) continue;
    int32_t w[3], x, y;
    fmFeetToWorld(d->Drone()->PositionAddress(), w);
    if (aiDebugProject(WorldVector{w[0], w[1], w[2]}, &x, &y) && std::abs(x) < m.port->width / 2 &&
        std::abs(y) < m.port->height / 2)
      n++;
  }
  return n;
}

class OfflinePlay : public ShellTest {
 protected:
  OfflinePlay() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    namespace fs = std::filesystem;
    for (const char* name : {"MISC.BIN", "tvawt3.trn", "tvawt3.TEX", "plntxt.dll", "tvdlgs.dll", "bitbut.dll",
                             "dlgbit.dll", "dlgback.bmp"})
      fs::copy_file(fs::path(TV_GAME_DIR) / name, name);
    useCockpitArt();
    // The libraries the main window takes at its creation (made before the
    // files were here).
    gButtonLibrary = pfResLoad("bitbut.dll");
    gDialogBitmapLibrary = pfResLoad("dlgbit.dll");
    gDialogLibrary = pfResLoad("tvdlgs.dll");
    pfResetDisplay();
    uiInit();  // the dialogs' fonts, as the program's start makes them
    ofResetSettings();
    // The drones' random draws from a date of our choosing: one where the
    // enemy's hunters find the player within the minute.
    pfSetCalendarSource([]() -> int64_t { return 1; });
  }
  ~OfflinePlay() override {
    sheetScriptStop();
    ssShutdown();
    pfSetDeviceBackend(nullptr);
    pfResFree(gButtonLibrary);
    pfResFree(gDialogBitmapLibrary);
    gButtonLibrary = gDialogBitmapLibrary = 0;
    ofResetSettings();
    uiDeleteFonts();
    pfSetCalendarSource(nullptr);
  }
  void key(uint32_t scan, int vk, bool down) {
    pfPostKey(gMainWindow, (int)scan, vk, down ? 1 : 0, 0, 0);
  }
  // One frame of the flight loop, 40 ms on: input first, then the frame.
  void frame() {
    ShellTest::now += 40;
    PfMsg msg;
    while (pfPeekMessage(&msg, PM_REMOVE)) {
      pfTranslateMessage(&msg);
      pfDispatchMessage(&msg);
    }
    ASSERT_EQ(ssFrame(), 0);
  }
};

TEST_F(OfflinePlay, FromTheMenuThroughADogfightToItsResultsAndBack) {
  ASSERT_EQ(rnProbeHardware3D(), 1) << "no OpenGL 3.3 core context here";
  ASSERT_NE(gDialogLibrary, 0u);

  // The front end: the main menu, Offline, the Game page, Fly.
  bool menuShown = false;
  int32_t limitTaken = -1;
  sheetScript({[&] {
                 PfWindow menu = dialogWith(kMenuOffline);
                 menuShown = menu && pfIsWindowVisible(menu);
                 if (menu) clickControl(menu, kMenuOffline);
               },
               [] { pfSendMessage(scriptSheet(), PSM_SETCURSEL, kGamePage, 0); },
               [] {
                 clickControl(scriptPage(), kDogfightButton);
                 clickControl(scriptPage(), kThirdLevel);
                 clickControl(scriptPage(), kLimitOn);
               },
               // The limit's field: 10 put in by the switch, typed over.
               [] { clickControl(scriptPage(), kLimitText); },
               [] {
                 PfWindow field = pfGetDlgItem(scriptPage(), kLimitText);
                 for (int i = 0; i < 2; i++) typeKey(field, kScanBackspace, VK_BACK);
                 typeKey(field, kScanOne, '1');
               },
               [&] {
                 limitTaken = ofGetTimeLimit();
                 clickControl(scriptSheet(), IDOK);  // Fly
               }});
  ASSERT_EQ(wsFrontEndLoop(), 0);
  sheetScriptStop();
  pfHeadlessSetIdle([](int32_t) { return -1; });
  EXPECT_TRUE(menuShown);
  EXPECT_EQ(limitTaken, 1);
  ASSERT_EQ(gInFlightWindow, 1);
  ASSERT_EQ(gSessionActive, 1);
  EXPECT_EQ(ofGetMissionType(), kDogfightType);
  EXPECT_EQ(ofGetLevel(), 2);

  // The flight: in the air at once with the wingmen, the enemy's flights
  // coming. From here on the clock moves only with the frames.
  pfSetTimeSource([] { return ShellTest::now; });
  frame();
  ASSERT_EQ(gFlying, 1);
  EXPECT_EQ(ofDroneManagerActive(), 1);
  for (int i = 0; i < 10; i++) frame();
  const Picture start = shown();
  keep(start, "start.png");
  ASSERT_FALSE(start.pixels.empty());
  EXPECT_GT(colours(start), 8u) << "no view";

  key(kScanFullThrottle, '0', true);
  key(kScanFullThrottle, '0', false);
  int32_t mostInView = 0, inViewHit = 0, framesFlown = 0;
  Picture combat;
  while (gFlying && framesFlown < 2 * 60 * 25) {
    // The trigger pressed for 0.2 s each half second.
    if (framesFlown % 12 == 0) key(kScanFire, 'F', true);
    if (framesFlown % 12 == 5) key(kScanFire, 'F', false);
    frame();
    framesFlown++;
    const int32_t inView = dronesInView();
    if (inView > mostInView) mostInView = inView;
    // The picture of the fight: the most drones in view once the enemy hit.
    if (stHitsTaken() > 0 && inView > inViewHit) combat = shown(), inViewHit = inView;
  }
  key(kScanFire, 'F', false);
  keep(combat, "combat.png");
  printf("%d frames, at most %d drones in view, %d rounds fired, %d hits, %d hits taken, %d kills\n",
         (int)framesFlown, (int)mostInView, (int)stShots(ST_KIND_GUN), (int)stHits(ST_ALL_KINDS),
         (int)stHitsTaken(), (int)stKills(ST_CLASS_AIRCRAFT));

  // The time ran out at a minute: 1,500 frames.
  EXPECT_EQ(gFlying, 0);
  EXPECT_EQ(gFmFlight.lastEndReason, OF_TIME_UP_REASON);
  EXPECT_NEAR(framesFlown + 12, 1500, 2);
  EXPECT_GE(mostInView, 1) << "no computer pilot seen";
  EXPECT_GT(wpShotsFired(), 0);
  EXPECT_GT(stShots(ST_KIND_GUN), 0);
  EXPECT_GT(stHitsTaken(), 0) << "the enemy never hit back";
  EXPECT_GE(inViewHit, 1) << "no computer pilot seen once the fight began";
  EXPECT_FALSE(combat.pixels.empty());

  // The results panel of the dogfight with the counts, drawn over the view.
  PfWindow results = apResultsWindow(kDogfightType);
  ASSERT_NE(results, 0u);
  frame();
  frame();
  const Picture end = shown();
  keep(end, "results.png");
  EXPECT_TRUE(pfIsWindowVisible(results));
  EXPECT_EQ(controlText(results, kResultsGunRounds), std::to_string(stShots(ST_KIND_GUN)));
  EXPECT_EQ(controlText(results, kResultsScore), std::to_string(stScore()));

  // Exit on the menu panel ends the session; the front end shows the main
  // menu again.
  PfWindow menuPanel = apMenuPanelWindow();
  ASSERT_NE(menuPanel, 0u);
  scriptClick(pfGetDlgItem(menuPanel, kMenuPanelExit), 4, 4);
  for (int i = 0; i < 5 && gInFlightWindow; i++) {
    ShellTest::now += 40;
    PfMsg msg;
    while (pfPeekMessage(&msg, PM_REMOVE)) {
      pfTranslateMessage(&msg);
      pfDispatchMessage(&msg);
    }
    ssFrame();
  }
  EXPECT_EQ(gSessionActive, 0);
  ASSERT_EQ(gInFlightWindow, 0);
  bool menuAgain = false;
  sheetScript({[&] {
    PfWindow menu = dialogWith(kMenuOffline);
    menuAgain = menu && pfIsWindowVisible(menu);
    if (menu) pfEndDialog(menu, 0);
  }});
  wsFrontEndLoop();
  EXPECT_TRUE(menuAgain);
}

}  // namespace
