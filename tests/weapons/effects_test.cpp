// The effect pools: the priority ladder and the particle reserve, the life
// of animated effects, trails and clouds, and bursts that repeat from their seed.
#include "effects_fixture.h"
#include "core/program_vars.h"

#include <vector>

namespace {

// Drives the effect pools through their spawn calls and reads the outcome from the shared globals:
// the free counts, the tracker and particle arrays and the active lists. Time passes only when a
// test calls run(), which moves gClock and updates effects and damage objects together, or when it
// shifts the clock itself. An effect tied to a node is ended by fxDetachObject, and the tests give
// it at least one more update before they expect the tracker back. Comparing a free count with its
// pool size shows that nothing is still held.
TEST_F(EffectsTest, PoolsStartFullWithEveryTypeModelLoaded) {
  EXPECT_EQ(gTrackersFree, FX_TRACKERS);
  EXPECT_EQ(gParticlesFree, FX_PARTICLES);
  for (int32_t t = 0; t < FX_TYPES; t++) {
    if (t == FX_SMOKE_FREE) {
      EXPECT_EQ(gEffectTypes[t].model, nullptr);
      continue;
    }
    // Asserted because the name is read through this pointer next. strnlen bounds that read in
    // case the name fills its array without a terminator.
    ASSERT_NE(gEffectTypes[t].model, nullptr) << "type " << t;
    // Every named model of the data kit loads under its own name.
    EXPECT_EQ(std::string(gEffectTypes[t].model->name, strnlen(gEffectTypes[t].model->name, OB_MODEL_NAME_SIZE)),
              gEffectTypes[t].modelName)
        << "type " << t;
  }
}

// Takes trackers of a model-less type at priority 1 until `left` are free.
void fillTo(int32_t left) {
  while (gTrackersFree > left) ASSERT_NE(fxNewTracker(FX_SMOKE_FREE, 0, 1), nullptr);
}

TEST_F(EffectsTest, TheTrackerLadderRefusesLowPrioritiesFirst) {
  struct Rung {
    int32_t free;
    int32_t priority;
    bool taken;
  };
  // Rows must run from many free to few, since fillTo only takes trackers and never gives one
  // back. Priority 3 needs more than 350 free and priority 0 more than 150, while 1 and 2 are
  // still served at 150 and refused only at 0 free.
  const Rung kRungs[] = {
      {351, 3, true}, {350, 3, false}, {350, 0, true}, {151, 0, true}, {150, 0, false},
      {150, 1, true}, {150, 2, true},  {1, 1, true},   {0, 1, false}, {0, 2, false},
  };
  for (const Rung& r : kRungs) {
    fillTo(r.free);
    int32_t before = gTrackersFree;
    Tracker* t = fxNewTracker(FX_SMOKE_FREE, 0, r.priority);
    EXPECT_EQ(t != nullptr, r.taken) << r.free << " free, priority " << r.priority;
    if (t) {
      EXPECT_EQ(gTrackersFree, before - 1);
      // Given back at once, so that a following row with the same free count starts from that
      // count.
      fxReleaseTracker(t);
    }
    EXPECT_EQ(gTrackersFree, before);
  }
}

TEST_F(EffectsTest, ParticlesKeepTheirReserveForForcedSpawns) {
  WorldVector p = {0, 1000, 0};
  // Stops one above the reserve, so the next unforced spawn is the last to succeed. After it the
  // same call returns -1, and only a final argument of 1 reaches into the reserve.
  while (gParticlesFree > FX_PARTICLE_RESERVE + 1)
    ASSERT_EQ(fxSpawnParticle(&p, nullptr, nullptr, FX_P_SPRITE | FX_P_SPRITE_PASS, 10, 0, 1, 5000, 0), 0);
  EXPECT_EQ(fxSpawnParticle(&p, nullptr, nullptr, FX_P_SPRITE, 10, 0, 1, 5000, 0), 0);  // 513 free
  EXPECT_EQ(gParticlesFree, FX_PARTICLE_RESERVE);
  EXPECT_EQ(fxSpawnParticle(&p, nullptr, nullptr, FX_P_SPRITE, 10, 0, 1, 5000, 0), -1);
  EXPECT_EQ(fxSpawnParticle(&p, nullptr, nullptr, FX_P_SPRITE, 10, 0, 1, 5000, 1), 0);
  // Their lifetime over, every one goes back to the pool.
  run(5100);
  EXPECT_EQ(gParticlesFree, FX_PARTICLES);
}

TEST_F(EffectsTest, AParticleFallsAndStopsAtItsLifetime) {
  WorldVector p = {0, 100000, 0}, v = {1000, 0, 0};
  ASSERT_EQ(fxSpawnParticle(&p, &v, nullptr, FX_P_GRAVITY, 0, 0, 1, 1000, 0), 0);
  const Particle& q = gParticles[fxActiveParticleHead()];
  // Ten frames of 40 ms. The limits below are loose to allow for stepping: 3,864 * 0.4 is about
  // 1,546 for the speed, and half of that times 0.4 is about 309 for the drop.
  run(400, 40);
  EXPECT_EQ(q.position.x, 400);             // 1,000 units a second for 0.4 s
  EXPECT_LT(q.velocity.y, -1400);           // 3,864 units/s^2 for 0.4 s
  EXPECT_LT(q.position.y, 100000 - 200);
  run(700);
  EXPECT_EQ(gParticlesFree, FX_PARTICLES);
}

TEST_F(EffectsTest, AnAnimatedEffectShowsEachFrameOnceAndEnds) {
  // EXP3 has two frames.
  WorldVector p = {1000, 2000, 3000};
  // One pass at 100 ms a frame lasts 200 ms, so the second frame shows after 120 ms and the
  // tracker is free after 240 ms.
  ASSERT_EQ(fxSpawnEffect(FX_FLASH_EXP3, nullptr, 0, &p, 100, 1), 0);
  Tracker& t = gTrackers[fxActiveTrackerHead()];
  SceneNode* first = t.firstNode;
  ASSERT_NE(first, nullptr);
  ASSERT_NE(obSibling(first), nullptr);
  EXPECT_EQ(t.currentNode, first);
  EXPECT_FALSE(first->flags & OB_NODE_HIDDEN);
  EXPECT_TRUE(obSibling(first)->flags & OB_NODE_HIDDEN);
  run(120);
  EXPECT_EQ(t.currentNode, obSibling(first));
  EXPECT_TRUE(first->flags & OB_NODE_HIDDEN);
  // Each frame is a node of its own, so the position has to be right on the one now shown, not
  // just on the first.
  EXPECT_EQ(t.currentNode->position.y, 2000);
  run(120);
  EXPECT_EQ(gTrackersFree, FX_TRACKERS);
}

TEST_F(EffectsTest, AnEndlessLoopEndsOnceItsOwnerIsDetached) {
  SceneNode* o = makeOwner(0, 5000, 0);
  WorldVector at = {0, 0, 0};
  // A count of 0 repeats without end: 2,000 ms would be ten passes of the two 100 ms frames, and
  // the tracker is still held.
  ASSERT_EQ(fxSpawnEffect(FX_FLASH_EXP3, o, 0, &at, 100, 0), 0);
  run(2000);
  EXPECT_EQ(gTrackersFree, FX_TRACKERS - 1);
  fxDetachObject(o);
  run(200);
  EXPECT_EQ(gTrackersFree, FX_TRACKERS);
}

TEST_F(EffectsTest, AFlashFollowsItsOwnerAndEndsWithIt) {
  SceneNode* o = makeOwner(1000, 5000, 0);
  WorldVector offset = {0, 0, 300};
  // The 1,000 ms frame time is far longer than the 80 ms run here, so the release at the end comes
  // from the detach and not from the effect running out.
  ASSERT_EQ(fxSpawnEffect(FX_MUZZLE_FLASH, o, 0, &offset, 1000, 0), 0);
  Tracker& t = gTrackers[fxActiveTrackerHead()];
  WorldVector moved = {2000, 5000, 0};
  obSetPosition(o, &moved);
  run(40);
  // The owner's new x of 2,000 plus the offset (0, 0, 300), although the effect was spawned while
  // the owner stood at 1,000.
  EXPECT_EQ(t.currentNode->position.x, 2000);
  EXPECT_EQ(t.currentNode->position.z, 300);
  fxDetachObject(o);
  run(40);
  EXPECT_EQ(gTrackersFree, FX_TRACKERS);
}

TEST_F(EffectsTest, AGasFireGrowsToAFifthOfItsOwner) {
  SceneNode* o = makeOwner(0, 50000, 0);
  // Set by hand so the expected size does not depend on the model: a fifth of 10,000 is 2,000.
  o->radius = 10000;
  WorldVector at = {0, 0, 0};
  ASSERT_EQ(fxSpawnEffect(FX_PLASMA2, o, 0, &at, 100, 0), 0);
  Tracker& t = gTrackers[fxActiveTrackerHead()];
  EXPECT_NEAR(t.currentNode->radius, 2000, 1);
  // The next frame is scaled at the update after it is shown.
  run(160);
  // Of the four updates in 160 ms, the third, at 120 ms, passes the 100 ms frame time and the
  // fourth scales the node then shown.
  EXPECT_NE(t.currentNode, t.firstNode);
  EXPECT_NEAR(t.currentNode->radius, 2000, 1);
  EXPECT_EQ(t.currentNode->position.y, 50000);
  fxDetachObject(o);
  run(40);
  EXPECT_EQ(gTrackersFree, FX_TRACKERS);
}

TEST_F(EffectsTest, ATrailEndsAfterItsOwnerStandsStillForFiveSeconds) {
  struct Case {
    int32_t type;
    bool leavesCloud;
  };
  for (Case c : {Case{FX_TRAIL, false}, Case{FX_MISSILE_TRAIL, true}}) {
    SCOPED_TRACE(c.type);
    SceneNode* o = makeOwner(0, 50000, 0);
    WorldVector offset = {0, 0, 0};
    Tracker* t = c.type == FX_TRAIL ? fxSpawnTrail(o, 1, &offset, 20000, 3, 100, 0)
                                    : fxSpawnMissileTrail(o, 1, &offset, 20000, 3, 100, 0, 1);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->priority, 1);
    // Moving 60 units a frame keeps it alive.
    for (int32_t k = 0; k < 100; k++) {
      WorldVector p = {o->position.x + 60, o->position.y, o->position.z};
      obSetPosition(o, &p);
      run(40);
    }
    EXPECT_EQ(activeOfType(c.type), 1);
    // Wobbling by 59 units counts as standing still.
    int32_t base = o->position.x;
    // The offsets alternate between 0 and 59 from a fixed base, so the owner never gets 60 units
    // away from where it stopped.
    for (int32_t k = 0; k < 124; k++) {
      WorldVector p = {base + (k % 2 ? 59 : 0), o->position.y, o->position.z};
      obSetPosition(o, &p);
      run(40);
    }
    // The trail is 8.96 s old by now, so the five seconds must count from the last real move: 124
    // frames of 40 ms are 4,960 ms, and the next 120 ms pass the limit.
    EXPECT_EQ(activeOfType(c.type), 1) << "4.96 s still";
    run(120);
    EXPECT_EQ(activeOfType(c.type), 0);
    EXPECT_EQ(activeOfType(FX_CLOUD), c.leavesCloud ? 1 : 0);
    fxDetachObject(o);
    // Long enough for the cloud left by the missile trail to run out as well, so the next case
    // starts with a full pool.
    run(70000);
    EXPECT_EQ(gTrackersFree, FX_TRACKERS);
    // makeOwner overwrites this pointer on the next pass and TearDown frees only the last owner,
    // so each case frees its own and clears it against a second free.
    obFreeObject(owner);
    owner = nullptr;
  }
}

TEST_F(EffectsTest, ATrailSegmentHandsOverAndFadesWhereItWasLeft) {
  SceneNode* o = makeOwner(0, 50000, 0);
  WorldVector offset = {0, 0, -500};
  Tracker* first = fxSpawnTrail(o, 7, &offset, 1000, 4, 100, 0);
  ASSERT_NE(first, nullptr);
  for (int32_t k = 0; k < 30; k++) {
    WorldVector p = {o->position.x + 1000, o->position.y, o->position.z};
    obSetPosition(o, &p);
    run(40);
  }
  // A new segment was started at the owner, the first was left behind.
  EXPECT_EQ(first->owner, nullptr);
  EXPECT_GE(activeOfType(FX_TRAIL), 2);
  // Strictly between 0 and 1 means the abandoned segment is partway through its fade and still
  // holds its tracker.
  EXPECT_GT(first->fade, 0.0f);
  EXPECT_LT(first->fade, 1.0f);
  fxDetachObject(o);
  run(5000);
  EXPECT_EQ(activeOfType(FX_TRAIL), 0);
}

TEST_F(EffectsTest, CloudsDriftByTheBandOfTheirHeight) {
  struct Band {
    int32_t above;
    WorldVector drift;
  };
  // Below zero the drift equals that at 0. The z part appears at 6,000 and 59,999 but is gone at
  // 108,000, and at 200,000 nothing moves.
  const Band kBands[] = {
      {-5000, {0, 720, 0}}, {0, {0, 720, 0}},       {6000, {0, 960, 600}}, {59999, {0, 2160, 2400}},
      {108000, {0, 240, 0}}, {200000, {0, 0, 0}},
  };
  for (const Band& b : kBands) {
    WorldVector d;
    fxCloudDrift(b.above, &d);
    EXPECT_EQ(d.x, b.drift.x) << b.above;
    EXPECT_EQ(d.y, b.drift.y) << b.above;
    EXPECT_EQ(d.z, b.drift.z) << b.above;
  }
}

// Seeds right before the spawn, so the burst depends on the seed alone, and returns the puff
// positions ms later. Callers rebuild the pools between calls so that just one explosion is in the
// list.
std::vector<WorldVector> burstAfter(uint32_t seed, int32_t ms) {
  pfSrand(seed);
  WorldVector at = {50000, 20000, 50000};
  EXPECT_EQ(fxSpawnExplosion(&at), 0);
  Tracker* t = nullptr;
  for (int32_t i = fxActiveTrackerHead(); i != FX_NO_LINK; i = gTrackers[i].next)
    if (gTrackers[i].type == FX_EXPLOSION) t = &gTrackers[i];
  EXPECT_NE(t, nullptr);
  if (!t) return {};
  // Only the clock moves, with no update, because the puffs are worked out from the tracker and
  // the time. It is set back afterwards so the burst's age still counts from its spawn.
  gClock.nowMs += ms;
  std::vector<WorldVector> puffs(64);
  std::vector<int32_t> sprites(64);
  puffs.resize((size_t)fxBurstPuffs(t, puffs.data(), sprites.data(), 64));
  gClock.nowMs -= ms;
  return puffs;
}

TEST_F(EffectsTest, ASeededBurstRepeatsItsPuffs) {
  std::vector<WorldVector> a = burstAfter(42, 500);
  // 50 puffs, 20 a second gone.
  ASSERT_EQ(a.size(), 40u);
  fxFreePools();
  fxInitPools();
  std::vector<WorldVector> b = burstAfter(42, 500);
  ASSERT_EQ(b.size(), a.size());
  // Guards against a burst whose puffs all sit at the centre, which would pass both the repeat and
  // the distance checks.
  bool spread = false;
  for (size_t i = 0; i < a.size(); i++) {
    EXPECT_EQ(a[i].x, b[i].x);
    EXPECT_EQ(a[i].y, b[i].y);
    EXPECT_EQ(a[i].z, b[i].z);
    // Within the spread: 4,800 units a second for half a second.
    EXPECT_LE(std::abs(a[i].x - 50000), 2400);
    spread = spread || a[i].x != 50000;
  }
  EXPECT_TRUE(spread);
  // Another seed gives another cloud.
  fxFreePools();
  fxInitPools();
  std::vector<WorldVector> c = burstAfter(43, 500);
  ASSERT_EQ(c.size(), a.size());
  bool differs = false;
  for (size_t i = 0; i < a.size(); i++) differs = differs || c[i].x != a[i].x;
  EXPECT_TRUE(differs);
  // The burst is over when its puffs are: 50 at 20 a second.
  run(2600);
  EXPECT_EQ(activeOfType(FX_EXPLOSION), 0);
}

TEST_F(EffectsTest, AColumnWithNoRateIsRefused) {
  WorldVector at = {0, 0, 0};
  SceneNode* o = makeOwner(0, 0, 0);
  EXPECT_EQ(fxSpawnColumn(o, 0, &at, 60000, 0, 10), -1);
  EXPECT_EQ(fxSpawnColumn(o, 0, &at, 60000, 5, 0), -1);
  // A refused call must not keep a tracker.
  EXPECT_EQ(gTrackersFree, FX_TRACKERS);
  EXPECT_EQ(fxSpawnColumn(o, 0, &at, 60000, 5, 10), 0);
  EXPECT_EQ(activeOfType(FX_COLUMN), 1);
  fxDetachObject(o);
  run(40);
  EXPECT_EQ(activeOfType(FX_COLUMN), 0);
}

TEST_F(EffectsTest, ABreakUpWithoutParticlesStillThrowsPiecesAndAFlash) {
  SceneNode* o = makeOwner(0, 300000, 0);
  WorldVector p = {0, 0, 0};
  // Drains the pool to its reserve with particles that live 60 s, so none come back during the 6 s
  // run.
  while (gParticlesFree > FX_PARTICLE_RESERVE)
    ASSERT_EQ(fxSpawnParticle(&p, nullptr, nullptr, FX_P_SPRITE | FX_P_SPRITE_PASS, 10, 0, 1, 60000, 0), 0);
  SceneModel* debris = obLoadObject("DEB1");
  ASSERT_NE(debris, nullptr);
  FxBreakUp plane = {o, {0, 0, 24000}, 0, debris};
  pfSrand(3);
  EXPECT_EQ(fxPlaneBreakUp(&plane), 0);
  // Unchanged, so the break-up did not force its particles into the reserve.
  EXPECT_EQ(gParticlesFree, FX_PARTICLE_RESERVE);
  EXPECT_GT(fxDamageObjectsActive(), 0);
  EXPECT_EQ(activeOfType(FX_FLASH_EXP1), 1);
  run(6000);
  EXPECT_EQ(fxDamageObjectsActive(), 0);
  obFreeObject(debris);
}

TEST_F(EffectsTest, TheHundredAndFirstDamageObjectIsRefused) {
  SceneModel* debris = obLoadObject("DEB1");
  ASSERT_NE(debris, nullptr);
  WorldVector p = {0, 100000, 0};
  for (int32_t i = 0; i < FX_DAMAGE_OBJECTS; i++)
    ASSERT_EQ(fxSpawnDamageObject(debris, &p, nullptr, nullptr, 101, 10000, 0), 0) << i;
  EXPECT_EQ(fxSpawnDamageObject(debris, &p, nullptr, nullptr, 101, 10000, 0), -1);
  // A model without a node of its own name gives no piece.
  fxFreeDamageObjects();
  // Emptied first, so the -1 below comes from the name and not from a full pool.
  fxInitDamageObjects();
  SceneModel* other = obLoadObject("EXP0");
  ASSERT_NE(other, nullptr);
  // Seven bytes are the six letters and the terminator. Only the model is renamed, so its nodes no
  // longer match it.
  memcpy(other->name, "NOSUCH", 7);
  EXPECT_EQ(fxSpawnDamageObject(other, &p, nullptr, nullptr, 101, 10000, 0), -1);
  EXPECT_EQ(fxDamageObjectsActive(), 0);
  obFreeObject(other);
  obFreeObject(debris);
}

}  // namespace

namespace {

// The flag is set before the base SetUp and cleared after the base TearDown, so the pools are
// built and freed in the same mode and later tests see it off.
class Effects2D : public EffectsTest {
 protected:
  void SetUp() override {
    gClient2D = 1;
    EffectsTest::SetUp();
  }
  void TearDown() override {
    EffectsTest::TearDown();
    gClient2D = 0;
  }
};

TEST_F(Effects2D, TheFlatClientStartsNoTrailsOrFlashesAndShowsFireByColour) {
  SceneNode* o = makeOwner(0, 50000, 0);
  WorldVector offset = {0, 0, 0};
  EXPECT_EQ(fxSpawnTrail(o, 1, &offset, 1000, 3, 100, 0), nullptr);
  EXPECT_EQ(fxSpawnWake(o, 1, &offset, 1000, 3, 0), nullptr);
  WorldVector at = {0, 500, 0};
  EXPECT_EQ(fxSpawnExplosion(&at), 0);
  EXPECT_EQ(activeOfType(FX_EXPLOSION), 1);
  EXPECT_EQ(activeOfType(FX_FLASH_EXP0), 0);
  // A fire puff keeps its kind and turns red, then orange, then its own colour.
  ASSERT_EQ(fxSpawnSmoke(&at, 10, 10000, FX_S_FIRE, nullptr), 0);
  // The explosion's tracker is active too, so this relies on the newest tracker being at the head.
  Tracker& t = gTrackers[fxActiveTrackerHead()];
  EXPECT_EQ(t.key, 10);
  EXPECT_EQ(t.colour, 0x0000FF);
  run(40 * 6);
  // Red is the low byte: FF red, 86 green and 06 blue make orange. The later 0 stands for no
  // override, leaving the sprite its own colour.
  EXPECT_EQ(t.colour, 0x0686FF);
  run(40 * 6);
  EXPECT_EQ(t.colour, 0);
  EXPECT_EQ(t.key, 10);
}

}  // namespace
