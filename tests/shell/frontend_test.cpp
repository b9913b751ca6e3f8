// The main window's loops, form switch, activation, title and menu commands
// on the headless window system.
#include "shell_fixture.h"

#include "platform/win/pf_headless.h"
#include "platform/win/pf_queue.h"
#include "platform/res/pf_reswrite.h"
#include "platform/res/pf_resource.h"
#include "platform/win/pf_window.h"
#include "core/keys.h"
#include "core/program_vars.h"
#include "shell/mainwnd.h"
#include "shell/program.h"
#include "shell/session.h"
#include "core/session_flags.h"
#include "core/steplog.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <cstring>

namespace {

// The next queued message of the main window, taken; WM_NULL when none.
PfMsg takeNext() {
  PfMsg msg = {};
  if (!pfPeekMessage(&msg, PM_REMOVE)) msg.message = WM_NULL;
  return msg;
}

// A title library whose strip (bitmap 103, 8 bits a pixel, 4 pixels wide)
// is 152 lines high: three lines more than the title rectangle, so it ends
// after three steps.
void writeTitleLibrary() {
  const int width = 4, height = 152;
  std::vector<uint8_t> dib(40 + 256 * 4 + width * height);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; i++) dib[at + i] = (uint8_t)(v >> (8 * i));
  };
  put32(0, 40);
  put32(4, width);
  put32(8, height);
  dib[12] = 1;  // planes
  dib[14] = 8;  // bits a pixel
  PfResEntry entry = {pfResNum(RT_BITMAP), pfResNum(103), dib.data(), (uint32_t)dib.size()};
  ASSERT_EQ(pfResWrite("title.dll", &entry, 1, nullptr), PF_RESW_OK);
}

}  // namespace

TEST_F(ShellTest, PumpKeepsAQuitForTheLoopOutside) {
  pfPostMessage(gMainWindow, WM_NULL, 0, 0);
  pfPostQuitMessage(7);
  wsPumpMessages();
  PfMsg msg;
  EXPECT_EQ(pfGetMessage(&msg), 0);
  EXPECT_EQ(msg.wParam, 7u);
}

TEST_F(ShellTest, OfflineMenuChoiceLeavesTheFrontEndLoopForTheFlightLoop) {
  gTitleRunning = 1;  // nothing posted on entry while the title runs
  pfPostMessage(gMainWindow, WM_COMMAND, WS_CMD_MENU_RESULT, 2);
  EXPECT_EQ(wsFrontEndLoop(), 0);
  EXPECT_EQ(gInFlightWindow, 1);
  EXPECT_EQ(gSessionActive, 1);
  // The flight loop runs frames until the session's quit, then hands back.
  gQuitRequested = 1;
  EXPECT_EQ(wsFlightLoop(), 0);
  EXPECT_EQ(gInFlightWindow, 0);
  EXPECT_EQ(gSessionActive, 0);
}

TEST_F(ShellTest, LoopsEndWithOneOnQuit) {
  pfPostQuitMessage(0);
  EXPECT_EQ(wsFrontEndLoop(), 1);
  ASSERT_EQ(ssStartSession(SS_OFFLINE, 0, nullptr), 0);
  pfPostQuitMessage(0);
  EXPECT_EQ(wsFlightLoop(), 1);
}

TEST_F(ShellTest, LaunchModeThirtyTwoClosesTheProgramAfterTheFlightLoop) {
  gLaunchMode = 32;
  ASSERT_EQ(ssStartSession(SS_OFFLINE, 0, nullptr), 0);
  gQuitRequested = 1;
  EXPECT_EQ(wsFlightLoop(), 0);
  PfMsg msg;
  do msg = takeNext();
  while (msg.message != WM_NULL && msg.message != WM_CLOSE);
  EXPECT_EQ(msg.message, (uint32_t)WM_CLOSE);
}

TEST_F(ShellTest, FrontEndLoopPostsTheMenuOrPlayByLaunchMode) {
  const struct {
    int32_t mode, title, lastKind;
    PfWParam command;  // 0: nothing posted
    PfLParam result;
  } cases[] = {
      {0, 0, 0, WS_CMD_MAIN_MENU, 0}, {0, 1, 0, 0, 0},   {32, 1, 0, WS_CMD_MENU_RESULT, 1},
      {48, 0, 0, WS_CMD_MENU_RESULT, 1}, {48, 0, 1, WS_CMD_MAIN_MENU, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode * 100 + c.title * 10 + c.lastKind);
    gLaunchMode = c.mode;
    gTitleRunning = c.title;
    gLastSessionKind = c.lastKind;
    // A window procedure in place of the main one notes the first command.
    static PfWParam seen;
    static PfLParam seenResult;
    seen = 0;
    pfSetWindowProc(gMainWindow, [](PfWindow w, uint32_t m, PfWParam wp, PfLParam lp) -> PfResult {
      if (m == WM_COMMAND && !seen) seen = wp, seenResult = lp, pfPostQuitMessage(0);
      return pfDefWindowProc(w, m, wp, lp);
    });
    wsFrontEndLoop();
    EXPECT_EQ(seen, c.command);
    if (c.command) {
      EXPECT_EQ(seenResult, c.result);
    }
    pfSetWindowProc(gMainWindow, wsMainWndProc);
  }
}

TEST_F(ShellTest, ReactivationInFlightReleasesKeysAndRepaintsTheCockpitOnce) {
  ASSERT_EQ(ssStartSession(SS_OFFLINE, 0, nullptr), 0);
  kbKeyDown(0x1E0001);  // 'A' held
  pfSendMessage(gMainWindow, WM_ACTIVATEAPP, 0, 0);
  EXPECT_EQ(gDisplayInactive, 1);
  pfSendMessage(gMainWindow, WM_ACTIVATEAPP, 1, 0);
  EXPECT_EQ(gDisplayInactive, 0);
  EXPECT_EQ(gRestorePending, 1);
  EXPECT_EQ(kbIsDown(0x1E), 0);
  // One flight loop pass: a frame, then the repaint.
  ssClearStepLog();
  gQuitRequested = 1;
  wsFlightLoop();
  std::vector<std::string> s = steps();
  EXPECT_EQ(std::count(s.begin(), s.end(), std::string("ckRepaint")), 1);
  EXPECT_EQ(gRestorePending, 0);
}

TEST_F(ShellTest, ActivationOutsideTheFlightFormChangesNothing) {
  pfSendMessage(gMainWindow, WM_ACTIVATEAPP, 0, 0);
  EXPECT_EQ(gDisplayInactive, 0);
  pfSendMessage(gMainWindow, WM_ACTIVATEAPP, 1, 0);
  EXPECT_EQ(gRestorePending, 0);
}

TEST_F(ShellTest, TitleScrollsThroughThenBringsUpTheMenu) {
  writeTitleLibrary();
  gTitleLibrary = pfResLoad("title.dll");
  ASSERT_NE(gTitleLibrary, 0u);
  gTitleRunning = 1;
  EXPECT_EQ(wsDrawTitleAnimation(0, 0), 0);
  EXPECT_EQ(wsDrawTitleAnimation(0, 0), 0);
  EXPECT_EQ(wsDrawTitleAnimation(0, 0), 0);
  EXPECT_EQ(wsDrawTitleAnimation(0, 0), 1);
  EXPECT_EQ(gTitleRunning, 0);
  EXPECT_EQ(gBannerShown, 1);
  PfMsg msg;
  do msg = takeNext();
  while (msg.message != WM_NULL && msg.message != WM_COMMAND);
  EXPECT_EQ(msg.message, (uint32_t)WM_COMMAND);
  EXPECT_EQ(msg.wParam, (PfWParam)WS_CMD_MAIN_MENU);
}

TEST_F(ShellTest, AMissingTitleEndsAtOnceExceptInLaunchModeThirtyTwo) {
  // Without the title's strip the menu comes at the first paint, not at the
  // first key or click; a launch of the service ignores keys and keeps its
  // title running.
  const struct {
    int32_t mode, stillRunning;
  } cases[] = {{0, 0}, {32, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    gLaunchMode = c.mode;
    gTitleRunning = 1;
    EXPECT_EQ(wsDrawTitleAnimation(0, 0), -1);  // no title library here
    EXPECT_EQ(gTitleRunning, c.stillRunning);
    bool menu = false;
    for (PfMsg msg = takeNext(); msg.message != WM_NULL; msg = takeNext()) {
      menu = menu || (msg.message == WM_COMMAND && msg.wParam == (PfWParam)WS_CMD_MAIN_MENU);
      if (msg.message == WM_PAINT) pfValidateRect(msg.window, nullptr);
    }
    EXPECT_EQ(menu, !c.stillRunning);
    pfSendMessage(gMainWindow, WM_KEYDOWN, 0x20, 0x200001);
    EXPECT_EQ(gTitleRunning, c.stillRunning);
  }
}

TEST_F(ShellTest, ExitChoiceClosesTheWindowAndEndsTheLoops) {
  wsMenuCommand(0);
  gTitleRunning = 1;
  EXPECT_EQ(wsFrontEndLoop(), 1);
  EXPECT_FALSE(pfIsWindow(gMainWindow));
}

TEST_F(ShellTest, MissingLibrariesLeaveNullHandlesAndNoMenu) {
  EXPECT_EQ(gTitleLibrary, 0u);
  EXPECT_EQ(gDialogLibrary, 0u);
  EXPECT_EQ(wsRunMainMenu(), -1);
}

namespace {

// What the menu test's idle function does, one click per idle turn.
std::vector<int32_t> gClicks;
size_t gNextClick;
bool gOfflineVisible, gAccountVisible, gPlayVisible;

int clickMenu(int32_t) {
  PfWindow dialog = pfGetParent(pfGetFocus());
  if (!dialog || gNextClick >= gClicks.size()) return -1;
  gPlayVisible = pfIsWindowVisible(pfGetDlgItem(dialog, 1020));
  gOfflineVisible = pfIsWindowVisible(pfGetDlgItem(dialog, 1021));
  gAccountVisible = pfIsWindowVisible(pfGetDlgItem(dialog, 3));
  pfPostMessage(dialog, WM_COMMAND, (PfWParam)gClicks[gNextClick++], 0);
  return 0;
}

}  // namespace

TEST_F(ShellTest, MainMenuChoicesAndTheButtonsOfAPlainStart) {
  std::filesystem::copy_file(std::string(TV_GAME_DIR) + "/tvdlgs.dll", "tvdlgs.dll");
  gDialogLibrary = pfResLoad("tvdlgs.dll");
  ASSERT_NE(gDialogLibrary, 0u);
  const struct {
    int32_t mode;
    std::vector<int32_t> clicks;
    int result;
    bool plainStartButtons;
  } cases[] = {
      {0, {1021}, 2, true},  {0, {1022}, 3, true},       {0, {1015}, 0, true},  {0, {3}, 6, true},
      {0, {1025}, 7, true},  {48, {1020}, 1, false},     {32, {1024, 1015}, 0, false},
  };
  // Help finds no document opener here: nothing is started, a box says so.
  const std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
  setenv("PATH", scratch_.path().c_str(), 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    gLaunchMode = c.mode;
    gClicks = c.clicks;
    gNextClick = 0;
    pfHeadlessSetIdle(clickMenu);
    EXPECT_EQ(wsRunMainMenu(), c.result);
    EXPECT_EQ(gNextClick, c.clicks.size());  // help leaves the menu open
    EXPECT_TRUE(gPlayVisible);
    EXPECT_EQ(gOfflineVisible, c.plainStartButtons);
    EXPECT_EQ(gAccountVisible, c.plainStartButtons);
  }
  setenv("PATH", oldPath.c_str(), 1);
}
