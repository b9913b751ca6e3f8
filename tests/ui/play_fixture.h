// The player's path through the offline game over the generated terrain,
// driven by keys and clicks as the display's back end queues them (to the
// focused window, to the window under the pointer) and delivered as the
// message loops deliver them: the main menu, the plane selector, the flight.
#pragma once
#include "core/session_flags.h"
#include "flight/flight_ctrl.h"
#include "platform/win/pf_keys.h"
#include "platform/win/pf_msgbox.h"
#include "platform/win/pf_queue.h"
#include "platform/win/pf_window.h"
#include "shell/mainwnd.h"
#include "shell/session.h"
#include "ui/selector.h"

#include "../shell/shell_fixture.h"
#include "sheet_script.h"

#include <functional>
#include <vector>

// Scan codes and virtual keys of the keys typed here.
struct Key {
  int scan, vk;
};
constexpr Key kReturn{0x1C, VK_RETURN}, kEscape{0x01, VK_ESCAPE}, kBack{0x0E, VK_BACK}, kSlash{0x35, VK_OEM_2},
    kZero{0x0B, '0'}, kOne{0x02, '1'}, kFive{0x06, '5'}, kAlt{0x38, VK_MENU}, kM{0x32, 'M'};

// A key pressed and let go in the flight window, as the back end queues it.
void press(Key k, bool alt = false);
// Alt held while the key is pressed.
void pressWithAlt(Key k);
// Text typed key by key (lower-case letters, digits, blank, dot).
void typeText(const char* text);
// A click of the left button at a screen point, on whatever window lies there.
void clickAt(PfPoint screen);
// A click in the middle of a window, or at a point of its client area.
void clickOn(PfWindow w);
void clickIn(PfWindow w, int32_t x, int32_t y);

class Play : public ShellTest {
 protected:
  Play();
  ~Play() override;
  // The main menu's Offline button, the selector's steps, then its Fly.
  void flyFromTheMenu(std::vector<std::function<void()>> selector);
  // Frames of the flight loop: what waits is delivered as the loop does,
  // then the frame step runs, 40 ms later.
  void frames(int n);
  static int32_t throttle() { return gFlightCtrl.throttle.value; }
};
