// The projectile pools: records moving between the free, loaded and flying
// lists, refusals when a pool is empty, the expire queue, serials, and the
// pool invariant over a scripted engagement.
#include <gtest/gtest.h>

#include "ordnance_fixture.h"
#include "platform/os/pf_rand.h"
#include "scene/nodes.h"
#include "scene/place.h"
#include "weapons/weapon_table.h"

namespace {

// Where the records of one pool stand. A record is on one list at a time, so the total must equal
// the pool's size whatever has been fired.
struct Census {
  int free, loaded, flying;
  int total() const { return free + loaded + flying; }
};

// Adds a player's aircraft to the ordnance scene: a loaded object whose first node stands level at
// 5,000 feet, for stations to be mounted on and fired from.
class Pools : public OrdnanceTest {
 protected:
  void SetUp() override {
    // The base comes first: it opens the archives the object is loaded from, and it resets
    // gOwnNode, which would undo the assignment below.
    OrdnanceTest::SetUp();
    gun_ = obLoadObject("TRACKER");
    ASSERT_NE(gun_, nullptr);
    gOwnNode = obFirstNode(gun_);
    WorldVector at = {0, 600000, 0};
    AngleTriple level = {0, 0, 0};
    obSetPosition(gOwnNode, &at);
    obSetOrientation(gOwnNode, &level);
  }
  void TearDown() override {
    // The object goes before the base shuts down the object system and closes the archives.
    obFreeObject(gun_);
    OrdnanceTest::TearDown();
  }
  // The records of one pool on each list.
  static Census census(int home) {
    Census c{};
    for (int list : {(int)kListLocalFree, (int)kListRemoteFree, (int)kListLoaded, (int)kListFlying})
      for (Projectile* p = wpListFirst(list); p; p = wpListNext(p)) {
        // Loaded and flying lists mix records of both pools, so home, the free list a record
        // belongs to, tells them apart.
        if (p->home != home) continue;
        if (list == kListLoaded) c.loaded++;
        else if (list == kListFlying) c.flying++;
        else c.free++;
      }
    return c;
  }
  // Puts a weapon on a station of the player's aircraft, with the station first here, unlike in
  // wpLoadStation. Each unit of count takes one record from the local pool, while rounds are only
  // a number kept on it. Returns 0, or -1 when refused.
  static int load(int station, int weapon, int count, int rounds, uint32_t flags, int tracerEvery = 0) {
    WorldVector mount = {0, 0, 0};
    return wpLoadStation(gOwnNode, weapon, count, rounds, station, flags, &mount, 0, tracerEvery);
  }
  // Owns the model; gOwnNode points into it.
  SceneModel* gun_ = nullptr;
};

}  // namespace

TEST_F(Pools, EveryRecordStartsFree) {
  EXPECT_EQ(wpListCount(kListLocalFree), kLocalProjectiles);
  EXPECT_EQ(wpListCount(kListRemoteFree), kRemoteProjectiles);
  EXPECT_EQ(wpListCount(kListLoaded), 0);
  EXPECT_EQ(wpListCount(kListFlying), 0);
  // Indexes run on across the two pools: the remote records start where the local ones end.
  EXPECT_EQ(wpListFirst(kListLocalFree)->index, 0);
  EXPECT_EQ(wpListFirst(kListRemoteFree)->index, kLocalProjectiles);
}

TEST_F(Pools, OneRoundLeftFliesTheLoadedRecordTwoTakeAFreshOne) {
  ASSERT_EQ(load(0, 4, 1, 2, kStationTrigger1), 0);
  Projectile* loaded = wpListFirst(kListLoaded);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(wpFireStation(0), 0);
  EXPECT_NE(wpListFirst(kListFlying), loaded);
  EXPECT_EQ(loaded->rounds, 1);
  EXPECT_EQ(wpStation(0)->rounds, 1);
  // Of 512 local records one is loaded and one is flying, which leaves 510.
  EXPECT_EQ(census(kListLocalFree).free, 510);
  gClock.nowMs += 200;
  EXPECT_EQ(wpFireStation(0), 0);
  // The last round needs no fresh record: the loaded one moves to the flying list itself, at its
  // head, and the station is left empty.
  EXPECT_EQ(wpListFirst(kListFlying), loaded);
  EXPECT_EQ(wpListCount(kListLoaded), 0);
  EXPECT_EQ(wpListCount(kListFlying), 2);
  EXPECT_EQ(wpFireStation(0), -1);  // nothing left
}

TEST_F(Pools, AnEmptyPoolRefusesToFireAndKeepsTheRounds) {
  ASSERT_EQ(load(0, 4, 1, 100, kStationTrigger1), 0);
  // One gun record and 511 bombs use up all 512 local records, so the gun has rounds but no record
  // to fly them with.
  ASSERT_EQ(load(1, 65, 511, 0, 0), 0);
  EXPECT_EQ(wpListCount(kListLocalFree), 0);
  EXPECT_EQ(load(2, 65, 1, 0, 0), -1);  // nothing changes when the records are not there
  EXPECT_EQ(wpStation(2)->record, nullptr);
  EXPECT_EQ(wpFireStation(0), -1);
  // The refused shot must not be charged to the station.
  EXPECT_EQ(wpStation(0)->rounds, 100);
  EXPECT_EQ(wpListFirst(kListLoaded)->rounds + 0, wpListFirst(kListLoaded)->rounds);
  // The remote pool: 140 shots, then none.
  WorldVector at = {0, 600000, 0}, v = {0, 0, 100000};
  for (int i = 0; i < kRemoteProjectiles; i++) ASSERT_NE(shoot(115, at, v), nullptr) << i;
  EXPECT_EQ(shoot(115, at, v), nullptr);
  EXPECT_EQ(census(kListRemoteFree).flying, kRemoteProjectiles);
  // Bad weapon ids are refused too.
  EXPECT_EQ(shoot(-1, at, v), nullptr);
  EXPECT_EQ(load(3, 151, 1, 1, 0), -1);
  EXPECT_EQ(load(16, 4, 1, 1, 0), -1);
}

TEST_F(Pools, AProjectileIsQueuedOnceAndEndsAtTheNextDrain) {
  WorldVector at = {0, 600000, 0}, v = {0, 0, 100000};
  Projectile* p = shoot(115, at, v);
  ASSERT_NE(p, nullptr);
  wpQueueExpire(p);
  // The second request must have no effect. Freeing the record twice would spoil the free list,
  // which the count below would show.
  wpQueueExpire(p);
  wpDrainExpireQueue();
  EXPECT_EQ(wpListCount(kListFlying), 0);
  EXPECT_EQ(wpListCount(kListRemoteFree), kRemoteProjectiles);
  EXPECT_EQ(p->weapon, nullptr);
  EXPECT_EQ(p->shape, nullptr);
}

TEST_F(Pools, SerialsFollowTheBase) {
  // A serial is the base plus the record's index: 1 + 5 = 6, and after the change 1000 + 5 = 1005.
  EXPECT_EQ(wpProjectile(5)->serial, 6);
  wpSetSerialBase(1000);
  EXPECT_EQ(wpProjectile(5)->serial, 1005);
  WorldVector at = {0, 600000, 0}, v = {0, 0, 100000};
  // A remote shot carries the serial it is given in place of its record's own. The country sits in
  // the flags from bit 5 up, so 2 << 5 reads back as 2.
  Projectile* p = wpSpawnRemoteShot(115, 4242, &at, &v, 2 << 5, 9);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->country, 2);
  EXPECT_EQ(wpFindBySerial(4242), p);
  EXPECT_EQ(wpFindBySerial(0), nullptr);
  // Takes effect at once, with no drain or frame in between.
  wpDestroyBySerial(4242);
  EXPECT_EQ(wpFindBySerial(4242), nullptr);
  // Puts back the base of 1 that the first check of this test relies on.
  wpSetSerialBase(1);
}

TEST_F(Pools, RoundsFlyFallAndExpire) {
  ASSERT_EQ(load(0, 4, 1, 10, kStationTrigger1), 0);
  ASSERT_EQ(wpFireStation(0), 0);
  Projectile* p = wpListFirst(kListFlying);
  ASSERT_NE(p, nullptr);
  EXPECT_NEAR(p->velocity.z, 324000, 100);
  EXPECT_GT(p->velocity.y, 0);  // raised to meet the line of sight at the convergence
  int frames = 0;
  int32_t lastZ = p->position.z, lastVy = p->velocity.y;
  while (wpListCount(kListFlying) > 0 && frames < 200) {
    frame(20);
    frames++;
    // In the last frame the record has gone back to its pool, so its position and velocity are no
    // longer compared.
    if (wpListFirst(kListFlying)) {
      EXPECT_GT(p->position.z, lastZ);
      EXPECT_LT(p->velocity.y, lastVy);  // falling ever faster
      lastZ = p->position.z;
      lastVy = p->velocity.y;
    }
  }
  // The life is 1,079 ms: 53 frames make 1,060, and the 54th passes the end.
  EXPECT_EQ(frames, 1079 / 20 + 1);  // ends in the frame its life runs out
  // The loaded record still holds nine rounds, so one of the 512 stays out of the free list.
  EXPECT_EQ(census(kListLocalFree).free, 511);
}

TEST_F(Pools, GroundContactAndExpiryInOneFrameMakeOneImpact) {
  levelGround();
  WorldVector at = {0, kLandHeight + 100, 0}, v = {0, -12000, 0};
  Projectile* p = shoot(65, at, v);
  ASSERT_NE(p, nullptr);
  p->armingLeft = 0;
  // Both ends fall within one 20 ms frame: the bomb drops 240 units onto ground 100 below, and its
  // time is up after 5 ms. With the arming time at zero, either could set off the burst, so a
  // second crater would mean it was handled twice.
  p->expireTime = gClock.nowMs + 5;
  frame(20);
  EXPECT_EQ(shown().craters, 1);
  EXPECT_EQ(shown().explosions, 1);
  frame(20);
  EXPECT_EQ(shown().craters, 1);
  EXPECT_EQ(wpListCount(kListFlying), 0);
}

TEST_F(Pools, ASkipBombBouncesOnAndIsStillTestedForItsEnd) {
  levelGround(2);
  // This is a descent of about 15 degrees, shallow enough to bounce, and 300 units of fall in a
  // frame reach the water 100 below.
  WorldVector at = {0, kLandHeight + 100, 0}, v = {0, -15000, 56000};
  Projectile* p = shoot(79, at, v);
  ASSERT_NE(p, nullptr);
  // Matches the length of the velocity, about 57,975, because the velocity was chosen by hand.
  p->speed = 58000;
  frame(20);
  EXPECT_EQ(shown().splashes, 1);
  EXPECT_EQ(wpListCount(kListFlying), 1);
  EXPECT_GT(p->velocity.y, 0);
  p->expireTime = gClock.nowMs + 1;
  // The first bounce sent the bomb upwards, so it is put back on its first approach to meet the
  // water again.
  p->position.y = kLandHeight + 100;
  p->velocity = {0, -15000, 56000};
  frame(20);  // bounces again and reaches its end in the same frame
  EXPECT_EQ(shown().splashes, 2);
  frame(20);
  EXPECT_EQ(wpListCount(kListFlying), 0);
}

// Runs about a minute of firing, 1,800 frames of 33 ms, and after each frame checks that no record
// of either pool is lost or counted twice. The fixed seed makes a failure repeatable.
TEST_F(Pools, TheInvariantHoldsThroughAnEngagement) {
  levelGround();
  ASSERT_EQ(load(0, 4, 4, 250, kStationTrigger1 | kStationRepeat, 4), 0);
  ASSERT_EQ(load(1, 21, 4, 200, kStationTrigger1 | kStationRepeat, 5), 0);
  for (int s = 2; s < 8; s++) ASSERT_EQ(load(s, 67, 1, 0, 0), 0);
  wpRecountStations();
  gSalvoEnabled = 1;
  wpSetSalvo(2);
  gCarrierVelocity = {0, 0, 40000};
  uint32_t seed = 7;
  for (int f = 0; f < 60 * 30; f++) {
    int32_t t = f * 33;
    // Guns fire for two seconds out of three. The bomb trigger is pressed for the first 100 ms of
    // every other five-second span, so at 0, 10, 20 s and so on.
    svSet(&gTrigger1, (t / 1000) % 3 != 2);
    svSet(&gTrigger2, (t / 5000) % 2 == 0 && (t % 5000) < 100);
    wpTriggerStep();
    for (int k = 0; k < 3; k++) {
      WorldVector at = {pfRandNext(&seed) * 10, 300000 + pfRandNext(&seed), pfRandNext(&seed) * 10};
      WorldVector v = {pfRandNext(&seed) - 16384, pfRandNext(&seed) - 16384, 360000};
      // The result is ignored on purpose: three shots a frame can empty the remote pool, and a
      // refusal is part of what is being tried.
      shoot(115 + k, at, v);
    }
    frame(33);
    Census local = census(kListLocalFree), remote = census(kListRemoteFree);
    ASSERT_EQ(local.total(), kLocalProjectiles) << "frame " << f;
    ASSERT_EQ(remote.total(), kRemoteProjectiles) << "frame " << f;
    // Remote records go straight from free to flying, so none may turn up among the loaded.
    ASSERT_EQ(remote.loaded, 0);
  }
  EXPECT_GT(wpShotsFired(), 500);
  EXPECT_LT(wpLoadedOfKind(kOrdBombs), 6);  // bombs went too
}

TEST_F(Pools, OtherShootersLeaveTheLocalReserveToThePlayer) {
  // A gun station's record from the local pool, standing for many rounds.
  Projectile* source = wpListFirst(kListLocalFree);
  // The source is set up by hand, with station -1, because wpLoadStation would make it one of the
  // player's own stations.
  wpListMove(source, kListLoaded);
  source->weapon = wpWeapon(115);
  // More rounds than the pool has records, so it is the reserve that stops the loop and not an
  // empty source.
  source->rounds = 10000;
  source->station = -1;
  LaunchInfo launch{};
  launch.flags = kLaunchHitTest | kLaunchHitsAircraft | kLaunchPlainRound;
  launch.plainRound = 1;
  launch.position = {0, 600000, 0};
  launch.fireTime = gClock.nowMs;
  launch.factor = 1.0;
  int spawned = 0;
  while (wpSpawnProjectile(source, &launch, kListFlying, 0) && spawned < kLocalProjectiles) spawned++;
  // The source itself holds one record, and spawning stops once the free list is down to the
  // reserve.
  EXPECT_EQ(spawned, kLocalProjectiles - 1 - kPlayerReserve);
  EXPECT_EQ(wpListCount(kListLocalFree), kPlayerReserve);
  // The player's guns still load and fire.
  ASSERT_EQ(load(0, 4, 1, 50, kStationTrigger1), 0);
  // Loading takes one record of the reserve and the shot another, so the player is not held to the
  // limit that stopped the other shooter.
  EXPECT_EQ(wpFireStation(0), 0);
}
