// The message-queue rules the program's loops rely on, one case each.
#include "window_fixture.h"

#include <string>

using W = WindowSystem;
// Message numbers in the order they were taken, so a rule can be written as one list and compared
// with what drain returns.
typedef std::vector<uint32_t> Seq;

namespace {

// END is kept apart from the others because modalProc stops its inner loop on it.
const uint32_t A = WM_USER + 1, B = WM_USER + 2, C = WM_USER + 3, END = WM_USER + 9;

void postedMessagesComeInOrder() {
  PfWindow w = W::make();
  // Takes whatever making the window left waiting, so that the lists below hold just this rule's
  // messages. The other rules drain after make for the same reason.
  W::drain();
  pfPostMessage(w, A, 1, 0);
  pfPostMessage(0, B, 2, 0);  // a thread message keeps its place
  pfPostMessage(w, C, 3, 0);
  PfMsg m;
  Seq got;
  std::vector<PfWParam> params;
  while (pfPeekMessage(&m, PM_REMOVE)) got.push_back(m.message), params.push_back(m.wParam);
  // Messages and parameters are compared separately: the wParams 1, 2, 3 show that each message
  // kept its own.
  EXPECT_EQ(got, (Seq{A, B, C}));
  EXPECT_EQ(params, (std::vector<PfWParam>{1, 2, 3}));
}

void quitFollowsEverythingPostedBeforeIt() {
  PfWindow w = W::make();
  W::drain();
  pfPostMessage(w, A, 0, 0);
  pfPostMessage(w, B, 0, 0);
  pfPostQuitMessage(7);
  pfInvalidateRect(w, nullptr, 0);  // paint and timers wait behind the quit
  pfSetTimer(w, 1, 1);
  // Five ticks exceed the timer's interval of 1, so the timer is due as well as the paint, and
  // both still have to wait for A, B and the quit.
  W::now += 5;
  PfMsg m;
  ASSERT_EQ(pfGetMessage(&m), 1);
  EXPECT_EQ(m.message, A);
  ASSERT_EQ(pfGetMessage(&m), 1);
  EXPECT_EQ(m.message, B);
  // pfGetMessage returns 0 for the quit and 1 for other messages, which is what ends a loop
  // written as "while (pfGetMessage(&m) > 0)". The value given to pfPostQuitMessage arrives as
  // wParam.
  EXPECT_EQ(pfGetMessage(&m), 0);
  EXPECT_EQ(m.message, (uint32_t)WM_QUIT);
  EXPECT_EQ(m.wParam, 7u);
  ASSERT_EQ(pfGetMessage(&m), 1);  // the quit is handed out once
  EXPECT_EQ(m.message, (uint32_t)WM_PAINT);
}

void peekLeavesQuitInPlace() {
  pfPostQuitMessage(0);
  PfMsg m;
  // A peek that removed the quit would leave the following pfGetMessage with nothing to return 0
  // for.
  ASSERT_EQ(pfPeekMessage(&m, PM_NOREMOVE), 1);
  EXPECT_EQ(m.message, (uint32_t)WM_QUIT);
  EXPECT_EQ(pfGetMessage(&m), 0);
}

void paintAndTimerOnlyWhenQueueIsEmpty() {
  PfWindow w = W::make();
  W::drain();
  pfSetTimer(w, 5, 10);
  W::now += 10;
  pfInvalidateRect(w, nullptr, 0);
  pfPostMessage(w, A, 0, 0);
  pfPostMessage(w, B, 0, 0);
  // The timer was due first, then the window was invalidated, then A and B were posted. They come
  // out by kind instead: posted messages, then paint, then timers.
  EXPECT_EQ(W::drain(), (Seq{A, B, WM_PAINT, WM_TIMER}));
}

void timerFiresEveryIntervalAndStopsWhenKilled() {
  PfWindow w = W::make();
  W::drain();
  ASSERT_EQ(pfSetTimer(w, 20, 10), 1);
  PfMsg m;
  // One tick short of the interval of 10: nothing is due yet.
  W::now += 9;
  EXPECT_EQ(pfPeekMessage(&m, PM_REMOVE), 0);
  W::now += 1;
  ASSERT_EQ(pfPeekMessage(&m, PM_NOREMOVE), 1);  // looking does not restart it
  ASSERT_EQ(pfPeekMessage(&m, PM_REMOVE), 1);
  EXPECT_EQ(m.message, (uint32_t)WM_TIMER);
  EXPECT_EQ(m.window, w);
  EXPECT_EQ(m.wParam, 20u);
  // Taking the message restarts the interval, so at the same clock reading there is no second one.
  EXPECT_EQ(pfPeekMessage(&m, PM_REMOVE), 0);
  // 35 ticks hold three whole intervals of 10, yet one message comes.
  W::now += 35;  // late timers come once, not once per missed interval
  EXPECT_EQ(W::drain(), (Seq{WM_TIMER}));
  // The timer is due again but its message has not been taken; killing it now must also withdraw
  // that message. A second kill finds no timer and returns 0.
  W::now += 10;
  ASSERT_EQ(pfKillTimer(w, 20), 1);
  EXPECT_EQ(pfPeekMessage(&m, PM_REMOVE), 0);
  EXPECT_EQ(pfKillTimer(w, 20), 0);
}

void timersBelongToTheirWindow() {
  PfWindow a = W::make(), b = W::make();
  W::drain();
  // Both timers have the number 1, so a timer is known by its window and number together. Killing
  // by number alone would stop b's as well.
  pfSetTimer(a, 1, 10);
  pfSetTimer(b, 1, 10);
  pfKillTimer(a, 1);
  W::now += 10;
  PfMsg m;
  ASSERT_EQ(pfPeekMessage(&m, PM_REMOVE), 1);
  EXPECT_EQ(m.window, b);
  EXPECT_EQ(pfPeekMessage(&m, PM_REMOVE), 0);
}

void timerClockWrapsAround() {
  // 0xFFFFFFF0 + 0x20 is 0x10 in 32 bits. The unsigned difference 0x10 - 0xFFFFFFF0 is still 0x20,
  // so the elapsed time comes out right across the wrap.
  W::now = 0xFFFFFFF0u;
  PfWindow w = W::make();
  W::drain();
  pfSetTimer(w, 1, 0x20);
  W::now += 0x20;  // wraps past 0
  EXPECT_EQ(W::drain(), (Seq{WM_TIMER}));
}

void getMessageWaitsForTheNextTimer() {
  PfWindow w = W::make();
  W::drain();
  pfSetTimer(w, 3, 50);
  // Static because the idle function is a lambda without captures. It is set to -2 on each run, so
  // a wait that never happened shows up as something other than 50.
  static int32_t asked;
  asked = -2;
  pfHeadlessSetIdle([](int32_t timeout) {
    asked = timeout;
    // The clock is the test's own, so the wait is played by moving it on by the time asked for.
    // Without this step the timer would not become due.
    W::now += (uint32_t)timeout;
    return 0;
  });
  PfMsg m;
  ASSERT_EQ(pfGetMessage(&m), 1);
  EXPECT_EQ(m.message, (uint32_t)WM_TIMER);
  EXPECT_EQ(asked, 50);
}

void getMessageFailsWhenNothingCanArrive() {
  PfMsg m;
  // This rule makes no window, timer or idle function, so waiting could not end; the answer is -1
  // rather than a hang.
  EXPECT_EQ(pfGetMessage(&m), -1);
}

void invalidateWithoutEraseSkipsBackground() {
  PfWindow w = W::make();
  W::drain();
  W::log.clear();
  pfInvalidateRect(w, nullptr, 0);
  EXPECT_EQ(W::drain(), (Seq{WM_PAINT}));
  // W::log records calls of the window procedure, including sent messages that drain does not
  // return, so a background message would show here as a second entry.
  ASSERT_EQ(W::log.size(), 1u);  // no WM_ERASEBKGND
}

void invalidateWithEraseSendsBackgroundInPaint() {
  PfWindow w = W::make();
  W::drain();
  W::log.clear();
  pfInvalidateRect(w, nullptr, 0);
  pfInvalidateRect(w, nullptr, 1);  // any erase request stays
  W::drain();
  ASSERT_EQ(W::log.size(), 2u);
  // The paint is logged first because the background message is sent while the paint is being
  // handled.
  EXPECT_EQ(W::log[0].message, (uint32_t)WM_PAINT);
  EXPECT_EQ(W::log[1].message, (uint32_t)WM_ERASEBKGND);
}

void beginPaintHandsOverTheArea() {
  PfWindow w = W::make();
  W::drain();
  PfRect r = {5, 6, 7, 8};
  pfInvalidateRect(w, &r, 1);
  // With 0 as the procedure's answer the background counts as not erased, and pfBeginPaint passes
  // that on as info.erase = 1.
  W::answers[WM_ERASEBKGND] = 0;  // the background is left to the painter
  PfPaintInfo info;
  ASSERT_EQ(pfBeginPaint(w, &info), 1);
  EXPECT_EQ(info.erase, 1);
  EXPECT_EQ(info.paint.left, 5);
  EXPECT_EQ(info.paint.bottom, 8);
  PfMsg m;
  EXPECT_EQ(pfPeekMessage(&m, PM_NOREMOVE), 0);  // validated
  // Nothing is invalid any more, yet the call succeeds and hands over an empty area with no erase.
  ASSERT_EQ(pfBeginPaint(w, &info), 1);
  EXPECT_EQ(info.erase, 0);
  EXPECT_EQ(info.paint.right, 0);
}

void invalidAreasGrowTogether() {
  PfWindow w = W::make();
  W::drain();
  PfRect a = {10, 10, 20, 20}, b = {50, 5, 60, 15}, u;
  pfInvalidateRect(w, &a, 0);
  pfInvalidateRect(w, &b, 0);
  // One rectangle around both: left is min(10, 50), top min(10, 5), right max(20, 60) and bottom
  // max(20, 15). The gap between them counts as invalid too.
  ASSERT_EQ(pfGetUpdateRect(w, &u), 1);
  EXPECT_EQ(u.left, 10);
  EXPECT_EQ(u.top, 5);
  EXPECT_EQ(u.right, 60);
  EXPECT_EQ(u.bottom, 20);
  PfRect outside = {-50, -50, -10, -10};
  // Clears the joined area first; otherwise it would still be reported below and hide whether the
  // outside rectangle added anything.
  pfValidateRect(w, nullptr);
  pfInvalidateRect(w, &outside, 0);  // clipped away: nothing to paint
  EXPECT_EQ(pfGetUpdateRect(w, &u), 0);
}

void validateRemovesThePaint() {
  PfWindow w = W::make();
  W::drain();
  PfRect part = {0, 0, 5, 5}, all = {0, 0, 1000, 1000};
  pfInvalidateRect(w, nullptr, 1);
  pfValidateRect(w, &part);  // not all of it: still to paint
  PfMsg m;
  EXPECT_EQ(pfPeekMessage(&m, PM_NOREMOVE), 1);
  pfValidateRect(w, &all);
  EXPECT_EQ(pfPeekMessage(&m, PM_NOREMOVE), 0);
}

void hiddenWindowsAreNotPainted() {
  // The third argument 0 makes the window hidden. Its paint is held back until pfShowWindow.
  PfWindow w = W::make(0, 0, 0);
  pfInvalidateRect(w, nullptr, 0);
  EXPECT_EQ(W::drain(), Seq{});
  pfShowWindow(w, SW_SHOW);
  EXPECT_EQ(W::drain(), (Seq{WM_PAINT}));
}

void parentsPaintBeforeChildren() {
  PfWindow parent = W::make();
  PfWindow child = W::make(parent, 7);
  W::drain();
  // The child is invalidated first, so the order checked below cannot come from the order of the
  // calls.
  pfInvalidateRect(child, nullptr, 0);
  pfInvalidateRect(parent, nullptr, 0);
  W::log.clear();
  W::drain();
  ASSERT_EQ(W::log.size(), 2u);
  EXPECT_EQ(W::log[0].window, parent);
  EXPECT_EQ(W::log[1].window, child);
}

void postsToADestroyedWindowAreDropped() {
  PfWindow a = W::make(), b = W::make();
  PfWindow child = W::make(a, 1);
  W::drain();
  pfPostMessage(a, A, 0, 0);
  pfPostMessage(child, B, 0, 0);
  pfPostMessage(b, C, 0, 0);
  pfSetTimer(a, 1, 1);
  // Destroying a takes its child along: the waiting A and B and a's timer all go, and C for the
  // other window stays.
  pfDestroyWindow(a);
  EXPECT_EQ(pfPostMessage(a, A, 0, 0), 0);
  EXPECT_EQ(pfPostMessage(child, A, 0, 0), 0);
  // Well past the interval of 1, so a timer that had outlived its window would show in the drain.
  W::now += 10;
  EXPECT_EQ(W::drain(), (Seq{C}));
  PfWindow reused = W::make();  // a new window never answers to the old handle
  EXPECT_NE(reused, a);
  EXPECT_EQ(pfIsWindow(a), 0);
}

void sendCallsTheProcedureAtOnce() {
  PfWindow w = W::make();
  W::drain();
  W::log.clear();
  W::answers[A] = 42;
  pfPostMessage(w, B, 0, 0);
  // The answer set for A comes back as the return value. B is still waiting in the queue at this
  // point, so the log holds the sent message alone.
  EXPECT_EQ(pfSendMessage(w, A, 9, 0), 42);
  ASSERT_EQ(W::log.size(), 1u);
  EXPECT_EQ(W::log[0].message, A);
  EXPECT_EQ(W::log[0].wParam, 9u);
  EXPECT_EQ(pfSendMessage(0x7777, A, 0, 0), 0);
}

// A handler that runs its own loop until END, as a modal dialog does.
PfResult modalProc(PfWindow w, uint32_t m, PfWParam wp, PfLParam lp) {
  // Logged before the inner loop starts, so the outer message stands ahead of those handled inside
  // it.
  W::log.push_back({w, m, wp});
  if (m == WM_COMMAND) {
    pfPostMessage(w, END, 0, 0);
    pfPostMessage(w, B, 0, 0);  // after the end: left to the outer loop
    PfMsg msg;
    while (pfGetMessage(&msg) > 0 && msg.message != END) pfDispatchMessage(&msg);
  }
  return pfDefWindowProc(w, m, wp, lp);
}

void nestedLoopsShareTheQueue() {
  PfWindowClass wc = {"Modal", modalProc, 0, 0};
  ASSERT_EQ(pfRegisterClass(&wc), 1);
  PfWindow w = pfCreateWindow(0, "Modal", "", 0, 0, 0, 10, 10, 0, 0, nullptr);
  pfPostMessage(w, WM_COMMAND, 101, 0);
  pfPostMessage(w, A, 0, 0);  // already waiting: the inner loop takes them
  pfPostMessage(w, C, 0, 0);
  W::log.clear();
  // The handler adds END and B behind the waiting A and C. The inner loop dispatches A and C,
  // takes END without dispatching it and returns, so drain itself sees WM_COMMAND and then B,
  // while the log has all four that reached the procedure.
  EXPECT_EQ(W::drain(), (Seq{WM_COMMAND, B}));
  Seq seen;
  for (auto& l : W::log) seen.push_back(l.message);
  EXPECT_EQ(seen, (Seq{WM_COMMAND, A, C, B}));
}

void hooksSeeInputWhenPeekedAndWhenTaken() {
  PfWindow w = W::make();
  W::drain();
  static std::vector<int> codes;
  codes.clear();
  int hook = pfSetWindowsHook(WH_KEYBOARD, [](int code, PfWParam wp, PfLParam) -> PfResult {
    codes.push_back(code);
    // A result other than 0 drops the message: it is taken off the queue and not handed out.
    return wp == 0x20;  // swallows Space
  });
  ASSERT_NE(hook, 0);
  pfPostInput(w, WM_KEYDOWN, 0x41, 0x1E0001, PfPoint{});
  pfPostInput(w, WM_KEYDOWN, 0x20, 0x390001, PfPoint{});
  pfPostMessage(w, A, 0x20, 0);  // posted, not input: no hook
  PfMsg m;
  ASSERT_EQ(pfPeekMessage(&m, PM_NOREMOVE), 1);
  // The peek shows the first key to the hook, and taking it calls the hook again with HC_ACTION.
  // The third code is for Space, which was swallowed; A carries the same 0x20 but adds no code.
  EXPECT_EQ(codes, (std::vector<int>{HC_NOREMOVE}));
  EXPECT_EQ(W::drain(), (Seq{WM_KEYDOWN, A}));
  EXPECT_EQ(codes, (std::vector<int>{HC_NOREMOVE, HC_ACTION, HC_ACTION}));
  EXPECT_EQ(pfUnhookWindowsHook(hook), 1);
  pfPostInput(w, WM_KEYDOWN, 0x20, 0x390001, PfPoint{});
  EXPECT_EQ(W::drain(), (Seq{WM_KEYDOWN}));
}

void hooksChainNewestFirst() {
  PfWindow w = W::make();
  W::drain();
  static std::vector<int> calls;
  // The hook needs its own handle to call the next one, and a lambda without captures can reach it
  // only through a static.
  static int newer;
  calls.clear();
  pfSetWindowsHook(WH_MOUSE, [](int, PfWParam, PfLParam) -> PfResult {
    calls.push_back(1);
    return 1;
  });
  newer = pfSetWindowsHook(WH_MOUSE, [](int code, PfWParam wp, PfLParam lp) -> PfResult {
    calls.push_back(2);
    auto* info = (const PfMouseHookInfo*)lp;
    EXPECT_EQ(info->pt.x, 300);
    if (wp == WM_MOUSEMOVE) return pfCallNextHook(newer, code, wp, lp);
    return 0;
  });
  pfPostInput(w, WM_MOUSEMOVE, 0, 0, PfPoint{300, 200});
  pfPostInput(w, WM_LBUTTONDOWN, 0, 0, PfPoint{300, 200});
  EXPECT_EQ(W::drain(), (Seq{WM_LBUTTONDOWN}));
  // The move goes to the newer hook and on to the older one, whose 1 swallows it. For the button
  // the newer hook returns 0 without passing it on, so the older one is not called.
  EXPECT_EQ(calls, (std::vector<int>{2, 1, 2}));
}

// The rules are void functions because gtest's ASSERT macros return from the function they stand
// in without a value.
struct Rule {
  const char* name;
  void (*run)();
};

// A rule runs only if it is listed here. Names become part of the test names, so they have to be
// unique and made of letters and digits.
const Rule kRules[] = {
    {"PostedMessagesComeInOrder", postedMessagesComeInOrder},
    {"QuitFollowsEverythingPostedBeforeIt", quitFollowsEverythingPostedBeforeIt},
    {"PeekLeavesQuitInPlace", peekLeavesQuitInPlace},
    {"PaintAndTimerOnlyWhenQueueIsEmpty", paintAndTimerOnlyWhenQueueIsEmpty},
    {"TimerFiresEveryIntervalAndStopsWhenKilled", timerFiresEveryIntervalAndStopsWhenKilled},
    {"TimersBelongToTheirWindow", timersBelongToTheirWindow},
    {"TimerClockWrapsAround", timerClockWrapsAround},
    {"GetMessageWaitsForTheNextTimer", getMessageWaitsForTheNextTimer},
    {"GetMessageFailsWhenNothingCanArrive", getMessageFailsWhenNothingCanArrive},
    {"InvalidateWithoutEraseSkipsBackground", invalidateWithoutEraseSkipsBackground},
    {"InvalidateWithEraseSendsBackgroundInPaint", invalidateWithEraseSendsBackgroundInPaint},
    {"BeginPaintHandsOverTheArea", beginPaintHandsOverTheArea},
    {"InvalidAreasGrowTogether", invalidAreasGrowTogether},
    {"ValidateRemovesThePaint", validateRemovesThePaint},
    {"HiddenWindowsAreNotPainted", hiddenWindowsAreNotPainted},
    {"ParentsPaintBeforeChildren", parentsPaintBeforeChildren},
    {"PostsToADestroyedWindowAreDropped", postsToADestroyedWindowAreDropped},
    {"SendCallsTheProcedureAtOnce", sendCallsTheProcedureAtOnce},
    {"NestedLoopsShareTheQueue", nestedLoopsShareTheQueue},
    {"HooksSeeInputWhenPeekedAndWhenTaken", hooksSeeInputWhenPeekedAndWhenTaken},
    {"HooksChainNewestFirst", hooksChainNewestFirst},
};

// gtest makes a new fixture object for each rule, so ws_ is built afresh and no rule leans on the
// one before it.
class QueueRule : public ::testing::TestWithParam<Rule> {
 protected:
  WindowSystem ws_;
};

TEST_P(QueueRule, Holds) { GetParam().run(); }

INSTANTIATE_TEST_SUITE_P(Headless, QueueRule, ::testing::ValuesIn(kRules),
                         [](const ::testing::TestParamInfo<Rule>& info) { return std::string(info.param.name); });

}  // namespace
