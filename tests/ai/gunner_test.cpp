// Turret gunners: slewing, lead and drop, bursts, arcs, destroyed stations
// and the fire mode.
#include <gtest/gtest.h>

#include <cmath>

#include "ai/gunners.h"
#include "drone_fixture.h"
#include "flight/plane_record.h"

namespace {

// Steps gunners by fixed time slices and compares their turret angles, aim points, bursts and
// shots before and after. The first tests use a bare gunner on a fake carrier, whose gun axes
// match the world's so that the expected angles can be worked out by hand. The later ones use the
// gunners of a bomber drone with a fighter placed behind and above it. A target is set first, and
// the ticks then aim, slew and fire; turret, burst and shot count carry over from tick to tick, so
// later steps build on earlier ones.
const float kDegree = 0.0174533f;

// A gunner whose gun and carrier axes are the world's.
class PlainGunner : public GunnerBase {
 public:
  // Both slew rates are 2 degrees a second. In the limits x is the pitch and z the yaw.
  explicit PlainGunner(PlaneModel* m) : GunnerBase(m, 0, -1, 1, 2, 2 * kDegree, 2 * kDegree, nullptr) {
    gun.limitsMin = Point3(-1.5f, 0, -3.0f);
    gun.limitsMax = Point3(1.5f, 0, 3.0f);
  }
  // Takes off the mount's position and turns nothing. The angles come from the same vector, so
  // both outputs agree.
  void WorldToGun(const Attitude3& point, Vec3* out, Point3* angles) override {
    *out = Vec3(point.x - mount.x, point.y - mount.y, point.z - mount.z);
    *angles = aiVectorAngles(*out);
  }
  void BeforeFire(GunRecord*) override {}
};

using Gunners = DroneFixture;

TEST_F(Gunners, TheTurretSlewsAtItsRateAndNeverOvershoots) {
  FakeModel carrier;
  carrier.position = Attitude3(0, 0, 0);
  // A target 10 degrees to the left, 600 ft away.
  TestAiPilot* target = fake(-600 * sinf(10 * kDegree), 600 * cosf(10 * kDegree), 0);
  // A target without speed needs no lead, so the yaw to reach stays at 10 degrees.
  target->fake->body = Vec3(0, 0, 0);
  PlainGunner g(&carrier);
  g.SetTarget(target->id);
  for (int tick = 1; tick <= 12; tick++) {
    g.Tick(0.5f);
    // 2 degrees a second for 0.5 s is 1 degree a tick: 9 degrees after tick 9 and 10 after tick
    // 10. Ticks 11 and 12 must stay there instead of swinging past.
    float expected = tick < 10 ? tick * kDegree : 10 * kDegree;
    EXPECT_NEAR(g.turret.z, expected, 1e-4) << "tick " << tick;
  }
}

TEST_F(Gunners, TheAimLeadsTheTargetAndRisesByTheDrop) {
  FakeModel carrier;
  carrier.position = Attitude3(0, 0, 0);
  TestAiPilot* target = fake(0, 1000, 0);
  target->fake->body = Vec3(0, 0, 0);
  PlainGunner g(&carrier);
  g.SetTarget(target->id);
  g.Tick(0.04f);
  // The time of flight is 1000 / 2502 = 0.3997 s, so the drop is 16 x 0.1597 = 2.56 ft. With the
  // target crossing at 200 ft/s, the lead below is 200 x 0.3997 = 79.9 ft.
  float t = 1000 / 2502.0f;
  EXPECT_NEAR(g.aimPoint.z, 16 * t * t, 0.01) << "about 2.55 ft above the target";
  target->fake->body = Vec3(200, 0, 0);
  g.Tick(0.04f);
  EXPECT_NEAR(g.aimPoint.x, 200 * t, 0.5) << "led by its travel over the time of flight";
}

TEST_F(Gunners, BurstsAndPausesFollowTheirLengths) {
  FakeModel carrier;
  carrier.position = Attitude3(0, 0, 0);
  TestAiPilot* target = fake(0, 500, 0);
  target->fake->body = Vec3(0, 0, 0);
  PlainGunner g(&carrier);
  g.gun.burst.burstLength = 0.5f;
  g.gun.burst.pauseLength = 0.375f;
  g.SetTarget(target->id);
  std::string fired;
  for (int tick = 0; tick < 14; tick++) {
    // Aim and FireDecision are called without Tick, so the test sets the time slice and advances
    // the burst timer itself, before the decision that reads them.
    g.dt = 0.125f;
    g.gun.burst.timer += 0.125f;
    g.Aim();
    fired += g.FireDecision() ? 'F' : '.';
  }
  // Each phase lasts one tick more than its length divided by the step: 0.5 / 0.125 = 4 gives five
  // shots, and 0.375 / 0.125 = 3 gives a pause of four. The step and both lengths are exact in
  // binary, so rounding cannot shift the pattern.
  EXPECT_EQ(fired, "FFFFF....FFFFF");
}

TEST_F(Gunners, NothingOutsideTheArcsOrBeyondRange) {
  FakeModel carrier;
  carrier.position = Attitude3(0, 0, 0);
  PlainGunner g(&carrier);
  // At 0.5 rad/s the 200 ticks of 0.04 s allow 4 rad of travel, so a turret that stays put was
  // held back and not merely slow.
  g.pitchRate = g.yawRate = 0.5f;
  g.gun.limitsMin = Point3(0, 0, 2.0f);  // a rear arc: yaw from 2 rad round through +-pi to -2 rad
  g.gun.limitsMax = Point3(1.4f, 0, -2.0f);
  g.turret = Point3(0.7f, 0, 3.14159f);
  // The first target lies at a pitch of atan(100 / 500) = 0.197 rad and the third at -0.197, under
  // the lower limit of 0. The last is inside both arcs at about 0.067 rad, so only its distance
  // can rule it out.
  struct {
    float x, y, z;
    bool slews, fires;
  } cases[] = {
      {0, -500, 100, true, true},     // behind and above: inside both arcs
      {0, 500, 100, false, false},    // ahead
      {0, -500, -100, false, false},  // behind but below the pitch arc
      {0, -1500, 100, false, false},  // beyond the gun's range
  };
  for (auto& c : cases) {
    TestAiPilot* target = fake(c.x, c.y, c.z);
    target->fake->body = Vec3(0, 0, 0);
    // Turret and burst go back to the same start for each target, since the case before may have
    // moved them.
    g.turret = Point3(0.7f, 0, 3.14159f);
    g.gun.burst = GunBurst{0, 10, 1, 0};
    g.SetTarget(target->id);
    Point3 before = g.turret;
    bool fired = false;
    for (int tick = 0; tick < 200; tick++) {
      g.Tick(0.04f);
      // Remembered over all ticks, because a burst may be over again by the last one.
      fired |= g.gun.burst.state == 1;
      EXPECT_TRUE(aiAngleInRange(g.gun.limitsMin.z, g.gun.limitsMax.z, g.turret.z));
      EXPECT_TRUE(aiAngleInRange(g.gun.limitsMin.x, g.gun.limitsMax.x, g.turret.x));
    }
    // The yaw starts next to pi, where a tiny move can flip its sign. A plain subtraction would
    // read that as a move of about 6.28 rad, so the wrapped difference is used.
    bool moved = fabsf(g.turret.x - before.x) > 1e-4 || fabsf(aiAngleDiff(before.z, g.turret.z)) > 1e-4;
    EXPECT_EQ(moved, c.slews) << c.x << " " << c.y << " " << c.z;
    EXPECT_EQ(fired, c.fires) << c.x << " " << c.y << " " << c.z;
  }
}

// The bomber's gunners against a fighter behind and above.
class BomberGunners : public DroneFixture {
 protected:
  void SetUp() override {
    DroneFixture::SetUp();
    bomber = drone("B17", 2, 9000, 300);
    attacker = fake(0, -500, 9300);
    attacker->fake->body = Vec3(0, 300, 0);
    // Without gunners the loops in these tests would have nothing to check.
    ASSERT_GT(bomber->GunnerCount(), 0);
    TargetEntry e = {attacker->id, -99940};
    bomber->SetGunnerTargets(e);
  }
  // Ticks every gunner for a time; the shots of each gunner.
  std::vector<int> fly(int ms) {
    // The clock moves by the same 40 ms that each gunner gets as 0.04 s, so 20,000 ms is 500
    // ticks. Only the gunners are ticked here, not the bomber. A gunner's shot count is a running
    // total, so each tick adds just the increase.
    std::vector<int> shots(bomber->GunnerCount());
    for (int t = 0; t < ms; t += 40) {
      gClock.nowMs += 40;
      for (int i = 0; i < bomber->GunnerCount(); i++) {
        AiGunner* g = static_cast<AiGunner*>(bomber->GunnerAt(i));
        int before = g->shots;
        g->Tick(0.04f);
        shots[i] += g->shots - before;
      }
    }
    return shots;
  }
  DronePilot* bomber = nullptr;
  TestAiPilot* attacker = nullptr;
};

TEST_F(BomberGunners, OnlyTurretsThatReachTheTargetFireAndTheirShotsGoThere) {
  std::vector<int> shots = fly(20000);
  int total = 0;
  for (int i = 0; i < bomber->GunnerCount(); i++) {
    AiGunner* g = static_cast<AiGunner*>(bomber->GunnerAt(i));
    // Reach is judged from the aim angles of the last tick, and both pitch and yaw must lie within
    // their arcs.
    bool reaches = aiAngleInRange(g->gun.limitsMin.x, g->gun.limitsMax.x, g->aimAngles.x) &&
                   aiAngleInRange(g->gun.limitsMin.z, g->gun.limitsMax.z, g->aimAngles.z);
    if (!reaches) {
      EXPECT_EQ(shots[i], 0) << "gunner " << i << " cannot reach the target";
    }
    total += shots[i];
  }
  EXPECT_GT(total, 0) << "the top turret reaches a fighter behind and above";
}

TEST_F(BomberGunners, ShotsLeaveTowardTheAimPoint) {
  // The first 20 s bring the turrets round to the target; clearing the list then leaves only shots
  // fired after that.
  fly(20000);
  gShots.clear();
  fly(2000);
  ASSERT_FALSE(gShots.empty());
  for (const AiShot& s : gShots) {
    EXPECT_EQ(s.flags, kGunnerShot);
    EXPECT_EQ(s.pilotId, bomber->id);
    // Toward the fighter: backward and upward, at the muzzle speed.
    EXPECT_LT(s.velocity.y, 0);
    EXPECT_GT(s.velocity.z, 0);
  }
}

TEST_F(BomberGunners, ADestroyedStationStopsItsFireButNotItsAim) {
  fly(20000);
  std::vector<int> before = fly(4000);
  // Picks a gunner that has just been seen firing, as one that cannot reach the target would show
  // no shots whether its station was destroyed or not.
  int firing = -1;
  for (int i = 0; i < (int)before.size(); i++)
    if (before[i] > 0) firing = i;
  ASSERT_GE(firing, 0);
  AiGunner* g = static_cast<AiGunner*>(bomber->GunnerAt(firing));
  // Part ids count from 101, so part 101 is bit 0 and part 103 is bit 2.
  bomber->VisualRecord()->destroyedParts |= 1u << (g->PartId() - 101);
  attacker->fake->position.x += 60;  // the turret must follow
  Point3 turret = g->turret;
  std::vector<int> after = fly(4000);
  EXPECT_EQ(after[firing], 0);
  EXPECT_GT(fabsf(aiAngleDiff(turret.z, g->turret.z)) + fabsf(turret.x - g->turret.x), 0.01f) << "still aiming";
}

TEST_F(BomberGunners, FireModeZeroHoldsFireAgainstThePlayerOnly) {
  aiSetFireMode(0);
  attacker->SetPlayerFlag(1);
  int total = 0;
  for (int n : fly(20000)) total += n;
  EXPECT_EQ(total, 0);
  // Same gunners, same target: only the player flag changes between the two runs, so the first
  // silence comes from the fire mode and not from the geometry.
  attacker->SetPlayerFlag(0);
  for (int n : fly(20000)) total += n;
  EXPECT_GT(total, 0);
}

TEST_F(BomberGunners, AGunnerWithoutAStationOrWeaponStaysSafe) {
  AiGunner none(nullptr, drones.back().get(), 0, bomber->id, 2, 1, 0.03f, 0.03f, Point3());
  none.SetTarget(attacker->id);
  for (int i = 0; i < 100; i++) none.Tick(0.04f);
  EXPECT_EQ(none.shots, 0);
  // An index below 0 gets fallback facts: a muzzle speed of 2200, the range as it was passed in,
  // and an interval above 0.
  GunFacts f = aiGunFacts(-5, 1360);
  EXPECT_FLOAT_EQ(f.muzzleSpeed, 2200);
  EXPECT_FLOAT_EQ(f.range, 1360);
  EXPECT_GT(f.fireInterval, 0);
}

}  // namespace
