// AI gun stations against the generated field: the pool's bound, the
// dispersion while tracking, flak fusing, stations freed when the player
// leaves, silence after a bomb hit.
#include "field_fixture.h"
#include "scene/grid.h"
#include "shell/links.h"
#include "weapons/projectile.h"
#include "weapons/projectile_pools.h"
#include "weapons/trigger.h"
#include "weapons/weapon_table.h"
#include "weapons/weapons_imports.h"
#include "scene/parts.h"

#include <cmath>

namespace {

constexpr int kParatrooperWeapon = 114;

TEST(GunStationPool, TheHundredAndFirstIsRefused) {
  gClock = FrameClock{};
  ASSERT_EQ(wpInitGunStations(), 1);
  for (int32_t i = 0; i < WP_GUN_STATIONS; i++) ASSERT_NE(wpAllocGunStation(144, 0, 0, nullptr), nullptr) << i;
  EXPECT_EQ(wpActiveGunStations(), WP_GUN_STATIONS);
  EXPECT_EQ(wpAllocGunStation(144, 0, 0, nullptr), nullptr);
  wpFreeGunStation(&gGunStations[7]);
  EXPECT_NE(wpAllocGunStation(144, 0, 0, nullptr), nullptr);
  wpFreeAllGunStations();
  EXPECT_EQ(wpActiveGunStations(), 0);
}

TEST(GunStationDispersion, ShrinksWhileTrackingAtTheTrackRate) {
  struct Case {
    int32_t dispersion;
    double rate;
    int32_t since;
    bool network;
    int32_t expected;
  };
  const Case kCases[] = {
      {1820, 85, 1000, false, 273},   // x 0.15
      {1820, 85, 1999, false, 273},   // held at a second
      {1820, 85, 2000, false, 1820},  // two seconds on: back to ten degrees
      {1820, 85, 0, false, 1820},
      {1820, 85, 250, false, 1046},   // 1 - 0.85 x sqrt(0.25)
      {273, 85, 1000, false, 182},    // never below 182 offline
      {273, 85, 1000, true, 40},      // 18 online
      {120, 85, 1000, true, 18},
      {1820, 45, 4000, false, 182},   // f = 4: up to four seconds; 1 - 0.45 x 2 = 0.1
      {1820, 45, 8000, false, 1820},
      {3000, 85, 0, false, 1820},     // held to ten degrees first
      {900, 0, 1000, false, 900},     // a rate of 0 never shrinks it
      {100, 0, 1000, false, 182},
      {1820, 150, 10, false, 1820},   // above 100 percent: f = 0
  };
  for (const Case& c : kCases)
    EXPECT_EQ(wpTrackedDispersion(c.dispersion, c.rate, c.since, c.network), c.expected)
        << c.dispersion << " at " << c.rate << "% after " << c.since << " ms";
}

class GunStations : public FieldTest {
 protected:
  void SetUp() override {
    FieldTest::SetUp();
    flak = node("F01G000");
    gOwnCountry = countryOf(flak) == 1 ? 2 : 1;  // the player is the enemy
    gFlying = 1;
  }
  // The player's aircraft at an offset from the flak battery's station.
  void eyeAt(int32_t dx, int32_t dy, int32_t dz) {
    placeEye(flak->position.x + dx, flak->position.y + dy, flak->position.z + dz);
  }
  GunStation* stationOf(SceneNode* n) {
    for (GunStation& s : gGunStations)
      if (s.owner == n) return &s;
    return nullptr;
  }
  SceneNode* flak = nullptr;
};

TEST_F(GunStations, FlakFusesItsRoundsToTheTargetsDistance) {
  eyeAt(300000, 300000, 0);
  frames(40, wpUpdateGunStations);
  GunStation* s = stationOf(flak);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->weaponId, 149);
  EXPECT_EQ(s->fuseMode, WP_FUSE_TIMED);
  EXPECT_EQ(s->minRange, 120000);
  // The flak scans every 30 seconds; within a minute it has fired.
  frames(60000, wpUpdateGunStations);
  ASSERT_FALSE(gStationShots.empty());
  for (const WpStationShot& shot : gStationShots) {
    EXPECT_EQ(shot.weapon, 149);
    EXPECT_EQ(shot.target, eye);
    EXPECT_EQ(shot.launchFlags, 0x409u);
    // Time-fused to the aim point: distance / 10 x 1,000 / 288,000 x 10 ms, +/- 500.
    double d = std::sqrt(2.0) * 300000 - 1200;
    double fuse = d * 1000 / 288000;
    EXPECT_NEAR(shot.lifetimeMs, fuse, 500 + fuse * 0.2) << "aimed with drop and lead";
  }
}

TEST_F(GunStations, FlakHoldsItsFireAtCloseTargets) {
  eyeAt(50000, 60000, 0);  // 78,000 units: inside the 120,000 minimum
  frames(60000, wpUpdateGunStations);
  for (const WpStationShot& shot : gStationShots) EXPECT_NE(shot.weapon, 149);
}

TEST_F(GunStations, StationsAreFreedWhenThePlayerLeaves) {
  eyeAt(300000, 300000, 0);
  frames(2100, wpUpdateGunStations);
  EXPECT_GT(wpActiveGunStations(), 0);
  EXPECT_TRUE(wpHasGunStations(flak));
  eyeAt(4000000, 300000, 0);
  frames(2100, wpUpdateGunStations);
  EXPECT_FALSE(wpHasGunStations(flak));
  // What stations there are stand near the player's new place.
  for (const GunStation& s : gGunStations)
    if (s.owner) {
      double dx = (double)s.owner->position.x - eye->position.x, dz = (double)s.owner->position.z - eye->position.z;
      EXPECT_LE(std::sqrt(dx * dx + dz * dz), (double)WP_GS_FREE_RANGE) << s.owner->name;
    }
}

// The player's paratrooper: a local shot of the paratrooper weapon, in the
// air at the point.
Projectile* dropParatrooper(const WorldVector& at) {
  Projectile* source = wpListFirst(kListLocalFree);
  if (!source) return nullptr;
  source->weapon = wpWeapon(kParatrooperWeapon);
  source->rounds = 1;
  LaunchInfo launch{};
  launch.flags = kLaunchLocal | kLaunchGivenVelocity;
  launch.position = at;
  launch.fireTime = gClock.nowMs;
  launch.factor = 1.0;
  return wpSpawnProjectile(source, &launch, kListFlying, 0);
}

TEST_F(GunStations, GunsNearThePlayersParatrooperStay) {
  wpInitPools();
  ASSERT_EQ(wpLoadWeaponShapes(), 0);
  eyeAt(300000, 300000, 0);
  frames(2100, wpUpdateGunStations);
  ASSERT_TRUE(wpHasGunStations(flak));
  const WorldVector chute = {flak->position.x + 200000, flak->position.y + 100000, flak->position.z};
  Projectile* para = dropParatrooper(chute);
  ASSERT_NE(para, nullptr);
  eyeAt(8000000, 300000, 0);
  frames(2100, wpUpdateGunStations);
  EXPECT_TRUE(wpHasGunStations(flak)) << "kept near the paratrooper";
  wpExpire(para);
  frames(2100, wpUpdateGunStations);
  EXPECT_FALSE(wpHasGunStations(flak)) << "dropped once he has landed";
  ASSERT_NE(dropParatrooper(chute), nullptr);
  frames(2100, wpUpdateGunStations);
  EXPECT_TRUE(wpHasGunStations(flak)) << "made anew near him";
  wpFreePools();
  wpFreeWeaponShapes();
}

TEST_F(GunStations, ABombHitSilencesABatteryForFiveSeconds) {
  // A 20 mm battery (it scans every two seconds) with the player overhead.
  SceneNode* gun = node("F01G200");
  WorldVector p = {gun->position.x + 60000, gun->position.y + 60000, gun->position.z};
  obSetPosition(eye, &p);
  ASSERT_EQ(wpCreateObjectStations(gun), 0);
  frames(6000, wpUpdateGunStations);
  size_t before = 0;
  for (const WpStationShot& s : gStationShots) before += s.owner == gun;
  ASSERT_GT(before, 0u) << "the battery fires at the player";
  wpStationSuppress(gun);
  size_t fired = gStationShots.size();
  frames(4900, wpUpdateGunStations);
  for (size_t k = fired; k < gStationShots.size(); k++) EXPECT_NE(gStationShots[k].owner, gun);
  frames(6000, wpUpdateGunStations);
  size_t after = 0;
  for (size_t k = fired; k < gStationShots.size(); k++) after += gStationShots[k].owner == gun;
  EXPECT_GT(after, 0u) << "it fires again after five seconds";
}

TEST_F(GunStations, AimSettlesOnAStillTargetAndStaysWideOnACrossingOne) {
  SceneNode* gun = node("F01G200");
  ASSERT_EQ(wpCreateObjectStations(gun), 0);
  GunStation* s = stationOf(gun);
  ASSERT_NE(s, nullptr);
  WorldVector still = {gun->position.x + 60000, gun->position.y + 60000, gun->position.z};
  obSetPosition(eye, &still);
  frames(8000, wpUpdateGunStations);
  ASSERT_EQ(s->target, eye);
  int32_t settled = s->dispersion;
  EXPECT_EQ(settled, 182) << "held at the floor offline";
  // The player crossing fast in front of the gun: the lead turns all the time.
  for (int32_t k = 0; k < 200; k++) {
    WorldVector p = {eye->position.x, eye->position.y, gun->position.z - 100000 + (k % 100) * 2000};
    obSetPosition(eye, &p);
    frames(40, wpUpdateGunStations);
  }
  EXPECT_GT(s->dispersion, settled);
}

TEST_F(GunStations, FriendsAreNotFiredAt) {
  gOwnCountry = countryOf(flak);
  SceneNode* gun = node("F01G200");
  WorldVector p = {gun->position.x + 60000, gun->position.y + 60000, gun->position.z};
  obSetPosition(eye, &p);
  ASSERT_EQ(wpCreateObjectStations(gun), 0);
  frames(6000, wpUpdateGunStations);
  EXPECT_TRUE(gStationShots.empty());
}

}  // namespace

namespace {

// A bomber of another side near the player: its six gun positions become
// stations that fire at him; a destroyed gun position falls silent; the
// player's own turrets start, count their rounds and stop.
class AircraftGuns : public FieldTest {
 protected:
  void SetUp() override {
    FieldTest::SetUp();
    bomberModel = obLoadObject("B17");
    ASSERT_NE(bomberModel, nullptr);
    obLinkObject(bomberModel);
    bomber = obFirstNode(bomberModel);
    bomber->flags |= OB_NODE_AIRCRAFT;
    WorldVector p = {0, 400000, 0};
    obSetPosition(bomber, &p);
    // The bomber's plane type: weapon 144 at positions 0 to 4, none at 5;
    // its gunners able to fire.
    WeaponsImports imports = gWeaponsImports;
    imports.gunMount = [](SceneNode*, int32_t position, int32_t* weapon, double arcs[4]) {
      *weapon = 144;
      for (int k = 0; k < 4; k++) arcs[k] = 0;
      return position < 5 ? 1 : 0;  // position 5 has no entry: weapon 0
    };
    imports.gunnerCanFire = [] { return 1; };
    wpSetImports(&imports);
    gGunnersClear = 1;
    gOwnCountry = 2;
    gFlying = 1;
  }
  void TearDown() override {
    wpFreeAllGunStations();
    ssWireProgram(SS_PROGRAM_3D);
    gGunnersClear = 1;
    FieldTest::TearDown();
  }
  SceneModel* bomberModel = nullptr;
  SceneNode* bomber = nullptr;
};

TEST_F(AircraftGuns, TheBombersGunsFireAndAShotAwayGunFallsSilent) {
  ASSERT_EQ(wpCreateObjectStations(bomber), 0);
  EXPECT_EQ(wpActiveGunStations(), 6);
  int32_t weaponless = 0;
  for (const GunStation& s : gGunStations)
    if (s.owner == bomber) {
      EXPECT_EQ(s.flags & WP_GS_AIRCRAFT_GUN, WP_GS_AIRCRAFT_GUN);
      EXPECT_EQ(s.classMask, (uint32_t)WP_CLASS_AIRCRAFT);
      weaponless += s.weaponId == 0;
    }
  EXPECT_EQ(weaponless, 1);
  placeEye(0, 400000 + 30000, 60000);
  frames(3000, wpUpdateGunStations);
  size_t fired = 0;
  for (const WpStationShot& s : gStationShots)
    if (s.owner == bomber) {
      fired++;
      EXPECT_EQ(s.launchFlags, 0x40Bu) << "offline, an aircraft's gun shoots at aircraft and is tested for hits";
    }
  EXPECT_GT(fired, 0u);
  // While the offline game's drones fly the mission the bomber's guns hold.
  auto bomberShots = [&] {
    size_t n = 0;
    for (const WpStationShot& s : gStationShots) n += s.owner == bomber;
    return n;
  };
  WeaponsImports imports = gWeaponsImports;
  imports.droneManagerActive = [] { return 1; };
  wpSetImports(&imports);
  size_t held = bomberShots();
  frames(2000, wpUpdateGunStations);
  EXPECT_EQ(bomberShots(), held);
  imports.droneManagerActive = nullptr;
  wpSetImports(&imports);
  // Shoot away every gun position: the guns fall silent.
  for (int32_t p = 0; p < 6; p++) obHidePart(obChild(bomber), 122 + p);
  size_t before = bomberShots();
  frames(3000, wpUpdateGunStations);
  EXPECT_EQ(bomberShots(), before);
  // And no new stations can be made on them.
  wpFreeAllGunStations();
  EXPECT_EQ(wpCreateObjectStations(bomber), -1);
}

TEST_F(AircraftGuns, ThePlayersTurretsStartCountAndStop) {
  EXPECT_EQ(wpTurretRounds(2), -1);
  ASSERT_EQ(wpStartTurretStation(bomber, 2, WP_GS_TURRET_HITS, 3), 0);
  ASSERT_EQ(wpStartTurretStation(bomber, 2, WP_GS_TURRET_HITS, 5), 0);  // started anew, not twice
  EXPECT_EQ(wpActiveGunStations(), 1);
  EXPECT_EQ(wpTurretRounds(2), 5);
  // The turrets of the player's aircraft shoot at an enemy aircraft near it.
  SceneModel* enemyModel = obLoadObject("TRACKER");
  ASSERT_NE(enemyModel, nullptr);
  obLinkObject(enemyModel);
  static SceneNode* enemy;
  static SceneNode* own;
  enemy = obFirstNode(enemyModel), own = bomber;
  enemy->flags |= OB_NODE_AIRCRAFT;
  enemy->radius = 400;
  WorldVector e = {0, 400000 + 20000, 40000};
  obSetPosition(enemy, &e);
  ASSERT_EQ(obGridInsert(1, enemy), 1);
  wpSetCountryReader([](SceneNode* n) { return n == enemy ? 1 : n == own ? 2 : -1; });
  // Gunners on safe (the T key) hold the turret's fire; cleared, it fires.
  gGunnersClear = 0;
  frames(3000, wpUpdateGunStations);
  EXPECT_EQ(wpTurretRounds(2), 5) << "gunners on safe";
  gGunnersClear = 1;
  frames(10000, wpUpdateGunStations);
  wpSetCountryReader(nullptr);
  obGridRemove(enemy);
  EXPECT_EQ(wpTurretRounds(2), 0) << "the turret fires its rounds and stops";
  size_t turretShots = 0;
  for (const WpStationShot& s : gStationShots)
    if (s.owner == bomber) {
      turretShots++;
      EXPECT_EQ(s.launchFlags, 0x643u);
    }
  EXPECT_EQ(turretShots, 5u);
  // The player's turrets are not freed with the stations left behind.
  placeEye(8000000, 400000, 0);
  frames(2100, wpUpdateGunStations);
  EXPECT_EQ(wpActiveGunStations(), 1);
  wpStopTurretStation(2);
  EXPECT_EQ(wpActiveGunStations(), 0);
  obFreeObject(enemyModel);
  EXPECT_EQ(wpStartTurretStation(nullptr, 2, 0, 1), -1);
  ssWireProgram(SS_PROGRAM_3D);  // the flight knows its own aircraft only
  EXPECT_EQ(wpStartTurretStation(bomber, 2, 0, 1), -1) << "no plane record to read";
}

}  // namespace
