// Shooting at the field in an offline flight: the aircraft starts in a dive
// aimed at a ground object of the generated field, the trigger key fires the
// guns, and the rounds damage the object until it is destroyed, leaving its
// smoke and fire in the effect pools.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/keys.h"
#include "core/session_flags.h"
#include "devices/keymap.h"
#include "flight/flight_start.h"
#include "flight/fly_step.h"
#include "flight/plane_record.h"
#include "flight/surface.h"
#include "scene/ground_objects.h"
#include "scene/height.h"
#include "scene/model.h"
#include "scene/refs.h"
#include "scene/scene.h"
#include "shell/session.h"
#include "shell_fixture.h"
#include "weapons/damage_model.h"
#include "weapons/effects.h"
#include "weapons/gun_stations.h"
#include "weapons/hit_tests.h"
#include "weapons/projectile_pools.h"
#include "weapons/trigger.h"
#include "weapons/weapon_table.h"
#include "weapons/weapons.h"

namespace {

SceneNode* ownNode() { return (SceneNode*)obRefGet(gOwnPlane.shape); }

uint32_t keyMessage(HoldDown h) {
  const int32_t key = gKeyMap.holdDown[h];
  return (uint32_t)(key & 0x7F) << 16 | (uint32_t)((key & 0x80) ? 1 : 0) << 24;
}
void holdTrigger(HoldDown h, bool down) { down ? kbKeyDown(keyMessage(h)) : kbKeyUp(keyMessage(h)); }

// The object of the field that falls to the fewest rounds (and is
// not too small to aim at from a moving aircraft).
constexpr int32_t kLeastRadius = 2000;
int32_t weakestObject() {
  int32_t best = -1;
  for (int32_t i = 0; i < gGroundObjectCount; i++) {
    SceneNode* n = gGroundObjectNodes[i];
    if (!n || (n->flags & OB_NODE_HIDDEN) || n->kind < OB_KIND_FIRST_SOLID || gGroundObjectStrength[i] <= 0) continue;
    if (n->radius < kLeastRadius) continue;
    // Not below the ground (an object the field left unplaced).
    const int32_t ground = obGroundHeight(&n->position);
    if (ground == OB_NO_HEIGHT || n->position.y < ground - 120) continue;
    if (best < 0 || gGroundObjectStrength[i] < gGroundObjectStrength[best]) best = i;
  }
  return best;
}

// Effects running within 20,000 units of a point (trackers and particles).
int32_t effectsNear(const WorldVector& at) {
  auto near = [&at](const WorldVector& p) {
    return std::fabs((double)p.x - at.x) < 20000 && std::fabs((double)p.y - at.y) < 20000 &&
           std::fabs((double)p.z - at.z) < 20000;
  };
  int32_t n = 0;
  for (int32_t i = fxActiveTrackerHead(); i != FX_NO_LINK; i = gTrackers[i].next) n += near(gTrackers[i].position);
  for (int32_t i = fxActiveParticleHead(); i != FX_NO_LINK; i = gParticles[i].next) n += near(gParticles[i].position);
  return n;
}

class GroundFire : public ShellTest {
 protected:
  void SetUp() override {
    for (const char* f : {"MISC.BIN", "tvawt3.trn", "tvawt3.TEX"})
      std::filesystem::copy_file(std::string(TV_GAME_DIR) + "/" + f, f);
    useCockpitArt();
    ASSERT_EQ(ssStartSession(SS_OFFLINE, 0, nullptr), 0);
  }
  void TearDown() override {
    gNextFlight.startPoseSet = 0;
    fmSetAirStartAltitude(0);
  }
  void frame(int32_t ms) {
    ShellTest::now += (uint32_t)ms;
    ASSERT_EQ(ssFrame(), 0);
  }
  // A flight starting in a dive at the object: so far back and so far above
  // it (feet) with the nose on it.
  void diveAt(const SceneNode* target, double back, double above) {
    // World units to the flight's feet: x = -X / 120, y = Z / 120.
    const double x = -target->position.x / 120.0, y = target->position.z / 120.0;
    gNextFlight.startPoseSet = 1;
    gNextFlight.startPosition[0] = x;
    gNextFlight.startPosition[1] = y - back;
    gNextFlight.startPosition[2] = 0;
    gNextFlight.startAttitude[0] = -std::atan2(above, back);  // pitch, nose down
    gNextFlight.startAttitude[1] = 0;                          // roll
    gNextFlight.startAttitude[2] = 0;                          // heading: along y
    // The air start is so high above the surface the flight finds under the
    // start point.
    double ground = 0.0;
    fmSurfaceUnder(gNextFlight.startPosition, &ground);
    fmSetAirStartAltitude((int32_t)std::lround(above + target->position.y / 120.0 - ground));
    gEnterFlight = 1;
    frame(40);
    ASSERT_EQ(gFlying, 1);
  }
  // Eight cannon on the aircraft's centre line.
  void arm() {
    const WorldVector centre = {0, 0, 0};
    wpResetOrdnance();
    ASSERT_EQ(wpLoadStation(ownNode(), kGun, 1, 500, 0, kStationTrigger1 | kStationRepeat, &centre, 0, 4), 0);
    for (int station = 1; station < kGuns; station++)
      ASSERT_EQ(wpLoadStation(ownNode(), kGun, 1, 500, station, kStationTrigger1 | kStationRepeat, &centre,
                              station * 33, 4),
                0);
    wpRecountStations();
  }
  static constexpr int kGun = 36;  // 20 mm cannon
  static constexpr int kGuns = 8;
};

TEST_F(GroundFire, RoundsAimedAtAGroundObjectDamageAndDestroyIt) {
  int32_t plane = fcFindPlaneType("SPIT5");
  ASSERT_GT(plane, 0);
  fmSetPlaneNumber(plane);
  ASSERT_GT(gGroundObjectCount, 0) << "the generated field has ground objects";
  const int32_t index = weakestObject();
  ASSERT_GE(index, 0);
  SceneNode* target = gGroundObjectNodes[index];
  const double strength = gGroundObjectStrength[index];

  diveAt(target, 500, 500);
  arm();
  // The pilot holds the aircraft where the dive began and corrects his aim
  // by where the last round went (the rounds leave a little below the nose).
  double pose[3], attitude[3];
  memcpy(pose, gOwnPlane.position, sizeof pose);
  memcpy(attitude, gOwnPlane.attitude, sizeof attitude);
  auto hold = [&] {
    memcpy(gOwnPlane.position, pose, sizeof pose);
    memcpy(gOwnPlane.attitude, attitude, sizeof attitude);
    for (int i = 0; i < 3; i++) gOwnPlane.velocity[i] = gOwnPlane.bodyRates[i] = 0.0;
  };
  auto pitchOf = [](double x, double y, double z) { return std::atan2(y, std::hypot(x, z)); };
  holdTrigger(HD_FIREGUNS, true);
  bool damaged = false;
  double firstError = 0.0, lastError = 0.0;
  int32_t corrected = -1;
  for (int f = 0; f < 100 && !(target->flags & OB_NODE_HIDDEN); f++) {
    hold();
    frame(40);
    if (gGroundObjectStrength[index] < strength) damaged = true;
    Projectile* round = wpListFirst(kListFlying);  // the newest
    if (!round || round->serial == corrected) continue;
    corrected = round->serial;
    // A young round only: one near its target says nothing of the aim.
    const double fromNose = std::hypot((double)round->position.y - ownNode()->position.y,
                                       (double)round->position.z - ownNode()->position.z);
    const double toTarget = std::hypot((double)round->position.y - target->position.y,
                                       (double)round->position.z - target->position.z);
    if (fromNose > toTarget) continue;
    const WorldVector& v = round->velocity;
    const double error =
        pitchOf((double)target->position.x - round->position.x, (double)target->position.y - round->position.y,
                (double)target->position.z - round->position.z) -
        pitchOf(v.x, v.y, v.z);
    if (firstError == 0.0) firstError = error;
    lastError = error;
    attitude[0] += error / 2;
  }
  holdTrigger(HD_FIREGUNS, false);
  frame(40);
  EXPECT_LT(std::fabs(firstError), 0.2) << "the first rounds went near the object";
  EXPECT_LT(std::fabs(lastError), 0.01) << "the aim held on the object";
  EXPECT_TRUE(damaged) << "the rounds damaged the object";
  EXPECT_TRUE(target->flags & OB_NODE_HIDDEN) << "the object was destroyed";
  EXPECT_LE(gGroundObjectStrength[index], 0.0);
  EXPECT_GT(effectsNear(target->position), 10) << "smoke, fire and debris where it stood";
}

// The field's guns are gun stations standing on its nodes. A field unloaded
// in flight (the arena changing its terrain) takes them along: the next
// frames run on without them, and the field loaded again has its own.
TEST_F(GroundFire, TheFieldsGunStationsGoWithTheField) {
  int32_t plane = fcFindPlaneType("SPIT5");
  ASSERT_GT(plane, 0);
  fmSetPlaneNumber(plane);
  fmSetAirStartAltitude(3000);
  gEnterFlight = 1;
  for (int f = 0; f < 60 && wpActiveGunStations() == 0; f++) frame(40);
  ASSERT_GT(wpActiveGunStations(), 0) << "no gun station near the field";
  wdUnloadField();
  EXPECT_EQ(wpActiveGunStations(), 0) << "stations outlived the nodes they stand on";
  for (const GunStation& s : gGunStations) EXPECT_EQ(s.owner, nullptr);
  for (int f = 0; f < 10; f++) frame(40);
  ASSERT_EQ(wdLoadField("tvawt3.trn", "tvawt3"), 0);
  for (int f = 0; f < 60 && wpActiveGunStations() == 0; f++) frame(40);
  EXPECT_GT(wpActiveGunStations(), 0) << "the field loaded again has no guns";
}

}  // namespace
