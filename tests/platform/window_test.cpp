// Windows and classes on the headless back end.
#include "window_fixture.h"

#include <cstring>

using W = WindowSystem;

namespace {

// The member ws_ is built before each test body and destroyed after it, so every test starts with
// an empty log and the class "Test" registered.
class PfWindows : public ::testing::Test {
 protected:
  WindowSystem ws_;
  std::vector<uint32_t> messagesOf(PfWindow w) {
    std::vector<uint32_t> out;
    for (auto& l : W::log)
      if (l.window == w) out.push_back(l.message);
    return out;
  }
};

TEST_F(PfWindows, ClassesAreNamedWithoutCaseAndCheckedOnRegistering) {
  // Differs from the fixture's "Test" only in case, so it counts as the same class and is refused.
  PfWindowClass again = {"TEST", pfDefWindowProc, 0, 0};
  EXPECT_EQ(pfRegisterClass(&again), 0);
  // Each of these three has a single thing wrong: no procedure, extra bytes that are not whole
  // longs, or more extra bytes than the limit. A refusal can then have only one cause.
  PfWindowClass noProc = {"Other", nullptr, 0, 0};
  PfWindowClass oddExtra = {"Other", pfDefWindowProc, 0, 6};
  PfWindowClass bigExtra = {"Other", pfDefWindowProc, 0, PF_MAX_WINDOW_EXTRA + 4};
  EXPECT_EQ(pfRegisterClass(&noProc), 0);
  EXPECT_EQ(pfRegisterClass(&oddExtra), 0);
  EXPECT_EQ(pfRegisterClass(&bigExtra), 0);
  PfWindow w = pfCreateWindow(0, "test", "x", 0, 0, 0, 10, 10, 0, 0, nullptr);
  ASSERT_NE(w, 0u);
  char name[64];
  EXPECT_EQ(pfGetClassName(w, name, sizeof name), 4);
  EXPECT_STREQ(name, "Test");
  // Three bytes hold two characters and the terminator, and the result counts the characters.
  EXPECT_EQ(pfGetClassName(w, name, 3), 2);
  EXPECT_STREQ(name, "Te");
  EXPECT_EQ(pfUnregisterClass("Test"), 0);  // a window of it is left
  pfDestroyWindow(w);
  EXPECT_EQ(pfUnregisterClass("Test"), 1);
  EXPECT_EQ(pfCreateWindow(0, "Test", "x", 0, 0, 0, 10, 10, 0, 0, nullptr), 0u);
}

TEST_F(PfWindows, CreationSendsCreateWithItsParameters) {
  int param = 5;
  PfWindow w = pfCreateWindow(0, "Test", "cap", WS_CAPTION, 1, 2, 30, 40, 0, 9, &param);
  ASSERT_NE(w, 0u);
  ASSERT_FALSE(W::log.empty());
  EXPECT_EQ(W::log[0].message, (uint32_t)WM_CREATE);
  // The style had no WS_VISIBLE, so the window stays hidden until it is shown.
  EXPECT_EQ(pfIsWindowVisible(w), 0);
  char text[16];
  EXPECT_EQ(pfGetWindowText(w, text, sizeof text), 3);
  EXPECT_STREQ(text, "cap");
  EXPECT_EQ(pfGetWindowLong(w, GWL_ID), 9);
}

TEST_F(PfWindows, CreateAnsweringMinusOneRefusesTheWindow) {
  // The logging procedure takes its result from this table, so this makes it refuse creation. The
  // half-made window is still sent WM_DESTROY, which lets a handler free what it had set up.
  W::answers[WM_CREATE] = -1;
  EXPECT_EQ(pfCreateWindow(0, "Test", "", 0, 0, 0, 10, 10, 0, 0, nullptr), 0u);
  EXPECT_EQ(W::log.back().message, (uint32_t)WM_DESTROY);
  EXPECT_EQ(pfCreateWindow(0, "Test", "", WS_CHILD, 0, 0, 10, 10, 0, 0, nullptr), 0u);  // child without parent
  // The parent handle names no window, so creation fails even without the child style.
  EXPECT_EQ(pfCreateWindow(0, "Test", "", 0, 0, 0, 10, 10, 0x4242, 0, nullptr), 0u);
}

TEST_F(PfWindows, CloseDestroysParentThenChildren) {
  PfWindow top = W::make();
  PfWindow child = W::make(top, 1);
  PfWindow grandchild = W::make(child, 2);
  // Clears away the messages left from creation, so that the log below holds just the four that
  // closing causes.
  W::drain();
  W::log.clear();
  pfPostMessage(top, WM_CLOSE, 0, 0);
  W::drain();
  std::vector<LoggedMessage> seen = W::log;
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].message, (uint32_t)WM_CLOSE);
  EXPECT_EQ(seen[1].window, top);
  // A parent hears WM_DESTROY before its children, so they still exist while its handler runs.
  EXPECT_EQ(seen[2].window, child);
  EXPECT_EQ(seen[3].window, grandchild);
  for (int i = 1; i < 4; i++) EXPECT_EQ(seen[i].message, (uint32_t)WM_DESTROY);
  EXPECT_FALSE(pfIsWindow(top) || pfIsWindow(child) || pfIsWindow(grandchild));
  // The handle is stale by now, and destroying it again answers 0.
  EXPECT_EQ(pfDestroyWindow(top), 0);
}

// Calls for its own destruction from within WM_DESTROY. The inner call must be refused, or it
// would send WM_DESTROY again without end.
PfResult destroyAgainProc(PfWindow w, uint32_t m, PfWParam wp, PfLParam lp) {
  if (m == WM_DESTROY) {
    EXPECT_EQ(pfDestroyWindow(w), 0);  // already on its way
    EXPECT_EQ(pfIsWindow(w), 1);       // but still usable in its handler
    pfPostQuitMessage(0);
  }
  return pfDefWindowProc(w, m, wp, lp);
}

TEST_F(PfWindows, DestroyInsideDestroyIsHarmless) {
  PfWindowClass wc = {"Again", destroyAgainProc, 0, 0};
  ASSERT_EQ(pfRegisterClass(&wc), 1);
  PfWindow w = pfCreateWindow(0, "Again", "", 0, 0, 0, 10, 10, 0, 0, nullptr);
  EXPECT_EQ(pfDestroyWindow(w), 1);
  PfMsg m;
  // The quit message posted by the handler makes pfGetMessage answer 0, which ends a normal
  // message loop.
  EXPECT_EQ(pfGetMessage(&m), 0);
}

TEST_F(PfWindows, ShowAndHide) {
  PfWindow w = W::make(0, 0, 0);
  W::log.clear();
  // The result tells whether the window was visible before the call, not whether the call worked:
  // 0 the first time, 1 the second.
  EXPECT_EQ(pfShowWindow(w, SW_SHOW), 0);
  EXPECT_EQ(pfShowWindow(w, SW_SHOW), 1);
  EXPECT_EQ(pfIsWindowVisible(w), 1);
  EXPECT_NE(pfGetWindowLong(w, GWL_STYLE) & WS_VISIBLE, 0);
  PfWindow child = W::make(w, 3);
  EXPECT_EQ(pfShowWindow(w, SW_HIDE), 1);
  EXPECT_EQ(pfIsWindowVisible(child), 0);  // a hidden parent hides its children
  // Three calls but two messages: showing a window that is already visible sends nothing.
  EXPECT_EQ(messagesOf(w), (std::vector<uint32_t>{WM_SHOWWINDOW, WM_SHOWWINDOW}));
}

TEST_F(PfWindows, CaptionedClientAreaAndCentring) {
  PfWindow w = pfCreateWindow(0, "Test", "", WS_CAPTION, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                              CW_USEDEFAULT, 0, 0, nullptr);
  ASSERT_NE(w, 0u);
  PfRect want = {0, 0, 640, 480};
  // Grows the wanted client area to the window around it. Left and top may become negative, so the
  // size is taken as a difference and not from right and bottom.
  pfAdjustWindowRect(&want, WS_CAPTION);
  int32_t ww = want.right - want.left, wh = want.bottom - want.top;
  EXPECT_GT(ww, 640);
  EXPECT_GT(wh, 480);
  int32_t sw, sh;
  pfGetScreenSize(&sw, &sh);
  // With SWP_NOZORDER the second argument, 0 here, is not used.
  ASSERT_EQ(pfSetWindowPos(w, 0, (sw - ww) / 2, (sh - wh) / 2, ww, wh, SWP_NOZORDER), 1);
  PfRect client, rect;
  pfGetClientRect(w, &client);
  EXPECT_EQ(client.right, 640);
  EXPECT_EQ(client.bottom, 480);
  pfGetWindowRect(w, &rect);
  // The fixture's screen is 1024 wide, and half of what the window leaves over lies on its left.
  EXPECT_EQ(rect.left, (1024 - ww) / 2);
  EXPECT_EQ(rect.right - rect.left, ww);
  // The borderless form: the client area is the whole window.
  pfSetWindowLong(w, GWL_STYLE, WS_POPUP | WS_VISIBLE);
  pfSetWindowPos(w, HWND_TOPMOST, 0, 0, 1024, 768, SWP_FRAMECHANGED);
  pfGetClientRect(w, &client);
  EXPECT_EQ(client.right, 1024);
  EXPECT_EQ(client.bottom, 768);
  EXPECT_EQ(pfIsTopmost(w), 1);
  // The flags make the call ignore the zero position and size, so only the topmost state changes.
  pfSetWindowPos(w, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(pfIsTopmost(w), 0);
}

TEST_F(PfWindows, MoveAndSizeSendTheirMessagesAndRedraw) {
  PfWindow w = W::make(0, 0, WS_VISIBLE);
  // Takes the first paint off the queue, so that the update rectangle read below can only come
  // from the move.
  W::drain();
  W::log.clear();
  // The window was at (10, 20) and 200 x 100, so place and width both change. WM_MOVE must come
  // before WM_SIZE, and the bottom becomes 60 + 100 = 160.
  pfMoveWindow(w, 50, 60, 300, 100);  // CS_HREDRAW: a new width repaints all
  EXPECT_EQ(messagesOf(w), (std::vector<uint32_t>{WM_MOVE, WM_SIZE}));
  PfRect u;
  ASSERT_EQ(pfGetUpdateRect(w, &u), 1);
  EXPECT_EQ(u.right, 300);
  PfRect r;
  pfGetWindowRect(w, &r);
  EXPECT_EQ(r.left, 50);
  EXPECT_EQ(r.bottom, 160);
}

TEST_F(PfWindows, ChildPointsAreRelativeToTheParentsClientArea) {
  PfWindow top = pfCreateWindow(0, "Test", "", WS_CAPTION, 100, 50, 400, 300, 0, 0, nullptr);
  PfWindow child = pfCreateWindow(0, "Test", "", WS_CHILD, 10, 20, 50, 50, top, 4, nullptr);
  PfRect inset = {0, 0, 0, 0};
  pfAdjustWindowRect(&inset, WS_CAPTION);
  PfPoint p = {1, 2};
  ASSERT_EQ(pfClientToScreen(child, &p), 1);
  // The adjusted empty rectangle has the frame's left edge below zero, so subtracting it steps
  // from the window's corner to its client area. The child's own 10 and the point's 1 are then
  // added.
  EXPECT_EQ(p.x, 100 - inset.left + 10 + 1);
  EXPECT_EQ(p.y, 50 - inset.top + 20 + 2);
  ASSERT_EQ(pfScreenToClient(child, &p), 1);
  EXPECT_EQ(p.x, 1);
  EXPECT_EQ(p.y, 2);
  EXPECT_EQ(pfGetParent(child), top);
  EXPECT_EQ(pfIsChild(top, child), 1);
  EXPECT_EQ(pfIsChild(child, top), 0);
  EXPECT_EQ(pfGetDlgItem(top, 4), child);
  EXPECT_EQ(pfGetDlgItem(top, 5), 0u);
}

TEST_F(PfWindows, ADisabledChildPassesClicksToItsParent) {
  PfWindow top = pfCreateWindow(0, "Test", "", WS_POPUP, 0, 0, 400, 300, 0, 0, nullptr);
  PfWindow child = pfCreateWindow(0, "Test", "", WS_CHILD | WS_VISIBLE, 10, 20, 50, 50, top, 4, nullptr);
  // The point is in the parent's client coordinates and lies inside the child, which covers 10 to
  // 60 by 20 to 70.
  EXPECT_EQ(pfChildWindowFromPoint(top, PfPoint{15, 25}), child);
  // The result tells whether the window was disabled before: 0 here, and 1 when it is enabled
  // again below.
  EXPECT_EQ(pfEnableWindow(child, 0), 0);
  EXPECT_EQ(pfIsWindowEnabled(child), 0);
  EXPECT_EQ(pfChildWindowFromPoint(top, PfPoint{15, 25}), top);
  EXPECT_EQ(pfEnableWindow(child, 1), 1);
  EXPECT_EQ(pfIsWindowEnabled(child), 1);
  EXPECT_EQ(pfChildWindowFromPoint(top, PfPoint{15, 25}), child);
}

TEST_F(PfWindows, ChildrenKeepCreationOrderAcrossDestroys) {
  PfWindow top = W::make();
  PfWindow a = W::make(top, 1), b = W::make(top, 2), c = W::make(top, 3);
  // Takes a window out of the middle of the chain. Later the first and the last go too, so each
  // way of unlinking is covered.
  pfDestroyWindow(b);
  PfWindow d = W::make(top, 4);
  std::vector<PfWindow> order;
  for (PfWindow x = pfGetFirstChild(top); x; x = pfGetNextSibling(x)) order.push_back(x);
  EXPECT_EQ(order, (std::vector<PfWindow>{a, c, d}));
  pfDestroyWindow(a);
  pfDestroyWindow(d);
  EXPECT_EQ(pfGetFirstChild(top), c);
  EXPECT_EQ(pfGetNextSibling(c), 0u);
}

TEST_F(PfWindows, FocusMovesWithKillAndSetFocus) {
  PfWindow top = W::make();
  PfWindow a = W::make(top, 1), b = W::make(top, 2);
  W::log.clear();
  // Creating windows gave none of them the focus, so there is no earlier holder to return.
  EXPECT_EQ(pfSetFocus(a), 0u);
  EXPECT_EQ(pfSetFocus(b), a);
  // The first call sends one message, as nobody loses the focus. The second sends two, the loser's
  // before the winner's.
  ASSERT_EQ(W::log.size(), 3u);
  EXPECT_EQ(W::log[1].window, a);
  EXPECT_EQ(W::log[1].message, (uint32_t)WM_KILLFOCUS);
  // The window losing the focus is told which one gets it.
  EXPECT_EQ(W::log[1].wParam, (PfWParam)b);
  EXPECT_EQ(W::log[2].message, (uint32_t)WM_SETFOCUS);
  EXPECT_EQ(pfGetFocus(), b);
  // The focus is on b, a child, so it must be cleared when the parent takes its children along.
  pfDestroyWindow(top);  // the focus goes with its window
  EXPECT_EQ(pfGetFocus(), 0u);
}

TEST_F(PfWindows, ActivationReachesTopLevelWindowsOnly) {
  PfWindow top = W::make();
  PfWindow child = W::make(top, 1);
  W::log.clear();
  pfAppActivated(0);
  pfAppActivated(1);
  EXPECT_EQ(messagesOf(top), (std::vector<uint32_t>{WM_ACTIVATEAPP, WM_ACTIVATEAPP}));
  EXPECT_TRUE(messagesOf(child).empty());
  // The message carries the state: 0 when the program is left, 1 when it comes back.
  EXPECT_EQ(W::log[0].wParam, 0u);
  EXPECT_EQ(W::log[1].wParam, 1u);
}

// Kept in a global because a window procedure has no argument that could bring it along. It must
// be set before any message is passed on.
PfWndProc gOriginal;
// Answers WM_USER itself and hands the rest to the procedure it replaced, so the window otherwise
// behaves as before.
PfResult subclassProc(PfWindow w, uint32_t m, PfWParam wp, PfLParam lp) {
  if (m == WM_USER) return 77;
  return pfCallWindowProc(gOriginal, w, m, wp, lp);
}

TEST_F(PfWindows, SubclassingPutsAProcedureInFront) {
  PfWindow w = W::make();
  gOriginal = pfSetWindowProc(w, subclassProc);
  ASSERT_NE(gOriginal, nullptr);
  W::log.clear();
  EXPECT_EQ(pfSendMessage(w, WM_USER, 0, 0), 77);
  // The message stopped at the new procedure and never reached the logging one.
  EXPECT_TRUE(W::log.empty());
  W::answers[WM_USER + 1] = 5;
  EXPECT_EQ(pfSendMessage(w, WM_USER + 1, 0, 0), 5);
  // Setting a procedure returns the one it replaces, which is how a subclass is both installed and
  // taken off.
  EXPECT_EQ(pfSetWindowProc(w, gOriginal), subclassProc);
  EXPECT_EQ(pfSetWindowProc(0, gOriginal), nullptr);
}

TEST_F(PfWindows, ExtraLongsAndUserDataAreKeptPerWindow) {
  PfWindow a = W::make(), b = W::make();
  EXPECT_EQ(pfSetWindowLong(a, 0, 11), 0);
  // Offset 12 is the last long in the 16 bytes, yet it must keep a whole PfLParam, or the address
  // would come back cut short.
  EXPECT_EQ(pfSetWindowLong(a, 12, (PfLParam)&a), 0);  // a pointer fits
  EXPECT_EQ(pfSetWindowLong(a, GWL_USERDATA, -3), 0);
  EXPECT_EQ(pfGetWindowLong(a, 0), 11);
  EXPECT_EQ(pfGetWindowLong(a, 12), (PfLParam)&a);
  EXPECT_EQ(pfGetWindowLong(a, GWL_USERDATA), -3);
  EXPECT_EQ(pfGetWindowLong(b, 0), 0);
  // Returns the value replaced, 11. A slot never written counts as 0.
  EXPECT_EQ(pfSetWindowLong(a, 0, 12), 11);
  // Outside the class's 16 bytes, or not on a long: refused.
  EXPECT_EQ(pfSetWindowLong(a, 16, 1), 0);
  EXPECT_EQ(pfSetWindowLong(a, 2, 1), 0);
  // A refused read answers 0, the same as an unwritten slot, so the result alone does not tell
  // them apart.
  EXPECT_EQ(pfGetWindowLong(a, 16), 0);
  EXPECT_EQ(pfGetWindowLong(0, 0), 0);
}

// Hiding takes one from a count that starts at 0 and showing adds one. The cursor is visible while
// the count is not negative, so two hides need two shows.
TEST_F(PfWindows, CursorIsCounted) {
  EXPECT_EQ(pfShowCursor(0), -1);
  EXPECT_EQ(pfHeadlessCursorVisible(), 0);
  EXPECT_EQ(pfShowCursor(0), -2);
  EXPECT_EQ(pfShowCursor(1), -1);
  EXPECT_EQ(pfHeadlessCursorVisible(), 0);
  EXPECT_EQ(pfShowCursor(1), 0);
  EXPECT_EQ(pfHeadlessCursorVisible(), 1);
}

TEST_F(PfWindows, PoolRunsOutCleanlyAndRecovers) {
  std::vector<PfWindow> made;
  // Creates until the pool refuses with 0. Its whole size must be available, so no slot may be
  // held back or leaked.
  for (;;) {
    PfWindow w = pfCreateWindow(0, "Test", "", 0, 0, 0, 1, 1, 0, 0, nullptr);
    if (!w) break;
    made.push_back(w);
  }
  EXPECT_EQ(made.size(), (size_t)PF_MAX_WINDOWS);
  // One destroyed window must make room for exactly the creation that follows.
  pfDestroyWindow(made[7]);
  EXPECT_NE(pfCreateWindow(0, "Test", "", 0, 0, 0, 1, 1, 0, 0, nullptr), 0u);
}

}  // namespace
