// A bombing run with the Mustang's two 500 lb bombs: a take-off with the
// mouse as the stick held half back, a climbing turn toward an anti-aircraft
// gun position of the field, a run in at 300 ft, and B when the bombs would
// fall onto it; they fall, burst and destroy it.
#include "play/manual_pilot.h"

#include <cstring>

#include "scene/ground_objects.h"
#include "scene/nodes.h"
#include "weapons/trigger.h"
#include "weapons/weapon_table.h"

namespace {

using namespace manual;

constexpr double kPi = 3.14159265358979;

// A ground object of the field by name: its index, and its place in feet.
struct Target {
  int32_t index = -1;
  double x = 0, y = 0, height = 0;
};

Target findTarget(const char* name) {
  Target t;
  for (int32_t i = 0; i < gGroundObjectCount; i++) {
    const SceneNode* n = gGroundObjectNodes[i];
    if (!n || strncmp(n->name, name, sizeof n->name) != 0) continue;
    t.index = i;
    t.x = -n->position.x / 120.0, t.y = n->position.z / 120.0, t.height = n->position.y / 120.0;
  }
  return t;
}

// The pilot's hand on the mouse: the stick position (x, y) toward a bank
// and a pitch, easing off as they come; the stick's back pressure settles
// where the pitch holds (it starts where the take-off left it).
struct StickHand {
  double lastPitch = 0, lastBank = 0, back = 0.5;
  void toward(double wantBank, double wantPitch, double* x, double* y) {
    double pitchRate = (pitch() - lastPitch) / 0.04, bankRate = offBy(bank(), lastBank) / 0.04;
    lastPitch = pitch(), lastBank = bank();
    back = std::fmax(-1.0, std::fmin(1.0, back + (wantPitch - pitch()) / 500));
    *x = (wantBank - bank()) / 40 - bankRate / 150;
    *y = back + (wantPitch - pitch()) / 15 - pitchRate / 60;
  }
};

class Bombing : public PlaySession {
 protected:
  void hold(double wantBank, double wantPitch) {
    double x, y;
    hand_.toward(wantBank, wantPitch, &x, &y);
    stick(x, y);
  }
  StickHand hand_;
};

// The bearing from the aircraft to a point, as a heading (degrees): heading
// 0 runs along +y, 90 along -x.
double bearingTo(double x, double y) {
  return std::atan2(-(x - gOwnPlane.position[0]), y - gOwnPlane.position[1]) * 180 / kPi;
}

TEST_F(Bombing, TwoBombsDestroyAGunPositionOfTheField) {
  startOffline("P-51D Mustang", 1);
  const Target target = findTarget("F01G300");
  ASSERT_GE(target.index, 0);
  const double strength = gGroundObjectStrength[target.index];
  ASSERT_GT(strength, 0);
  int bombs = 0;
  for (int i = 0; i < kWeaponStations; i++) bombs += station(i)->record && station(i)->record->ordnanceKind == kOrdBombs;
  ASSERT_EQ(bombs, 2);

  // The take-off with the mouse as the stick, held half back (the tail
  // wheel stays down and steers, and the nose comes up by itself).
  const double field = altitudeFeet(), runway = heading();
  tap(kScanE);
  frames(50);
  stick(0, 0.5);
  tap(kScan0);
  RudderHand rudder;
  ASSERT_TRUE(frameUntil(
      [&] {
        if (!onGround() && altitudeFeet() > field + 50) return true;
        if (uint32_t key = rudder.next(runway)) tap(key);
        return false;
      },
      90000))
      << "no lift-off";
  tap(kScanG);
  tap(kScanS);

  // Throttled back to half, straight for the target at 300 ft.
  for (int i = 0; i < 10; i++) tap(kScanMinus);
  // Bombs away when they would fall onto the target.
  bool released = false;
  ASSERT_TRUE(frameUntil(
      [&] {
        double toGo = std::hypot(target.x - gOwnPlane.position[0], target.y - gOwnPlane.position[1]);
        double off = offBy(bearingTo(target.x, target.y), heading());
        double height = altitudeFeet() - target.height;
        // Banked toward the target, the more the higher (25 degrees from 150 ft).
        double limit = std::fmax(0.0, std::fmin(25.0, height / 6));
        double wantBank = std::fmax(-limit, std::fmin(limit, off * 2));
        double wantPitch = std::fmax(-4, std::fmin(8, 2 + (target.height + 300 - altitudeFeet()) / 20));
        hold(wantBank, wantPitch);
        double fall = std::sqrt(2 * std::fmax(height, 1.0) / 32.2);
        double travel = speedMph() * 1.4666 * fall;
        if (!released && std::fabs(off) < 3 && toGo < travel) {
          key(kScanB, true);  // a press lasts a frame or two
          released = true;
        }
        return released;
      },
      120000))
      << "never over the target";
  frames(2);
  key(kScanB, false);
  EXPECT_EQ(flying(kOrdBombs), 2) << "B did not drop both bombs";
  // The bombs fall and burst.
  frames(150);
  EXPECT_EQ(flying(kOrdBombs), 0);
  EXPECT_LE(gGroundObjectStrength[target.index], 0.0) << "the target stands, " << gGroundObjectStrength[target.index]
                                                      << " of " << strength << " left";
  EXPECT_EQ(gOwnPlane.flightEnded.value, 0);
}

}  // namespace
