// The wp family over a loopback link: every message round-trips through
// the message layer with the family's table, and hostile input from a
// scripted peer (ids past the table, weapons and parts out of range,
// negative distances, unknown targets, country 7) damages no wrong player.
#include "net/connection.h"
#include "net/message_layer.h"
#include "net/msgdefs.h"
#include "platform/os/pf_rand.h"
#include "weapons/weapons.h"
#include "weapons/wp_messages.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

struct Call {
  const char* what;
  std::vector<int64_t> values;
};
std::vector<Call> gCalls;
int gServerSide = -1;

void note(const char* what, std::initializer_list<int64_t> v) { gCalls.push_back({what, v}); }

// The two head-to-head players the host knows: id 100 in slot 0, id 200 in slot 1.
const WpLinks kLinks = {
    [](int32_t w, int32_t s, const WorldVector* p, const WorldVector* v, uint32_t f, int32_t o) {
      note("shot", {w, s, p->x, p->y, p->z, v->x, v->y, v->z, f, o});
    },
    [](int32_t w, int32_t s, const WorldVector* p, const WorldVector* v, uint32_t f, int32_t t, int32_t o) {
      note("guided", {w, s, p->x, p->y, p->z, v->x, v->y, v->z, f, t, o});
    },
    [](int32_t serial) { note("destroyed", {serial}); },
    [](int32_t w, int32_t n) { note("hitSound", {w, n}); },
    [](int32_t slot, int32_t w, const WorldVector* p) { note("gunFire", {slot, w, p->x, p->y, p->z}); },
    [](uint32_t mask, int32_t slot) { note("gunsFiring", {mask, slot}); },
    [](uint32_t id, int32_t* slot, int32_t* connection) {
      if (id != 100 && id != 200) return 0;
      *slot = id == 100 ? 0 : 1;
      *connection = gServerSide;
      return 1;
    },
    [](int32_t slot, const WpHitEntry* e, int32_t n) {
      Call c{"hitList", {slot, n}};
      for (int32_t i = 0; i < n; i++) c.values.insert(c.values.end(), {e[i].weapon, e[i].part, e[i].speed});
      gCalls.push_back(c);
      return (uint32_t)1 << e[0].part;
    },
    [](int32_t slot, int32_t w, int32_t part, int32_t distance, int32_t speed) {
      note("weaponHit", {slot, w, part, distance, speed});
      return 0u;
    },
    [](int32_t connection, int32_t slot, uint32_t parts) { note("planeDamage", {connection, slot, parts}); },
    []() { return (int32_t)gServerSide; },
};

int onAccept(int connection, const uint8_t* bytes, int32_t count, int event) {
  gServerSide = connection;
  return nmResetChannel(connection, bytes, count, event);
}

class WpLink : public ::testing::Test {
 protected:
  void SetUp() override {
    gCalls.clear();
    gServerSide = -1;
    ASSERT_EQ(ntInit(20, 32000), 0);
    ASSERT_EQ(nmInit(20), 0);
    ASSERT_EQ(wpRegisterMessages(), 0);
    wpSetLinks(&kLinks);
    ntSetListenAddress("127.0.0.1");
    int listener = ntListen(0, CONNECT_TCP, onAccept, nmReceive, nullptr);
    ASSERT_GT(listener, 0);
    ConnectParams params = {CONNECT_TCP, nmResetChannel, nmReceive, nullptr};
    client = ntConnect("127.0.0.1", ntLocalPort(listener), &params);
    ASSERT_GT(client, 0);
    ASSERT_TRUE(pollUntil([] { return gServerSide > 0; }));
  }
  void TearDown() override {
    wpSetLinks(nullptr);
    ntCloseAll();
    ntShutdown();
    nmShutdown();
    ntSetListenAddress(nullptr);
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
  // Sends and waits until the calls stop growing (a few quiet polls).
  static void settle() {
    size_t seen = (size_t)-1;
    for (int quiet = 0; quiet < 4;) {
      ntPoll(5);
      if (gCalls.size() == seen) quiet++;
      else quiet = 0, seen = gCalls.size();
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
  EXPECT_GT(send_wpGUIDED_WEAPON_FIRED(client, 60, -2, feet, fps, 1 | 3 << 5, 555, 98), 0);
  ASSERT_TRUE(pollUntil([] { return gCalls.size() >= 2; }));
  EXPECT_STREQ(gCalls[0].what, "shot");
  EXPECT_EQ(gCalls[0].values, (std::vector<int64_t>{7, 1234, 1200, 2400, 3600, 1200, 0, 0, 2 << 5, 99}));
  EXPECT_STREQ(gCalls[1].what, "guided");
  EXPECT_EQ(gCalls[1].values, (std::vector<int64_t>{60, -2, 1200, 2400, 3600, 1200, 0, 0, 1 | 3 << 5, 555, 98}));
}

TEST_F(WpLink, EveryArenaMessageRoundTrips) {
  int32_t at[3] = {-10, 30, 20};
  send_wpWEAPON_DESTROYED(client, 0x12345);  // a 16-bit serial on the wire
  send_wpHIT_RECEIVED(client, 12, 3);
  send_wpSHOOTING_BULLETS(client, 40, 3, at);
  send_wpSHOOTING_HARDPOINTS(client, 0x05000003u, 5);
  send_wpDESTROY_PLAYER_WEPS(client, 77);  // no handler: nothing happens
  WpHitEntry e[1] = {{5, 6, 700}};
  send_wpHIT_SCORED_ON_BADGUY(client, 100, 1, e);  // the server applies hits: ignored here
  send_wpWEAPON_HIT_OBJECT(client, 5, 12, 40, 9, 700);
  send_wpHIT_RECEIVED(client, 1, 1);  // the last: once it is here, all before it were handled
  ASSERT_TRUE(pollUntil([] { return gCalls.size() >= 5; }));
  settle();
  ASSERT_EQ(gCalls.size(), 5u);
  EXPECT_STREQ(gCalls[0].what, "destroyed");
  EXPECT_EQ(gCalls[0].values, (std::vector<int64_t>{0x2345}));
  EXPECT_EQ(gCalls[1].values, (std::vector<int64_t>{12, 3}));
  EXPECT_EQ(gCalls[2].values, (std::vector<int64_t>{3, 40, 1200, 2400, 3600}));
  EXPECT_EQ(gCalls[3].values, (std::vector<int64_t>{0x05000003, 5}));
}

TEST_F(WpLink, TheHostAppliesHitBatchesToThePlayerHit) {
  wpRegisterHthHandlers(0);
  WpHitEntry sixteen[16];
  for (int32_t i = 0; i < 16; i++) sixteen[i] = {3 + i, i, 600 + i};
  EXPECT_GT(send_wpHIT_SCORED_ON_BADGUY(client, 200, 16, sixteen), 0);
  EXPECT_GT(send_wpHIT_SCORED_ON_BADGUY(client, 100, 1, sixteen + 5), 0);
  EXPECT_EQ(send_wpHIT_SCORED_ON_BADGUY(client, 100, 17, sixteen), 0) << "more than a batch is never sent";
  EXPECT_GT(send_wpWEAPON_HIT_BADGUY(client, 30, 100, 45, 3, 70000, 500), 0);
  ASSERT_TRUE(pollUntil([] { return count("hitSound") >= 3; }));
  settle();
  std::vector<Call> lists, hits, sounds;
  for (const Call& c : gCalls) {
    if (std::string(c.what) == "hitList") lists.push_back(c);
    if (std::string(c.what) == "weaponHit") hits.push_back(c);
    if (std::string(c.what) == "hitSound") sounds.push_back(c);
  }
  ASSERT_EQ(lists.size(), 2u);
  EXPECT_EQ(lists[0].values[0], 1);   // player 200's slot
  EXPECT_EQ(lists[0].values[1], 16);
  EXPECT_EQ(lists[0].values[2 + 3 * 15], 18);
  EXPECT_EQ(lists[0].values[2 + 3 * 15 + 2], 615);
  EXPECT_EQ(lists[1].values, (std::vector<int64_t>{0, 1, 8, 5, 605}));
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].values, (std::vector<int64_t>{0, 30, 3, 45, 500}));
  // Each hit is answered to the player hit (here the same link): the sound of his hits.
  EXPECT_EQ(sounds.size(), 3u);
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
  frame(wpGUIDED_WEAPON_FIRED, {5, 1, 0, 0, 0, 0, 0, 0, 6 << 5, 2, 1});
  frame(wpWEAPON_FIRED, {255, 1, 0, 0, 0, 0, 0, 0, 1 << 5, 1});       // weapon 255
  frame(wpWEAPON_FIRED, {5, 1, 0x7FFFFFFF, 0x80000000, 0, 0, 0, 0, 1 << 5, 1});  // far away: held
  frame(wpSHOOTING_BULLETS, {5, 40, 0, 0, 0});                        // slot 40
  frame(wpHIT_RECEIVED, {200, 3});
  // A good message after them: once it is here, every frame before it was handled.
  send_wpHIT_RECEIVED(client, 149, 7);
  // Then garbage.
  uint32_t seed = 5;
  uint8_t junk[512];
  for (uint8_t& b : junk) b = (uint8_t)pfRandNext(&seed);
  ntSend(client, junk, sizeof junk);
  ASSERT_TRUE(pollUntil([] {
    for (const Call& c : gCalls)
      if (c.values == std::vector<int64_t>{149, 7}) return true;
    return false;
  }));
  settle();
  for (const Call& c : gCalls) {
    std::string what = c.what;
    EXPECT_NE(what, "weaponHit") << "a hostile hit was applied";
    EXPECT_NE(what, "gunFire");
    if (what == "hitSound") {
      // The one good entry is answered to its player; then the closing message.
      EXPECT_TRUE(c.values == (std::vector<int64_t>{6, 1}) || c.values == (std::vector<int64_t>{149, 7}));
    }
    EXPECT_NE(what, "guided");
    if (what == "hitList") {
      // Only the good entry of the mixed batch, on player 100's slot.
      EXPECT_EQ(c.values, (std::vector<int64_t>{0, 1, 6, 2, 300}));
    }
    if (what == "shot") {
      // Only the shot of a real country and weapon, its position held in range.
      EXPECT_EQ(c.values[0], 5);
      EXPECT_EQ(c.values[8], 1 << 5);
    }
  }
  // The link survives it all: a good message still arrives.
  gCalls.clear();
  send_wpHIT_RECEIVED(client, 12, 1);
  ASSERT_TRUE(pollUntil([] { return !gCalls.empty(); }));
  EXPECT_STREQ(gCalls[0].what, "hitSound");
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
  gCalls.clear();
  EXPECT_EQ(atClient, (std::vector<int64_t>{3, 0}));
  // The client's own lands in the host's slot 1, whatever slot it names.
  send_wpSHOOTING_HARDPOINTS(client, 0x7u, 0);
  ASSERT_TRUE(pollUntil([] { return !gCalls.empty(); }));
  EXPECT_STREQ(gCalls[0].what, "gunsFiring");
  EXPECT_EQ(gCalls[0].values, (std::vector<int64_t>{7, 1}));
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
  for (const Call& c : gCalls) {
    EXPECT_STRNE(c.what, "shot") << "the host's own shot came back as a remote one";
    EXPECT_STRNE(c.what, "destroyed");
  }
  // The client's shots are the host's remote shots.
  send_wpWEAPON_FIRED(client, 9, 77, at, v, 1 << 5, 200);
  ASSERT_TRUE(pollUntil([] { return !gCalls.empty(); }));
  EXPECT_STREQ(gCalls[0].what, "shot");
  EXPECT_EQ(gCalls[0].values[1], 77);
}

}  // namespace
