/*
 * Builds a started shell around each test and takes it down again. The constructor puts the window
 * system, clock, registry, archives and global switches into a known state, creates the main
 * window and clears the step log last, so a test sees only its own steps. Waiting is replaced by
 * an idle function: it reports that nothing more will come, or, after answerDialogs, feeds the
 * prepared answers to the open dialogs one by one.
 */
#include "shell_fixture.h"

#include "platform/win/pf_dialog.h"
#include "platform/win/pf_headless.h"
#include "platform/win/pf_queue.h"
#include "platform/res/pf_registry.h"
#include "platform/res/pf_resource.h"
#include "platform/os/pf_time.h"
#include "platform/win/pf_window.h"
#include "core/clock.h"
#include "core/program_vars.h"
#include "shell/mainwnd.h"
#include "core/pack.h"
#include "shell/program.h"
#include "shell/session.h"
#include "core/session_flags.h"
#include "core/steplog.h"

#include <filesystem>

uint32_t ShellTest::now = 0;

static uint32_t testClock() { return ++ShellTest::now; }
static int noWait(int32_t) { return -1; }

ShellTest::ShellTest() {
  pfResetWindowSystem();
  pfSetTimeSource(testClock);
  // Set before the frame clock is reset, so that the clock starts from this time in every test.
  now = 100000;
  ssResetFrameClock();
  pfHeadlessSetIdle(noWait);
  pfHeadlessSetScreenSize(1024, 768);
  pfRegSetFile("registry");
  std::filesystem::copy_file(std::string(TV_GAME_DIR) + "/def3d.trn", "def3d.trn");
  std::filesystem::copy_file(std::string(TV_GAME_DIR) + "/defobj.trn", "defobj.trn");
  pkClose(pkOpen("def3d.tex", 1));
  gClient2D = 0;
  gLaunchMode = 0;
  gTitleRunning = 0;
  gBannerShown = 0;
  gInFlightWindow = 0;
  gLastSessionKind = 0;
  gSessionActive = gQuitRequested = gFlying = gEnterFlight = gNetworkActive = gDisplayInactive = 0;
  gMainWindow = wsCreateMainWindow();
  EXPECT_NE(gMainWindow, 0u);
  wsSetClientSize(gMainWindow, 640, 480);
  wsCentreWindow(gMainWindow);
  pfShowWindow(gMainWindow, SW_SHOW);
  ssSetFailingStep(nullptr);
  ssClearStepLog();
}

ShellTest::~ShellTest() {
  // First, while the window, the test clock and the registry file are still in place for the
  // shutdown steps.
  ssShutdown();
  ssUse2DClient(0);
  pfResFree(gDialogLibrary);
  gDialogLibrary = 0;
  gClient2D = 0;
  ssSetFailingStep(nullptr);
  pfResetWindowSystem();
  gMainWindow = 0;
  pfHeadlessSetIdle(nullptr);
  pfSetTimeSource(nullptr);
  pfRegSetFile(nullptr);
}

std::vector<std::string> ShellTest::steps() {
  std::vector<std::string> out;
  for (int32_t i = 0; i < ssStepCount(); i++) out.push_back(ssStepAt(i));
  return out;
}

namespace {

std::vector<DialogAnswer> gDialogAnswers;
size_t gDialogAnswersUsed;

int answerNextDialog(int32_t) {
  // The focus lies on a control, so its parent is the dialog. The text is set before the button is
  // posted, because the press may close the dialog.
  PfWindow dialog = pfGetParent(pfGetFocus());
  if (!dialog || gDialogAnswersUsed >= gDialogAnswers.size()) return -1;
  const DialogAnswer& a = gDialogAnswers[gDialogAnswersUsed++];
  if (a.text) pfSetDlgItemText(dialog, a.edit, a.text);
  pfPostMessage(dialog, WM_COMMAND, (PfWParam)a.button, 0);
  return 0;
}

}  // namespace

void answerDialogs(std::vector<DialogAnswer> answers) {
  gDialogAnswers = std::move(answers);
  gDialogAnswersUsed = 0;
  // Replaces noWait until the next fixture is built or this one is destroyed.
  pfHeadlessSetIdle(answerNextDialog);
}

size_t dialogAnswersUsed() { return gDialogAnswersUsed; }

void useCockpitArt() {
  namespace fs = std::filesystem;
  const fs::path game(TV_GAME_DIR);
  fs::copy(game / "cockpits", "cockpits", fs::copy_options::recursive);
  for (const auto& e : fs::directory_iterator(game))
    if (e.path().extension() == ".gst") fs::copy_file(e.path(), e.path().filename());
}

int useDialogLibrary() {
  std::filesystem::copy_file(std::string(TV_GAME_DIR) + "/tvdlgs.dll", "tvdlgs.dll");
  gDialogLibrary = pfResLoad("tvdlgs.dll");
  return gDialogLibrary != 0;
}
