// Firing in an offline flight: the stations loaded on the player's aircraft,
// the trigger step fires guns and drops a bomb, and the session's frames fly
// the rounds until they expire.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/clock.h"
#include "core/session_flags.h"
#include "flight/flight.h"
#include "flight/flight_start.h"
#include "flight/fly_step.h"
#include "flight/plane_record.h"
#include "flight/surface.h"
#include "scene/height.h"
#include "scene/refs.h"
#include "shell/session.h"
#include "shell_fixture.h"
#include "core/keys.h"
#include "devices/keymap.h"
#include "weapons/projectile_pools.h"
#include "weapons/trigger.h"
#include "weapons/weapon_table.h"
#include "weapons/weapons.h"

namespace {

SceneNode* ownNode() { return (SceneNode*)obRefGet(gOwnPlane.shape); }

// The trigger keys of the key map, held down and let go as the keyboard does.
uint32_t keyMessage(HoldDown h) {
  const int32_t key = gKeyMap.holdDown[h];
  return (uint32_t)(key & 0x7F) << 16 | (uint32_t)((key & 0x80) ? 1 : 0) << 24;
}
void holdTrigger(HoldDown h, bool down) { down ? kbKeyDown(keyMessage(h)) : kbKeyUp(keyMessage(h)); }

int countOf(int kind) {
  int n = 0;
  for (Projectile* p = wpListFirst(kListFlying); p; p = wpListNext(p)) n += p->weapon->ordnanceKind == kind;
  return n;
}

class WeaponsSession : public ShellTest {
 protected:
  void SetUp() override {
    std::filesystem::copy_file(std::string(TV_GAME_DIR) + "/MISC.BIN", "MISC.BIN");
    useCockpitArt();
    ASSERT_EQ(ssStartSession(SS_OFFLINE, 0, nullptr), 0);
    fmSetFlatWorld(1, 0.0, kSurfaceRunway);
  }
  void TearDown() override {
    fmSetFlatWorld(0, 0.0, 0);
  }
  void frame(int32_t ms) {
    ShellTest::now += (uint32_t)ms;
    ASSERT_EQ(ssFrame(), 0);
  }
};

}  // namespace

TEST_F(WeaponsSession, ThePlayerFiresTheGunsAndDropsABomb) {
  int32_t plane = fcFindPlaneType("SPIT5");
  ASSERT_GT(plane, 0);
  fmSetPlaneNumber(plane);
  fmSetAirStartAltitude(3000);
  gEnterFlight = 1;
  ASSERT_EQ(ssFrame(), 0);
  ASSERT_EQ(gFlying, 1);
  ASSERT_NE(ownNode(), nullptr);

  WorldVector left = {-600, 0, 0}, right = {600, 0, 0}, belly = {0, -200, 0};
  wpResetOrdnance();
  ASSERT_EQ(wpLoadStation(ownNode(), 7, 1, 300, 0, kStationTrigger1 | kStationRepeat, &left, 0, 4), 0);
  ASSERT_EQ(wpLoadStation(ownNode(), 7, 1, 300, 1, kStationTrigger1 | kStationRepeat, &right, 66, 4), 0);
  ASSERT_EQ(wpLoadStation(ownNode(), 67, 1, 0, 2, 0, &belly, 0, 0), 0);
  wpRecountStations();

  // A two-second burst: rounds leave at about 8 a second a gun.
  holdTrigger(HD_FIREGUNS, true);
  for (int f = 0; f < 50; f++) frame(40);
  holdTrigger(HD_FIREGUNS, false);
  frame(40);
  EXPECT_NEAR(wpShotsFired(), 2 * 2000 / 132, 4);
  ASSERT_GT(countOf(kOrdGuns), 0);
  Projectile* round = wpListFirst(kListFlying);
  WorldVector was = round->position;
  int32_t vy = round->velocity.y;
  frame(40);
  EXPECT_NE(round->position.z, was.z);
  EXPECT_LT(round->velocity.y, vy);  // falling

  // The bomb.
  holdTrigger(HD_FIRESPECIAL, true);
  frame(40);
  holdTrigger(HD_FIRESPECIAL, false);
  ASSERT_EQ(countOf(kOrdBombs), 1);
  EXPECT_EQ(wpStation(2)->rounds, 0);
  Projectile* bomb = nullptr;
  for (Projectile* p = wpListFirst(kListFlying); p; p = wpListNext(p))
    if (p->weapon->ordnanceKind == kOrdBombs) bomb = p;
  ASSERT_NE(bomb, nullptr);
  int32_t height = bomb->position.y, fallSpeed = bomb->velocity.y;
  for (int f = 0; f < 25; f++) frame(40);  // one second
  EXPECT_NEAR(bomb->velocity.y - fallSpeed, -3864, 200);
  EXPECT_LT(bomb->position.y, height - 1500);

  // The rounds' lives end (1,221 ms after the last left); the bomb falls
  // until it meets the ground or its own life runs out.
  for (int f = 0; f < 5; f++) frame(40);
  EXPECT_EQ(countOf(kOrdGuns), 0);
  EXPECT_EQ(countOf(kOrdBombs), 1);
  for (int f = 0; f < 1000 && countOf(kOrdBombs); f++) frame(100);
  EXPECT_EQ(countOf(kOrdBombs), 0);
  EXPECT_EQ(wpListCount(kListFlying), 0);
  EXPECT_EQ(wpListCount(kListLocalFree) + wpListCount(kListLoaded), kLocalProjectiles);
}
