// Overlay dialogs on the headless window system, drawn on the recording
// device: the demo data's dialog and button libraries, a full-screen main
// window, and the interface's panel and dialog records empty.
#pragma once
#include "ui/chat.h"
#include "core/clock.h"
#include "core/program_vars.h"
#include "core/session_flags.h"
#include "core/steplog.h"
#include "platform/window_fixture.h"
#include "platform/win/pf_dialog.h"
#include "platform/win/pf_queue.h"
#include "render/device_fixture.h"
#include "support/scratch_dir.h"
#include "ui/overlay_dialog.h"
#include "ui/panel_list.h"
#include "platform/win/pf_keys.h"
#include "ui/panels.h"
#include "ui/ui.h"

#include <string>

class OverlayTest : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    gDialogLibrary = pfResLoad((std::string(TV_GAME_DIR) + "/tvdlgs.dll").c_str());
    gButtonLibrary = pfResLoad((std::string(TV_GAME_DIR) + "/bitbut.dll").c_str());
    ASSERT_NE(gDialogLibrary, 0u);
    ASSERT_NE(gButtonLibrary, 0u);
    uiResetPanels();
    uiResetDialogs();
    gClock = FrameClock{};
    gClient2D = 0;
    gNetworkActive = 0;
    gFlying = 0;
    gEnterFlight = 0;
    gQuitRequested = 0;
    ssClearStepLog();
    quitCode = -1;
    gMainWindow = pfCreateWindow(0, "Test", "main", WS_VISIBLE | WS_POPUP, 0, 0, 640, 480, 0, 0, nullptr);
    ASSERT_NE(gMainWindow, 0u);
  }
  void TearDown() override {
    apCloseAllPanels();
    pfResetWindowSystem();
    uiResetPanels();
    uiResetDialogs();
    pfResFree(gDialogLibrary);
    pfResFree(gButtonLibrary);
    gDialogLibrary = gButtonLibrary = 0;
    gMainWindow = 0;
    gQuitRequested = gEnterFlight = 0;
    DeviceTest::TearDown();
  }
 public:
  static inline int quitCode = -1;  // the code of a WM_QUIT the pump met, else -1
  // Gets and dispatches what waits, offering each message to the modeless
  // dialogs first as the message loops do; a WM_QUIT ends the pump.
  static void pump() {
    PfMsg msg;
    for (int n = 0; n < 1000 && pfPeekMessage(&msg, PM_REMOVE); n++) {
      if (msg.message == WM_QUIT) {
        quitCode = (int)msg.wParam;
        return;
      }
      if (apPreTranslateMessage(&msg)) continue;
      pfTranslateMessage(&msg);
      pfDispatchMessage(&msg);
    }
  }
  // A click at the centre of a window, as the back end queues it.
  static void click(PfWindow w) {
    PfRect r;
    ASSERT_TRUE(pfGetWindowRect(w, &r));
    PfPoint screen = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    PfPoint local = screen;
    pfScreenToClient(w, &local);
    PfLParam at = (PfLParam)(((uint32_t)local.y << 16) | ((uint32_t)local.x & 0xFFFF));
    pfPostInput(w, WM_LBUTTONDOWN, MK_LBUTTON, at, screen);
    pfPostInput(w, WM_LBUTTONUP, 0, at, screen);
    pump();
  }
  static void key(uint32_t vk) {
    pfPostInput(pfGetFocus(), WM_KEYDOWN, vk, 1, PfPoint{0, 0});
    pfPostInput(pfGetFocus(), WM_KEYUP, vk, 1, PfPoint{0, 0});
    pump();
  }
 protected:
  static int drawCount() { return (int)entries(PF_REC_DRAW).size(); }

  ScratchDir scratch_;
  WindowSystem windows_;
};
