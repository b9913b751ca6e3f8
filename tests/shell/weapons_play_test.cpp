// The player's weapons as he switches them in an offline flight of the
// program, with the demo data's bomber: the salvo key (F9), the salvo's size
// (.SALVO) and the time between its bombs (.DELAY) decide how the bombs
// leave the bay; the gunners' key (T) decides whether the turrets fire at an
// enemy beside the bomber. Keys go to the main window as key messages; the
// commands through the chat line's entry point (cmSubmitLine: the 3D
// client's chat entry cannot be typed into yet).
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "flight/plane_record.h"
#include "flight/plane_state.h"
#include "scene/grid.h"
#include "scene/model.h"
#include "scene/nodes.h"
#include "scene/transform.h"
#include "scene/place.h"
#include "weapons/gun_stations.h"
#include "weapons/projectile.h"
#include "weapons/projectile_pools.h"
#include "weapons/weapon_table.h"
#include "flight_session.h"

namespace {

constexpr uint32_t kKeyB = 48;   // the ordnance trigger (hold-down)
constexpr uint32_t kKeyO = 24;   // the bomb-bay doors
constexpr uint32_t kKeyT = 20;   // the gunners clear or on safe
constexpr uint32_t kKeyF9 = 67;  // the salvo on or off
constexpr int32_t kBombsLoadout = 1;  // the B17's 12 x 500 lb
constexpr int32_t kGunsLoadout = 0;

class WeaponsPlay : public FlightSession {
 protected:
  void bomber(int32_t loadout) {
    fmSetPlaneNumber(fcFindPlaneType("B17"));
    cmSubmitLine(loadout == kBombsLoadout ? ".ORD 1" : ".ORD 0");
    enterFlight("B17", 6000);
  }
  // A key pressed for one frame, as the keyboard sends it.
  void press(uint32_t scan) {
    postKey(scan, true);
    frame(40);
    postKey(scan, false);
    frame(40);
  }
  void fly(int32_t ms) {
    for (int32_t t = 0; t < ms; t += 40) frame(40);
  }
  // The fire times of the bombs in the air, in order.
  static std::vector<int32_t> bombs() {
    std::vector<int32_t> times;
    for (Projectile* p = wpListFirst(kListFlying); p; p = wpListNext(p))
      if (p->weapon->ordnanceKind == kOrdBombs) times.push_back(p->fireTime);
    std::sort(times.begin(), times.end());
    return times;
  }
  // Rounds left in the bomber's turrets.
  static int32_t turretRounds() {
    int32_t n = 0;
    for (int32_t p = 0; p < 6; p++) n += std::max(0, wpTurretRounds(p));
    return n;
  }
};

// The gaps between the bombs released after the first `from`.
std::vector<int32_t> gaps(const std::vector<int32_t>& times, size_t from) {
  std::vector<int32_t> out;
  for (size_t i = from + 1; i < times.size(); i++) out.push_back(times[i] - times[i - 1]);
  return out;
}

TEST_F(WeaponsPlay, TheSalvoKeyAndCommandsReleaseTheBombsAsSet) {
  bomber(kBombsLoadout);
  press(kKeyO);
  fly(2000);  // the doors open
  // Without the salvo one press drops one bomb.
  press(kKeyB);
  fly(1000);
  ASSERT_EQ(bombs().size(), 1u);
  // The salvo on: three bombs half a second apart.
  press(kKeyF9);
  cmSubmitLine(".SALVO 3");
  cmSubmitLine(".DELAY 500");
  press(kKeyB);
  fly(2000);
  std::vector<int32_t> dropped = bombs();
  ASSERT_EQ(dropped.size(), 4u);
  for (int32_t gap : gaps(dropped, 1)) EXPECT_NEAR(gap, 500, 40);
  // A second between them.
  cmSubmitLine(".DELAY 1000");
  press(kKeyB);
  fly(3000);
  dropped = bombs();
  ASSERT_EQ(dropped.size(), 7u);
  for (int32_t gap : gaps(dropped, 4)) EXPECT_NEAR(gap, 1000, 40);
  // Two in the next salvo.
  cmSubmitLine(".SALVO 2");
  press(kKeyB);
  fly(3000);
  EXPECT_EQ(bombs().size(), 9u);
  // The salvo off again: one at a time.
  press(kKeyF9);
  press(kKeyB);
  fly(2000);
  EXPECT_EQ(bombs().size(), 10u);
}

TEST_F(WeaponsPlay, TheGunnersFireOnlyWhenClearedByTheirKey) {
  bomber(kGunsLoadout);
  int32_t loaded = turretRounds();
  ASSERT_GT(loaded, 0) << "the bomber's turrets are armed";
  // An enemy fighter keeps station above the bomber's tail. Without remote
  // players or drones nothing gives another aircraft a country yet: the
  // test names the fighter's.
  SceneModel* model = obLoadObject("SPIT5");
  ASSERT_NE(model, nullptr);
  obLinkObject(model);
  static SceneNode* enemy;
  enemy = obFirstNode(model);
  enemy->flags |= OB_NODE_AIRCRAFT;
  ASSERT_EQ(obGridInsert(1, enemy), 1);
  wpSetCountryReader([](SceneNode* n) -> int32_t {
    if (n == enemy) return gOwnCountry == 1 ? 2 : 1;
    return n == (SceneNode*)plShapeObject(&gOwnPlane) ? gOwnCountry : -1;
  });
  auto keepStation = [&](int32_t ms) {
    for (int32_t t = 0; t < ms; t += 40) {
      // 300 ft above and 600 ft behind, in the bomber's own axes.
      SceneNode* own = (SceneNode*)plShapeObject(&gOwnPlane);
      const WorldVector offset = {0, 36000, -72000};
      WorldVector turned;
      obToWorld(&turned, &offset, &obOrientation(own)->angles);
      WorldVector at = {own->position.x + turned.x, own->position.y + turned.y, own->position.z + turned.z};
      obSetPosition(enemy, &at);
      obGridMove(enemy, 1);
      frame(40);
    }
  };
  press(kKeyT);
  ASSERT_TRUE(printed("\nGunners have weapons on Safe!!"));
  keepStation(5000);
  EXPECT_EQ(turretRounds(), loaded) << "gunners on safe hold their fire";
  press(kKeyT);
  ASSERT_TRUE(printed("\nGunners are Clear to Fire!"));
  keepStation(5000);
  EXPECT_LT(turretRounds(), loaded) << "cleared, they fire at the enemy";
  wpSetCountryReader(nullptr);
  obGridRemove(enemy);
  obFreeObject(model);
}

}  // namespace
