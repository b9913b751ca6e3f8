// Hits turned into reports on the generated field: the frames the server
// receives over a loopback link (gun rounds batched 16 to a message, sent
// after 500 ms or when the target changes; explosive hits singly), and the
// damage a hit does offline. Also the polygon test against a ground object.
#include "shell/links.h"
#include <cstring>
#include <functional>
#include <vector>

#include "field_fixture.h"
#include "net/connection.h"
#include "net/message_layer.h"
#include "net/msgdefs.h"
#include "net/net.h"
#include "weapons/damage_model.h"
#include "weapons/hit_tests.h"
#include "weapons/projectile.h"
#include "weapons/projectile_pools.h"
#include "weapons/weapons_imports.h"
#include "weapons/weapon_table.h"

namespace {

// One received message, flattened so that a test can compare its values by index. The slots are
// widened to 64 bits so that signed and unsigned slot values compare alike.
struct Frame {
  uint32_t id;
  std::vector<int64_t> slots;
};
std::vector<Frame> gFrames;
int gServerSide = -1;

// Handler for the server's end of the link. The slot count comes from the message definition's
// format, so an id with no definition still leaves a frame, only without slots. The cap of 64
// leaves room for a full batch of 2 + 3 x 16 = 50 slots, and the cast through int32_t keeps
// negative values negative.
int record(int, MessageRecord* r) {
  const MessageDef* def = nmFindMessage(FAMILY_WP, (int)r->id);
  int n = def ? nmSlotCount(def->format) : 0;
  Frame f{r->id, {}};
  for (int i = 0; i < n && i < 64; i++) f.slots.push_back((int32_t)r->slot[i]);
  gFrames.push_back(f);
  return 0;
}

// Keeps the server's end of the connection, which online() waits for before it installs the
// handlers, then hands the event on so that the message layer still prepares its channel.
int onAccept(int connection, const uint8_t* bytes, int32_t count, int event) {
  gServerSide = connection;
  return nmResetChannel(connection, bytes, count, event);
}

// Two aircraft nodes the flight would answer for: player ids 100 and 200;
// the first is the player's own when he flies. Their hit grid has a
// fuselage of part 6 along the middle.
SceneNode gAircraft[2];
// Shared by both aircraft. A cell holds the part number plus one, and 0 means no part there.
uint8_t gGrid[kHitGridBytes];
int gHitsTaken;
SceneNode* ownAircraft() { return &gAircraft[0]; }

// Finds the first named weapon that has every bit of flags and none of without. The tests thus
// depend on a weapon's kind, not on a fixed table index; SetUp stops the test if the result is -1.
int weaponWith(uint32_t flags, uint32_t without) {
  for (int i = 0; i < kWeaponCount; i++) {
    const WeaponRecord& w = kWeaponTable[i];
    if ((w.flags & flags) == flags && !(w.flags & without) && w.className[0]) return i;
  }
  return -1;
}

// Each test starts offline with empty batches and two aircraft standing still. online() adds the
// loopback server, and flyFirst() makes the first aircraft the player's own; tests that need
// neither call neither.
class HitReports : public FieldTest {
 protected:
  void SetUp() override {
    FieldTest::SetUp();
    gFrames.clear();
    gServerSide = -1;
    wpInitPools();
    wpResetHitBatches();
    for (int i = 0; i < 2; i++) {
      gAircraft[i] = SceneNode{};
      gAircraft[i].flags = OB_NODE_AIRCRAFT;
      gAircraft[i].radius = 1600;
      gAircraft[i].position = {100000 * (i + 1), 20000, 50000};
    }
    // Starts from a copy of the current links, so only the two replaced below change. flyFirst()
    // does the same later and so keeps these two.
    WeaponsImports links = gWeaponsImports;
    links.hitAircraft = [](SceneNode* node, WpHitAircraft* out) {
      // Any other node, a ground object for instance, is answered with 0 and so is not taken for
      // one of the two aircraft.
      if (node != &gAircraft[0] && node != &gAircraft[1]) return 0;
      out->id = node == &gAircraft[0] ? 100 : 200;
      // The previous position equals the present one, so the aircraft has no motion of its own and
      // a round's relative speed is simply the round's speed.
      out->previous = node->position;
      out->hitGrid = gGrid;
      return 1;
    };
    links.countHitTaken = [] { gHitsTaken++; };
    gHitsTaken = 0;
    memset(gGrid, 0, sizeof gGrid);
    // Fills columns 2 to 29 of row 16 in layer 2. The value 7 is part 6 plus one.
    for (int c = 2; c < 30; c++) gGrid[c + kHitGridColumns * (16 + kHitGridRows * 2)] = 7;
    wpSetImports(&links);
    gun = weaponWith(kWfGunRound, kWfExplosive);
    bomb = weaponWith(kWfExplosive, kWfGunRound);
    ASSERT_GE(gun, 0);
    ASSERT_GE(bomb, 0);
  }
  void TearDown() override {
    ssWireProgram(SS_PROGRAM_3D);
    arSetOwnPlayerId(0);
    wpResetHitBatches();
    // client stays at -1 in the offline tests, so the network is closed down only where online()
    // opened a connection.
    if (client > 0) {
      gGameConnection = -1;
      ntCloseAll();
      ntShutdown();
      nmShutdown();
      ntSetListenAddress(nullptr);
    }
    gNetworkActive = 0;
    gFlying = 0;
    wpFreePools();
    FieldTest::TearDown();
  }

  // A network game whose server is the other end of a loopback link.
  void online() {
    ASSERT_EQ(ntInit(20, 32000), 0);
    ASSERT_EQ(nmInit(20), 0);
    ASSERT_EQ(wpRegisterMessages(), 0);
    ntSetListenAddress("127.0.0.1");
    // Port 0 leaves the choice of a free port to the system; ntLocalPort reads back the one to
    // connect to.
    int listener = ntListen(0, CONNECT_TCP, onAccept, nmReceive, nullptr);
    ASSERT_GT(listener, 0);
    ConnectParams params = {CONNECT_TCP, nmResetChannel, nmReceive, nullptr};
    client = ntConnect("127.0.0.1", ntLocalPort(listener), &params);
    ASSERT_GT(client, 0);
    // The accept callback runs inside the polling, so the server's end is known only after some
    // polls. The handlers below need that connection number.
    ASSERT_TRUE(pollUntil([] { return gServerSide > 0; }));
    // The same recorder takes ids 0 to 15, so a message the test did not expect shows up in
    // gFrames too and spoils the count.
    for (int id = 0; id < 16; id++) nmSetChannelHandler(gServerSide, FAMILY_WP, id, record);
    gGameConnection = client;
    gNetworkActive = 1;
  }
  // Gives up after 400 polls, so a message that does not arrive fails the test instead of hanging
  // it. The condition is asked once more at the end to give the result.
  static bool pollUntil(const std::function<bool()>& done) {
    for (int k = 0; k < 400 && !done(); k++) ntPoll(5);
    return done();
  }
  // Polls until the frames stop coming (a few quiet polls).
  static void settle() {
    // No real count equals this start value, so the first poll cannot pass as quiet. With nothing
    // arriving, settle() ends after five polls: one to note the count and four quiet ones.
    size_t seen = (size_t)-1;
    for (int quiet = 0; quiet < 4;) {
      ntPoll(5);
      if (gFrames.size() == seen) quiet++;
      else quiet = 0, seen = gFrames.size();
    }
  }

  // A round of the player's in flight at a point.
  Projectile shot(int weapon, uint32_t flags = kLaunchPlayerShot) {
    // The speed is 120 x 2000 units a second, which the reports give as 2000 feet a second. Both
    // positions are the origin, so a test of the hit geometry must set its own path.
    Projectile p{};
    p.weapon = wpWeapon(weapon);
    p.flags = flags;
    p.serial = 4321;
    p.velocity = {0, 0, 120 * 2000};
    p.position = {0, 0, 0};
    p.previousPosition = p.position;
    return p;
  }

  // Ground objects of the field whose kind counts for the score.
  static std::vector<SceneNode*> scoringObjects(size_t n) {
    // Can return fewer than n objects, as those without a node or a scoring kind are passed over;
    // callers check the size before they index the list.
    std::vector<SceneNode*> out;
    for (int32_t i = 0; i < gGroundObjectCount && out.size() < n; i++)
      if (wdKindScores(wdGroundObjectKind(i)) && gGroundObjectNodes[i]) out.push_back(gGroundObjectNodes[i]);
    return out;
  }

  // The player flying the first aircraft.
  static void flyFirst() {
    WeaponsImports link = gWeaponsImports;
    link.ownObject = ownAircraft;
    wpSetImports(&link);
    // The same id that the hitAircraft link gives for the first aircraft, so both ways of asking
    // agree on who the player is.
    arSetOwnPlayerId(100);
    gFlying = 1;
  }

  int gun = -1, bomb = -1;
  int client = -1;
};

TEST_F(HitReports, SeventeenRoundsOnOneAircraftMakeOneFullBatchAndLeaveOneWaiting) {
  online();
  Projectile p = shot(gun);
  // The sixteenth hit fills the batch and sends it; the seventeenth opens a new one with a count
  // of 1. The clock stands still, so age plays no part.
  for (int i = 0; i < 17; i++) wpApplyHit(&p, &gAircraft[0], i % 4, 0);
  settle();
  ASSERT_EQ(gFrames.size(), 1u);
  EXPECT_EQ(gFrames[0].id, (uint32_t)wpHIT_SCORED_ON_BADGUY);
  ASSERT_GE(gFrames[0].slots.size(), 2u + 3 * 16);
  EXPECT_EQ(gFrames[0].slots[0], 100);
  EXPECT_EQ(gFrames[0].slots[1], 16);
  // Slot 0 is the target and slot 1 the count; each hit then takes three slots for weapon, part
  // and speed. The last one, i = 15, lies in slots 47 to 49.
  for (int i = 0; i < 16; i++) {
    EXPECT_EQ(gFrames[0].slots[2 + 3 * i], gun);
    EXPECT_EQ(gFrames[0].slots[3 + 3 * i], i % 4);
    EXPECT_EQ(gFrames[0].slots[4 + 3 * i], 2000) << "feet a second, relative to the aircraft";
  }
  EXPECT_EQ(wpHitBatch(kHitBatchAircraft)->count, 1);
  // The total covers the 16 hits sent and leaves out the one still waiting.
  EXPECT_EQ(wpHitTotal(), 16);
}

TEST_F(HitReports, AHitOnAnotherAircraftSendsTheWaitingBatchAtOnce) {
  online();
  Projectile p = shot(gun);
  wpApplyHit(&p, &gAircraft[0], 3, 0);
  wpApplyHit(&p, &gAircraft[0], 4, 0);
  // The change of target from 100 to 200 sends the two waiting hits, and this hit becomes the
  // first entry of the next batch.
  wpApplyHit(&p, &gAircraft[1], 5, 0);
  settle();
  ASSERT_EQ(gFrames.size(), 1u);
  EXPECT_EQ(gFrames[0].slots[0], 100);
  EXPECT_EQ(gFrames[0].slots[1], 2);
  const HitBatch* waiting = wpHitBatch(kHitBatchAircraft);
  EXPECT_EQ(waiting->count, 1);
  EXPECT_EQ(waiting->target, 200);
  EXPECT_EQ(waiting->entries[0].part, 5);
}

TEST_F(HitReports, ASingleHitIsSentOnceItIsOlderThanHalfASecond) {
  online();
  Projectile p = shot(gun);
  wpApplyHit(&p, &gAircraft[1], 7, 0);
  const int32_t made = gClock.nowMs;
  // An age of exactly 500 ms is not yet enough; the batch goes at 501. The clock is moved by hand,
  // and the flush has to be called for the age to be looked at.
  for (int32_t at : {made + 40, made + 500}) {
    gClock.nowMs = at;
    wpFlushDueHitBatches();
  }
  settle();
  EXPECT_TRUE(gFrames.empty());
  gClock.nowMs = made + 501;
  wpFlushDueHitBatches();
  settle();
  ASSERT_EQ(gFrames.size(), 1u);
  EXPECT_EQ(gFrames[0].slots[0], 200);
  EXPECT_EQ(gFrames[0].slots[1], 1);
  EXPECT_EQ(gFrames[0].slots[3], 7);
}

TEST_F(HitReports, ABombNearThreeObjectsReportsEachInTurn) {
  online();
  std::vector<SceneNode*> objects = scoringObjects(3);
  ASSERT_EQ(objects.size(), 3u);
  Projectile p = shot(bomb);
  p.serial = 0x1234;
  int32_t distances[3] = {0, 1200, 2400};
  for (int i = 0; i < 3; i++) wpApplyHit(&p, objects[i], 0, distances[i]);
  // Each object brings two messages, the weapon's end and then the hit, so three objects make six.
  // Settling afterwards would show a seventh.
  ASSERT_TRUE(pollUntil([] { return gFrames.size() >= 6; }));
  settle();
  ASSERT_EQ(gFrames.size(), 6u);
  for (int i = 0; i < 3; i++) {
    const Frame& destroyed = gFrames[2 * i];
    const Frame& hit = gFrames[2 * i + 1];
    EXPECT_EQ(destroyed.id, (uint32_t)wpWEAPON_DESTROYED);
    // Only the low 16 bits carry the serial that is checked here.
    EXPECT_EQ(destroyed.slots[0] & 0xFFFF, 0x1234);
    EXPECT_EQ(hit.id, (uint32_t)wpWEAPON_HIT_OBJECT);
    EXPECT_EQ(hit.slots[0], bomb);
    EXPECT_EQ(hit.slots[1], wdGroundObjectIndex(objects[i]));
    // Distances are reported in feet at 120 units a foot: 0, 1200 and 2400 become 0, 10 and 20.
    EXPECT_EQ(hit.slots[2], distances[i] / 120);
  }
  EXPECT_EQ(wpHitBatch(kHitBatchObjects)->count, 0) << "explosive hits are never batched";
}

TEST_F(HitReports, RoundsOnGroundObjectsGoInTheObjectBatch) {
  online();
  std::vector<SceneNode*> objects = scoringObjects(2);
  ASSERT_EQ(objects.size(), 2u);
  Projectile p = shot(gun);
  wpApplyHit(&p, objects[0], 0, 0);
  wpApplyHit(&p, objects[0], 0, 0);
  wpApplyHit(&p, &gAircraft[0], 2, 0);  // the other batch: nothing flushed
  // The first hit on a second object is what sends the two waiting for objects[0]. The aircraft
  // hit in between waits in its own batch and counts as no change of target here.
  wpApplyHit(&p, objects[1], 0, 0);
  settle();
  ASSERT_EQ(gFrames.size(), 1u);
  EXPECT_EQ(gFrames[0].id, (uint32_t)wpHIT_SCORED_ON_OBJECT);
  EXPECT_EQ(gFrames[0].slots[0], wdGroundObjectIndex(objects[0]));
  EXPECT_EQ(gFrames[0].slots[1], 2);
  EXPECT_EQ(wpHitBatch(kHitBatchAircraft)->count, 1);
  EXPECT_EQ(wpHitBatch(kHitBatchObjects)->target, wdGroundObjectIndex(objects[1]));
}

TEST_F(HitReports, ShotsOfOtherPlayersSendNothing) {
  online();
  std::vector<SceneNode*> objects = scoringObjects(1);
  ASSERT_EQ(objects.size(), 1u);
  for (int weapon : {gun, bomb}) {
    Projectile p = shot(weapon, kLaunchRemote | kLaunchGivenVelocity);
    wpApplyHit(&p, &gAircraft[0], 1, 0);
    wpApplyHit(&p, objects[0], 0, 100);
    SceneNode* list[kHitCandidates];
    EXPECT_EQ(wpGatherCandidates(&p, list, kHitCandidates), 0);
    EXPECT_EQ(wpGatherBlastCandidates(&p, list, kHitCandidates), 0);
  }
  // Well past the 500 ms limit, so a batch wrongly started for these shots would be sent now,
  // ahead of the marker.
  gClock.nowMs += 1000;
  wpFlushDueHitBatches();
  send_wpHIT_RECEIVED(client, 1, 1);  // a marker: once it is here, nothing else came
  ASSERT_TRUE(pollUntil([] { return !gFrames.empty(); }));
  settle();
  ASSERT_EQ(gFrames.size(), 1u);
  EXPECT_EQ(gFrames[0].id, (uint32_t)wpHIT_RECEIVED);
  EXPECT_EQ(wpHitBatch(kHitBatchAircraft)->count, 0);
}

TEST_F(HitReports, OfflineARoundDamagesTheGroundObjectItHits) {
  std::vector<SceneNode*> objects = scoringObjects(1);
  ASSERT_EQ(objects.size(), 1u);
  int32_t index = wdGroundObjectIndex(objects[0]);
  double before = gGroundObjectStrength[index];
  ASSERT_GT(before, 0.0);
  ASSERT_EQ(dmLoadWeaponsTxt("."), 0);  // no file here: every weapon does 2 points
  Projectile p = shot(gun);
  wpApplyHit(&p, objects[0], 0, 0);
  // online() was not called, so the hit is taken straight off the object's strength instead of
  // being reported.
  EXPECT_DOUBLE_EQ(gGroundObjectStrength[index], before - 2.0);
  EXPECT_EQ(wpHitBatch(kHitBatchObjects)->count, 0) << "nothing is batched offline";
}

TEST_F(HitReports, ARoundThroughAGroundObjectHitsItAndOneAboveItDoesNot) {
  std::vector<SceneNode*> objects = scoringObjects(1);
  ASSERT_EQ(objects.size(), 1u);
  SceneNode* object = objects[0];
  const WorldVector c = object->position;
  const int32_t r = object->radius;
  ASSERT_GT(r, 0);
  Projectile p = shot(gun);
  p.hitRadius = 10;
  // Level through the object's lower half, from well outside to well past.
  p.previousPosition = {c.x - 3 * r, c.y + r / 8, c.z + 7};
  p.position = {c.x + 3 * r, c.y + r / 8, c.z + 7};
  WorldVector point{};
  ASSERT_EQ(wpObjectHit(&p, object, &point), 1);
  EXPECT_GT(point.x, c.x - r);
  EXPECT_LT(point.x, c.x + r);
  EXPECT_EQ(point.z, c.z + 7);
  // Only the height changes: three radii above the centre, the same level path clears the object.
  p.previousPosition.y = p.position.y = c.y + 3 * r;
  EXPECT_EQ(wpObjectHit(&p, object, &point), 0);
  SceneNode* list[2] = {object, nullptr};
  int32_t part = -1;
  EXPECT_EQ(wpHitTest(&p, list, 1, &part, &point), nullptr);
  p.previousPosition.y = p.position.y = c.y + r / 8;
  EXPECT_EQ(wpHitTest(&p, list, 1, &part, &point), object);
  // A ground object has no hit grid, so its part is given as 0 in place of the -1 set beforehand.
  EXPECT_EQ(part, 0);
}

TEST_F(HitReports, ARoundAlongAnAircraftFindsThePartInItsGrid) {
  SceneNode* plane = &gAircraft[1];
  Projectile p = shot(gun);
  p.hitRadius = 20;
  // Along the aircraft's x axis through its centre, a little above the middle layer.
  const WorldVector c = plane->position;
  p.previousPosition = {c.x - 6000, c.y + 50, c.z};
  p.position = {c.x + 6000, c.y + 50, c.z};
  SceneNode* list[2] = {plane, nullptr};
  int32_t part = -1;
  WorldVector point{};
  EXPECT_EQ(wpHitTest(&p, list, 1, &part, &point), plane);
  // The grid holds 7 here; wpHitTest takes off the one and gives the part itself, unlike
  // wpNearestPart.
  EXPECT_EQ(part, 6);
  // Beside the fuselage the grid is empty: the sphere touches, no part is hit.
  p.previousPosition.z = p.position.z = c.z + 1200;
  EXPECT_EQ(wpHitTest(&p, list, 1, &part, &point), nullptr);
  // A shot from the aircraft itself passes through it.
  p.previousPosition.z = p.position.z = c.z;
  // The path is again the one that hit part 6, so the launcher alone makes the difference.
  p.launcher = plane;
  EXPECT_EQ(wpHitTest(&p, list, 1, &part, &point), nullptr);
}

TEST_F(HitReports, ThePlayerIsACandidateOnlyForShotsThatMayHitHim) {
  flyFirst();
  Projectile p = shot(gun, kLaunchHitTest | kLaunchHitsObjects);
  p.position = {gAircraft[0].position.x + 30000, gAircraft[0].position.y - 30000, gAircraft[0].position.z};
  SceneNode* list[kHitCandidates];
  const int withoutPlayer = wpGatherCandidates(&p, list, kHitCandidates);
  for (int i = 0; i < withoutPlayer; i++) EXPECT_NE(list[i], &gAircraft[0]);
  p.flags |= kLaunchHitsPlayer;
  // The player is added behind the other candidates, so his place in the list is the old count.
  ASSERT_EQ(wpGatherCandidates(&p, list, kHitCandidates), withoutPlayer + 1);
  EXPECT_EQ(list[withoutPlayer], &gAircraft[0]);
  // This puts the shot 50000 units from him on x, where 30000 was still within the search.
  p.position.x += 20000;  // beyond the search on one axis
  EXPECT_EQ(wpGatherCandidates(&p, list, kHitCandidates), withoutPlayer);
}

TEST_F(HitReports, ABombBurstingNearThePlayerHitsHimOnce) {
  flyFirst();
  Projectile p = shot(bomb, kLaunchHitTest | kLaunchHitsAircraft | kLaunchHitsObjects | kLaunchHitsPlayer);
  const WorldVector below = {gAircraft[0].position.x, gAircraft[0].position.y - 100, gAircraft[0].position.z};
  p.position = below;
  // The burst is 100 units below him, so the test means something only for a larger blast radius.
  ASSERT_GT(p.weapon->blastRadius, 100);
  wpGroundImpact(&p, &below);
  // The shot is flagged to hit both aircraft and the player, and he is an aircraft too; he must
  // still be counted once.
  EXPECT_EQ(gHitsTaken, 1);
}

}  // namespace
