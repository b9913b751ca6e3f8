/*
 * Sets up a known window system for a test and records what its windows are sent. The constructor
 * resets the system, then installs a hand-set clock, an idle function that gives up at once and
 * the class "Test", whose procedure logs each message and answers from a table. Log, clock and
 * table are static because plain callbacks must reach them, so only one WindowSystem should live
 * at a time.
 */
#include "window_fixture.h"

uint32_t WindowSystem::now = 0;
std::vector<LoggedMessage> WindowSystem::log;
PfResult WindowSystem::answers[0x500];

static uint32_t testClock() { return WindowSystem::now; }
static int noWait(int32_t) { return -1; }

// Paint and close go to the default procedure, which does the real work, such as destroying a
// closed window. Messages from 0x500 up lie outside the table and get 0.
static PfResult logProc(PfWindow w, uint32_t m, PfWParam wp, PfLParam lp) {
  WindowSystem::log.push_back({w, m, wp});
  if (m == WM_PAINT || m == WM_CLOSE) return pfDefWindowProc(w, m, wp, lp);
  return m < 0x500 ? WindowSystem::answers[m] : (PfResult)0;
}

WindowSystem::WindowSystem() {
  pfResetWindowSystem();
  now = 1000;
  log.clear();
  for (PfResult& a : answers) a = 0;
  // Tells the sender that the background has been erased.
  answers[WM_ERASEBKGND] = 1;
  pfSetTimeSource(testClock);
  pfHeadlessSetIdle(noWait);
  pfHeadlessSetScreenSize(1024, 768);
  PfWindowClass wc = {"Test", logProc, CS_HREDRAW | CS_VREDRAW, 16};
  EXPECT_EQ(pfRegisterClass(&wc), 1);
}

WindowSystem::~WindowSystem() {
  pfResetWindowSystem();
  pfHeadlessSetIdle(nullptr);
  pfSetTimeSource(nullptr);
}

PfWindow WindowSystem::make(PfWindow parent, int32_t id, uint32_t style) {
  // A parent makes the window a child without the caller asking for the style.
  PfWindow w = pfCreateWindow(0, "Test", "test", style | (parent ? (uint32_t)WS_CHILD : 0u), 10, 20, 200, 100,
                              parent, id, nullptr);
  EXPECT_NE(w, 0u);
  return w;
}

std::vector<uint32_t> WindowSystem::drain() {
  std::vector<uint32_t> taken;
  PfMsg msg;
  while (pfPeekMessage(&msg, PM_REMOVE)) {
    taken.push_back(msg.message);
    pfDispatchMessage(&msg);
    if (taken.size() > 1000) break;  // a message that never goes away
  }
  return taken;
}
