// The ordnance kinds: torpedoes, flak, rockets, bombs, parachuted bombs and
// shells, each through the per-frame update, and the hit-sound queue.
#include "core/config.h"
#include "devices/force_feedback.h"
#include "platform/os/pf_haptic.h"
#include "support/scratch_dir.h"
#include <gtest/gtest.h>

#include <cmath>

#include "ordnance_fixture.h"
#include "weapons/weapon_table.h"

namespace {

using Handlers = OrdnanceTest;

// World units are 120 to the foot, so 400 ft/s becomes 48,000 units/s. The cast drops any
// fraction.
constexpr int32_t fps(double feet) { return (int32_t)(feet * 120); }

// Velocity of a drop inclined below the horizon: y is up, so the sine part is negative, and z is
// forward. 250 ft/s at 35 degrees is 30,000 units/s, giving y about -17,207 and z about 24,574.
WorldVector diving(double feetPerSecond, double degrees) {
  double r = degrees * 3.14159265 / 180;
  return {0, (int32_t)(-fps(feetPerSecond) * std::sin(r)), (int32_t)(fps(feetPerSecond) * std::cos(r))};
}

}  // namespace

// Drops one torpedo per case from 300 units above the surface and follows it until it either
// enters the water or gives up its record. Speed and angle are varied separately, so the first two
// rows each break a single limit.
TEST_F(Handlers, TorpedoesByHowTheyMeetTheSurface) {
  struct Case {
    const char* what;
    uint8_t surface;
    double feetPerSecond, degrees;
    int breaksUp;  // ground explosions
    bool runs;
  };
  const Case cases[] = {
      {"too fast", 2, 330, 5, 1, false},
      {"too steep", 2, 250, 35, 1, false},
      {"a good drop", 2, 300, 20, 0, true},
      {"onto land", 5, 300, 20, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The torpedo that runs stays in flight after its case, and effects stay until cleared, so
    // pools and effects both start afresh for the counts below.
    wpShutdown();
    wpInit();
    clearEffects();
    levelGround(c.surface);
    WorldVector at = {0, kLandHeight + 300, 0};
    Projectile* p = shoot(137, at, diving(c.feetPerSecond, c.degrees));
    ASSERT_NE(p, nullptr);
    int frames = 0;
    // Either outcome ends the loop: a null weapon means the record went back to its pool, a
    // kindState other than 0 means the torpedo is in the water. The record is pooled, so p can
    // still be read after its end. The frame limit stops a torpedo that does neither.
    while (p->weapon && p->kindState == 0 && frames < 100) {
      frame(10);
      frames++;
    }
    EXPECT_EQ(shown().groundExplosions, c.breaksUp);
    EXPECT_EQ(p->weapon != nullptr, c.runs);
    if (c.runs) {
      EXPECT_EQ(p->kindState, 1);
      EXPECT_EQ(shown().splashes, 1);
      // The arming time reads 3,000 ms in the frame of entry. The 100 frames of 20 ms take off
      // 2,000, and the single 1,000 ms frame uses up the rest.
      EXPECT_EQ(p->armingLeft, 3000);
      for (int f = 0; f < 100; f++) frame(20);
      // The running height is an absolute y of 60 units, half a foot, and not an offset from the
      // map's 1,600.
      EXPECT_EQ(p->position.y, 60);
      EXPECT_EQ(p->velocity.y, 0);
      // 9,120 units/s is 76 ft/s, down from about 33,800 forward at the drop.
      EXPECT_NEAR(p->velocity.z, 9120, 2);
      EXPECT_LE(p->armingLeft, 1000);
      frame(1000);
      EXPECT_LE(p->armingLeft, 0);
    } else if (!c.breaksUp) {
      EXPECT_EQ(traces(shown()), 0);  // gone without a trace
    }
  }
}

TEST_F(Handlers, FlakBurstsInTheFrameAfterItIsMadeWhereItWasMade) {
  for (int w : {148, 150}) {
    clearEffects();
    // At 360,000 units/s a 20 ms step would carry the shell 7,200 units to z 9,200. A burst at z
    // 2,000 shows that it goes off before it is moved.
    WorldVector at = {1000, 500000, 2000}, v = {0, 0, 360000};
    Projectile* p = shoot(w, at, v);
    ASSERT_NE(p, nullptr);
    frame(20);
    Shown s = shown();
    EXPECT_EQ(s.largeBursts, 1);
    ASSERT_EQ(s.bursts.size(), 1u);
    EXPECT_EQ(s.bursts[0].x, 1000);
    EXPECT_EQ(s.bursts[0].y, 500000);
    EXPECT_EQ(s.bursts[0].z, 2000);
    EXPECT_EQ(wpListCount(kListFlying), 0);
  }
}

TEST_F(Handlers, ARocketsMotorStopsAfterItsBurnTime) {
  // The stick feels the launch (the fake force-feedback device).
  ScratchDir scratch;
  // The fake has to be in place before ffInit looks for a device, and it is removed only after
  // ffShutdown has let go of it.
  pfHapticUseFake(1);
  ForceFeedbackSettings feel{};
  feel.enable = 1;
  for (auto& g : feel.groups) g = {1, 50};
  ASSERT_EQ(cfWriteForceFeedback(&feel), 0);
  ASSERT_EQ(ffInit(), 0);
  ffStartFlight();
  WorldVector at = {0, 900000, 0}, v = {0, 0, fps(400)};
  Projectile* p = shoot(57, at, v);  // 500 ms of 115,920 units/s^2
  ASSERT_NE(p, nullptr);
  EXPECT_NE(pfHapticFakeEffect(gForceEffects[FF_ROCKET].object), nullptr);
  ffShutdown();
  pfHapticUseFake(0);
  // The burn covers 25 frames, each adding about 2,318 units/s. Entries 0 and 20 are 20 burning
  // frames apart, about 46,000, while entries 30 and 40 both lie past the 500 ms. Gravity over all
  // 60 frames, 1.2 s, gives about -4,600 against the limit of -3,600.
  std::vector<int32_t> forward;
  for (int f = 0; f < 60; f++) {
    frame(20);
    forward.push_back(p->velocity.z);
  }
  EXPECT_GT(forward[20], forward[0] + 40000);  // pushed while it burns
  EXPECT_NEAR(forward[40], forward[30], 200);  // no drag, no thrust afterwards
  EXPECT_LT(p->velocity.y, -fps(30));           // falling on gravity alone
}

TEST_F(Handlers, BombsFallAndBurstByWhatTheyMeet) {
  struct Case {
    int weapon;
    uint8_t surface;
    int craters, explosions, groundExplosions, hitBursts;
  };
  const Case cases[] = {
      {65, 5, 1, 1, 0, 0},  // a bomb on land: crater and explosion
      {65, 2, 0, 0, 1, 0},  // on water
      {77, 5, 1, 0, 0, 0},  // the para-frag bomb bursts as an explosive (crater and flash)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weapon);
    wpShutdown();
    wpInit();
    clearEffects();
    levelGround(c.surface);
    // 500 feet is 60,000 units, which a free fall covers in about 5.6 s or 280 frames. That is
    // long past the bomb's arming time and well inside the limit of 1,000 frames.
    WorldVector at = {0, kLandHeight + fps(500), 0}, v = {0, 0, fps(200)};
    Projectile* p = shoot(c.weapon, at, v);
    ASSERT_NE(p, nullptr);
    for (int f = 0; f < 1000 && wpListCount(kListFlying); f++) frame(20);
    Shown s = shown();
    EXPECT_EQ(s.craters, c.craters);
    EXPECT_EQ(s.explosions, c.explosions);
    EXPECT_EQ(s.groundExplosions, c.groundExplosions);
    EXPECT_EQ(s.smallBursts, c.hitBursts);
  }
}

TEST_F(Handlers, AParachutedBombFloatsWhileABombFalls) {
  WorldVector at = {0, fps(8000), 0}, v = {0, 0, fps(200)};
  Projectile* bomb = shoot(65, at, v);
  at.x = 100000;
  Projectile* floating = shoot(77, at, v);
  ASSERT_NE(bomb, nullptr);
  ASSERT_NE(floating, nullptr);
  for (int f = 0; f < 250; f++) frame(20);  // five seconds
  // Each 20 ms step adds -77.28 truncated to -77, so 250 steps reach -19,250 rather than the exact
  // -19,320. The margin of 200 covers this loss.
  EXPECT_NEAR(bomb->velocity.y, -3864 * 5, 200);  // no drag: a free fall
  EXPECT_GT(floating->velocity.y, bomb->velocity.y / 2);
  EXPECT_LT(floating->speed, fps(60));
}

TEST_F(Handlers, ShellsBurstInTheAirOrCraterTheGround) {
  levelGround();
  WorldVector at = {0, 300000, 0}, v = {0, 0, 180000};
  Projectile* p = shoot(56, at, v);  // 75 mm: recoil weight 10
  ASSERT_NE(p, nullptr);
  // Calling the impact directly fixes the contact height: 361 units is one more than three feet
  // above the land, 100 is well under it. Effects are not cleared in between, so the counts are
  // totals since the start of the test.
  WorldVector high = {0, kLandHeight + 361, 0}, low = {0, kLandHeight + 100, 0};
  wpImpactObject(p, nullptr, 0, &high, kImpactObject);
  EXPECT_EQ(shown().smallBursts, 1);
  wpImpactObject(p, nullptr, 0, &low, kImpactGround);
  EXPECT_EQ(shown().craters, 1);
  EXPECT_EQ(shown().groundFlashes, 1);
  // A 37 mm shell (recoil 1.34 lb) makes the heavy impact effects instead.
  Projectile* q = shoot(48, at, v);
  ASSERT_NE(q, nullptr);
  wpImpactObject(q, nullptr, 0, &low, kImpactGround);
  EXPECT_EQ(shown().largeBursts, 1);
}

TEST_F(Handlers, AnUnarmedImpactDoesNothing) {
  levelGround();
  // One frame moves the bomb 240 units down, through ground 100 units below, with 980 ms of arming
  // still to go. The contact takes it off the flying list but leaves no effect.
  WorldVector at = {0, kLandHeight + 100, 0}, v = {0, -12000, 0};
  Projectile* p = shoot(65, at, v);  // armed after 1,000 ms
  ASSERT_NE(p, nullptr);
  frame(20);
  EXPECT_EQ(wpListCount(kListFlying), 0);
  EXPECT_EQ(traces(shown()), 0);
}

TEST_F(Handlers, HitSoundsPlayOneNowAndQueueTheRest) {
  gClock.nowMs = 500000;
  wpQueueHitSound(36, 10);  // one plays at once
  EXPECT_EQ(wpQueuedHitSounds(), 9);
  wpPlayQueuedHitSound();  // not 30 ms yet
  EXPECT_EQ(wpQueuedHitSounds(), 9);
  // Steps of 31 ms just clear the 30 ms gap, so each pass releases one sound and the ninth leaves
  // the queue empty.
  for (int f = 0; f < 9; f++) {
    gClock.nowMs += 31;
    wpPlayQueuedHitSound();
    EXPECT_EQ(wpQueuedHitSounds(), 8 - f);
  }
  wpQueueHitSound(36, 1000);  // within 30 ms of the last: all queued, at most 64
  EXPECT_EQ(wpQueuedHitSounds(), 64);
  // A negative sound id is ignored and leaves the full queue as it was.
  wpQueueHitSound(-1, 3);
  EXPECT_EQ(wpQueuedHitSounds(), 64);
}

TEST_F(Handlers, AParatrooperWithoutAFieldEnds) {
  // At rest and 5,000 feet up, with no terrain map made, it has no ground to hit, so its end after
  // one frame comes from its own handler.
  WorldVector at = {0, 600000, 0}, v = {0, 0, 0};
  Projectile* p = shoot(114, at, v);
  ASSERT_NE(p, nullptr);
  frame(20);
  EXPECT_EQ(wpListCount(kListFlying), 0);
}

TEST_F(Handlers, RocketsTrailSmokeOrInTheTwoDClientLeavePuffs) {
  WorldVector at = {0, 900000, 0}, v = {0, 0, fps(400)};
  ASSERT_NE(shoot(58, at, v), nullptr);
  EXPECT_EQ(shown().trails, 1);
  frame(20);
  EXPECT_EQ(shown().puffs, 0);
  // The first rocket is still flying when the switch changes, so from here on it leaves puffs as
  // well, and its existing trail stays counted.
  gClient2D = 1;
  ASSERT_NE(shoot(58, at, v), nullptr);
  EXPECT_EQ(shown().trails, 1);  // no trail in the 2D client
  int puffs = 0;
  for (int f = 0; f < 10; f++) {
    // The flag must be set before the frame that reads it. It is up for f = 4 and f = 9, so two
    // rockets leave four puffs.
    gClock.ticks100 = f % 5 == 4;  // a 100 ms boundary every fifth frame of 20 ms
    frame(20);
    puffs += gClock.ticks100;
  }
  EXPECT_EQ(shown().puffs, 2 * puffs);  // both rockets
}
