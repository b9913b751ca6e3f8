// Ordnance physics: the drag law, one integration step, the water skip, the
// bomb sight against a fine-step integration of the same fall, and the
// ballistic aim.
#include <gtest/gtest.h>

#include <cmath>

#include "ordnance_fixture.h"
#include "weapons/ordnance_physics.h"
#include "weapons/weapon_table.h"

namespace {

constexpr int32_t fps(double feet) { return (int32_t)(feet * 120); }

using OrdnancePhysics = OrdnanceTest;

}  // namespace

TEST(DragFactor, ByTheSpeedTable) {
  struct Case {
    double feetPerSecond, factor;
  };
  const Case cases[] = {
      {0, 0.0},        {1200, 0.1387},   {700, 0.0294},  {650, 0.02715},
      {749, 0.0294 + (0.0294 - 0.0249) * 0.49},  // the line through entries 6 and 7, beyond 7
      {750, 0.03275},  {4900, 0.5006},   {6000, 0.5006},
  };
  for (const Case& c : cases) EXPECT_NEAR(wpDragFactor(fps(c.feetPerSecond)), c.factor, 1e-9) << c.feetPerSecond;
}

TEST(Drag, AgainstTheFlightAndZeroBelowTheLeastSpeed) {
  WorldVector a;
  WorldVector v = {0, 0, 120000};
  // At sea level, 1,000 ft/s: G = entry 10, 0.0682; D = 0.0682 x 120,000 /
  // 0.52 = 15,738.5; -15,738 shifted by 7 (rounding down) -123, back up: -15,744.
  wpDrag(&a, &v, 0.52, 0, 120000);
  EXPECT_EQ(a.x, 0);
  EXPECT_EQ(a.y, 0);
  EXPECT_EQ(a.z, -15744);
  WorldVector down = {0, -120000, 0};
  wpDrag(&a, &down, 0.52, 0, 120000);
  EXPECT_EQ(a.y, 15744);
  // Thinner air, less drag; a larger coefficient, less drag.
  WorldVector high, easy;
  wpDrag(&high, &v, 0.52, fps(20000), 120000);
  wpDrag(&easy, &v, 1.04, 0, 120000);
  EXPECT_GT(high.z, -15744);
  EXPECT_LT(std::abs(easy.z), 15744);
  for (int32_t s : {0, 127}) {
    wpDrag(&a, &v, 0.52, 0, s);
    EXPECT_EQ(a.x | a.y | a.z, 0) << s;
  }
  wpDrag(&a, &v, 0.0, 0, 120000);  // no coefficient: no drag rather than a division by zero
  EXPECT_EQ(a.z, 0);
}

// The rounds fly through the flight model's atmosphere: the standard
// atmosphere's density up to the stratosphere, none above 49,500 ft.
TEST(AirDensity, TheFlightModelsAtmosphere) {
  EXPECT_NEAR(wpAirDensity(0), 1.0, 1e-9);
  EXPECT_NEAR(wpAirDensity(20000), 0.533, 0.005);
  EXPECT_EQ(wpAirDensity(60000), 0.0);
}

TEST_F(OrdnancePhysics, OneIntegrationStepExactly) {
  Projectile p{};
  p.weapon = wpWeapon(4);
  p.acceleration = {0, -3864, 0};
  p.velocity = {1000, 0, 120000};
  p.position = {5, 100000, 0};
  p.lifeLeft = 1000;
  p.armingLeft = 10;
  EXPECT_EQ(wpIntegrateStep(&p, 20), 0);
  // dv = 20 x -3,864 / 1,000 = -77 (truncated); p += 20 v / 1,000 - 20 dv / 2,000.
  EXPECT_EQ(p.velocity.y, -77);
  EXPECT_EQ(p.position.y, 100000 + (20 * -77) / 1000 - (20 * -77) / 2000);
  EXPECT_EQ(p.position.x, 5 + 20);
  EXPECT_EQ(p.position.z, 2400);
  EXPECT_EQ(p.previousPosition.y, 100000);
  EXPECT_EQ(p.lifeLeft, 980);
  EXPECT_EQ(p.armingLeft, -10);
  EXPECT_EQ(p.speed, (int32_t)std::sqrt(1000.0 * 1000 + 77.0 * 77 + 120000.0 * 120000));
  EXPECT_GT(p.angles.heading, 0);  // turned a little towards +x
  EXPECT_LT(p.angles.pitch, 0);    // and falling
  // The life runs out: the step ends it.
  EXPECT_EQ(wpIntegrateStep(&p, 980), 1);
}

TEST_F(OrdnancePhysics, ATimeFuseBurstsWhereItsLifeEnds) {
  // The 21 cm rocket bursts in the air when its five seconds are up.
  WorldVector at = {0, 600000, 0}, v = {0, 0, 100000};
  Projectile* p = shoot(61, at, v);
  ASSERT_NE(p, nullptr);
  p->armingLeft = 0;
  p->lifeLeft = 20;
  p->acceleration = {0, 0, 0};
  EXPECT_EQ(wpIntegrateStep(p, 20), 1);
  Shown s = shown();
  EXPECT_EQ(s.smallBursts, 1);
  ASSERT_EQ(s.bursts.size(), 1u);
  EXPECT_EQ(s.bursts[0].z, 2000);
}

TEST_F(OrdnancePhysics, SkipBombsBounceOffWaterByAngle) {
  levelGround(2);
  struct Case {
    double degrees;
    double feetPerSecond;
    int bursts;
  };
  const Case cases[] = {{15, 500, 0}, {19, 500, 0}, {25, 500, 1}, {60, 500, 1}, {10, 24, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    Projectile p{};
    double speed = c.feetPerSecond * 120;
    double r = c.degrees * 3.14159265 / 180;
    p.velocity = {0, (int32_t)(-speed * std::sin(r)), (int32_t)(speed * std::cos(r))};
    p.speed = (int32_t)speed;
    WorldVector contact = {1000, kLandHeight, 1000};
    WorldVector before = p.velocity;
    EXPECT_EQ(wpSkipOffWater(&p, &contact), c.bursts);
    if (!c.bursts) {
      EXPECT_NEAR(p.velocity.y, -before.y * 3 / 4, 2);
      EXPECT_NEAR(p.velocity.z, before.z * 3 / 4, 2);
      EXPECT_EQ(p.position.z, 1000);
    }
  }
}

TEST_F(OrdnancePhysics, TheBombSightFindsWhereAFineStepFallLands) {
  levelGround();
  WorldVector release = {0, kLandHeight + fps(6000), 0};
  WorldVector v = {0, 0, fps(300)};
  WorldVector impact;
  wpBombImpactPoint(&release, &v, &impact);
  // The same fall integrated in 1 ms steps.
  double y = release.y, z = 0, vy = 0, t = 0;
  while (y > kLandHeight) {
    vy -= 3864 * 0.001;
    y += vy * 0.001;
    z += v.z * 0.001;
    t += 0.001;
  }
  EXPECT_LE(std::abs(impact.y - kLandHeight), 120);
  EXPECT_NEAR(impact.z, z, 120.0);  // about 5,800 feet ahead
  EXPECT_NEAR(impact.z / 120.0, 5800, 30);
  EXPECT_EQ(impact.x, 0);
}

TEST_F(OrdnancePhysics, TheBombSightWithoutTerrainAimsAtSeaLevel) {
  WorldVector release = {0, fps(6000), 0}, v = {fps(300), 0, 0}, impact;
  wpBombImpactPoint(&release, &v, &impact);
  EXPECT_LE(std::abs(impact.y), 120);
  EXPECT_NEAR(impact.x / 120.0, 300 * std::sqrt(2 * 6000 / 32.2), 30);
}

TEST_F(OrdnancePhysics, BallisticAim) {
  AngleTriple a;
  double t = 0;
  WorldVector east = {fps(1000), 0, 0};
  wpAimBallistic(&a, &t, &east, 360000);
  EXPECT_EQ(a.heading, 16384);
  EXPECT_EQ(a.roll, 0);
  EXPECT_GT(a.pitch, 0);  // raised for the drop
  EXPECT_LT(a.pitch, 200);
  EXPECT_NEAR(t, 1000 / (0.98 * 3000), 0.05);
  // As written, any muzzle speed above about 16.4 ft/s has one root that is
  // not negative, so a target beyond the gun's reach still gets one: the
  // 45-degree answer comes only for slower muzzle speeds.
  WorldVector far = {0, 0, fps(60000)};
  wpAimBallistic(&a, &t, &far, 360000);
  EXPECT_NE(a.pitch, 8192);
  wpAimBallistic(&a, &t, &far, 1000);
  EXPECT_EQ(a.pitch, 8192);
  EXPECT_NEAR(t, fps(60000) / 1000.0, 1e-6);
}

TEST_F(OrdnancePhysics, LeadsAndClamps) {
  WorldVector muzzle = {0, 0, 0}, target = {0, 0, fps(2000)}, aim;
  wpLeadGround(&aim, &muzzle, 360000, &target);
  EXPECT_GT(aim.y, 0);
  EXPECT_NEAR(aim.z, target.z, target.z * 0.05);
  WorldVector zero = {0, 0, 0}, vel = {fps(300), 0, 0};
  wpBallisticSolve(&aim, &muzzle, &zero, 360000, &target, &vel, &zero, fps(3000));
  EXPECT_GT(aim.x, 0);  // led towards where the target will be
  wpBallisticSolve(&aim, &muzzle, &zero, 360000, &target, &vel, &zero, fps(1000));
  EXPECT_EQ(aim.x | aim.y | aim.z, 0);  // beyond the cap
  WorldVector v = {50, -70, 20};
  wpClampVector(&v, 30);
  EXPECT_EQ(v.x, 30);
  EXPECT_EQ(v.y, -30);
  EXPECT_EQ(v.z, 20);
}
