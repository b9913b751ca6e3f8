// The cockpit camera through stand-in links: the section and direction of
// each view, the bombardier's position and aiming view, the landing and
// chase views and their limits, the padlock.
#include "cockpit_fixture.h"

#include "core/statevar.h"

namespace {

// The tests drive the cockpit camera through link functions that note their arguments in gCalls,
// then compare that record with the view expected. ViewTest restarts the module on these links,
// builds two sets of art and enters the plane view, so a test begins seated in the plane with
// TESTA loaded. A camera call overwrites the object, offset and angles of the one before, so
// checks see the latest call. Angles are 16-bit turns: 0x10000 is a full circle and 0x2000 is 45
// degrees.
struct Calls {
  int fixed = 0, chase = 0;
  void* object = nullptr;
  int32_t offset[3] = {}, angles[3] = {};
  int32_t exterior = -1, interior = -1, deadband = -1;
  int32_t slow = 0, hasEyes = 1;

  void* placed = nullptr;
  int32_t placedAt[3] = {};
};
Calls gCalls;
int gPlane, gTracker;

// The lambdas capture nothing, so they reach a test through the globals alone. Links not replaced
// here keep what quietRenderImports gave them.
RenderImports fakeLinks() {
  RenderImports l = quietRenderImports();
  l.fixedCamera = [](int32_t, void* o, const int32_t* off, const int32_t* a) {
    gCalls.fixed++, gCalls.object = o;
    memcpy(gCalls.offset, off, 12), memcpy(gCalls.angles, a, 12);
  };
  l.chaseCamera = [](int32_t, void* o, const int32_t* off, const int32_t* a) {
    gCalls.chase++, gCalls.object = o;
    memcpy(gCalls.offset, off, 12), memcpy(gCalls.angles, a, 12);
  };
  l.eyePoint = [](int32_t which, int32_t* out) -> int32_t {
    if (!gCalls.hasEyes) return 0;
    // The number of the eye asked for goes into x, so offset[0] tells which eye the camera took.
    // The plane's own eye has x = 1 and can't be mistaken for one of these.
    out[0] = 100 + which, out[1] = 200, out[2] = 300;
    return 1;
  };
  l.showExterior = [](void*, int32_t shown) { gCalls.exterior = shown; };
  l.showInterior = [](int32_t shown) { gCalls.interior = shown; };
  l.slowAndOnGround = []() { return gCalls.slow; };
  l.widenDeadband = [](int32_t wide) { gCalls.deadband = wide; };
  l.newTracker = [](const char*) -> void* { return &gTracker; };
  l.objectPosition = [](void*, int32_t* out) -> int32_t {
    // Height 10000 matches the forward distance of the bomb impact below, which makes the line to
    // it fall at exactly 45 degrees.
    out[0] = 0, out[1] = 10000, out[2] = 0;
    return 1;
  };
  l.bombImpact = [](int32_t* out) -> int32_t {
    out[0] = 0, out[1] = 0, out[2] = 10000;  // 45 degrees down, straight ahead
    return 1;
  };
  l.placeObject = [](void* o, const int32_t* p, int32_t, int32_t) {
    gCalls.placed = o;
    memcpy(gCalls.placedAt, p, 12);
  };
  return l;
}

class ViewTest : public CockpitTest {
 protected:
  void SetUp() override {
    CockpitTest::SetUp();
    gCalls = Calls{};
    // The module is shut down before the links are replaced and started again after, so ckInit
    // already runs on the recording links.
    ckShutdown();
    RenderImports links = fakeLinks();
    rnSetImports(&links);
    ckInit();
    compile(kTestArt);
    // This art has a front section and nothing else; the test of the aiming view without a nose
    // section loads it.
    std::ofstream("nobomb.ckd") << "planes NOBOMB\nsection 0 front\n";
    ASSERT_EQ(runTool(TVCOCKPIT, "build . nobomb.ckd").status, 0);
    ckLoadArt("TESTA");
    plane_.object = &gPlane;
    plane_.eyeOffset[0] = 1, plane_.eyeOffset[1] = 2, plane_.eyeOffset[2] = 3;
    ckEnterPlaneView(&plane_);
  }
  // Both sides are cut to 16 bits, so -0x4000 and 0xC000 count as the same heading. angles[0] is
  // not compared.
  static void expectAngles(int32_t pitch, int32_t heading) {
    EXPECT_EQ(gCalls.angles[1] & 0xFFFF, pitch & 0xFFFF);
    EXPECT_EQ(gCalls.angles[2] & 0xFFFF, heading & 0xFFFF);
  }
  CkPlaneView plane_{};
};

TEST_F(ViewTest, EachDirectionShowsItsSectionAndLooksItsWay) {
  struct Case {
    // shown is the section that ends up current, which can differ from the one asked for: 48 is
    // shown as 49. Positive pitch looks up, so 0x4000 is straight up, and heading 0x8000 is
    // straight back.
    int32_t section, shown, pitch, heading;
  };
  const Case cases[] = {
      {0, 0, 0, 0},        {5, 0, 0, 0},  // 5 is an alias of 0
      {4, 4, 0, 0x8000},   {2, 2, 0, -0x4000},  {8, 8, 0, -0xC000},
      {16, 16, 0x4000, 0}, {19, 19, 0x2000, -0x2000},  {48, 49, 0x2000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.section);
    ckSelectSection(c.section, c.section);
    EXPECT_EQ(gCkArt.section, c.shown);
    EXPECT_EQ(gCalls.object, &gPlane);
    expectAngles(c.pitch, c.heading);
    EXPECT_EQ(ckHasPanelImage(), ckHasViewSection(c.shown));
  }
  // The eye is the plane's.
  EXPECT_EQ(gCalls.offset[2], 3);
}

TEST_F(ViewTest, TheBombardierSeesTheNoseSectionsAndLooksDown) {
  ckToggleBombsight();
  EXPECT_EQ(gCalls.deadband, 1);
  EXPECT_EQ(gCkArt.section, 32);
  expectAngles(0xE000, 0);  // 45 degrees down
  EXPECT_EQ(gCalls.offset[0], 100 + CK_EYE_BOMBSIGHT);
  // Looking ahead shows the nose section's art.
  ckSelectSection(0, 0);
  // The section stays 32 while the pitch returns to level: the art shown and the direction of view
  // are settled separately.
  EXPECT_EQ(gCkArt.section, 32);
  expectAngles(0, 0);
  EXPECT_TRUE(ckHasBombsightEye());
  // Off again: the seat's eye and the front section.
  ckSelectSection(32, 32);
  ckToggleBombsight();
  EXPECT_EQ(gCalls.deadband, 0);
  EXPECT_EQ(gCalls.offset[0], 100 + CK_EYE_SEAT);
  EXPECT_EQ(gCkArt.section, 0);
}

// The expected gauge value is -450, since a circle has 3600 tenths of a degree: -8192 x 3600 /
// 65536.
TEST_F(ViewTest, ArtWithoutANoseSectionAimsThroughTheBombsight) {
  ckLoadArt("NOBOMB");
  EXPECT_FALSE(ckHasBombsightEye());
  ckToggleBombsight();
  EXPECT_EQ(gCkArt.section, CK_SECTION_BOMB_AIM);
  // The aiming view turns toward the impact point 9 units a tick and places
  // the free camera on the way to it.
  gCalls.placed = nullptr;
  // Two ticks at 9 units give a pitch of -18, negative because the impact lies below. The full
  // 8192 units would take 911 ticks.
  gClock.ticks50 = 2;
  ckUpdate();
  EXPECT_EQ(gCalls.placed, &gTracker);
  EXPECT_EQ(gCalls.object, &gTracker);
  EXPECT_EQ(gCalls.angles[1] & 0xFFFF, (-18) & 0xFFFF);
  // The impact is 45 degrees down: the aiming error in tenths of a degree.
  EXPECT_EQ(ckGaugeTable()[CK_GAUGE_AIM_ERROR], (int32_t)((int64_t)-8192 * 25 * 144 / 65536));
  // Other missing bombardier sections are ignored.
  ckSelectSection(4, 4);
  EXPECT_EQ(gCkArt.section, CK_SECTION_BOMB_AIM);
}

TEST_F(ViewTest, TheChaseViewStepsByTwoDegreesAndKeepsItsDistance) {
  ckEnterExternalView(&plane_);
  EXPECT_EQ(ckGetCameraMode(), CK_CAMERA_CHASE);
  EXPECT_FALSE(ckHasPanelImage());
  EXPECT_EQ(gCalls.offset[2], 112800);
  ckSelectSection(0, CK_DIR_FRONT | CK_DIR_RIGHT);
  // Two degrees are 2 x 65536 / 360 = 364 units. The direction bits step both angles at once, and
  // the opposite pair takes the step back.
  expectAngles(-364, -364);
  ckSelectSection(0, CK_DIR_BACK | CK_DIR_LEFT);
  expectAngles(0, 0);
  ckSelectSection(0, CK_DIR_BACK);
  ckSelectSection(0, CK_DIR_UP);
  expectAngles(0, 0);
  struct Case {
    int32_t distance, units;
  };
  for (Case c : {Case{90, 16800}, Case{100, 6000}, Case{10, 112800}}) {
    // Setting the variable moves the camera at once, with no ckUpdate between. Rows 10 and 90
    // differ by 1200 units a step, which would put 100 at 4800; 6000 is expected there instead.
    svSet(ckViewDistanceVar(), c.distance);
    EXPECT_EQ(gCalls.offset[2], c.units);
    EXPECT_EQ(ckGaugeTable()[CK_GAUGE_VIEW_DISTANCE], c.distance / 10);
  }
}

TEST_F(ViewTest, TheLostPlaneIsWatchedFromBehindAndAbove) {
  ckEnterLostPlaneView(&plane_);
  EXPECT_EQ(ckGetCameraMode(), CK_CAMERA_CHASE);
  EXPECT_EQ(gCalls.offset[2], 6000);
  // The camera is pitched 22.5 degrees and turned half a circle.
  expectAngles(0x1000, 0x8000);
  EXPECT_EQ(gCalls.exterior, 1);
}

TEST_F(ViewTest, TheLandingViewComesOnlySlowOnTheGroundAndAlwaysGoes) {
  ckToggleLandingView();
  EXPECT_FALSE(ckLandingViewOn());
  gCalls.slow = 1;
  ckToggleLandingView();
  EXPECT_TRUE(ckLandingViewOn());
  EXPECT_FALSE(ckHasPanelImage());
  EXPECT_EQ(gCalls.offset[0], 100 + CK_EYE_PILOT);
  // The plane no longer counts as slow on the ground, yet the toggle must still switch the view
  // off: the condition guards the way in, not the way out.
  gCalls.slow = 0;
  ckToggleLandingView();
  EXPECT_FALSE(ckLandingViewOn());
  EXPECT_TRUE(ckHasPanelImage());
  EXPECT_EQ(gCalls.offset[0], 1);  // the plane's own eye again
}

TEST_F(ViewTest, OutsideThePlaneBombsightAndLandingViewAreRefused) {
  ckSetCameraMode(CK_CAMERA_OUTSIDE);
  ckToggleBombsight();
  ckToggleLandingView();
  EXPECT_TRUE(printed("\nMust be in the plane to access the bombsight"));
  EXPECT_TRUE(printed("\nMust be in the plane to access landing view"));
  EXPECT_FALSE(ckBombardierOn());
}

TEST_F(ViewTest, ThePadlockTurnsTheHeadNineUnitsATickUpToFortyFiveDegrees) {
  gClock.ticks50 = 3;
  ckTrackPadlock(0, 20000);
  EXPECT_EQ(gCkCamera.head[2], 27);
  // A thousand calls at 27 units would turn far past the target of 20000, so the stop at 8192 is
  // the limit at work. On the way back the head must land exactly on -100 without overshooting,
  // although 8292 is no multiple of 27.
  for (int i = 0; i < 1000; i++) ckTrackPadlock(0, 20000);
  EXPECT_EQ(gCkCamera.head[2], 8192);
  for (int i = 0; i < 1000; i++) ckTrackPadlock(0, -100);
  EXPECT_EQ(gCkCamera.head[2], (-100) & 0xFFFF);
}

TEST_F(ViewTest, EachCameraModeTakesItsController) {
  struct Case {
    int32_t mode;
    int fixed, chase;
    bool looksBySection;  // a section choice turns the view
  };
  const Case cases[] = {
      {CK_CAMERA_COCKPIT, 1, 0, true},  {CK_CAMERA_BOMBSIGHT_EYE, 1, 0, true}, {CK_CAMERA_CHASE, 0, 1, false},
      {CK_CAMERA_GUN, 1, 0, true},      {CK_CAMERA_FIXED, 1, 0, false},        {CK_CAMERA_OUTSIDE, 1, 0, true},
      {CK_CAMERA_FRONT, 1, 0, true},    {5, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    ckSelectSection(0, 0);
    gCalls = Calls{};
    ckSetCameraMode(c.mode);
    EXPECT_EQ(gCalls.fixed, c.fixed);
    EXPECT_EQ(gCalls.chase, c.chase);
    // The counters are cleared again so that the calls made by the mode change don't pass for
    // calls made by the section choice.
    gCalls.fixed = gCalls.chase = 0;
    ckSelectSection(4, 4);
    EXPECT_EQ(gCalls.fixed > 0, c.looksBySection);
  }
  // Without an object nothing is driven.
  ckSetCameraMode(CK_CAMERA_COCKPIT);
  gCalls = Calls{};
  // The setter hands back the object it replaces.
  EXPECT_EQ(ckSetCameraObject(nullptr), &gPlane);
  EXPECT_EQ(gCalls.fixed, 0);
}

TEST_F(ViewTest, TheCockpitViewHidesThePanelAndShowsTheAircraft) {
  ckEnterCockpitView();
  EXPECT_FALSE(ckHasPanelImage());
  EXPECT_EQ(gCalls.exterior, 1);
  EXPECT_EQ(gCalls.interior, 0);
  EXPECT_EQ(gCalls.offset[0], 100 + CK_EYE_PILOT);
  EXPECT_TRUE(ckHasPilotEye());
  ckShowPanel();
  EXPECT_TRUE(ckHasPanelImage());
  // The link is asked again at each query, so an eye that disappears is noticed without entering
  // the view anew.
  gCalls.hasEyes = 0;
  EXPECT_FALSE(ckHasPilotEye());
  EXPECT_EQ(ckNull(), nullptr);
}

}  // namespace
