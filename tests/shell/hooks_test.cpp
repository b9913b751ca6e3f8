// The flight form's keyboard and mouse hooks.
#include "shell_fixture.h"

#include "platform/win/pf_controls.h"
#include "platform/win/pf_queue.h"
#include "platform/win/pf_window.h"
#include "render/display_input.h"
#include "core/keys.h"
#include "shell/mainwnd.h"
#include "shell/program.h"
#include "shell/session.h"
#include "core/session_flags.h"
#include "core/steplog.h"

namespace {

// Builds the lParam of a Windows key message: repeat count in the low 16 bits, scan code from bit
// 16, then the extended (24), Alt (29) and release (31) bits. keyFlags(0x1E, 3) gives 0x001E0003.
PfLParam keyFlags(uint32_t scan, uint32_t repeat, bool extended = false, bool alt = false, bool up = false) {
  return (PfLParam)(repeat | scan << 16 | (extended ? 1u << 24 : 0) | (alt ? 1u << 29 : 0) | (up ? 1u << 31 : 0));
}

// The "Button" class has to be registered before a window of it can be created. The caller
// destroys the button.
PfWindow focusButton() {
  pfRegisterControls();
  PfWindow button = pfCreateWindow(0, "Button", "OK", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, gMainWindow, 1, nullptr);
  pfSetFocus(button);
  return button;
}

// Takes and dispatches what waits; true when the message was among it.
bool drainFor(uint32_t message) {
  PfMsg msg;
  bool seen = false;
  // The loop goes on after a match so that nothing is left for the next case; the limit of 100
  // ends it if dispatching keeps queueing messages.
  for (int n = 0; n < 100 && pfPeekMessage(&msg, PM_REMOVE); n++) {
    seen = seen || msg.message == message;
    pfDispatchMessage(&msg);
  }
  return seen;
}

// Counting empties the ring, so a second call gives 0 and no event leaks into the next case.
int countEvents() {
  int n = 0;
  while (kbPop() >= 0) n++;
  return n;
}

}  // namespace

TEST_F(ShellTest, KeyboardHookFeedsTheKeyRingAndSwallowsWhatFlightForbids) {
  kbReset();
  // Result 1 swallows the message and 0 lets it through. Queueing is separate from that: Alt+F4 is
  // swallowed but still leaves one event in the ring. A look (HC_NOREMOVE) queues nothing, or the
  // key would count again when it is taken.
  const struct {
    const char* name;
    int code;
    PfLParam flags;
    bool buttonFocus;
    PfResult result;
    int events;
  } cases[] = {
      {"key down with repeat 3", HC_ACTION, keyFlags(0x1E, 3), false, 0, 3},
      {"key up queues nothing", HC_ACTION, keyFlags(0x1E, 1, false, false, true), false, 0, 0},
      {"Apps key swallowed", HC_ACTION, keyFlags(0x5D, 1, true), false, 1, 0},
      {"Alt+F4 swallowed", HC_ACTION, keyFlags(0x3E, 1, false, true), false, 1, 1},
      {"F4 alone passes", HC_ACTION, keyFlags(0x3E, 1), false, 0, 1},
      {"Space on a button swallowed", HC_ACTION, keyFlags(0x39, 1), true, 1, 1},
      {"Space elsewhere passes", HC_ACTION, keyFlags(0x39, 1), false, 0, 1},
      {"a look at Space on a button swallows it", HC_NOREMOVE, keyFlags(0x39, 1), true, 1, 0},
      {"a look at another key passes", HC_NOREMOVE, keyFlags(0x1E, 1), true, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PfWindow button = c.buttonFocus ? focusButton() : 0;
    if (!button) pfSetFocus(gMainWindow);
    EXPECT_EQ(wsKeyboardHookProc(c.code, 0, c.flags), c.result);
    EXPECT_EQ(countEvents(), c.events);
    // The cases press keys without releasing them; this keeps them from counting as held in the
    // next case.
    kbReleaseAll();
    if (button) pfDestroyWindow(button);
  }
}

TEST_F(ShellTest, KeyMapEditorGetsTheKeysWhileItListens) {
  PfWindow editor = pfCreateWindow(0, "TVClass", "editor", 0, 0, 0, 10, 10, 0, 0, nullptr);
  ASSERT_NE(editor, 0u);
  wsHookKeysForEditor(editor);
  kbReset();
  PfLParam flags = keyFlags(0x1E, 1);
  EXPECT_EQ(wsKeyboardHookProc(HC_ACTION, 0x41, flags), 1);
  EXPECT_EQ(countEvents(), 0);
  PfMsg msg;
  // The hook posts the key to the editor's queue with wParam and lParam unchanged, so it is read
  // here before any dispatch.
  ASSERT_TRUE(pfPeekMessage(&msg, PM_REMOVE));
  EXPECT_EQ(msg.window, editor);
  EXPECT_EQ(msg.message, (uint32_t)WS_MSG_EDITOR_KEY);
  EXPECT_EQ(msg.wParam, 0x41u);
  EXPECT_EQ(msg.lParam, flags);
  wsUnhookKeysForEditor();
  EXPECT_EQ(wsKeyboardHookProc(HC_ACTION, 0x41, flags), 0);
  EXPECT_EQ(countEvents(), 1);
}

TEST_F(ShellTest, RightClicksNeverReachTheFlightWindowLeftClicksDo) {
  ASSERT_EQ(ssStartSession(SS_OFFLINE, 0, nullptr), 0);
  PfPoint drop;
  // Empties the mouse queue first, so that the first event read below belongs to the case.
  while (grNextMouseEvent(&drop) != 0) {
  }
  const struct {
    uint32_t message;
    int32_t event;
    bool delivered;
  } cases[] = {
      {WM_LBUTTONDOWN, 1, true}, {WM_LBUTTONUP, 2, true}, {WM_RBUTTONDOWN, 5, false}, {WM_RBUTTONUP, 6, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    pfPostInput(gMainWindow, c.message, 0, 0, PfPoint{30, 40});
    // The hook runs while the message is taken from the queue, so this has to come before the
    // mouse event is read. Right clicks are recorded too, but then withheld from the window.
    EXPECT_EQ(drainFor(c.message), c.delivered);
    PfPoint pt = {};
    EXPECT_EQ(grNextMouseEvent(&pt), c.event);
    EXPECT_EQ(pt.x, 30);
    EXPECT_EQ(pt.y, 40);
    EXPECT_EQ(grNextMouseEvent(&pt), 0);  // queued once, not at the look and again at the take
  }
}

TEST_F(ShellTest, HooksExistOnlyInTheFlightForm) {
  kbReset();
  pfPostInput(gMainWindow, WM_KEYDOWN, 0x41, keyFlags(0x1E, 1), PfPoint{0, 0});
  drainFor(WM_KEYDOWN);
  // The same key press is posted before, during and after a session; only the middle one may reach
  // the ring.
  EXPECT_EQ(countEvents(), 0);
  ASSERT_EQ(ssStartSession(SS_OFFLINE, 0, nullptr), 0);
  pfPostInput(gMainWindow, WM_KEYDOWN, 0x41, keyFlags(0x1E, 1), PfPoint{0, 0});
  drainFor(WM_KEYDOWN);
  EXPECT_EQ(countEvents(), 1);
  ssShutdown();
  pfPostInput(gMainWindow, WM_KEYDOWN, 0x41, keyFlags(0x1E, 1), PfPoint{0, 0});
  drainFor(WM_KEYDOWN);
  EXPECT_EQ(countEvents(), 0);
}
