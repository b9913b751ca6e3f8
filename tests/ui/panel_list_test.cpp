// The panel list: order through removal, its bound, rectangles against the
// main view's port, timer ticks per panel and the dirty pass.
#include "overlay_fixture.h"

#include "render/render_port.h"

#include <vector>

namespace {

using PanelList = OverlayTest;

// Removing a panel closes the gap it leaves, so c moves from index 2 to index 1. A second removal
// of b returns -1 because it is no longer listed.
TEST_F(PanelList, KeepsOrderThroughRemovalAndRefusesPastItsBound) {
  OverlayPanel a{}, b{}, c{};
  ASSERT_EQ(uiAddPanel(0, &a, 0, 0, 10, 10), 0);
  ASSERT_EQ(uiAddPanel(0, &b, 0, 0, 10, 10), 0);
  ASSERT_EQ(uiAddPanel(0, &c, 0, 0, 10, 10), 0);
  EXPECT_EQ(uiAddPanel(0, &b, 5, 5, 20, 20), 0);  // listed already: nothing changes
  // Edges are inclusive: left 0 with width 10 ends at 9. Had the repeated add been taken, this
  // would be 5 + 20 - 1 = 24.
  EXPECT_EQ(b.outer.right, 9);
  EXPECT_EQ(uiRemovePanel(&b), 0);
  ASSERT_EQ(uiPanelCount(), 2);
  EXPECT_EQ(uiPanelAt(0), &a);
  EXPECT_EQ(uiPanelAt(1), &c);
  EXPECT_EQ(uiRemovePanel(&b), -1);

  // a and c still hold two slots, so UI_MAX_PANELS - 2 of these adds succeed and the last three
  // are refused.
  OverlayPanel more[UI_MAX_PANELS + 1] = {};
  int added = 0;
  for (OverlayPanel& p : more) added += uiAddPanel(0, &p, 0, 0, 1, 1) == 0;
  EXPECT_EQ(added, UI_MAX_PANELS - 2);
  EXPECT_EQ(uiPanelCount(), UI_MAX_PANELS);
  EXPECT_FALSE(uiIsPanelRegistered(&more[UI_MAX_PANELS]));
}

TEST_F(PanelList, RectanglesFollowTheBorderAndTheView) {
  OverlayPanel p{};
  p.flags = UI_PANEL_INSET;
  ASSERT_EQ(uiAddPanel(0, &p, 10, 20, 100, 50), 0);
  EXPECT_EQ(uiPanelWidth(&p), 100);
  EXPECT_EQ(uiPanelHeight(&p), 50);
  // The inset border takes 3 pixels off each side: 100 - 6 = 94 and 50 - 6 = 44.
  EXPECT_EQ(uiPanelInnerWidth(&p), 94);
  EXPECT_EQ(uiPanelInnerHeight(&p), 44);
  EXPECT_TRUE(uiPanelHit(&p, 109, 69));
  EXPECT_FALSE(uiPanelHit(&p, 110, 69));
  // Sizing by the inner area adds the border back, so 94 gives 100 again. The outer corner lands
  // on 0,0; the offset then moves it to 5,6, which puts the inner top at 6 + 3 = 9.
  uiResizePanelInner(&p, 0, 0, 94, 44);
  EXPECT_EQ(uiPanelWidth(&p), 100);
  uiOffsetPanel(&p, 5, 6);
  EXPECT_EQ(p.outer.left, 5);
  EXPECT_EQ(p.inner.top, 9);

  RenderPort port{};
  port.x = 0, port.y = 0, port.width = 640, port.height = 480, port.centreX = 320, port.centreY = 240;
  UiRect inside = {10, 20, 109, 69}, outside = {700, 10, 720, 20}, out = {1, 2, 3, 4};
  ASSERT_EQ(uiClipPanelToView(&port, &inside, &out), 0);
  // The result is measured from the view's centre with y up: 10 - 320 = -310 and 240 - 20 = 220.
  // Right and bottom lie one past the last pixel: 110 - 320 = -210 and 240 - 70 = 170.
  EXPECT_EQ(out.left, -310);
  EXPECT_EQ(out.top, 220);
  EXPECT_EQ(out.right, -210);
  EXPECT_EQ(out.bottom, 170);
  EXPECT_EQ(uiClipPanelToView(&port, &outside, &out), 1);
  EXPECT_EQ(out.left, -310);  // unchanged
  EXPECT_EQ(uiClipPanelToView(nullptr, &inside, &out), 1);
  // No view is open here: the panel does not overlap it.
  EXPECT_FALSE(p.flags & UI_PANEL_OVER_VIEW);
}

// The count is static because a window procedure is called without an object. Messages other than
// the timer's pass through uncounted.
struct TimerCount {
  static int ticks;
  static PfResult proc(PfWindow w, uint32_t m, PfWParam wp, PfLParam lp) {
    if (m == WM_TIMER) ticks++;
    return pfDefWindowProc(w, m, wp, lp);
  }
};
int TimerCount::ticks;

TEST_F(PanelList, TimersTickOncePerBoundaryAndOnlyForTimerPanels) {
  PfWindowClass wc = {"Ticking", TimerCount::proc, 0, 0};
  ASSERT_EQ(pfRegisterClass(&wc), 1);
  TimerCount::ticks = 0;
  OverlayPanel timer{}, quiet{};
  timer.flags = UI_PANEL_WINDOW | UI_PANEL_TIMER;
  quiet.flags = UI_PANEL_WINDOW;
  timer.window = pfCreateWindow(0, "Ticking", "", 0, 0, 0, 10, 10, 0, 0, nullptr);
  quiet.window = pfCreateWindow(0, "Ticking", "", 0, 0, 0, 10, 10, 0, 0, nullptr);
  uiAddPanel(0, &timer, 0, 0, 10, 10);
  uiAddPanel(0, &quiet, 0, 0, 10, 10);
  gClock.ticks50 = 2;
  uiTickPanelTimers();
  // Both windows share this counter, so ticking the quiet panel as well would give 4.
  EXPECT_EQ(TimerCount::ticks, 2);
  gClock.ticks50 = 0;
  uiTickPanelTimers();
  EXPECT_EQ(TimerCount::ticks, 2);
}

TEST_F(PanelList, TheDirtyPassShowsRequestedPanelsAndReshowsTheOthers) {
  OverlayPanel shown{}, reshown{}, callback{};
  shown.flags = UI_PANEL_WINDOW | UI_PANEL_SHOW;
  reshown.flags = UI_PANEL_WINDOW;
  shown.window = WindowSystem::make(0, 0, 0);
  reshown.window = WindowSystem::make(0, 0, 0);
  // The lambda captures nothing, so the list it fills is static and must be emptied before use.
  static std::vector<int32_t> calls;
  calls.clear();
  callback.userData = 7;
  callback.callback = [](OverlayPanel*, int32_t code, int32_t a, int32_t) -> int32_t {
    calls.push_back(code * 100 + a);
    return 0;
  };
  uiAddPanel(0, &shown, 0, 0, 10, 10);
  uiAddPanel(0, &reshown, 0, 0, 10, 10);
  uiAddPanel(0, &callback, 0, 0, 10, 10);
  uiPaintPanels();
  EXPECT_TRUE(pfIsWindowVisible(shown.window));
  // The pass uses up the show request, so showing is a one-time order; a panel without it is
  // marked as reshown instead.
  EXPECT_FALSE(shown.flags & UI_PANEL_SHOW);
  EXPECT_FALSE(shown.flags & UI_PANEL_RESHOWN);
  EXPECT_TRUE(pfIsWindowVisible(reshown.window));
  EXPECT_TRUE(reshown.flags & UI_PANEL_RESHOWN);
  // 107 is code 1 with first argument 7, the panel's userData. The 503 further down is code 5 with
  // the notified value 3.
  EXPECT_EQ(calls, std::vector<int32_t>{107});
  EXPECT_EQ(shown.dirty + reshown.dirty + callback.dirty, 0);
  // Nothing dirty: the next pass leaves every panel alone.
  uiPaintPanels();
  EXPECT_EQ(calls.size(), 1u);
  uiNotifyPanel(&callback, 3);
  EXPECT_EQ(calls.back(), 503);
  EXPECT_EQ(uiInvalidateAllPanels(), 3);
  // This panel was given no callback, so there is nothing to call and the answer is -1.
  EXPECT_EQ(uiCallPanel(&shown, 1, 0, 0), -1);
}

TEST_F(PanelList, TheSceneIsInterruptedOnlyForAGdiPass) {
  OverlayPanel p{};
  p.flags = UI_PANEL_WINDOW;
  p.window = WindowSystem::make(0, 0, 0);
  uiAddPanel(0, &p, 0, 0, 10, 10);
  rnBeginScene();
  // Cleared after the scene has begun, so the single begin counted at the end can only be the one
  // that resumes the scene after the GDI pass.
  pfRecordClear();
  uiPaintPanels();
  EXPECT_TRUE(entries(PF_REC_END_SCENE).empty());
  p.flags |= UI_PANEL_GDI_PASS;
  uiPaintPanels();
  EXPECT_EQ(entries(PF_REC_END_SCENE).size(), 1u);
  EXPECT_EQ(entries(PF_REC_BEGIN_SCENE).size(), 1u);
  rnEndScene();
}

}  // namespace
