// Flight input, key commands, the start of flight and the fly step.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "flight/chute.h"
#include "flight/flight_imports.h"
#include "support/wiring.h"
#include "weapons/trigger.h"
#include "flight/controls.h"
#include "flight/damage.h"
#include "flight/failed_systems.h"
#include "flight/fm_step.h"
#include "flight/flight_views.h"
#include "flight/gun_positions.h"
#include "fly_fixture.h"
#include "render/cockpit.h"
#include "platform/os/pf_joystick.h"

namespace {

using Check = std::function<void()>;

// One row is a single key event and what must hold after it. The checks capture by reference, so
// they read the state at the time they are called, not when the table is built.
struct KeyCase {
  const char* name;
  int32_t event;  // key code with KB_SHIFT / KB_CTRL / KB_ALT
  Check check;
};

TEST_F(FlyTest, KeyCommandTable) {
  FlightCtrl& c = gFlightCtrl;
  PlaneRecord& p = gOwnPlane;
  // Toggles and trims have no fixed target value, so their rows compare with what held just before
  // the key. The object must outlive the table, whose checks refer to it.
  struct Before {
    int32_t gearDown;
    double elevatorTrim;
  } before{};
  const KeyCase cases[] = {
      {"KEY_0 full throttle", 11, [&] { EXPECT_EQ(c.throttle.value, 1000); }},
      {"KEY_1 throttle off", 2, [&] { EXPECT_EQ(c.throttle.value, 0); }},
      {"EQUALS throttle up", 13, [&] { EXPECT_EQ(c.throttle.value, c.throttle.previous + 50); }},
      {"MINUS throttle down", 12, [&] { EXPECT_EQ(c.throttle.value, c.throttle.previous - 50); }},
      {"KEY_D right rudder", 32, [&] { EXPECT_EQ(c.rudder.value, 100); }},
      {"KEY_A left rudder", 30, [&] { EXPECT_EQ(c.rudder.value, -100); }},
      {"KEY_S centre rudder", 31, [&] { EXPECT_EQ(c.rudder.value, 0); }},
      {"KEY_G gear toggles", 34, [&] { EXPECT_NE(p.gearDown.value, before.gearDown); }},
      {"KEY_Q flaps down a step", 16, [&] { EXPECT_EQ(p.flaps.value, 1); }},
      {"SHIFT KEY_Q flaps full", 16 | KB_SHIFT, [&] { EXPECT_EQ(p.flaps.value, std::min(4, p.flaps.maximum)); }},
      {"KEY_W flaps up a step", 17, [&] { EXPECT_EQ(p.flaps.value, 0); }},
      {"SHIFT KEY_W flaps up", 17 | KB_SHIFT, [&] { EXPECT_EQ(p.flaps.value, 0); }},
      {"KEY_K elevator trim up", 37, [&] { EXPECT_GT(fcGetElevatorTrim(), before.elevatorTrim); }},
      {"KEY_I elevator trim down", 23, [&] { EXPECT_LT(fcGetElevatorTrim(), before.elevatorTrim); }},
      {"KEY_L rudder trim right", 38, [&] { EXPECT_GT(fcGetRudderTrim(), 0.0); }},
      {"KEY_J rudder trim left", 36, [&] { EXPECT_LT(fcGetRudderTrim(), 0.0); }},
      {"COMMA aileron trim right", 51, [&] { EXPECT_GT(fcGetAileronTrim(), 0.0); }},
      {"KEY_M aileron trim left", 50, [&] { EXPECT_LT(fcGetAileronTrim(), 0.0); }},
      {"KEY_X auto level off (the air start has it on)", 45, [&] { EXPECT_EQ(gFmFlight.autoTrimMode, kAutoTrimOff); }},
      {"SHIFT KEY_X auto speed", 45 | KB_SHIFT, [&] { EXPECT_EQ(gFmFlight.autoTrimMode, kAutoTrimSpeed); }},
      {"CTRL KEY_X auto angle", 45 | KB_CTRL, [&] { EXPECT_EQ(gFmFlight.autoTrimMode, kAutoTrimAngle); }},
      {"KEY_E engines stop", 18, [&] { EXPECT_EQ(c.engineRunning[0].value, 0); }},
      {"ALT KEY_1 engine 1 toggles", 2 | KB_ALT, [&] { EXPECT_EQ(c.engineRunning[0].value, 1); }},
      {"SHIFT KEY_1 selects engine 1", 2 | KB_SHIFT,
       [&] {
         // The selection must show in the control and in the text; the next row uses the missing
         // text to prove that a second engine cannot be chosen on this type.
         EXPECT_EQ(c.engineSelect[0].value, 1);
         EXPECT_TRUE(printed("\nEng1 selected"));
       }},
      {"SHIFT KEY_2 on a single engine does nothing", 3 | KB_SHIFT,
       [&] { EXPECT_FALSE(printed("\nEng2 selected")); }},
      {"F10 war emergency power where the type has it", 68, [&] { EXPECT_EQ(c.wep.value, fcWepAvailable() ? 1 : 0); }},
      {"ENTER eject counts a press", 28, [&] { EXPECT_TRUE(printed("\nEject")); }},
      {"ALT KEY_S screenshot", 31 | KB_ALT, [&] { EXPECT_EQ(gFlightInput.screenshotCount, 1); }},
      {"LEFTSQUARE zoom in", 26, [&] { EXPECT_EQ(gFlightInput.zoom, 20); }},
      {"RIGHTSQUARE zoom out stops at 10", 27, [&] { EXPECT_EQ(gFlightInput.zoom, 10); }},
      {"ALT KEY_R view range", 19 | KB_ALT, [&] { EXPECT_TRUE(printed("\nSetting viewing range 2")); }},
      {"F12 centre stick", 88, [&] { EXPECT_TRUE(printed("\nJoystick center position set")); }},
      {"KEY_V dive brake on a type without one", 47, [&] { EXPECT_EQ(c.diveBrake.value, 0); }},
      {"F5 stick set without sticky sets", 63, [&] { EXPECT_EQ(gFlightInput.stickSet, 0); }},
      {"CTRL KEY_G has no function", 34 | KB_CTRL, [&] { EXPECT_EQ(p.gearDown.value, before.gearDown); }},
  };
  for (const KeyCase& k : cases) {
    SCOPED_TRACE(k.name);
    // A new flight for each row keeps one key's gear, flaps or throttle from being the next key's
    // starting point.
    start("SPIT5", 5000);
    // Half throttle leaves room both ways: EQUALS goes to 550 and MINUS to 450, clear of the ends
    // at 0 and 1000.
    svSet(&c.throttle, 500);
    svSet(&c.throttle, 500);
    // This comes after the start, whose own texts could otherwise satisfy or spoil the rows that
    // look for a printed line.
    consoleLines().clear();
    // A few commands need a state to act on.
    if (k.event == 17) fmFlapSet(1);
    // Zooming out from 10 must stay at 10, which shows the lower stop.
    if (k.event == 27) gFlightInput.zoom = 10;
    // The key toggles and the row expects a running engine, so the engine has to be stopped first.
    if (k.event == (2 | KB_ALT)) fcStopEngine(0);
    if (k.event == (45 | KB_SHIFT) || k.event == (45 | KB_CTRL)) fcAutoTrimLevel();  // off first
    // Taken after the preparations above and before the key; earlier or later, the relative checks
    // would compare with the wrong state.
    before = {p.gearDown.value, fcGetElevatorTrim()};
    kbPush(k.event);
    fcPollInput();
    k.check();
  }
}

TEST_F(FlyTest, HoldDownKeysAndModifiers) {
  start("SPIT5");
  // SPACE held: the wheel brakes, released: off.
  kbKeyDown(57u << 16);
  fcPollInput();
  EXPECT_EQ(gFlightCtrl.wheelBrakes.value, 1);
  // The scan code sits from bit 16 up, and a release sets bits 30 and 31, as in the system's key
  // messages.
  kbKeyUp(57u << 16 | 0xC0000000u);
  fcPollInput();
  EXPECT_EQ(gFlightCtrl.wheelBrakes.value, 0);
  // Shift held while KEY_Q goes down: flaps to full; Q alone: a step.
  kbKeyDown(0x2Au << 16);  // left Shift
  kbKeyDown(16u << 16);
  kbKeyUp(16u << 16 | 0xC0000000u);
  kbKeyUp(0x2Au << 16 | 0xC0000000u);
  // Shift and Q are both up again before this one poll. The flaps go to full only if the modifier
  // was stored with the key as it went down, not read at the time of the poll.
  fcPollInput();
  EXPECT_EQ(gOwnPlane.flaps.value, std::min(4, gOwnPlane.flaps.maximum));
  // View keys: PAD_8 and PAD_4 held give forward-left.
  kbKeyDown(72u << 16);
  kbKeyDown(75u << 16);
  fcPollInput();
  // Both keys are still down during the poll, so the two directions combine into one view.
  EXPECT_EQ(gFlightInput.lastViewIndex, 3);
  kbKeyUp(72u << 16 | 0xC0000000u);
  kbKeyUp(75u << 16 | 0xC0000000u);
  // Alt+F4 asks the program to quit.
  kbPush(0x3E | KB_ALT);
  fcPollInput();
  EXPECT_EQ(gQuitRequested, 1);
}

TEST_F(FlyTest, StickButtonsHoldAndStrikeKeysThroughTheStickSet) {
  start("SPIT5", 5000);
  ASSERT_EQ(pfJoyInit(), 1);
  int device = pfJoyAttachVirtual(8, 1);
  ASSERT_GE(device, 0);
  // The virtual stick has to be attached before this call, which must then choose it over the
  // mouse that the fixture selected.
  inInit();
  ASSERT_EQ(inIsMouseStick(), 0);
  // Sets and buttons count from zero here, so [0][2] is the third button of the first stick set;
  // the numbers in braces are key codes as in the key table.
  gKeyMap.stickSets[0][2] = {SA_STROKE, {34, 0, 0, 0}};  // BUT3 strikes KEY_G (gear)
  gKeyMap.stickSets[0][3] = {SA_HOLD, {57, 0, 0, 0}};    // BUT4 holds SPACE (brakes)
  int32_t gear = gOwnPlane.gearDown.value;
  pfJoySetVirtualButton(device, 2, 1);
  pfJoySetVirtualButton(device, 3, 1);
  fcPollInput();
  EXPECT_NE(gOwnPlane.gearDown.value, gear);
  EXPECT_EQ(gFlightCtrl.wheelBrakes.value, 1);
  fcPollInput();  // still held: no second stroke
  // A repeated stroke would have toggled the gear back to its first position, so the difference
  // shows that a held button strikes once.
  EXPECT_NE(gOwnPlane.gearDown.value, gear);
  pfJoySetVirtualButton(device, 3, 0);
  fcPollInput();
  EXPECT_EQ(gFlightCtrl.wheelBrakes.value, 0);
  // The hat forward holds PAD_8 and PAD_5: the forward and up views.
  pfJoySetVirtualHat(device, 0, 0);
  fcPollInput();
  EXPECT_EQ(gFlightInput.lastViewIndex, 17);
  // The fixture's teardown does not touch the joystick, so the test has to remove the device and
  // reset the input itself.
  pfJoyDetachVirtual(device);
  inRelease();
  inReset();
}

TEST_F(FlyTest, CatchUpRunsBoundedSteps) {
  start("SPIT5", 5000);
  struct Case {
    int32_t frameMs, steps;
  } cases[] = {{40, 1}, {85, 2}, {10000, kMaxCatchUpSteps}, {7000, kMaxCatchUpSteps}, {20, 0}, {0, 0}};
  for (const Case& c : cases) {
    // Each case counts from the last step boundary, a multiple of 40, and not from the last frame.
    // The 5 ms left over from the 85 ms frame therefore do not reach the next case.
    gClock.nowMs = gFly.lastTickMs + c.frameMs;
    gClock.frameMs = c.frameMs;
    fcFlyStep();
    EXPECT_EQ(gFly.stepsRun, c.steps) << c.frameMs;
    // The boundary moves up to the present even when the steps were capped. After a 10,000 ms
    // frame the 250 steps due are cut to the limit and the rest is dropped, not run in later
    // frames.
    EXPECT_EQ(gFly.lastTickMs, gClock.nowMs / 40 * 40);
  }
  // Frames at 1,000 and 1,085 ms: two steps, the last at 1,080.
  gFly.lastTickMs = 1000;
  gClock.nowMs = 1085;
  // Boundaries lie at 1,040 and 1,080, hence two steps; 1085 / 40 is 27, and 27 * 40 gives 1,080.
  // The remaining 5 ms count towards the next step.
  fcFlyStep();
  EXPECT_EQ(gFly.stepsRun, 2);
  EXPECT_EQ(gFly.lastTickMs, 1080);
}

TEST_F(FlyTest, CrashEndsTheFlightThreeSecondsLater) {
  start("SPIT5", 5000);
  struct Case {
    // A loss without a reason of its own is recorded as a plain crash.
    int32_t reason, expected;
  } cases[] = {{kEndHitObject, kEndHitObject}, {0, kEndCrashed}};
  for (const Case& c : cases) {
    // The case before has ended its flight, so each one needs a new start.
    start("SPIT5", 5000);
    gFlying = 1;
    fmLosePlane(c.reason);
    // The timer stands at 2,970 ms: the first 20 ms frame takes it to 2,990, still short of three
    // seconds, and the second to 3,010.
    gFmFlight.crashTimer = 2990 - 20;
    frame(20);
    EXPECT_EQ(gOwnPlane.flightEnded.value, 0);
    frame(20);
    EXPECT_EQ(gOwnPlane.flightEnded.value, 1);
    EXPECT_EQ(gOwnPlane.endReason, c.expected);
    EXPECT_EQ(gFlying, 0);  // offline the end of flight clears it
  }
}

TEST_F(FlyTest, StallAndOverspeedWarnings) {
  start("SPIT5", 5000);
  PlaneRecord& p = gOwnPlane;
  struct Case {
    // The first two values are six and three degrees: at six the warning is silent, at three it
    // stands at 60. The larger 0.2 is further from the stall, so it is silent too.
    double aoaBelowMax;  // radians below the stall
    int32_t level;
  } cases[] = {{0.10471966666666666, 0}, {0.05235983333333333, 60}, {0.0017, 100}, {0.2, 0}};
  for (const Case& c : cases) {
    // A whole step comes first so that the clock stands on a boundary; the values written next
    // would be overwritten by any step that ran after them.
    frame(40);
    // Both wings get the same angle, so the result does not depend on which of them is nearer the
    // stall.
    gFmStep.leftWingAoa = gFmStep.rightWingAoa = p.maxAoaRad - c.aoaBelowMax;
    gFmStep.airspeedMph = 120;
    gClock.nowMs = gFly.lastTickMs + 5;  // no step: the values set stay
    fcFlyStep();
    EXPECT_EQ(gFly.stallLevel, c.level) << c.aoaBelowMax;
  }
  struct Over {
    // The warning grows from 50 mph below the limit up to the limit: 25 gives 50, 50 gives 100,
    // and 80 is held at 100.
    double over;  // indicated mph over the limit less 50
    int32_t level;
  } overs[] = {{-1, 0}, {25, 50}, {50, 100}, {80, 100}};
  for (const Over& o : overs) {
    frame(40);
    gFmStep.airspeedMph = p.AirFrameSpeedLimit - 50 + o.over;
    // A density root of 1 makes the indicated speed equal to the airspeed just set, so the table's
    // numbers apply directly.
    gFmStep.densityRoot = 1.0;
    gClock.nowMs = gFly.lastTickMs + 5;
    fcFlyStep();
    EXPECT_EQ(gFly.overspeedLevel, o.level) << o.over;
  }
}

TEST_F(FlyTest, DrawnPositionHasNoJumpAtAStepBoundary) {
  start("SPIT5", 5000);
  svSet(&gFlightCtrl.throttle, 1000);
  double last[3] = {gFly.eyePos[0], gFly.eyePos[1], gFly.eyePos[2]};
  double speed = 0, largest = 0, lastHeading = gFly.drawnAttitude[2], largestTurn = 0;
  // Frames of 13 ms: several between two steps, crossing many boundaries.
  for (int i = 0; i < 200; i++) {
    // 13 does not divide 40, so the frames fall at shifting points between steps. 200 of them
    // cover 2.6 s, or 65 steps.
    frame(13);
    double d = std::hypot(gFly.eyePos[0] - last[0], gFly.eyePos[1] - last[1], gFly.eyePos[2] - last[2]);
    speed = std::hypot(gOwnPlane.velocity[0], gOwnPlane.velocity[1], gOwnPlane.velocity[2]);
    // The ratio is 1 when the drawn move matches speed times frame time. A position that moved
    // only at steps would reach about 40 / 13, or 3.1.
    largest = std::fmax(largest, d / (speed * 0.013));
    // The remainder brings the difference into half a turn either way, so passing north does not
    // count as a full circle.
    largestTurn = std::fmax(largestTurn, std::fabs(std::remainder(gFly.drawnAttitude[2] - lastHeading, 6.2831853)));
    for (int k = 0; k < 3; k++) last[k] = gFly.eyePos[k];
    lastHeading = gFly.drawnAttitude[2];
  }
  // Each frame moves the drawn aircraft by its speed times the frame time.
  EXPECT_LT(largest, 1.1);
  // The ratio above divides by the speed, so it means something only while the aircraft is really
  // moving.
  EXPECT_GT(speed, 100.0);
  EXPECT_LT(largestTurn, 0.01);
}

TEST_F(FlyTest, StartTable) {
  // This number only marks the row: the real index depends on the loaded aircraft data and is
  // looked up in the loop.
  constexpr int32_t kSpitfire = 1000;
  struct Case {
    const char* name;
    int32_t plane;  // kSpitfire: SPIT5
    int32_t result;
  } cases[] = {
      {"a present type", kSpitfire, 0},
      {"no aircraft", 0, -1},
      {"the type count itself", gPlaneTypeCount, -1},
      {"beyond the directory", 64, -1},
      {"negative", -5, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fmSetPlaneNumber(c.plane == kSpitfire ? fcFindPlaneType("SPIT5") : c.plane);
    EXPECT_EQ(fcStartFlightNow(), c.result);
    // The good start runs first and sets the flag, so the refused starts after it must clear it
    // and not merely leave it alone.
    EXPECT_EQ(gFly.started, c.result == 0);
  }
  // Every present type starts parked and in the air.
  for (int32_t plane = 1; plane < gPlaneTypeCount; plane++) {
    if (!gPlaneTypes[plane].present) continue;
    SCOPED_TRACE(gPlaneTypes[plane].name);
    for (int32_t altitude : {0, 3000}) {
      fmSetPlaneNumber(plane);
      fmSetAirStartAltitude(altitude);
      ASSERT_EQ(fcStartFlightNow(), 0);
      gFlying = 1;
      frame(40);
      EXPECT_EQ(gOwnPlane.flightEnded.value, 0);
      if (altitude) {
        // The bound lies well below the 3,000 asked for, so a heavy type may sink in its first
        // step, yet one left on the ground fails.
        EXPECT_GT(gOwnPlane.position[2], 2000.0);
      } else if (gOwnPlane.planeKind != kKindAirship) {
        // Airships are left out of this check; every other type must be near the flat world's
        // ground at height 0.
        EXPECT_LT(gOwnPlane.position[2], 50.0);
      }
    }
  }
}

TEST(NextFlightSettings, HostileValuesAreRefused) {
  struct Case {
    int32_t type, loadout, result;
  } loadouts[] = {{1, 0, 0}, {63, 7, 0}, {64, 0, -1}, {-1, 0, -1}, {1, 8, -1}, {1, -1, -1}};
  // Types run from 0 to 63 and loadouts from 0 to 7. The rows stand on both sides of each edge.
  for (const Case& c : loadouts) EXPECT_EQ(fmSetLoadout(c.type, c.loadout), c.result) << c.type << "/" << c.loadout;
  EXPECT_EQ(fmGetLoadout(64), 0);
  // The value stored for the last type must have survived the refused calls that followed it.
  EXPECT_EQ(fmGetLoadout(63), 7);
  struct Spawn {
    // The name has two digits for the field and three for the index: 99 and 99 give F99E099. Field
    // 100 or index 1000 would not fit. The last row is the lowest 32-bit number, which cannot be
    // negated without overflow.
    int32_t field, index, result;
    const char* name;
  } spawns[] = {{1, 0, 0, "F01E000"}, {99, 99, 0, "F99E099"}, {100, 0, -1, nullptr}, {1, 1000, -1, nullptr},
                {-1, 0, -1, nullptr}, {1, -2147483647 - 1, -1, nullptr}};
  for (const Spawn& s : spawns) {
    EXPECT_EQ(fmSetStartField(s.field, s.index), s.result) << s.field << "/" << s.index;
    if (s.name) {
      EXPECT_STREQ(gNextFlight.spawnPointName, s.name);
    }
  }
  for (int32_t position : {-1, 7, 1000}) {
    fmSetRequestedGunPosition(position);
    // A refused position becomes 0, the pilot's seat, while the highest valid one, 6, is kept
    // below.
    EXPECT_EQ(gNextFlight.requestedGunPosition, 0);
  }
  fmSetRequestedGunPosition(6);
  EXPECT_EQ(gNextFlight.requestedGunPosition, 6);
  for (int32_t position : {-1, 7}) EXPECT_EQ(gnTakePosition(position), -1);
  fmSetFuelFraction(2.0);
  EXPECT_EQ(fmGetFuelFraction(), 1.0);
  // NaN fails every comparison, so a plain range clamp could let it through; it must end as an
  // empty tank.
  fmSetFuelFraction(NAN);
  EXPECT_EQ(fmGetFuelFraction(), 0.0);
}

TEST(NextFlightSettings, StartPoseSwapsTheFirstTwoAngles) {
  const double position[3] = {10, 20, 3000.7}, angles[3] = {0.1, 0.2, 0.3};
  // Angles 0.1 and 0.2 are stored as 0.2 and 0.1, and loading swaps them back, so callers see
  // their own order. A reader of the stored attitude must expect the swapped one.
  fmSaveTrimState(position, angles);
  EXPECT_EQ(gNextFlight.startAttitude[0], 0.2);
  EXPECT_EQ(gNextFlight.startAttitude[1], 0.1);
  double p[3], a[3];
  fmLoadTrimState(p, a);
  // The altitude loses its fraction: 3000.7 comes back as 3000, not rounded to 3001.
  EXPECT_EQ(p[2], 3000);
  EXPECT_EQ(a[0], 0.1);
  EXPECT_EQ(a[1], 0.2);
}

}  // namespace

namespace {

TEST_F(FlyTest, EjectWithoutAParachuteTypeDrawsNoOtherType) {
  start("SPIT5", 5000);
  int32_t chute = fcFindPlaneType("CHUTE");
  ASSERT_GE(chute, 0);
  // The data without a parachute type: its name hidden for this test.
  struct Hide {
    char* name;
    char first;
    ~Hide() { name[0] = first; }
  } hide{gPlaneTypes[chute].name, gPlaneTypes[chute].name[0]};
  gPlaneTypes[chute].name[0] = '#';
  ASSERT_LT(fcFindPlaneType("CHUTE"), 0);
  for (int i = 0; i < 3; i++) {
    // The clock does not move in this loop, so all three presses fall into the same moment.
    kbPush(28);  // ENTER: three presses within a second
    fcPollInput();
  }
  EXPECT_EQ(gChuteActive, 1);
  // Shape 0 stands for no model, so the parachutist must not borrow another type's shape.
  EXPECT_EQ(gFmFlight.chuteRecord.shape, 0);
  frames(10);  // the parachutist falls without a model
  EXPECT_EQ(gChuteActive, 1);
}

}  // namespace

namespace {

TEST_F(FlyTest, StickSetsFollowTheirHoldKeysOrTheStickyKeys) {
  start("SPIT5", 5000);
  struct Case {
    bool sticky;
    int32_t holdScan;  // a stick-set hold key held (0: none)
    int32_t keyEvent;  // a key struck (0: none)
    // Counted from zero: F5 to F8 are key codes 63 to 66 and give sets 0 to 3, so F8 held gives 3.
    int32_t set;
  } cases[] = {
      {false, 0, 0, 0},
      {false, 64, 0, 1},   // F6 held: set 2
      {false, 66, 0, 3},   // F8 held: set 4
      {false, 0, 65, 0},   // F7 struck without sticky sets: nothing
      {true, 0, 65, 2},    // sticky: F7 chooses set 3
      {true, 64, 0, 1},    // sticky: F6 going down strikes its function, set 2
  };
  for (const Case& c : cases) {
    gKeyMap.stickySelect = c.sticky;
    // Rows without sticky sets start from set 0. The sticky rows keep what the row before chose,
    // so F6 has to change set 2 into set 1.
    gFlightInput.stickSet = c.sticky ? gFlightInput.stickSet : 0;
    if (c.holdScan) kbKeyDown((uint32_t)c.holdScan << 16);
    if (c.keyEvent) kbPush(c.keyEvent);
    fcPollInput();
    EXPECT_EQ(gFlightInput.stickSet, c.set) << c.sticky << " " << c.holdScan << " " << c.keyEvent;
    // The key is let go only after the check, because a hold key counts while it is down during
    // the poll.
    if (c.holdScan) kbKeyUp((uint32_t)c.holdScan << 16 | 0xC0000000u);
  }
}

TEST_F(FlyTest, PauseHoldsTheFlightOffline) {
  start("SPIT5", 5000);
  // The binding is made here so that the test does not depend on the default keys.
  kmBind(25, KM_PLAIN, KF_PAUSE);  // KEY_P
  kbPush(25);
  // A frame polls the keys before it flies, so the pause already holds for the 400 ms of this same
  // frame.
  frame(400);
  EXPECT_EQ(gFly.stepsRun, 0);
  double altitude = gOwnPlane.position[2];
  frame(400);
  EXPECT_EQ(gOwnPlane.position[2], altitude);
  kbPush(25);
  frame(400);
  // 400 ms give ten steps. The 800 ms spent paused are not made up, or more than ten would have
  // run.
  EXPECT_EQ(gFly.stepsRun, 10);
  // Online the key does nothing: time goes on for everyone.
  gNetworkActive = 1;
  kbPush(25);
  fcPollInput();
  EXPECT_EQ(gFlightInput.paused, 0);
  gNetworkActive = 0;
}

}  // namespace

namespace {

TEST_F(FlyTest, GunnersMayFireTable) {
  start("SPIT5", 5000);
  PlaneRecord& p = gOwnPlane;
  struct Case {
    const char* name;
    int32_t airframe, kind, ground, riding;
    double load;
    // The same failure bit is judged by airframe class: stuck flaps leave a monoplane's gunners
    // free to fire, while that bit, 31, stops a biplane's.
    uint32_t failed;
    int expected;
  } cases[] = {
      {"a sound monoplane in level flight", kAirframeMonoplane, 0, 0, 0, 1.0, 0, 1},
      {"on the ground", kAirframeMonoplane, 0, 1, 0, 1.0, 0, 0},
      {"pulling 2 g", kAirframeMonoplane, 0, 0, 0, 2.0, 0, 0},
      {"at 1.8 g", kAirframeMonoplane, 0, 0, 0, 1.8, 0, 1},
      {"weightless", kAirframeMonoplane, 0, 0, 0, 0.1, 0, 0},
      {"without a left wing", kAirframeMonoplane, 0, 0, 0, 1.0, kFailLeftWing, 0},
      {"without the rear fuselage", kAirframeMonoplane, 0, 0, 0, 1.0, kFailRearFuselage, 0},
      {"a monoplane with stuck flaps", kAirframeMonoplane, 0, 0, 0, 1.0, kFailFlapsStuck, 1},
      {"a biplane with its tank on fire", kAirframeBiplane, 0, 0, 0, 1.0, kFailBiplaneTankFire, 1},
      {"a biplane without its lower left wing", kAirframeBiplane, 0, 0, 0, 1.0, kFailBiplaneLowerLeftWing, 0},
      {"a biplane with bit 31", kAirframeBiplane, 0, 0, 0, 1.0, kFailFlapsStuck, 0},
      {"an airship, whatever failed", kAirframeBiplane, kKindAirship, 0, 0, 1.0, 0xFFFFFFFFu, 1},
      {"another class", 5, 0, 0, 0, 1.0, 0, 0},
      {"riding without a host to ask", kAirframeMonoplane, 0, 0, 1, 1.0, 0, 0},
  };
  for (const Case& c : cases) {
    p.airframeClass = c.airframe;
    p.planeKind = c.kind;
    // The step's results are written directly and no frame runs before the check, since a step
    // would replace them.
    gFmStep.groundContact = c.ground;
    gGunPositions.ridingAsGunner = c.riding;
    gFmStep.loadFactor = c.load;
    // The cast keeps the bit pattern, so the row with all bits set arrives as -1 in the signed
    // value.
    svSet(&p.failedSystems, (int32_t)c.failed);
    EXPECT_EQ(fmGunnerCanFire(), c.expected) << c.name;
  }
  gGunPositions.ridingAsGunner = 0;
}

TEST_F(FlyTest, RecoilForceAndMoment) {
  start("SPIT5", 5000);
  // The recoil call adds to these sums, so anything left from the first step would shift the
  // expected numbers.
  for (double& v : gFmStep.weaponForce) v = 0;
  for (double& v : gFmStep.weaponMoment) v = 0;
  // A backward kick (world -Y is feet -z... world Z is feet y) at a mount 120
  // world units to the left (world +X is feet -x).
  const int32_t mount[3] = {120, 0, 0}, impulse[3] = {0, 0, -12};
  fmAddRecoilImpulse(mount, impulse);
  EXPECT_DOUBLE_EQ(gFmStep.weaponForce[0], 0.0);
  EXPECT_DOUBLE_EQ(gFmStep.weaponForce[1], -5.0);
  EXPECT_DOUBLE_EQ(gFmStep.weaponForce[2], 0.0);
  EXPECT_DOUBLE_EQ(gFmStep.weaponMoment[0], 0.0);
  EXPECT_DOUBLE_EQ(gFmStep.weaponMoment[1], 0.0);
  // The moment about z is arm x times force y. The mount's 120 units become an arm of -1.0, and
  // -1.0 times -5.0 gives 5.0.
  EXPECT_DOUBLE_EQ(gFmStep.weaponMoment[2], -5.0 * -1.0);
}

TEST_F(FlyTest, SmokeIsRefusedOnlineUnlessAllowed) {
  start("SPIT5", 5000);
  struct Case {
    int32_t network, flags, on, smoke;
  } cases[] = {{0, 0, 1, 1}, {0, 0, 0, 0}, {1, 0, 1, 0}, {1, kFlightFlagSmoke, 1, 1}};
  for (const Case& c : cases) {
    // Smoke starts off in each row, so a refused request cannot pass on the state left by the row
    // before.
    gFlightServices.smokeOn = 0;
    gNetworkActive = c.network;
    gFlightFlags = c.flags;
    gPlaneStateDirty = 0;
    // The call returns the value asked for even when it is refused; only smokeOn tells whether it
    // took effect.
    EXPECT_EQ(fmSetSmoke(c.on), c.on);
    EXPECT_EQ(gFlightServices.smokeOn, c.smoke);
    // The record is marked for every accepted call, even for switching off smoke that is already
    // off. Only the refused online row leaves it unmarked.
    EXPECT_EQ(gPlaneStateDirty, c.network && !c.flags ? 0 : 1);
  }
  gNetworkActive = 0;
  // The fixture does not reset these flags, so they have to be cleared here for the tests that
  // follow.
  gFlightFlags = 0;
}

}  // namespace

namespace {

TEST_F(FlyTest, ConsoleKeyCommandsRouteAsTheKeyboardDoes) {
  start("SPIT5", 5000);
  struct Case {
    int32_t function, flying, handled;
  } cases[] = {
      {KF_THROTTLEFULL, 1, 1}, {KF_THROTTLEFULL, 0, 0}, {KF_ZOOM_IN, 0, 1},
      {KF_VOID, 1, 0},         {KF_COUNT, 1, 0},        {-3, 1, 0},
  };
  for (const Case& c : cases) {
    gFlying = c.flying;
    // The zoom works without a flight, but the throttle needs one. The empty function and numbers
    // outside the range are reported as not handled.
    EXPECT_EQ(fcConsoleKeyCommand(c.function), c.handled) << c.function << " " << c.flying;
  }
  gFlying = 1;
}

}  // namespace

namespace {

// What the keys asked of the program, through the key hooks.
struct HookLog {
  std::vector<std::string> calls;
};
// The hooks are lambdas that capture nothing, so they can reach the log only through a global.
HookLog gHookLog;

void recordHooks() {
  gHookLog.calls.clear();
  // The present hooks are copied first, so the ones not replaced below keep working when the whole
  // set is installed.
  FlightImports h = gFlightImports;
  h.toggleConsoleSize = [] { gHookLog.calls.push_back("console size"); };
  h.toggleConsoleExtra = [] { gHookLog.calls.push_back("console extra"); };
  h.selectRadio = [](int32_t c) { gHookLog.calls.push_back("talk " + std::to_string(c)); };
  // The comma expression logs the call and then yields the 0 that the hook has to return.
  h.openRadioTuner = [] { return gHookLog.calls.push_back("radio tuner"), 0; };
  h.openKeyReference = [] { return gHookLog.calls.push_back("key reference"), 0; };
  h.submitLine = [](const char* line) { return gHookLog.calls.push_back(line), 0; };
  h.toggleFps = [] { gHookLog.calls.push_back("fps"); };
  fmSetImports(&h);
}

// The calls must match exactly and in order. A null text means that nothing at all may be printed,
// not that the text is unchecked.
struct HookCase {
  const char* name;
  int32_t event;
  int gunner;  // riding as gunner
  std::vector<std::string> calls;
  const char* printed;
};

TEST_F(FlyTest, KeyCommandsReachTheConsoleRadioAndCommandLine) {
  const HookCase cases[] = {
      {"TAB console size", 15, 0, {"console size"}, nullptr},
      {"F3 console extra", 61, 0, {"console extra"}, nullptr},
      {"SLASH talk channel 1", 53, 0, {"talk 0", "radio tuner"}, nullptr},
      {"CTRL SLASH talk channel 3", 53 | KB_CTRL, 0, {"talk 2", "radio tuner"}, nullptr},
      {"F4 key reference", 62, 0, {"key reference"}, nullptr},
      {"ALT KEY_P frame rate", 25 | KB_ALT, 0, {"fps"}, nullptr},
      {"KEY_2 jump to the tail", 3, 0, {".jump tail"}, nullptr},
      {"KEY_7 jump to the bottom", 8, 0, {".jump bottom"}, nullptr},
      {"KEY_1 as gunner jumps to the observer", 2, 1, {".jump obs"}, nullptr},
      {"SPACE as gunner jumps to the observer", 57, 1, {".jump obs"}, nullptr},
      {"KEY_3 as gunner jumps to the nose", 4, 1, {".jump nose"}, nullptr},
      {"F11 ground clutter", 87, 0, {}, "\nGround clutter turned off"},
      {"KEY_T gunners to safe", 20, 0, {}, "\nGunners have weapons on Safe!!"},
      {"F9 salvo", 67, 0, {}, "\nSalvo Enabled"},
      {"KEY_T as gunner does nothing", 20, 1, {}, nullptr},
  };
  ProgramWiring wiring;
  for (const HookCase& k : cases) {
    SCOPED_TRACE(k.name);
    start("SPIT5", 5000);
    // Installed after the start and with an emptied log, so that only calls caused by the key are
    // recorded.
    recordHooks();
    gGunPositions.ridingAsGunner = k.gunner;
    consoleLines().clear();
    kbPush(k.event);
    fcPollInput();
    EXPECT_EQ(gHookLog.calls, k.calls);
    if (k.printed) {
      EXPECT_TRUE(printed(k.printed));
    } else {
      // The message is built only when the check fails, and then there is a first line to show;
      // front() is never reached on an empty list.
      EXPECT_TRUE(consoleLines().empty()) << consoleLines().front();
    }
    gGunPositions.ridingAsGunner = 0;
    fcResetFlightInput();
  }
}

// F9 and T switch what the weapons read: the salvo of the ordnance trigger
// and the player's turret gunners.
TEST_F(FlyTest, SalvoAndGunnerKeysSwitchTheWeapons) {
  start("SPIT5", 5000);
  gSalvoEnabled = 0;
  gGunnersClear = 1;
  // Two presses go there and back, which shows that the key toggles and does not merely set. The
  // gunners' loop below begins from 1, so its order is reversed.
  for (int32_t expected : {1, 0}) {
    kbPush(67);  // F9
    fcPollInput();
    EXPECT_EQ(gSalvoEnabled, expected);
  }
  for (int32_t expected : {0, 1}) {
    kbPush(20);  // KEY_T
    fcPollInput();
    EXPECT_EQ(gGunnersClear, expected);
  }
  gGunPositions.ridingAsGunner = 1;  // a rider's gunners are not his to clear
  kbPush(20);
  fcPollInput();
  // The second press above left the gunners cleared; the key of a rider must not change that.
  EXPECT_EQ(gGunnersClear, 1);
  gGunPositions.ridingAsGunner = 0;
}

TEST_F(FlyTest, ViewKeysOfThePilot) {
  start("SPIT5", 5000);
  // ALT KEY_V: the outside view offline, and back.
  kbPush(47 | KB_ALT);
  fcPollInput();
  EXPECT_EQ(ckGetCameraMode(), CK_CAMERA_CHASE);
  kbPush(47 | KB_ALT);
  fcPollInput();
  EXPECT_EQ(ckGetCameraMode(), CK_CAMERA_COCKPIT);
  // Online the outside view needs the arena's leave.
  gNetworkActive = 1;
  fcSetExternalViewsAllowed(0);
  kbPush(47 | KB_ALT);
  fcPollInput();
  // The view was already back in the cockpit, so a refusal shows as no change.
  EXPECT_EQ(ckGetCameraMode(), CK_CAMERA_COCKPIT);
  fcSetExternalViewsAllowed(1);
  gNetworkActive = 0;
  // KEY_U: no landing view at 160 mph in the air; KEY_Y: a fighter has no
  // bombsight.
  kbPush(22);
  fcPollInput();
  EXPECT_EQ(ckLandingViewOn(), 0);
  kbPush(21);
  fcPollInput();
  EXPECT_EQ(ckBombardierOn(), 0);
  EXPECT_EQ(gRememberedCameraMode, CK_CAMERA_COCKPIT);
  // The zoom keys move the cockpit's view distance.
  kbPush(26);
  fcPollInput();
  EXPECT_EQ(gFlightInput.zoom, 20);
}

TEST_F(FlyTest, KeysTypedIntoAnEditControlAreItsOwn) {
  start("SPIT5", 5000);
  // The hook captures nothing, so the flag it reads must be static for the test to change it
  // between polls.
  static int editFocus = 0;
  ProgramWiring wiring;
  FlightImports h = gFlightImports;
  h.focusIsEdit = [] { return editFocus; };
  fmSetImports(&h);
  // From zero throttle, a key that got through by mistake would show at once as 1000.
  svSet(&gFlightCtrl.throttle, 0);
  editFocus = 1;
  kbPush(11);  // KEY_0 full throttle
  fcPollInput();
  EXPECT_EQ(gFlightCtrl.throttle.value, 0);
  // The frame the focus leaves the control still ignores keys.
  editFocus = 0;
  kbPush(11);
  fcPollInput();
  EXPECT_EQ(gFlightCtrl.throttle.value, 0);
  kbPush(11);
  fcPollInput();
  // Only the third press, after one full poll with the focus gone, reaches the throttle.
  EXPECT_EQ(gFlightCtrl.throttle.value, 1000);
}

}  // namespace

namespace {

TEST_F(FlyTest, AGunPositionTakesTheGunnersCameraAndTheSeatGivesItBack) {
  start("B17", 3000);
  int32_t position = 0;
  // The search starts at 1 because position 0 is the pilot's own seat, and it stops at the first
  // position in use.
  for (int32_t p = 1; p < kGunPositions && !position; p++)
    if (gGunPositions.positions[p].inUse) position = p;
  ASSERT_GT(position, 0) << "the bomber has no gun position";
  EXPECT_EQ(ckGetCameraMode(), CK_CAMERA_COCKPIT);
  EXPECT_EQ(gnTakePosition(position), 0);
  EXPECT_EQ(ckGetCameraMode(), CK_CAMERA_GUN);
  // Keys now work as a gunner's: KEY_1 asks for the observer and leaves the
  // throttle alone.
  int32_t throttle = gFlightCtrl.throttle.value;
  // The command counts as handled although the throttle stays: for a gunner it is a request to
  // change position.
  EXPECT_EQ(fcConsoleKeyCommand(KF_THROTTLEZERO), 1);
  EXPECT_EQ(gFlightCtrl.throttle.value, throttle);
  EXPECT_EQ(gnTakePosition(0), 0);
  EXPECT_EQ(ckGetCameraMode(), CK_CAMERA_COCKPIT);
}

TEST_F(FlyTest, AmmunitionMessagesRefusePositionsOutsideTheSeven) {
  start("B17", 3000);
  // The values are the nearest ones outside 0 to 6 and the two extremes of a 32-bit number.
  for (int32_t p : {-1, 7, 0x7FFFFFFF, (int32_t)0x80000000}) {
    EXPECT_EQ(gnSendStationAmmo(p), -1) << p;
    gnLoadStation(100, p);  // nothing indexed by it
  }
  for (int32_t p = 0; p < kGunPositions; p++) EXPECT_GE(gnSendStationAmmo(p), 0) << p;
  // These last calls have no result to check; the test is that they return, also for the numbers 9
  // and -3.
  gnLoadStation(0, 1);
  gnRearmStations(9, 0);
  gnRearmStations(0, -3);
}

}  // namespace
