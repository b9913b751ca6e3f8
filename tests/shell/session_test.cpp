// Sessions on the headless window system: the order of the module start, the
// frame step and the shutdown, the form switch, and the start failures.
#include "shell_fixture.h"

#include "net/message_layer.h"
#include "net/msgdefs.h"
#include "platform/win/pf_headless.h"
#include "platform/win/pf_msgbox.h"
#include "platform/win/pf_surface.h"
#include "platform/win/pf_queue.h"
#include "platform/win/pf_window.h"
#include "core/config.h"
#include "core/clock.h"
#include "shell/mainwnd.h"
#include "core/matab.h"
#include "core/pack.h"
#include "shell/program.h"
#include "shell/session.h"
#include "render/cockpit_internal.h"
#include "scene/archives.h"
#include "scene/model.h"
#include "scene/place.h"
#include "core/session_flags.h"
#include "core/steplog.h"
#include "support/archive_bytes.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>

using Steps = std::vector<std::string>;

namespace {

// The steps of an offline start that stand in for modules not written yet,
// in the order the start must call them.
const Steps kOfflineStart = {
    "sdInit", "sdPlayEngineStart", "ckInit", "vwInitScene",
    "rnNewPort", "vwSwapViewFlags", "vwSetViewFov", "fcInitFlight", "plFindSpecialTypes",
    "vwInitViewer", "uiPanelsInit", "apInit", "wpInit",
    "fxInitDamageObjects", "arStartSlots", "gnResetStations", "inInit", "ffInit", "mpInit", "fxInitPools",
    "wdLoadField", "ckSetShade", "ckSetGunsightOff", "mpStartSession", "mpClearResetFlag",
    "feOpenPlaneSelector", "ofStart", "stEnable"};

// Every shutdown is expected to log this whole list, whether it ends a session, follows a failed
// start or runs with no session at all. The first entry also marks where the shutdown begins in
// the log of the flight loop, so no frame may log that step.
const Steps kShutdown = {
    "fxFreePools", "apCloseAllPanels", "arStopSlots", "plResetSpecialTypes", "ckShutdown",
    "fcLeaveFlight", "wdUnloadField", "vwFreeScene", "vwFreeViewer",
    "mpShutdown", "wpShutdown", "fxFreeDamageObjects", "wdResetTaskGroups", "sdShutdown",
    "ntDpShutdown", "ffShutdown", "ofStop", "stDisable", "inRelease", "hhEnd"};

// The drawing steps that the flying and the observing frame share. The last step stands apart in
// kDrawingEnd because stDrawPanel comes between the two when flying. The 2D client draws in
// another order and has its own list.
const Steps kDrawing = {"vwFrameUpdate", "uiPanelsFrame", "vwRenderView(0)",
                        "ckUpdate", "uiPaintPanels", "vwRenderView(1)", "vwRenderView(2)"};
const Steps kDrawingEnd = {"vwClearViewport"};

// Copies the parts one after the other. The initializer list lets a case mix the named lists with
// steps written in place.
Steps join(std::initializer_list<Steps> parts) {
  Steps out;
  for (const Steps& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The log without the arena clock's steps, and how many of those there were.
Steps withoutClockSteps(Steps steps, int* clockSteps) {
  // std::remove moves the kept steps to the front, so what lies behind the returned end is the
  // number removed: 5 steps with 2 of the clock's leave 3 and count 2. The count has to be taken
  // before the erase.
  auto end = std::remove(steps.begin(), steps.end(), std::string("vwAdvanceClock"));
  *clockSteps = (int)(steps.end() - end);
  steps.erase(end, steps.end());
  return steps;
}

void expectFrontEndForm() {
  EXPECT_EQ(gInFlightWindow, 0);
  // WS_CAPTION is more than one bit, so the masked style is compared with the whole value; a
  // window with only a border would not pass.
  EXPECT_EQ((uint32_t)pfGetWindowLong(gMainWindow, GWL_STYLE) & WS_CAPTION, (uint32_t)WS_CAPTION);
  PfRect client;
  pfGetClientRect(gMainWindow, &client);
  EXPECT_EQ(client.right, 640);
  EXPECT_EQ(client.bottom, 480);
  EXPECT_TRUE(pfIsWindowVisible(gMainWindow));
  EXPECT_TRUE(pfHeadlessCursorVisible());
}

}  // namespace

TEST_F(ShellTest, OfflineStartRunsTheStepsInOrderInTheFlightForm) {
  ASSERT_EQ(ssStartSession(SS_OFFLINE, 0, nullptr), 0);
  EXPECT_EQ(steps(), kOfflineStart);
  EXPECT_EQ(gSessionActive, 1);
  EXPECT_EQ(gQuitRequested, 0);
  EXPECT_EQ(gInFlightWindow, 1);
  EXPECT_EQ(gLastSessionKind, SS_OFFLINE);
  EXPECT_EQ((uint32_t)pfGetWindowLong(gMainWindow, GWL_STYLE) & WS_CAPTION, 0u);
  PfRect r;
  pfGetWindowRect(gMainWindow, &r);
  // The fixture centres the window on a 1024 by 768 screen, so a corner at 0, 0 shows that the
  // start moved it.
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.right, 640);
  EXPECT_EQ(r.bottom, 480);
  EXPECT_FALSE(pfHeadlessCursorVisible());
  // The shell's own modules really started.
  EXPECT_NE(pkGetMain(), nullptr);
  EXPECT_NE(gSineTable, nullptr);
}

TEST_F(ShellTest, The2DClientLeavesOutTheTextureAndPanelSteps) {
  ssUse2DClient(1);
  // Copies, since the other tests share the constants. Steps are taken out of the start list only:
  // the shutdown must log its full list after a 2D start too. A name erased here must occur in
  // kOfflineStart, or erase would be given the end of the list.
  Steps start = kOfflineStart, end = kShutdown;
  // Nor does it switch the instruments' shading off: it keeps what it has.
  for (const char* step : {"uiPanelsInit", "ckSetShade"}) start.erase(std::find(start.begin(), start.end(), step));
  ASSERT_EQ(ssStartSession(SS_OFFLINE, 0, nullptr), 0);
  EXPECT_EQ(steps(), start);
  EXPECT_NE(pkGetMain(), nullptr);  // defobj.trn, the current archive
  // Models come from defobj.trn, without a texture archive.
  EXPECT_EQ(obGetModelArchive(), pkGetMain());
  EXPECT_EQ(obGetTextureArchive(), nullptr);
  SceneModel* chute = obLoadObject("CHUTE");
  EXPECT_NE(chute, nullptr);
  // The model is given back while its archive is still open; after the shutdown below pkGetMain()
  // is null.
  obFreeObject(chute);
  ssClearStepLog();
  ssShutdown();
  EXPECT_EQ(steps(), end);
  EXPECT_EQ(pkGetMain(), nullptr);
  // A failed ASSERT above would skip this line, but the fixture's destructor switches the 2D
  // client off as well.
  ssUse2DClient(0);
}

// With the shading bit of flight.cfg the 2D client starts every session
// with the instruments' shading on; without it the setting stays.
TEST_F(ShellTest, The2DClientSwitchesShadingOnWhenTheFlightSettingsAskForIt) {
  ssUse2DClient(1);
  for (int32_t flags : {(int32_t)CF_FLIGHT_SHADING, 0}) {
    SCOPED_TRACE(flags);
    // The settings are read, changed in the flags alone and written back, so the other fields keep
    // their values. This comes before the start, which is what has to pick them up.
    FlightConfig flight;
    cfReadFlight(&flight);
    flight.flags = flags;
    ASSERT_EQ(cfWriteFlight(&flight), 0);
    // Both rounds begin with the shading off, so a shade of 1 can only come from the start, and
    // the 1 of the first round cannot pass into the second. The log is cleared after this call so
    // that it is not counted as a step of the start.
    ckSetShade(0);
    ssClearStepLog();
    ASSERT_EQ(ssStartSession(SS_OFFLINE, 0, nullptr), 0);
    const Steps s = steps();
    EXPECT_EQ(std::count(s.begin(), s.end(), "ckSetShade"), flags ? 1 : 0);
    EXPECT_EQ(gCkArt.shade, flags ? 1 : 0);
    ssShutdown();
  }
  ssUse2DClient(0);
}

TEST_F(ShellTest, FrameStepsFollowTheFixedOrder) {
  ASSERT_EQ(ssStartSession(SS_OFFLINE, 0, nullptr), 0);
  const Steps flying = join({{"htPoll", "uiTickPanelTimers", "fcPollInput", "wdMoveTaskGroups",
                              "wdDropPathUnitsOnline", "fxUpdateDamageObjects", "arUpdateRemotePlayers",
                              "fcFlyStep", "ofTick", "wpUpdate", "arSendOwnStateTick", "sdFrame",
                              "mpFollowViewer", "ffReap", "fxUpdate"},
                             kDrawing, {"stDrawPanel"}, kDrawingEnd});
  // An observer has no fcFlyStep: the link state is mirrored and the player parked at the viewer
  // instead, followed by the tower view and the blackout. stDrawPanel is missing from the drawing
  // too.
  const Steps observing =
      join({{"htPoll", "uiTickPanelTimers", "fcPollInput", "wdMoveTaskGroups", "wdDropPathUnitsOnline",
             "fxUpdateDamageObjects", "arUpdateRemotePlayers", "fcMirrorLinkState", "vwParkPlayerAtViewer",
             "vwUpdateTowerView", "fxBlackout", "ofTick", "wpUpdate", "arSendOwnStateTick", "sdFrame",
             "mpFollowViewer", "ffReap", "fxUpdate"},
            kDrawing, kDrawingEnd});
  // Against the flying frame this lacks the panel timers, the input poll, ofTick, the sound and
  // all drawing. The world, the flight step and the sending of the own state go on, as the other
  // players still depend on them.
  const Steps inactiveNetwork = {"htPoll", "wdMoveTaskGroups", "wdDropPathUnitsOnline", "fxUpdateDamageObjects",
                                 "arUpdateRemotePlayers", "fcFlyStep", "wpUpdate", "arSendOwnStateTick",
                                 "mpFollowViewer", "ffReap", "fxUpdate"};
  // The same simulation steps as the full client in the same order, but stDrawPanel comes before
  // everything else, the panels and ckUpdate follow all three views, and there is no
  // vwClearViewport.
  const Steps flying2D = {"stDrawPanel", "htPoll", "uiTickPanelTimers", "fcPollInput", "wdMoveTaskGroups",
                          "wdDropPathUnitsOnline", "fxUpdateDamageObjects", "arUpdateRemotePlayers", "fcFlyStep",
                          "ofTick", "wpUpdate", "arSendOwnStateTick", "sdFrame", "mpFollowViewer", "ffReap",
                          "fxUpdate", "vwFrameUpdate", "uiPanelsFrame", "vwRenderView(0)", "vwRenderView(1)",
                          "vwRenderView(2)", "uiPaintPanels", "ckUpdate"};
  struct Case {
    const char* name;
    int32_t flying, enterFlight, inactive, network, client2D;
    Steps expected;
  };
  // The numbers stand in the order of the fields: flying, enterFlight, inactive, network,
  // client2D. In the first case gFlying goes in as 0, yet the frame that handles gEnterFlight
  // already runs the full flying list after fcStartFlight.
  const Case cases[] = {
      {"start of flight comes before any input", 0, 1, 0, 0, 0, join({{"fcStartFlight"}, flying})},
      {"flying", 1, 0, 0, 0, 0, flying},
      {"observer", 0, 0, 0, 0, 0, observing},
      {"deactivated network game", 1, 0, 1, 1, 0, inactiveNetwork},
      {"2D client flying", 1, 0, 0, 0, 1, flying2D},
      {"2D client deactivated network game", 1, 0, 1, 1, 1, inactiveNetwork},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One session serves all cases, so each sets every switch, zeros included, and inherits
    // nothing from the case before. Setting gClient2D directly changes the frame without a new
    // start.
    gClient2D = c.client2D;
    gFlying = c.flying;
    gEnterFlight = c.enterFlight;
    gDisplayInactive = c.inactive;
    gNetworkActive = c.network;
    ssClearStepLog();
    EXPECT_EQ(ssFrame(), 0);
    int clockSteps = 0;
    EXPECT_EQ(withoutClockSteps(steps(), &clockSteps), c.expected);
    // The test clock moves 1 ms a read, so whether a frame crosses a 50 ms boundary depends on the
    // reads before it. The clock steps are therefore kept out of the fixed lists and checked
    // against the frame's own tick count.
    EXPECT_EQ(clockSteps, gClock.ticks50);
    EXPECT_EQ(gEnterFlight, 0);
  }
  // The destructor calls ssShutdown before it resets any switch, so the network and inactive flags
  // must not still be set then.
  gNetworkActive = gDisplayInactive = gClient2D = 0;
}

// With the frame clock at 100,020 the test sets now to (2000 + 3) * 50 = 100,150, and the next
// read gives 100,151. The boundaries at 100,050, 100,100 and 100,150 are then behind it, which
// makes three ticks in a single frame. Landing just past a boundary leaves room for further reads
// before the fourth.
TEST_F(ShellTest, ArenaClockAdvancesOncePerFiftyMillisecondBoundary) {
  ASSERT_EQ(ssStartSession(SS_OFFLINE, 0, nullptr), 0);
  // The next clock read lands just past the third 50 ms boundary.
  now = (uint32_t)((gClock.nowMs / 50 + 3) * 50);
  ssClearStepLog();
  ssFrame();
  EXPECT_EQ(gClock.ticks50, 3);
  int clockSteps = 0;
  withoutClockSteps(steps(), &clockSteps);
  EXPECT_EQ(clockSteps, 3);
}

TEST_F(ShellTest, QuitAtTheEndOfAFrameShutsDownAndReturnsToTheFrontEnd) {
  ASSERT_EQ(ssStartSession(SS_OFFLINE, 0, nullptr), 0);
  // The request alone ends nothing: the next ssFrame shuts the session down and reports it by
  // returning 1.
  ssRequestQuit();
  ssClearStepLog();
  EXPECT_EQ(ssFrame(), 1);
  Steps s = steps();
  // Needed before the next line, which steps back from the end of the log by the length of
  // kShutdown. Only the tail is compared, as the steps of the last frame come first.
  ASSERT_GE(s.size(), kShutdown.size());
  EXPECT_EQ(Steps(s.end() - kShutdown.size(), s.end()), kShutdown);
  EXPECT_EQ(gSessionActive, 0);
  EXPECT_EQ(pkGetMain(), nullptr);
  EXPECT_EQ(gSineTable, nullptr);
  expectFrontEndForm();
  // Nothing runs without a session, and a second shutdown does no harm.
  ssClearStepLog();
  // A return of 0 means only that no session ended here; it does not show that a frame ran.
  EXPECT_EQ(ssFrame(), 0);
  EXPECT_TRUE(steps().empty());
  EXPECT_EQ(ssShutdown(), 0);
  // The shutdown does not stop early when no session is active, so each of its steps must bear
  // being called on something already stopped.
  EXPECT_EQ(steps(), kShutdown);
  expectFrontEndForm();
}

TEST_F(ShellTest, AFailedStartReturnsToTheFrontEnd) {
  struct Case {
    const char* failing;
    Steps expected;
  };
  // The failing step is itself logged, so it is included. For vwInitScene, the fourth step, that
  // gives 4 start steps followed by the 20 of the shutdown, among them steps for modules that were
  // never started. The name must occur in kOfflineStart.
  auto upTo = [](const char* last) {
    auto end = std::find(kOfflineStart.begin(), kOfflineStart.end(), std::string(last));
    return Steps(kOfflineStart.begin(), end + 1);
  };
  const Case cases[] = {
      {"vwInitScene", join({upTo("vwInitScene"), kShutdown})},
      {"ofStart", join({upTo("ofStart"), kShutdown})},
      {"stEnable", join({upTo("stEnable"), kShutdown})},
  };
  // The cases run one after another in the same fixture, so each also shows that a failed start
  // leaves the shell fit for another.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failing);
    ssSetFailingStep(c.failing);
    ssClearStepLog();
    EXPECT_EQ(ssStartSession(SS_OFFLINE, 0, nullptr), -1);
    EXPECT_EQ(steps(), c.expected);
    EXPECT_EQ(gSessionActive, 0);
    expectFrontEndForm();
  }
}

TEST_F(ShellTest, ADisplayThatCannotStartReturnsToTheFrontEnd) {
  // The fault is set for this one start. The display fails before the first logged step, so unlike
  // the failures above neither start steps nor shutdown steps appear, but the result is still -1
  // and the window is back in its front-end form.
  pfSetDisplayFault(PF_FAULT_OPEN, -1);
  EXPECT_EQ(ssStartSession(SS_OFFLINE, 0, nullptr), -1);
  pfSetDisplayFault(PF_FAULT_OPEN, 0);
  EXPECT_TRUE(steps().empty());
  EXPECT_EQ(gSessionActive, 0);
  expectFrontEndForm();
}

TEST_F(ShellTest, AModuleThatCannotStartEndsTheProgramWithItsBox) {
  const struct {
    const char* failing;
    const char* text;
  } cases[] = {{"sdInit", "Error: Sound initialization failed"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.failing);
    // The statement runs in a child process, so neither the failing step nor the exit touches this
    // one. The text is matched against what the child writes to standard error.
    EXPECT_EXIT(
        {
          ssSetFailingStep(c.failing);
          ssStartSession(SS_OFFLINE, 0, nullptr);
        },
        ::testing::ExitedWithCode(255), c.text);
  }
}

TEST_F(ShellTest, AnArchiveWithoutTheScreenFontsIsFatal) {
  // Renames the font members in the directory of the archive's copy.
  std::fstream trn("def3d.trn", std::ios::in | std::ios::out | std::ios::binary);
  std::string dir(archive_bytes::kDirectorySize, '\0');
  ASSERT_TRUE(trn.read(&dir[0], (std::streamsize)dir.size()));
  int renamed = 0;
  for (int i = 0; i < (int)archive_bytes::get32(dir, 4); i++) {
    // The comparison stops at the end of the name, so a longer name that begins the same is left
    // alone. Changing just the first letter makes a lookup miss while the entry's offset and size
    // stay as they were.
    char* name = &dir[archive_bytes::entryAt(i)];
    if (!strncmp(name, "FONT098", 12) || !strncmp(name, "FONT148", 12)) name[0] = 'X', renamed++;
  }
  // Without both fonts found the start might fail for some other reason, or not at all, and the
  // test would say nothing about fonts.
  ASSERT_EQ(renamed, 2);
  // A file stream has one position for reading and writing, and the read left it behind the
  // directory. The close below then puts the changes on disk before the child opens the archive.
  trn.seekp(0);
  ASSERT_TRUE(trn.write(dir.data(), (std::streamsize)dir.size()));
  trn.close();
  EXPECT_EXIT(ssStartSession(SS_OFFLINE, 0, nullptr), ::testing::ExitedWithCode(255), "Error: rnInit failed");
}

TEST_F(ShellTest, AMissingObjectArchiveIsFatal) {
  // The one-argument std::remove deletes a file, here the copy the fixture made in the scratch
  // folder.
  std::remove("def3d.trn");
  EXPECT_EXIT(ssStartSession(SS_OFFLINE, 0, nullptr), ::testing::ExitedWithCode(255), "Error: Failed to open TRN");
}

// Letters, digits, underscore, hyphen and dot pass, but not a leading dot. Folder separators of
// either kind, a colon, a space, a line break, the empty name and null all give 0.
TEST_F(ShellTest, OnlyPlainFileNamesNameATerrain) {
  const struct {
    const char* name;
    int plain;
  } cases[] = {
      {"tvawt3", 1}, {"TVAWT3", 1}, {"arena_2-b", 1}, {"tvawt3.v2", 1},
      {"", 0}, {".", 0}, {"..", 0}, {".hidden", 0}, {"../tvawt3", 0}, {"maps/tvawt3", 0},
      {"maps\\tvawt3", 0}, {"/etc/passwd", 0}, {"c:tvawt3", 0}, {"tv awt3", 0}, {"tv\nawt3", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ssIsPlainFileName(c.name), c.plain) << c.name;
  EXPECT_EQ(ssIsPlainFileName(nullptr), 0);
}

TEST_F(ShellTest, ATerrainNameWithAFolderIsRefusedBeforeAnythingStarts) {
  for (const char* name : {"../../outside", "sub/tvawt3", "..\\tvawt3"}) {
    SCOPED_TRACE(name);
    ssClearStepLog();
    // Called directly, without ssStartSession around it. The refusal comes before the first step
    // and before the window changes form, so there is nothing to shut down.
    EXPECT_EQ(ssInitModules(SS_ONLINE, name), -1);
    EXPECT_TRUE(steps().empty());
    EXPECT_EQ(gInFlightWindow, 0);
    EXPECT_EQ(gSessionActive, 0);
  }
}

TEST_F(ShellTest, NetworkStartsWithoutServerOrDialogsAndUnknownKindsStayInTheFrontEnd) {
  EXPECT_EQ(ssStartSession(SS_ONLINE, 0, nullptr), -1);
  EXPECT_EQ(ssStartSession(SS_HEAD_TO_HEAD, 0, nullptr), -1);  // no dialog library
  // The failed starts leave the network layer stopped, so a later start would register its
  // families afresh.
  EXPECT_EQ(gNetStarted, 0);
  EXPECT_EQ(ssStartSession(4, 0, nullptr), -1);
  EXPECT_EQ(gInFlightWindow, 0);
}

TEST_F(ShellTest, FpsTextChangesOnlyAfterMoreThanASecond) {
  ASSERT_EQ(ssStartSession(SS_OFFLINE, 0, nullptr), 0);
  gShowFps = 0;
  // This frame brings gClock.nowMs up to date, so that the sample time set below is a current one.
  ssFrame();
  gFpsState.lastSampleMs = gClock.nowMs;
  gFpsState.frames = 0;
  snprintf(gFpsState.text, sizeof gFpsState.text, "old");
  now = (uint32_t)(gFpsState.lastSampleMs + 999);  // the next frame is 1,000 ms on
  ssFrame();
  EXPECT_STREQ(gFpsState.text, "old");
  EXPECT_EQ(gFpsState.frames, 1);  // counted although not shown
  // lastSampleMs has not moved, since the text was not renewed. The next read is 1,002 ms after
  // it, and 2 * 1000 / 1002 = 1.996 is printed as 2.00.
  now = (uint32_t)(gFpsState.lastSampleMs + 1001);
  ssFrame();
  EXPECT_STREQ(gFpsState.text, "FPS 2.00");  // 2 frames in 1,002 ms
  EXPECT_EQ(gFpsState.frames, 0);
}

TEST_F(ShellTest, NetworkStartRegistersTheFamiliesOnceAndStopFreesThem) {
  const Steps kNetStart = {"cmInit",         "arInitPiFamily",      "wpRegisterMessages", "gnResetStations",
                           "lsInitCnFamily", "arInitPcFamily",      "vxInit",             "xfSetTransferFolder",
                           "arInitBgHandlers", "arInitArnaHandlers", "arInitUtilHandlers"};
  EXPECT_EQ(ssNetStart(), 0);
  EXPECT_EQ(steps(), kNetStart);
  EXPECT_EQ(gNetStarted, 1);
  // The log shows only that steps were called; finding a message shows that a family is really
  // registered.
  EXPECT_NE(nmFindMessage(FAMILY_TK, tkLOGIN), nullptr);
  ssClearStepLog();
  EXPECT_EQ(ssNetStart(), 0);  // started already: nothing
  EXPECT_TRUE(steps().empty());
  EXPECT_EQ(ssNetStop(), 0);
  EXPECT_EQ(gNetStarted, 0);
  EXPECT_EQ(ssNetStop(), 0);
}

TEST_F(ShellTest, DisplayFileShowsOnlyAPlainFileOfTheProgramsFolder) {
  // The families must be registered first, or the dispatch below would find no handler.
  ssNetStart();
  const struct {
    const char* name;
    bool shown;
  } cases[] = {{"motd.txt", true}, {"../../etc/passwd", false}, {"news/today.txt", false}, {"", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MessageRecord record = {};
    record.family = FAMILY_FT;
    record.id = ftDISPLAY_FILE;
    record.slot[0] = 1;
    snprintf(nmText(&record, 1), 64, "%s", c.name);
    ssClearStepLog();
    // A refused name gives 0 as well, so only the step log tells whether the file was shown.
    EXPECT_EQ(nmDispatch(LocalConnection, &record), 0);
    EXPECT_EQ(steps() == Steps{"apShowDisplayFile"}, c.shown);
  }
  ssNetStop();
}

namespace {


// A timer of the flight form asks for the quit once a few frames have run
// (well within the step log).
enum { QUIT_TIMER = 77, QUIT_AFTER_STEPS = 90 };
// Stands in for the main window's procedure during the flight loop and passes everything but its
// own timer on to it. A frame logs about 24 to 26 steps besides the clock's, so more than 90 means
// at least three whole frames have run.
PfResult quitAfterSomeFrames(PfWindow w, uint32_t m, PfWParam wp, PfLParam lp) {
  if (m == WM_TIMER && wp == QUIT_TIMER) {
    if (ssStepCount() > QUIT_AFTER_STEPS) ssRequestQuit();
    return 0;
  }
  return wsMainWndProc(w, m, wp, lp);
}

}  // namespace

TEST_F(ShellTest, OfflineButtonFliesFramesAndComesBackToTheMenu) {
  ASSERT_EQ(useDialogLibrary(), 1);
  VideoConfig video;
  cfReadVideo(&video);
  video.width = 1024;
  video.height = 768;
  ASSERT_EQ(cfWriteVideo(&video), 0);
  answerDialogs({{1021}, {IDCANCEL}, {1015}});  // Offline, the plane selector's Cancel, then Exit

  // The menu's Offline button starts the session in the borderless form at the Video.cfg size.
  EXPECT_EQ(wsFrontEndLoop(), 0);
  // Only Offline and Cancel are used up; the Exit answer stays for the second front-end loop at
  // the end.
  EXPECT_EQ(dialogAnswersUsed(), 2u);
  EXPECT_EQ(steps(), kOfflineStart);
  EXPECT_EQ((uint32_t)pfGetWindowLong(gMainWindow, GWL_STYLE) & WS_CAPTION, 0u);
  PfRect r;
  pfGetWindowRect(gMainWindow, &r);
  EXPECT_EQ(r.right - r.left, 1024);
  EXPECT_EQ(r.bottom - r.top, 768);

  // Every pass of the flight loop runs the same frame until the quit.
  ssClearStepLog();
  pfSetWindowProc(gMainWindow, quitAfterSomeFrames);
  pfSetTimer(gMainWindow, QUIT_TIMER, 25);
  EXPECT_EQ(wsFlightLoop(), 0);
  pfKillTimer(gMainWindow, QUIT_TIMER);
  pfSetWindowProc(gMainWindow, wsMainWndProc);
  Steps s = steps();
  s.erase(std::remove(s.begin(), s.end(), std::string("vwAdvanceClock")), s.end());
  // If no shutdown was logged this is the end of the list, and the comparison below fails on an
  // empty tail.
  auto shutdown = std::find(s.begin(), s.end(), kShutdown[0]);
  EXPECT_EQ(Steps(shutdown, s.end()), kShutdown);
  s.erase(shutdown, s.end());
  ASSERT_FALSE(s.empty());
  std::vector<Steps> frames;  // each begins with the first frame's first step
  for (const std::string& step : s) {
    // The split relies on the first step occurring once in a frame. The very first step matches
    // itself, so frames is never empty when back() is called.
    if (step == s[0]) frames.emplace_back();
    frames.back().push_back(step);
  }
  EXPECT_GE(frames.size(), 2u);
  for (const Steps& frame : frames) EXPECT_EQ(frame, frames[0]);
  expectFrontEndForm();

  // The front end shows the menu again; its Exit ends the program.
  gTitleRunning = 0;
  // The loop returned 0 when a session was started; 1 tells the caller that the player chose to
  // leave.
  EXPECT_EQ(wsFrontEndLoop(), 1);
  EXPECT_EQ(dialogAnswersUsed(), 3u);
}
