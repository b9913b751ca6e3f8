// The offline game in a session over the generated terrain: the circuit
// drones of mission type 0, the time limit, the mission settings, the start
// of the bomber mission and the hits while offline.
#include <cmath>
#include <cstring>

#include "ai/ai_flight.h"
#include "ai/offline_slots.h"
#include "ai/pilot_hits.h"
#include "ai/pilot_registry.h"
#include "core/clock.h"
#include "core/session_flags.h"
#include "flight/fm_state.h"
#include "flight/misc_file.h"
#include "flight/plane_record.h"
#include "flight/plane_shape.h"
#include "flight/surface.h"
#include "offline_fixture.h"
#include "scene/viewer.h"
#include "weapons/damage_model.h"
#include "ai/gunners.h"
#include "flight/coords.h"
#include "weapons/hit_tests.h"
#include "weapons/projectile.h"
#include "weapons/projectile_pools.h"

namespace {

using Offline = OfflineWorld;

// The bound slots of the circuit drones.
std::vector<int32_t> boundSlots() {
  // The list is a snapshot in ascending slot order, so element 0 is the lowest bound slot. Take it
  // again after flying, since a frame can bind further slots.
  std::vector<int32_t> out;
  for (int32_t slot = 0; slot < ofSlotDroneCount(); slot++)
    if (ofSlotHasPlane(ofSlot(slot))) out.push_back(slot);
  return out;
}

const SceneNode* slotNode(int32_t slot) { return (const SceneNode*)plShapeObject(&ofSlot(slot)->record); }

TEST_F(Offline, ACircuitDroneStandsWhereItsCircleSaysEveryFrame) {
  start(0);
  fly(0.5);
  ASSERT_GE(boundSlots().size(), 3u);  // slots 0..2 come at once
  // fly(0.04) is exactly one step: 0.04 / 0.04 + 0.5 truncates to 1. The slots are listed afresh
  // each frame, so a drone bound during the loop is checked from its first frame.
  for (int frame = 0; frame < 50; frame++) {
    fly(0.04);
    for (int32_t slot : boundSlots()) {
      int32_t at[3];
      int16_t angles[3];
      // Evaluated at the clock value the frame has just used, which is why the positions below can
      // be compared exactly, without a tolerance.
      ofCircuitPoint(ofCircuit(slot), gClock.nowMs, at, angles);
      const SceneNode* n = slotNode(slot);
      ASSERT_NE(n, nullptr);
      EXPECT_EQ(n->position.x, at[0]) << slot;
      EXPECT_EQ(n->position.y, at[1]) << slot;
      EXPECT_EQ(n->position.z, at[2]) << slot;
    }
  }
  // The closed form: centre the field's spawn point plus the offsets, the
  // radius from speed and turn, a whole number of seconds round.
  const SlotDroneCircuit& c = ofCircuit(0);
  // The square is taken in 64 bits because a speed above 46340 would overflow int32_t before the
  // division brings the value down.
  EXPECT_EQ(c.radius, (int32_t)((int64_t)c.speed * c.speed / c.acceleration));
  EXPECT_EQ(c.period % 1000, 0);
  // The period is in milliseconds. Rounding a lap to whole seconds moves it by up to half a
  // second, hence the tolerance.
  EXPECT_NEAR(c.period / 1000.0, 2 * 3.14159 * c.radius / c.speed, 0.5);
  int32_t at[3], quarter[3];
  int16_t angles[3];
  ofCircuitPoint(c, 0, at, angles);
  ofCircuitPoint(c, c.period / 4, quarter, angles);
  // At time 0 the drone stands one radius from the centre along x, on the side opposite to
  // direction, so adding direction * radius recovers the centre. A quarter of a lap later it must
  // still be one radius from that point; 1% plus 2 units allows for rounding.
  double cx = at[0] + c.direction * c.radius, cz = at[2];
  EXPECT_NEAR(std::hypot(quarter[0] - cx, quarter[2] - cz), c.radius, c.radius * 0.01 + 2);
}

TEST_F(Offline, CircuitDronesFlyRoundTheFieldsCountedFromOne) {
  start(0);
  ASSERT_GE(gFieldCount, 1);
  EXPECT_EQ(ofCircuit(0).field, 1);
  for (int32_t slot = 0; slot < ofSlotDroneCount(); slot++) {
    EXPECT_GE(ofCircuit(slot).field, 1) << slot;
    EXPECT_LE(ofCircuit(slot).field, gFieldCount) << slot;
    // The first slots take one field each, in order. With three fields, slot 2 gets field 3, while
    // slot 3 may get any of 1 to 3.
    if (slot < gFieldCount) {
      EXPECT_EQ(ofCircuit(slot).field, slot + 1) << slot;
    }
  }
}

TEST_F(Offline, ADroneShotDownFliesOnANewCircleInTheSameFrameAndCounts) {
  start(0);
  fly(0.5);
  ASSERT_FALSE(boundSlots().empty());
  int32_t slot = boundSlots()[0];
  // A copy, not a reference: the respawn rewrites the slot's circuit in place, and the old one is
  // needed for the comparison.
  SlotDroneCircuit before = ofCircuit(slot);
  ofApplyDroneDamage(slot, 0x08000000);  // a wing: 80 points
  EXPECT_EQ(ofDamagePoints(slot), 80);
  EXPECT_NE(ofSlot(slot)->damageBits & 0x80001000, 0u);
  // The damage only marks the drone; the next frame counts the kill, clears the damage and binds
  // the slot again.
  fly(0.04);
  EXPECT_EQ(stKills(0), 1);
  EXPECT_TRUE(ofSlotHasPlane(ofSlot(slot)));
  EXPECT_EQ(ofDamagePoints(slot), 0);
  EXPECT_EQ(ofSlot(slot)->damageBits, 0u);
  EXPECT_NE(memcmp(&before, &ofCircuit(slot), sizeof before), 0);
  int32_t at[3];
  int16_t angles[3];
  ofCircuitPoint(ofCircuit(slot), gClock.nowMs, at, angles);
  EXPECT_EQ(slotNode(slot)->position.x, at[0]);
  // 20 points do not bring it down.
  ofApplyDroneDamage(slot, 0x1);
  // The respawn set the points back to 0, so these 20 stand alone and the kill count stays at 1.
  fly(0.04);
  EXPECT_EQ(stKills(0), 1);
}

TEST_F(Offline, ADroneThatMeetsTheGroundCountsNoKill) {
  start(0);
  fly(0.5);
  int32_t slot = boundSlots()[0];
  ofCircuit(slot).height = -120000;
  fly(0.04);
  EXPECT_EQ(stKills(0), 0);
  // A positive height shows that the circuit was drawn anew, as the old one would still hold
  // -120000.
  EXPECT_GT(ofCircuit(slot).height, 0);
  EXPECT_TRUE(ofSlotHasPlane(ofSlot(slot)));
}

TEST_F(Offline, EmptySlotsComeBackByTheRules) {
  start(0);
  fly(12);
  // The first three at once.
  ofEmptySlot(1);
  fly(0.04);
  EXPECT_TRUE(ofSlotHasPlane(ofSlot(1)));
  // A later one far from the player waits (10 s since the last respawn).
  ofCircuit(5).offsetX = 400000000;
  ofEmptySlot(5);
  // Five seconds stay inside the ten-second wait, which slot 1's return has just restarted.
  fly(5);
  EXPECT_FALSE(ofSlotHasPlane(ofSlot(5)));
  // One whose circle passes the player comes back within the proximity check.
  const SceneNode* own = (const SceneNode*)plShapeObject(gCurrentPlane);
  ASSERT_NE(own, nullptr);
  SlotDroneCircuit& c = ofCircuit(6);
  // With field 0 the offsets serve as world coordinates, and a radius of 0 shrinks the circle to
  // the player's own position.
  c.field = 0;
  c.offsetX = own->position.x, c.offsetZ = own->position.z, c.radius = 0;
  ofEmptySlot(6);
  fly(5.2);
  EXPECT_TRUE(ofSlotHasPlane(ofSlot(6)));
}

TEST_F(Offline, TheTimeLimitEndsTheFlightAtTheFirstFrameAtOrPastIt) {
  MissionSettings s;
  s.timeLimit = 1;
  start(2, 0, s);
  while (lab->Step()) {
  }
  EXPECT_EQ(lab->Figures().endReason, OF_TIME_UP_REASON);
  // Frames are 0.04 s apart, so the end falls in the single frame from 60.00 to 60.04 s; 1e-9
  // absorbs floating-point error.
  EXPECT_GE(lab->Figures().endTime, 60.0 - 1e-9);
  EXPECT_LT(lab->Figures().endTime, 60.04 + 1e-9);
  EXPECT_EQ(lines("You have run out of time! Game over."), 1);

  // A limit of 0 minutes ends the first frame.
  start(2);
  ofSetTimeLimit(0);
  ofSetTimeLimitOn(1);
  EXPECT_FALSE(lab->Step());
  EXPECT_EQ(lab->Figures().endReason, OF_TIME_UP_REASON);
}

TEST_F(Offline, TheSettingsKeepTheirRanges) {
  // Too many wingmen are cut to 3, but a negative number is ignored: clamping it would have given
  // 0.
  ofSetWingmen(5);
  EXPECT_EQ(ofGetWingmen(), 3);
  ofSetWingmen(-1);
  EXPECT_EQ(ofGetWingmen(), 3);
  ofSetLevel(1);
  // Levels out of range are ignored at both ends. Had 3 been clamped, the level would now read 2.
  ofSetLevel(3);
  ofSetLevel(-1);
  EXPECT_EQ(ofGetLevel(), 1);
  MissionSettings s = alone();
  s.wingmen = 3;
  start(1, 0, s);
  fly(0.1);
  ASSERT_NE(oFlite::PlayerFlight(), nullptr);
  // Three wingmen and the player himself make four.
  EXPECT_EQ(oFlite::PlayerFlight()->MemberCount(), 4);
  EXPECT_EQ(oFlite::PlayerFlight()->CountLive(), 4);
}

TEST_F(Offline, TheBomberMissionStartsInTheAirWithTheBombersAhead) {
  MissionSettings s = alone();
  // alone() asks for no enemy groups, which would leave out the bombers; -1 lifts that override.
  s.enemyGroups = -1;
  start(3, 0, s);
  fly(1);
  double ground = 0;
  fmSurfaceUnder(gCurrentPlane->position, &ground);
  // Height is index 2 in the flight model's position, whereas scene nodes carry it in y.
  EXPECT_GE(gCurrentPlane->position[2] - ground, 7000);
  int32_t bombers = 0;
  for (int i = 0; i < aiPilotCount(); i++) {
    PilotBase* p = aiPilotAt(i);
    if (!p || p->Kind() != kAiDronePilot || p->side == gOwnCountry) continue;
    const char* type = static_cast<AiPilot*>(p)->PlaneName();
    bombers += !strcmp(type, "B17") || !strcmp(type, "JU88A");
  }
  EXPECT_EQ(bombers, 4);
}

// ---- Hits while offline ----

TEST_F(Offline, AHitTakenByThePlayerCountsOnce) {
  MissionSettings s = alone();
  s.enemyGroups = 1;
  s.enemyMembers = 1;
  s.protect = false;
  start(1, 0, s);
  fly(0.1);
  AiPilot* enemy = nullptr;
  for (int i = 0; i < aiPilotCount(); i++)
    if (PilotBase* p = aiPilotAt(i); p && p->Kind() == kAiDronePilot && p->side != gOwnCountry)
      enemy = static_cast<AiPilot*>(p);
  ASSERT_NE(enemy, nullptr);
  SceneNode* own = (SceneNode*)plShapeObject(gCurrentPlane);
  // Part 3 is read here because the hit below is applied to part 3. The value is copied, as the
  // strengths change in place.
  double before = aiPlayerStrength()[3];
  int32_t taken = stHitsTaken();
  // One round of the enemy's gun reaches the player's aircraft through the
  // weapons' hit code.
  WorldVector at = own->position, velocity = {0, 0, 100000};
  Projectile* round = wpSpawnAiShot(gunOf("SPIT5"), 0, &at, &velocity, kForwardGunShot, 0, 200, enemy->side, enemy->id, 0);
  ASSERT_NE(round, nullptr);
  // The hit is applied directly, without flying the round, so the count depends neither on aim nor
  // on further frames.
  wpApplyHit(round, own, 3, 0);
  EXPECT_EQ(stHitsTaken(), taken + 1);
  EXPECT_LT(aiPlayerStrength()[3], before);
}

// A weapon whose burst reaches some feet out.
int32_t explosiveWeapon(int32_t feet) {
  // The second condition picks a weapon that does nothing at 120 times the distance, so a distance
  // left in world units (120 to the foot) would show up as no damage. Returns -1 when no weapon
  // qualifies.
  for (int32_t w = 0; w <= 150; w++)
    if (dmWeaponDamage(w, feet, 0) > 0 && dmWeaponDamage(w, feet * 120, 0) == 0) return w;
  return -1;
}

TEST_F(Offline, ABurstsDistanceIsTakenInFeet) {
  start(0);
  fly(0.5);
  int32_t slot = boundSlots()[0];
  int32_t weapon = explosiveWeapon(10);
  ASSERT_GE(weapon, 0);
  double* strength = ofSlotStrength(slot);
  int32_t part = 0;
  while (part < 32 && strength[part] <= dmWeaponDamage(weapon, 10, 0)) part++;
  // The part chosen is stronger than the damage, so the whole amount comes off it and none is cut
  // short at zero.
  ASSERT_LT(part, 32);
  double before = strength[part];
  ofApplyHit(weapon, kShotByPlayer, (SceneNode*)slotNode(slot), part, 0, 0, 10 * 120);
  EXPECT_NEAR(strength[part], before - dmWeaponDamage(weapon, 10, 0), 1e-9);
}

TEST_F(Offline, DamageOnAPartAlreadyGoneStopsWhereTheTableHasNoLink) {
  start(0);
  fly(0.5);
  int32_t slot = boundSlots()[0];
  int32_t plane = ofSlot(slot)->planeType;
  int32_t part = 0;
  while (part < 32 && pdPlaneTableLink(plane, part) >= 0) part++;
  ASSERT_LT(part, 32) << "every part of the type links on";
  double* strength = ofSlotStrength(slot);
  // A strength of 0 marks the part as gone; further damage would go to its linked part, and this
  // one has none.
  strength[part] = 0;
  double copy[32];
  memcpy(copy, strength, sizeof copy);
  const int32_t gun = gunOf("SPIT5");
  // The gun must do damage at this range, or unchanged strengths would prove nothing.
  ASSERT_GT(dmWeaponDamage(gun, 0, 2000), 0);
  ofApplyHit(gun, kShotByPlayer, (SceneNode*)slotNode(slot), part, 0, 2000, 0);
  EXPECT_EQ(memcmp(copy, strength, sizeof copy), 0);
  // A part outside the table is no hit.
  for (int32_t bad : {-1, 32}) ofApplyHit(gun, kShotByPlayer, (SceneNode*)slotNode(slot), bad, 0, 2000, 0);
  // All 32 strengths are compared, so a hit with part -1 or 32 that landed on another part would
  // be noticed.
  EXPECT_EQ(memcmp(copy, strength, sizeof copy), 0);
}

}  // namespace
