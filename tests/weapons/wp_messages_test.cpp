// The wp family over a loopback link, through the program's wiring: every
// message round-trips through the message layer with the family's table
// into the ordnance (remote shots flying, destroyed rounds gone, hit sounds
// queued) and the remote slots; hostile input from a scripted peer (ids past
// the table, weapons and parts out of range, negative distances, unknown
// targets, country 7) damages no wrong player.
#include "core/clock.h"
#include "core/matab.h"
#include "core/session_flags.h"
#include "core/steplog.h"
#include "net/connection.h"
#include "net/message_layer.h"
#include "net/msgdefs.h"
#include "net/net.h"
#include "platform/os/pf_rand.h"
#include "scene/archives.h"
#include "scene/model.h"
#include "shell/links.h"
#include "weapons/ordnance_handlers.h"
#include "weapons/projectile.h"
#include "weapons/projectile_pools.h"
#include "weapons/weapon_table.h"
#include "weapons/weapons.h"
#include "weapons/weapons_imports.h"
#include "weapons/wp_messages.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// What reached the head-to-head host's players.
struct Call {
  const char* what;
  std::vector<int64_t> values;
};
std::vector<Call> gCalls;
int gServerSide = -1;

void note(const char* what, std::initializer_list<int64_t> v) { gCalls.push_back({what, v}); }

// The two head-to-head players the host knows: id 100 in slot 0, id 200 in slot 1.
void hostPlayers() {
  WeaponsImports w = gWeaponsImports;
  w.hthFindPlayer = [](uint32_t id, int32_t* slot, int32_t* connection) {
    if (id != 100 && id != 200) return 0;
    *slot = id == 100 ? 0 : 1;
    *connection = gServerSide;
    return 1;
  };
  w.hthApplyHitList = [](int32_t slot, const WpHitEntry* e, int32_t n) {
    Call c{"hitList", {slot, n}};
    for (int32_t i = 0; i < n; i++) c.values.insert(c.values.end(), {e[i].weapon, e[i].part, e[i].speed});
    gCalls.push_back(c);
    return (uint32_t)1 << e[0].part;
  };
  w.hthApplyWeaponHit = [](int32_t slot, int32_t weapon, int32_t part, int32_t distance, int32_t speed) {
    note("weaponHit", {slot, weapon, part, distance, speed});
    return 0u;
  };
  w.hthSendPlaneDamage = [](int32_t connection, int32_t slot, uint32_t parts) {
    note("planeDamage", {connection, slot, parts});
  };
  w.hthClientConnection = []() { return (int32_t)gServerSide; };
  wpSetImports(&w);
}

int onAccept(int connection, const uint8_t* bytes, int32_t count, int event) {
  gServerSide = connection;
  return nmResetChannel(connection, bytes, count, event);
}

int32_t steps(const char* name) {
  int32_t n = 0;
  for (int32_t i = 0; i < ssStepCount(); i++) n += !strcmp(ssStepAt(i), name);
  return n;
}

int flyingShots() { return wpListCount(kListFlying); }

class WpLink : public ::testing::Test {
 protected:
  void SetUp() override {
    gCalls.clear();
    gServerSide = -1;
    ASSERT_EQ(obOpenArchives(TV_GAME_DIR "/def3d.trn", nullptr), 1);
    ASSERT_EQ(maInit(2000), 1);
    ASSERT_EQ(obInit(), 1);
    gClock = FrameClock{};
    gClock.nowMs = 100000;
    wpInit();
    // A hit sound just played: every one that arrives now waits in the queue.
    wpQueueHitSound(12, 1);
    ASSERT_EQ(wpQueuedHitSounds(), 0);
    ssClearStepLog();
    ASSERT_EQ(ntInit(20, 32000), 0);
    ASSERT_EQ(nmInit(20), 0);
    ASSERT_EQ(wpRegisterMessages(), 0);
    ntSetListenAddress("127.0.0.1");
    int listener = ntListen(0, CONNECT_TCP, onAccept, nmReceive, nullptr);
    ASSERT_GT(listener, 0);
    ConnectParams params = {CONNECT_TCP, nmResetChannel, nmReceive, nullptr};
    client = ntConnect("127.0.0.1", ntLocalPort(listener), &params);
    ASSERT_GT(client, 0);
    ASSERT_TRUE(pollUntil([] { return gServerSide > 0; }));
    hostPlayers();
  }
  void TearDown() override {
    ssWireProgram(SS_PROGRAM_3D);
    ntCloseAll();
    ntShutdown();
    nmShutdown();
    ntSetListenAddress(nullptr);
    wpShutdown();
    obShutdown();
    obCloseArchives();
    maFree();
  }
  static bool pollUntil(const std::function<bool()>& done) {
    for (int k = 0; k < 400 && !done(); k++) ntPoll(5);
    return done();
  }
  static size_t count(const char* what) {
    size_t n = 0;
    for (const Call& c : gCalls) n += std::string(c.what) == what;
    return n;
  }
  // Waits until nothing more arrives (a few quiet polls).
  static void settle() {
    auto state = [] { return std::vector<int64_t>{(int64_t)gCalls.size(), wpQueuedHitSounds(), flyingShots(), ssStepCount()}; };
    std::vector<int64_t> seen;
    for (int quiet = 0; quiet < 4;) {
      ntPoll(5);
      if (state() == seen) quiet++;
      else quiet = 0, seen = state();
    }
  }
  int client = -1;
};

TEST_F(WpLink, ShotsGoOutInServerAxesAndComeBackInWorldUnits) {
  WorldVector p = {1200, 2400, 3600}, v = {1200, 0, 0};
  int32_t feet[3], fps[3];
  wpToServerAxes(&p, feet);
  wpToServerAxes(&v, fps);
  EXPECT_EQ(feet[0], -10);
  EXPECT_EQ(feet[1], 30);
  EXPECT_EQ(feet[2], 20);
  EXPECT_EQ(fps[0], -10);
  EXPECT_EQ(fps[1], 0);
  EXPECT_EQ(fps[2], 0);
  EXPECT_GT(send_wpWEAPON_FIRED(client, 7, 1234, feet, fps, 2 << 5, 99), 0);
  EXPECT_GT(send_wpGUIDED_WEAPON_FIRED(client, 57, -2, feet, fps, 1 | 3 << 5, 555, 98), 0);
  ASSERT_TRUE(pollUntil([] { return flyingShots() >= 2; }));
  // Another player's shot flies in the ordnance, in world units.
  Projectile* shot = wpFindBySerial(1234);
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->weapon->id, 7);
  EXPECT_EQ(shot->position.x, 1200);
  EXPECT_EQ(shot->position.y, 2400);
  EXPECT_EQ(shot->position.z, 3600);
  EXPECT_EQ(shot->velocity.x, 1200);
  EXPECT_EQ(shot->country, 2);
  EXPECT_EQ(shot->ownerId, 99);
  EXPECT_TRUE(shot->flags & kLaunchRemote);
  // A guided one at a player this client does not know flies without a target.
  Projectile* guided = wpFindBySerial(-2);
  ASSERT_NE(guided, nullptr);
  EXPECT_EQ(guided->weapon->id, 57);
  EXPECT_EQ(guided->country, 3);
  EXPECT_EQ(guided->ownerId, 98);
  EXPECT_EQ(guided->target, nullptr);
}

TEST_F(WpLink, EveryArenaMessageRoundTrips) {
  WorldVector at = {0, 100000, 0}, still = {0, 0, 0};
  ASSERT_NE(wpSpawnRemoteShot(7, 0x2345, &at, &still, 1 << 5, 5), nullptr);
  int32_t feet[3] = {-10, 30, 20};
  send_wpWEAPON_DESTROYED(client, 0x12345);  // a 16-bit serial on the wire
  send_wpHIT_RECEIVED(client, 12, 3);
  send_wpSHOOTING_BULLETS(client, 40, 3, feet);
  send_wpSHOOTING_HARDPOINTS(client, 0x05000003u, 5);
  send_wpDESTROY_PLAYER_WEPS(client, 77);  // no handler: nothing happens
  WpHitEntry e[1] = {{5, 6, 700}};
  send_wpHIT_SCORED_ON_BADGUY(client, 100, 1, e);  // the server applies hits: ignored here
  send_wpWEAPON_HIT_OBJECT(client, 5, 12, 40, 9, 700);
  send_wpHIT_RECEIVED(client, 1, 1);  // the last: once it is here, all before it were handled
  ASSERT_TRUE(pollUntil([] { return wpQueuedHitSounds() >= 4; }));
  settle();
  EXPECT_EQ(wpFindBySerial(0x2345), nullptr) << "the destroyed round is gone";
  EXPECT_EQ(flyingShots(), 0);
  EXPECT_EQ(wpQueuedHitSounds(), 4) << "the victim hears his hits";
  EXPECT_EQ(steps("arSetSlotGunFire"), 1);
  EXPECT_EQ(steps("arSetSlotGunsFiring"), 1);
  EXPECT_TRUE(gCalls.empty()) << "the arena applies no hit here";
}

TEST_F(WpLink, TheHostAppliesHitBatchesToThePlayerHit) {
  wpRegisterHthHandlers(0);
  WpHitEntry sixteen[16];
  for (int32_t i = 0; i < 16; i++) sixteen[i] = {3 + i, i, 600 + i};
  EXPECT_GT(send_wpHIT_SCORED_ON_BADGUY(client, 200, 16, sixteen), 0);
  EXPECT_GT(send_wpHIT_SCORED_ON_BADGUY(client, 100, 1, sixteen + 5), 0);
  EXPECT_EQ(send_wpHIT_SCORED_ON_BADGUY(client, 100, 17, sixteen), 0) << "more than a batch is never sent";
  EXPECT_GT(send_wpWEAPON_HIT_BADGUY(client, 30, 100, 45, 3, 70000, 500), 0);
  // Each hit is answered to the player hit (here the same link): the sound of
  // his hits, 16 + 1 + 1 of them.
  ASSERT_TRUE(pollUntil([] { return wpQueuedHitSounds() >= 18; }));
  settle();
  std::vector<Call> lists, hits;
  for (const Call& c : gCalls) {
    if (std::string(c.what) == "hitList") lists.push_back(c);
    if (std::string(c.what) == "weaponHit") hits.push_back(c);
  }
  ASSERT_EQ(lists.size(), 2u);
  EXPECT_EQ(lists[0].values[0], 1);   // player 200's slot
  EXPECT_EQ(lists[0].values[1], 16);
  EXPECT_EQ(lists[0].values[2 + 3 * 15], 18);
  EXPECT_EQ(lists[0].values[2 + 3 * 15 + 2], 615);
  EXPECT_EQ(lists[1].values, (std::vector<int64_t>{0, 1, 8, 5, 605}));
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].values, (std::vector<int64_t>{0, 30, 3, 45, 500}));
  EXPECT_EQ(count("planeDamage"), 2u) << "the parts each batch destroyed are reported";
  EXPECT_EQ(wpQueuedHitSounds(), 18);
}

TEST_F(WpLink, HostileInputDamagesNoWrongPlayer) {
  wpRegisterHthHandlers(0);
  auto frame = [&](uint32_t id, std::initializer_list<uint32_t> slots) {
    MessageRecord r = {};
    r.family = FAMILY_WP, r.id = id;
    int k = 0;
    for (uint32_t s : slots) r.slot[k++] = s;
    // Ids past the table are framed by hand: the layer refuses to send them.
    static uint8_t bytes[NM_MAX_FRAME];
    static int32_t length;
    length = 0;
    if (nmSendFramed(client, &r, [](int, const uint8_t* b, int32_t n) {
          memcpy(bytes, b, (size_t)n);
          length = n;
          return n;
        }) == 0) {
      uint8_t raw[6] = {0x02, 0x00, 0x02, FAMILY_WP, (uint8_t)id, 0};
      raw[5] = (uint8_t)(FAMILY_WP + id);
      memcpy(bytes, raw, sizeof raw);
      length = sizeof raw;
    }
    ntSend(client, bytes, length);
  };
  frame(11, {1, 2, 3});                                // past the table
  frame(200, {});                                      // far past it
  frame(wpHIT_SCORED_ON_BADGUY, {300, 1, 5, 1, 100});  // unknown target
  frame(wpHIT_SCORED_ON_BADGUY, {0, 1, 5, 1, 100});    // target 0
  frame(wpHIT_SCORED_ON_BADGUY, {100, 0});             // no entries
  frame(wpHIT_SCORED_ON_BADGUY, {100, 3, 200, 1, 100, 5, 40, 100, 6, 2, 300});  // weapon 200, part 40: dropped
  frame(wpWEAPON_HIT_BADGUY, {30, 100, (uint32_t)-5, 3, 1, 1});      // negative distance
  frame(wpWEAPON_HIT_BADGUY, {30, 100, 5, 32, 1, 1});                // part 32
  frame(wpWEAPON_HIT_BADGUY, {151, 100, 5, 3, 1, 1});                // weapon 151
  frame(wpWEAPON_HIT_BADGUY, {30, 7, 5, 3, 1, 1});                   // no such player
  frame(wpWEAPON_FIRED, {5, 1, 0, 0, 0, 0, 0, 0, 7 << 5, 1});         // country 7
  frame(wpGUIDED_WEAPON_FIRED, {5, 2, 0, 0, 0, 0, 0, 0, 6 << 5, 2, 1});
  frame(wpWEAPON_FIRED, {255, 3, 0, 0, 0, 0, 0, 0, 1 << 5, 1});       // weapon 255
  frame(wpWEAPON_FIRED, {5, 4, 0x7FFFFFFF, 0x80000000, 0, 0, 0, 0, 1 << 5, 1});  // far away: held
  frame(wpSHOOTING_BULLETS, {5, 40, 0, 0, 0});                        // slot 40
  frame(wpHIT_RECEIVED, {200, 3});                                    // weapon 200
  // A good message after them: once it is here, every frame before it was handled.
  send_wpHIT_RECEIVED(client, 149, 7);
  // Then garbage.
  uint32_t seed = 5;
  uint8_t junk[512];
  for (uint8_t& b : junk) b = (uint8_t)pfRandNext(&seed);
  ntSend(client, junk, sizeof junk);
  // The one good entry of the mixed batch is answered to its player (1),
  // then the closing message (7).
  ASSERT_TRUE(pollUntil([] { return wpQueuedHitSounds() >= 8; }));
  settle();
  EXPECT_EQ(wpQueuedHitSounds(), 8);
  EXPECT_EQ(count("weaponHit"), 0u) << "a hostile hit was applied";
  EXPECT_EQ(steps("arSetSlotGunFire"), 0);
  for (const Call& c : gCalls) {
    if (std::string(c.what) == "hitList") {
      // Only the good entry of the mixed batch, on player 100's slot.
      EXPECT_EQ(c.values, (std::vector<int64_t>{0, 1, 6, 2, 300}));
    }
  }
  // Only the shot of a real country and weapon flies, its position held in range.
  EXPECT_EQ(flyingShots(), 1);
  Projectile* held = wpFindBySerial(4);
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->weapon->id, 5);
  EXPECT_EQ(held->country, 1);
  // The link survives it all: a good message still arrives.
  send_wpHIT_RECEIVED(client, 12, 1);
  ASSERT_TRUE(pollUntil([] { return wpQueuedHitSounds() == 9; }));
}

TEST_F(WpLink, HardpointsOfTheHostReachTheClientAsSlotZero) {
  wpRegisterHthHandlers(0);
  static std::vector<int64_t> atClient;
  atClient.clear();
  nmSetChannelHandler(client, FAMILY_WP, wpSHOOTING_HARDPOINTS, [](int, MessageRecord* r) {
    atClient = {(int64_t)r->slot[0], (int64_t)r->slot[1]};
    return 0;
  });
  send_wpSHOOTING_HARDPOINTS(LocalConnection, 0x3u, 9);  // the host's own, delivered locally
  ASSERT_TRUE(pollUntil([] { return !atClient.empty(); }));
  EXPECT_EQ(atClient, (std::vector<int64_t>{3, 0}));
  EXPECT_EQ(steps("arSetSlotGunsFiring"), 0) << "the host's own is not a remote slot's";
  // The client's own lands in one of the host's remote slots.
  send_wpSHOOTING_HARDPOINTS(client, 0x7u, 0);
  ASSERT_TRUE(pollUntil([] { return steps("arSetSlotGunsFiring") == 1; }));
}

TEST_F(WpLink, TheHostsOwnShotsGoToTheClientAndNotBackToItself) {
  wpRegisterHthHandlers(0);
  static std::vector<int64_t> atClient;
  atClient.clear();
  for (int id : {wpWEAPON_FIRED, wpWEAPON_DESTROYED})
    nmSetChannelHandler(client, FAMILY_WP, id, [](int, MessageRecord* r) {
      atClient.push_back(r->id);
      atClient.push_back((int32_t)r->slot[r->id == wpWEAPON_FIRED ? 1 : 0]);
      return 0;
    });
  int32_t at[3] = {1, 2, 3}, v[3] = {0, 0, 0};
  send_wpWEAPON_FIRED(LocalConnection, 9, 321, at, v, 1 << 5, 100);  // the host's own shot
  send_wpWEAPON_DESTROYED(LocalConnection, 321);
  ASSERT_TRUE(pollUntil([] { return atClient.size() >= 4; }));
  EXPECT_EQ(atClient, (std::vector<int64_t>{wpWEAPON_FIRED, 321, wpWEAPON_DESTROYED, 321}));
  settle();
  EXPECT_EQ(wpFindBySerial(321), nullptr) << "the host's own shot came back as a remote one";
  // The client's shots are the host's remote shots.
  send_wpWEAPON_FIRED(client, 9, 77, at, v, 1 << 5, 200);
  ASSERT_TRUE(pollUntil([] { return wpFindBySerial(77) != nullptr; }));
}

// A local shot of a weapon announced by its launch goes out to the game
// server as wpWEAPON_FIRED, in the server's axes.
TEST_F(WpLink, ALocalLaunchIsAnnouncedToTheServer) {
  static std::vector<int64_t> atServer;
  atServer.clear();
  nmSetChannelHandler(gServerSide, FAMILY_WP, wpWEAPON_FIRED, [](int, MessageRecord* r) {
    for (int k = 0; k < 10; k++) atServer.push_back((int32_t)r->slot[k]);
    return 0;
  });
  int weapon = -1;
  for (int w = 0; w < WP_WEAPON_IDS && weapon < 0; w++)
    if (wpWeapon(w) && (wpWeapon(w)->flags & kWfAnnounceFired) && wpWeaponShape(w)) weapon = w;
  ASSERT_GE(weapon, 0);
  Projectile* source = wpListFirst(kListLocalFree);
  ASSERT_NE(source, nullptr);
  source->weapon = wpWeapon(weapon);
  source->rounds = 1;
  LaunchInfo launch{};
  launch.flags = kLaunchLocal | kLaunchAnnounce | kLaunchGivenVelocity;
  launch.position = {1200, 2400, 3600};
  launch.carrierVelocity = {1200, 0, 0};
  launch.country = 2;
  launch.factor = 1.0;
  gNetworkActive = 1;
  gGameConnection = client;
  Projectile* p = wpSpawnProjectile(source, &launch, kListFlying, 42);
  gGameConnection = -1;
  gNetworkActive = 0;
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(pollUntil([] { return !atServer.empty(); }));
  EXPECT_EQ(atServer[0], weapon);
  EXPECT_EQ(atServer[1], p->serial);
  EXPECT_EQ((std::vector<int64_t>(atServer.begin() + 2, atServer.begin() + 5)), (std::vector<int64_t>{-10, 30, 20}));
  EXPECT_EQ(atServer[8], 2 << 5);
  EXPECT_EQ(atServer[9], 42);
}

}  // namespace
