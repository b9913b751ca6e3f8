#include "play/play_session.h"

#include "ai/offline.h"

#include <cmath>
#include <cstring>
#include <filesystem>

#include "core/clock.h"
#include "core/session_flags.h"
#include "flight/fly_step.h"
#include "flight/plane_record.h"
#include "platform/os/pf_mouse.h"
#include "platform/os/pf_time.h"
#include "platform/res/pf_registry.h"
#include "platform/res/pf_resource.h"
#include "platform/win/pf_commctl.h"
#include "platform/win/pf_controls.h"
#include "platform/win/pf_dialog.h"
#include "platform/win/pf_headless.h"
#include "platform/win/pf_keys.h"
#include "platform/win/pf_msgbox.h"
#include "platform/win/pf_propsheet.h"
#include "platform/win/pf_queue.h"
#include "platform/win/pf_window.h"
#include "shell/mainwnd.h"
#include "shell/program.h"
#include "shell/session.h"
#include "ui/console_lines.h"
#include "ui/ui.h"
#include "weapons/projectile.h"
#include "weapons/projectile_pools.h"
#include "weapons/trigger.h"
#include "weapons/weapon_table.h"
#include "weapons/weapons.h"

namespace fs = std::filesystem;

namespace {

// The test clock: it moves when a frame asks for time, or by a millisecond
// when the same time has been read many times over (a spin waiting for the
// next millisecond ends; a frame reads the clock some hundreds of times).
struct PlayClock {
  uint32_t now = 100000;
  int32_t sameReads = 0;
};
PlayClock gPlayClock;
constexpr int32_t kSpinReads = 20000;

uint32_t playTime() {
  if (++gPlayClock.sameReads > kSpinReads) {
    gPlayClock.now++;
    gPlayClock.sameReads = 0;
  }
  return gPlayClock.now;
}

void advance(int32_t ms) {
  gPlayClock.now += (uint32_t)ms;
  gPlayClock.sameReads = 0;
}

// The front end's script: one step an idle turn of a modal or front-end
// loop, each acting when what it needs is on the screen (true) or waiting
// (false: time moves on to the next timer).
struct FrontEndScript {
  std::vector<std::function<bool()>> steps;
  size_t next = 0;
  int32_t idleTurns = 0;
};
FrontEndScript gScript;
constexpr int32_t kMaxIdleTurns = 5000;

int runScript(int32_t timeoutMs) {
  if (gScript.next >= gScript.steps.size() || ++gScript.idleTurns > kMaxIdleTurns) return -1;
  if (gScript.steps[gScript.next]()) {
    gScript.next++;
  } else {
    advance(timeoutMs > 0 && timeoutMs < 1000 ? timeoutMs : 10);
  }
  return 0;
}

PfLParam pointParam(int32_t x, int32_t y) { return (PfLParam)((uint32_t)(uint16_t)x | (uint32_t)(uint16_t)y << 16); }

// A left click at a point of the window's client area.
void click(PfWindow w, int32_t x, int32_t y) {
  PfPoint screen = {x, y};
  pfClientToScreen(w, &screen);
  pfPostInput(w, WM_LBUTTONDOWN, MK_LBUTTON, pointParam(x, y), screen);
  pfPostInput(w, WM_LBUTTONUP, 0, pointParam(x, y), screen);
}

void clickMiddle(PfWindow w) {
  PfRect r;
  pfGetClientRect(w, &r);
  click(w, r.right / 2, r.bottom / 2);
}

// The dialog that holds the keyboard focus, or null.
PfWindow focusDialog() {
  PfWindow focus = pfGetFocus();
  return focus ? pfGetParent(focus) : 0;
}

// The plane selector sheet (the window with the sheet's tab control above
// the focus), or null.
PfWindow selectorSheet() {
  for (PfWindow w = pfGetFocus(); w; w = pfGetParent(w))
    if (pfGetDlgItem(w, PF_SHEET_TAB_ID)) return w;
  return 0;
}

// The main menu's and the Plane page's controls.
enum { kMenuPlay = 1020, kMenuOffline = 1021 };
enum { kPlanes = 1000, kLoadouts = 1038, kFighters = 1383, kBombers = 1384 };

PfWindow planePage() {
  PfWindow sheet = selectorSheet();
  PfWindow page = sheet ? (PfWindow)pfSendMessage(sheet, PSM_GETCURRENTPAGEHWND, 0, 0) : 0;
  return page && pfGetDlgItem(page, kPlanes) ? page : 0;
}

// Chooses an item of a closed drop list with two clicks: the field drops
// the list, the item's row takes it. False while it cannot yet.
bool chooseItem(PfWindow combo, int32_t item) {
  if (!combo || item < 0) return false;
  if (!pfSendMessage(combo, CB_GETDROPPEDSTATE, 0, 0)) {
    click(combo, 10, PF_COMBO_FIELD_HEIGHT / 2);
    return false;
  }
  int32_t row = item - (int32_t)pfSendMessage(combo, CB_GETTOPINDEX, 0, 0);
  EXPECT_GE(row, 0) << "the item is scrolled out of the dropped list";
  click(combo, 10, PF_COMBO_FIELD_HEIGHT + 1 + row * PF_ITEM_HEIGHT + PF_ITEM_HEIGHT / 2);
  return true;
}

// Virtual keys of the scan codes the tests use (the window system wants
// both; the game reads the scan code).
int virtualKey(uint32_t scan) {
  static const struct {
    uint32_t scan;
    int vk;
  } keys[] = {{kScanEsc, VK_ESCAPE}, {kScan1, '1'},        {kScan0, '0'},         {kScanMinus, VK_OEM_MINUS},
              {kScanEquals, VK_OEM_PLUS}, {kScanQ, 'Q'},   {kScanE, 'E'},         {kScanI, 'I'},
              {kScanA, 'A'},         {kScanS, 'S'},        {kScanD, 'D'},         {kScanF, 'F'},
              {kScanG, 'G'},         {kScanK, 'K'},        {kScanB, 'B'},         {kScanM, 'M'},
              {kScanComma, VK_OEM_COMMA}, {kScanSpace, VK_SPACE}};
  for (const auto& k : keys)
    if (k.scan == scan) return k.vk;
  return 0;
}

}  // namespace

void PlaySession::SetUp() {
  // The program's folder: the build's game data, linked; settings and the
  // registry of its own.
  for (const fs::directory_entry& e : fs::directory_iterator(TV_GAME_DIR)) {
    const std::string name = e.path().filename().string();
    if (name == "settings" || name == "registry") continue;
    fs::create_symlink(e.path(), name);
  }
  pfResetWindowSystem();
  gPlayClock = PlayClock{};
  pfSetTimeSource(playTime);
  ssResetFrameClock();
  pfHeadlessSetScreenSize(1024, 768);
  pfHeadlessSetIdle(runScript);
  pfRegSetFile("registry");
  gClient2D = 0;
  gInFlightWindow = gLastSessionKind = gBannerShown = 0;
  gSessionActive = gQuitRequested = gFlying = gEnterFlight = gNetworkActive = gDisplayInactive = 0;
  fcResetFlyStep();  // no aircraft chosen yet: the selector takes the first it lists
  // The Game page opens on landing practice, as the manual's first take-off
  // chooses it: a flight from the field with no drones about.
  ofSetMissionType(4);

  // The program's start as the entry makes it, without a launch word.
  ASSERT_EQ(wsSetProgramPath((scratch_.path() / "talvenor").c_str()), 0);
  ASSERT_EQ(wsRefreshGameKey(), 0);
  uiInit();
  gLaunchMode = 0;
  ASSERT_EQ(wsAcceptLaunchMode(0), 1);
  gMainWindow = wsCreateMainWindow();
  ASSERT_NE(gMainWindow, 0u);
  wsSetClientSize(gMainWindow, 640, 480);
  wsCentreWindow(gMainWindow);
  pfShowWindow(gMainWindow, SW_SHOW);
  char text[1024];
  ASSERT_EQ(wsCheckDataFiles(text, sizeof text), 0) << text;
}

void PlaySession::TearDown() {
  ssShutdown();
  if (gMainWindow) pfDestroyWindow(gMainWindow);
  gMainWindow = 0;
  for (PfResLib* library : {&gButtonLibrary, &gDialogBitmapLibrary, &gDialogLibrary}) {
    pfResFree(*library);
    *library = 0;
  }
  gScript = FrontEndScript{};
  pfResetWindowSystem();
  pfHeadlessSetIdle(nullptr);
  pfSetTimeSource(nullptr);
  pfRegSetFile(nullptr);
}

void PlaySession::frontEnd(std::vector<std::function<bool()>> script) {
  gScript = FrontEndScript{std::move(script), 0, 0};
  ASSERT_EQ(wsFrontEndLoop(), 0) << "the front end ended (script step " << gScript.next << " of "
                                 << gScript.steps.size() << ")";
  EXPECT_EQ(gScript.next, gScript.steps.size())
      << "the flight window came before the script's end (at step " << gScript.next << ")";
}

void PlaySession::startOffline(const std::string& aircraft, int loadout) {
  bool triedOtherClass = false;
  std::vector<std::function<bool()>> script = {
      // A click skips the title.
      [] {
        if (gTitleRunning) click(gMainWindow, 320, 240);
        return true;
      },
      // The main menu's Offline button.
      [] {
        PfWindow menu = focusDialog();
        PfWindow offline = menu && pfGetDlgItem(menu, kMenuPlay) ? pfGetDlgItem(menu, kMenuOffline) : 0;
        if (offline) clickMiddle(offline);
        return offline != 0;
      },
  };
  const std::vector<std::function<bool()>> choosePlane = {
      // The selector opens on its Game page: the Plane page's tab.
      [] {
        PfWindow sheet = selectorSheet();
        PfWindow tabs = sheet ? pfGetDlgItem(sheet, PF_SHEET_TAB_ID) : 0;
        PfRect r;
        if (!tabs || !pfSendMessage(tabs, TCM_GETITEMRECT, 0, (PfLParam)&r)) return false;
        click(tabs, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
        return true;
      },
      // The aircraft's class, when the list shown lacks it.
      [aircraft, &triedOtherClass] {
        PfWindow page = planePage();
        if (!page) return false;
        PfWindow planes = pfGetDlgItem(page, kPlanes);
        if (pfSendMessage(planes, CB_FINDSTRINGEXACT, (PfWParam)-1, (PfLParam)aircraft.c_str()) >= 0) return true;
        if (triedOtherClass) {
          ADD_FAILURE() << "the selector lists no " << aircraft;
          return true;
        }
        triedOtherClass = true;
        int fighters = pfSendDlgItemMessage(page, kFighters, BM_GETCHECK, 0, 0) == BST_CHECKED;
        clickMiddle(pfGetDlgItem(page, fighters ? kBombers : kFighters));
        return false;
      },
      // The aircraft from its drop list.
      [aircraft] {
        PfWindow page = planePage();
        PfWindow planes = page ? pfGetDlgItem(page, kPlanes) : 0;
        int32_t item = planes ? (int32_t)pfSendMessage(planes, CB_FINDSTRINGEXACT, (PfWParam)-1,
                                                       (PfLParam)aircraft.c_str())
                              : -1;
        if (item >= 0 && pfSendMessage(planes, CB_GETCURSEL, 0, 0) == item &&
            !pfSendMessage(planes, CB_GETDROPPEDSTATE, 0, 0))
          return true;
        chooseItem(planes, item);
        return false;
      },
      // The loadout from its drop list.
      [loadout] {
        PfWindow page = planePage();
        PfWindow loadouts = page ? pfGetDlgItem(page, kLoadouts) : 0;
        if (!loadouts) return false;
        if (loadout >= (int)pfSendMessage(loadouts, CB_GETCOUNT, 0, 0)) {
          ADD_FAILURE() << "the aircraft has no loadout " << loadout;
          return true;
        }
        if (pfSendMessage(loadouts, CB_GETCURSEL, 0, 0) == loadout &&
            !pfSendMessage(loadouts, CB_GETDROPPEDSTATE, 0, 0))
          return true;
        chooseItem(loadouts, loadout);
        return false;
      },
  };
  if (!aircraft.empty()) script.insert(script.end(), choosePlane.begin(), choosePlane.end());
  // Fly.
  script.push_back([] {
    PfWindow sheet = selectorSheet();
    PfWindow fly = sheet ? pfGetDlgItem(sheet, IDOK) : 0;
    if (fly) clickMiddle(fly);
    return fly != 0;
  });
  frontEnd(std::move(script));
  ASSERT_EQ(gInFlightWindow, 1);
  ASSERT_EQ(gSessionActive, 1);
  ASSERT_EQ(gEnterFlight, 1) << "Fly did not ask for a flight";
  frame();
  ASSERT_EQ(gFlying, 1) << "the flight did not start";
  stickAt_[0] = stickAt_[1] = 0;  // the flight starts with the stick centred
}

void PlaySession::leave() {
  tap(kScanEsc);
  for (int i = 0; i < 10 && gInFlightWindow; i++) frame();
  ASSERT_EQ(gInFlightWindow, 0) << "Esc did not end the session";
  EXPECT_EQ(gSessionActive, 0);
}

void PlaySession::frame(int32_t ms) {
  advance(ms);
  // Passes of the flight loop until one runs the frame step.
  for (int pass = 0; pass < 10000 && gInFlightWindow; pass++) {
    int r = wsFlightLoopStep();
    ASSERT_NE(r, WS_PASS_QUIT) << "the program quit";
    if (r == WS_PASS_FRAME) break;
  }
  // The session ended in that frame: the flight loop's own end.
  if (!gInFlightWindow) wsFlightLoop();
}

bool PlaySession::frameUntil(const std::function<bool()>& check, int32_t maxMs) {
  for (int32_t t = 0; t < maxMs && !HasFatalFailure(); t += 40) {
    if (check()) return true;
    frame(40);
  }
  return check();
}

void PlaySession::key(uint32_t scan, bool down) {
  pfPostKey(gMainWindow, (int)scan, virtualKey(scan), down ? 1 : 0, 0, 0);
}

void PlaySession::mouseTo(int32_t x, int32_t y) {
  PfPoint screen = {x, y};
  pfClientToScreen(gMainWindow, &screen);
  pfPostInput(gMainWindow, WM_MOUSEMOVE, 0, pointParam(x, y), screen);
}

void PlaySession::stick(double x, double y) {
  // In flight the display holds the pointer and hands over its motions,
  // which move the stick from the centre a flight starts with.
  int32_t width, height;
  wsFlightScreenSize(&width, &height);
  auto at = [](double v, int32_t size) {
    return (int32_t)std::lround((v < -1 ? -1 : v > 1 ? 1 : v) * (size - 1) / 2.0);
  };
  const int32_t dx = at(x, width) - stickAt_[0], dy = at(y, height) - stickAt_[1];
  if (pfMouseRelative()) {
    pfMouseAddMotion(dx, dy);
  } else {
    mouseTo(at(x, width) + (width - 1) / 2, at(y, height) + (height - 1) / 2);
  }
  stickAt_[0] += dx, stickAt_[1] += dy;
}

PlaneRecord& PlaySession::own() { return gOwnPlane; }

WeaponStation* PlaySession::station(int index) { return wpStation(index); }

int PlaySession::flying(int kind) {
  int n = 0;
  for (Projectile* p = wpListFirst(kListFlying); p; p = wpListNext(p))
    n += (p->flags & kLaunchLocal) && p->weapon && p->weapon->ordnanceKind == kind;
  return n;
}

bool PlaySession::printed(const std::string& text) {
  for (int i = 0; i < apConsoleLineCount(); i++)
    if (const ConsoleLine* line = apConsoleLine(i))
      if (strstr(line->text, text.c_str())) return true;
  return false;
}
