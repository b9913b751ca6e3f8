// The drone pilot: guns, gunners, damage, death and the crash.
#include "ai/drone_pilot.h"

#include <cmath>
#include <cstring>

#include "ai/ai_random.h"
#include "ai/gunners.h"
#include "core/clock.h"
#include "core/session_flags.h"
#include "core/statevar.h"
#include "flight/coords.h"
#include "flight/flight_ctrl.h"
#include "flight/misc_file.h"
#include "flight/plane_data.h"
#include "flight/plane_record.h"
#include "flight/plane_shape.h"
#include "flight/plane_state.h"
#include "flight/surface.h"
#include "render/color.h"
#include "weapons/damage_model.h"
#include "weapons/effect_spawn.h"
#include "weapons/effects.h"
#include "weapons/weapon_table.h"

namespace {

const void* gSlewSelection = nullptr;
const float kMph = 1.46666f;
const int32_t kMuzzleFlash = 2;

// Subtracting as unsigned keeps the difference right when the millisecond clock passes the signed
// limit: then 0x7FFFFFF0 and now 0x80000010 give 32. It holds for gaps up to 2^31 - 1 ms, about 24
// days.
int32_t since(int32_t now, int32_t then) { return (int32_t)((uint32_t)now - (uint32_t)then); }

}  // namespace

void aiSetSlewSelection(const void* selection) { gSlewSelection = selection; }
const void* aiSlewSelection() { return gSlewSelection; }

DronePilot::DronePilot(int32_t slot, DroneModel* m, int32_t s, const GroupMember* member)
    : AiPilot(m), slotIndex(slot) {
  side = s;
  for (int32_t& n : shotsLeft) n = kShotsPerGun;
  if (member) {
    // One byte longer than the 9-byte field, so a name that fills the field still ends in a zero.
    // The profile buffer below does the same with 33 bytes for 32.
    char name[10] = {};
    memcpy(name, member->name, sizeof member->name);
    SetName(name);
    char profile[33] = {};
    memcpy(profile, member->profile, sizeof member->profile);
    SetTypeName(profile);
    for (int i = 0; i < 5; i++) SetSkill(member->skills[i], i);
    if (member->log) OpenLog();
  } else {
    SetName("tvdrone");
  }
  // The base constructor cannot reach this class's override, so the attach is made here to fill
  // drone, visual, flight and loadout and to choose the first gun.
  AttachModel(m);
}

// The model must be a DroneModel, as the cast does not check it. A null model clears the records
// and the loadout, which leaves no rounds and no current gun.
void DronePilot::AttachModel(PlaneModel* m) {
  AiPilot::AttachModel(m);
  drone = static_cast<DroneModel*>(m);
  visual = drone ? drone->VisualRecord() : nullptr;
  flight = drone ? drone->FlightRecord() : nullptr;
  const AircraftType* type = drone ? static_cast<const AircraftType*>(drone->type) : nullptr;
  loadout = type && type->block && type->block->loadoutCount > 0 ? &type->block->loadouts[0] : nullptr;
  rearm();
}

// A station holds rounds times roundsPerRecord, with a record count of 0 or 1 counted as one: 400
// rounds and 2 per record give 800. Stations beyond the loadout's entries get 0.
void DronePilot::rearm() {
  for (int i = 0; i < kLoadoutStations; i++) {
    const LoadoutEntry* e = loadout && i < loadout->entryCount ? &loadout->entries[i] : nullptr;
    rounds[i] = e ? e->rounds * (e->roundsPerRecord > 1 ? e->roundsPerRecord : 1) : 0;
  }
  // With -1 as the current gun, nextGun starts its search at station 0.
  currentGun = -1;
  nextGun();
}

int32_t DronePilot::RoundsLeft(int hardpoint) const {
  return hardpoint >= 0 && hardpoint < kLoadoutStations ? rounds[hardpoint] : 0;
}

void DronePilot::logSheet() {
  if (!LogFile().IsOpen() || !flight) return;
  const PlaneParams* b = flight ? pdGetPlaneBlock(gPlaneTypes, flight->planeType) : nullptr;
  Log("Max Frame Speed  : %5.1f", flight->AirFrameSpeedLimit);
  Log("G Limit          : %5.1f", flight->MaxG);
  if (b) {
    Log("BestClimbSpeedMPH: %5.1f", b->BestClimbSpeedMPH);
    Log("MaxSpeedMPH      : %5.1f", b->MaxSpeedMPH);
    Log("StallSpeedMPH    : %5.1f", b->StallSpeedMPH);
  }
  Vec3 g[3];
  model->GetGearPoints(&g[0], &g[1], &g[2]);
  Log("Gear points");
  Log("Right Main       : %3.1f %3.1f %3.1f", g[0].x, g[0].y, g[0].z);
  Log("Left  Main       : %3.1f %3.1f %3.1f", g[1].x, g[1].y, g[1].z);
  Log("Nose  Gear       : %3.1f %3.1f %3.1f", g[2].x, g[2].y, g[2].z);
  Log("Rest Pitch       : %3.1f", model->GetRestPitch());
  Log("Guns:");
  if (!b) return;
  Log("%d Loadouts", b->loadoutCount);
  // Both loops stop at the array sizes as well as at the stored counts, so a count larger than its
  // array cannot run past the end.
  for (int l = 0; l < b->loadoutCount && l < kMaxLoadouts; l++) {
    const Loadout& lo = b->loadouts[l];
    Log("*****Load Out: %d*****", l);
    Log("%s: %d HardPoints", lo.name, lo.entryCount);
    for (int i = 0; i < lo.entryCount && i < kLoadoutStations; i++) {
      const LoadoutEntry& e = lo.entries[i];
      Log("-----Hard Point: %d-----", i);
      Log("Flags: %d WeaponType: %d WeaponCnt: %d AmmoCnt %d", e.flags, e.weaponId, e.roundsPerRecord, e.rounds);
      Log("Point: < %3.3f %3.3f %3.3f> ReleaseOffset %ld", e.mount[0], e.mount[1], e.mount[2], (long)e.firePhase);
      Log("GunnerType: %d", e.gunPosition);
      // Bit 0x10 keeps a station out of the forward guns and gives it a gunner in CreateGunners;
      // bit 2 picks the yellow shot colour in FireGuns.
      Log("Flags: %c%c%c%c", e.flags & 1 ? 'P' : ' ', e.flags & 2 ? 'S' : ' ', e.flags & 0x10 ? 'A' : ' ',
          e.flags & 0x20 ? 'H' : ' ');
      if (const WeaponRecord* w = wpWeapon(e.weaponId)) {
        Log("Weapon: %s %s", w->className, w->name);
        Log("Initial Speed: %ld", (long)w->muzzleSpeed);
      }
      Log("Weapon Damage Value: %3.3f", dmWeaponDamage(e.weaponId, 0, 0));
      Log("-------------------------");
    }
    Log("*************************");
  }
}

// Makes the pilot ready for a new life: full rounds, no damage credited, full strength and no
// failed systems. Rounds are refilled here because FireGuns uses them up, and the strength table
// because callers of Strength() can write to it.
void DronePilot::Configure() {
  AiPilot::Configure();
  fightingPlayer = 0;
  failedCopy = 0;
  rearm();
  logSheet();
  // These two flags let pilotKilled and crash run once per life, so both must be cleared here for
  // the next one.
  killed = crashed = 0;
  tally.Clear();
  Log("Damage Map");
  int plane = visual ? visual->planeType : -1;
  for (int i = 0; i < 32; i++) {
    strength[i] = pdPlaneTableDouble(plane, i);
    Log("%d: %5.3f", i, strength[i]);
  }
  SetDead(0);
  if (flight) {
    // The value is a bit mask that uses the sign bit: 0xC0001000 from ApplyDamageBits is negative
    // as an int32. The range is therefore opened to all of int32 before anything is set.
    svSetRange(&flight->failedSystems, 0, INT32_MIN, INT32_MAX);
    svSet(&flight->failedSystems, 0);
  }
  for (int32_t& n : shotsLeft) n = kShotsPerGun;
}

void DronePilot::SetDead(int flag) { AiPilot::SetDead(flag); }

// The tally's largest is an index into its arrays, not a pilot id, so it is checked against
// kMaxPilots before use. An entry without damage gives -1.
int32_t DronePilot::KillCredit() const {
  int32_t largest = tally.largest;
  if (largest < 0 || largest >= kMaxPilots || tally.damage[largest] <= 0) return -1;
  return tally.attacker[largest];
}

// Takes the position of the drawn aircraft if it has a scene node, else the flight record's
// position converted from feet to world units. With neither record the result is the origin.
WorldVector DronePilot::scenePosition() const {
  if (const SceneNode* n = visual ? (const SceneNode*)plShapeObject(visual) : nullptr) return n->position;
  int32_t w[3] = {};
  if (flight) fmFeetToWorld(flight->position, w);
  return WorldVector{w[0], w[1], w[2]};
}

// Runs once, from Update, after the pilot has been set dead.
void DronePilot::pilotKilled() {
  Radio(side, "***Arggghhh***");
  WorldVector at = scenePosition();
  fxGroundFireWithSound(&at);
  // On one side of the coin toss the aircraft also catches fire, unless its fire bit is already
  // set.
  if (aiCoin() && flight && !((uint32_t)flight->failedSystems.value & kFailFire)) {
    svSet(&flight->failedSystems, (int32_t)((uint32_t)flight->failedSystems.value | kFailFire));
    if (visual) plApplyDamageBits(visual, (uint32_t)flight->failedSystems.value, 0);
  }
  // With both wings still on, the aileron is thrown fully to a random side. failedCopy holds the
  // mask as of the last hit.
  if (!((uint32_t)failedCopy & (kFailLeftWing | kFailRightWing))) model->SetAileron(aiCoin() ? 1.0f : -1.0f);
  killed = 1;
}

void DronePilot::crash() {
  crashed = 1;
  // The position is read before the shape is hidden, and the effect is placed there.
  WorldVector at = scenePosition();
  if (drone && drone->SurfaceKind() == kSurfaceWater)
    fxGroundExplosion(&at);
  else
    fxGroundFireWithSound(&at);
  if (visual) plHideShape(visual);
  // A pilot killed in the air is already dead when the aircraft hits the ground, so SetDead is not
  // called a second time.
  if (IsAlive()) SetDead(1);
}

// The frame time passed in is ignored; the step comes from the game clock and the time of the last
// update. fightingPlayer is worked out afresh before the base update, and UpdateGuns reads it.
void DronePilot::Update(double) {
  fightingPlayer = 0;
  int32_t now = gClock.nowMs;
  // The first update starts the pilot's clock: no time has passed for it.
  double step = started ? since(now, lastUpdateMs) / 1000.0 : 0.0;
  // A clock that has gone backwards counts as no time passed.
  if (step < 0) step = 0;
  lastUpdateMs = now;
  started = true;
  if (mode == kModeEngage) {
    AiPilot* t = aiFindAiPilot(engageTrack.targetId);
    if (t && t->IsPlayer()) fightingPlayer = 1;
  }
  AiPilot::Update(step);
  if (!IsAlive() && crashed && visual) plHideShape(visual);
  // Hits only record bits in failedCopy, and death follows here on the next update. A pilot hit,
  // 0x100000, lies within the mask 0x18170000, as does the loss of either wing.
  if (!dead && ((uint32_t)failedCopy & kFailPilotKilledBits)) {
    SetDead(1);
    if (!killed) pilotKilled();
  }
  // The absolute height is used, so a model 3 feet under the surface crashes just as one 3 feet
  // above it does. The crashed flag keeps this to one crash.
  if (combat && !crashed && model && fabsf(model->GetAltitudeAboveGround()) <= kCrashHeight) crash();
}

// Scores a hit and records its failures. The score starts at 1 and grows with the parts destroyed:
// elevator and rudder together give 1 + 5 + 5 = 11. Without a flight record nothing is scored or
// recorded.
void DronePilot::ApplyDamageBits(int32_t attackerId, uint32_t bits) {
  int32_t value = 1;
  if (bits & kFailPilotHit) {
    if (!dead) Radio(side, "pk :(");
    // This replaces the score instead of adding to it, so it must come before the additions. A
    // pilot hit with the tail lost gives 101 + 30 = 131.
    value = 101;
  }
  if (bits & 0x80000) value += 20;
  if (!flight) return;
  uint32_t failed = (uint32_t)flight->failedSystems.value | bits;
  if (bits & kFailLeftWing) failed |= 0xC0001000u, value += 10;
  if (bits & kFailRightWing) failed |= 0xA0002000u, value += 10;
  // The tests look at the incoming bits, not at the growing mask. The 0xF00 that a lost tail adds
  // covers the elevator and rudder hit bits, yet it scores only its own 30.
  if (bits & kFailElevatorHit) failed |= kFailElevatorJammed, value += 5;
  if (bits & kFailRudderHit) failed |= kFailRudderJammed, value += 5;
  if (bits & kFailTail) failed |= 0xF00, value += 30;
  svSet(&flight->failedSystems, (int32_t)failed);
  tally.Add(attackerId, value);
  // Read back after the set, so the copy holds what the state variable kept. Update decides on
  // death from this copy.
  failedCopy = flight->failedSystems.value;
  // Only this hit's bits go to the visual aircraft, whereas pilotKilled passes the whole mask.
  if (visual) plApplyDamageBits(visual, bits, 0);
}

void DronePilot::TakeStickInput() {
  if (!flight) return;
  // Control values are in thousandths, so this limits the elevator to -0.8 at one end.
  int32_t elevator = gFlightCtrl.elevator.value < -800 ? -800 : gFlightCtrl.elevator.value;
  model->SetElevator(elevator / 1000.0f);
  model->SetAileron(gFlightCtrl.aileron.value / 1000.0f);
  model->SetRudder(gFlightCtrl.rudder.value / 1000.0f);
  model->SetThrottle(gFlightCtrl.throttle.value / 1000.0f);
  model->slew = gSlewSelection != nullptr;
  if (!model->slew) return;
  // While slewing, the model is levelled and then turned by at most about 3 degrees (0.0523596
  // rad) per call at full stick. The steps are per call and not scaled by time.
  aiModelSetRoll(model, 0);
  aiModelAddPitch(model, model->GetElevator() * 0.0523596f);
  aiModelAddYaw(model, -(model->GetAileron() * 0.0523596f));
  float t = model->GetThrottle();
  // The lower half of the throttle gives fine movement: 0.6 moves 600 units a call, 0.4 only 4. At
  // 0.05 the scaled value 0.0005 falls under the next limit and the model stands still.
  if (t < 0.5f) t *= 0.01f;
  if (t < 0.001f) t = 0;
  aiModelMoveForward(model, t * 1000);
}

// A forward gun is a station within the loadout that is not a gunner's, still has rounds and
// carries a gun weapon with a muzzle speed.
bool DronePilot::isForwardGun(int hardpoint) const {
  if (!loadout || hardpoint < 0 || hardpoint >= loadout->entryCount || hardpoint >= kLoadoutStations) return false;
  const LoadoutEntry& e = loadout->entries[hardpoint];
  if ((e.flags & 0x10) || rounds[hardpoint] <= 0) return false;
  // Only gun rounds go forward: a bomb or rocket station is no gun.
  const WeaponRecord* w = wpWeapon(e.weaponId);
  return w && w->ordnanceKind == 0 && w->muzzleSpeed > 0;
}

// Searches from the station after the current one, wrapping round, so the current gun is tried
// again only after the others. With 4 stations and gun 2 the order is 3, 0, 1, 2. If none can
// fire, currentGun becomes -1, which OutOfAmmunition reports.
void DronePilot::nextGun() {
  int count = loadout ? (loadout->entryCount < kLoadoutStations ? loadout->entryCount : kLoadoutStations) : 0;
  if (count <= 0) {
    currentGun = -1;
    return;
  }
  int start = currentGun;
  for (int step = 0; step <= count; step++) {
    int i = (start + 1 + step) % count;
    if (i < 0) i += count;
    if (isForwardGun(i)) {
      currentGun = i;
      shotsLeft[i] = kShotsPerGun;
      return;
    }
  }
  currentGun = -1;
}

void DronePilot::SetupGunParams(GunRecord* g) {
  int32_t weapon = currentGun >= 0 && loadout ? loadout->entries[currentGun].weaponId : -1;
  GunFacts f = aiGunFacts(weapon, 1360);
  g->muzzleSpeed = f.muzzleSpeed;
  g->range = f.range;
  // Depends on the range just set, so it must follow it.
  tuning.closeRange = tuning.closeFactor * g->range;
  g->spare = Vec3();
  // Each call draws new burst and pause lengths in seconds; a draw of 0 gives 0.5 and 0.2.
  g->burst.burstLength = (aiRandom() + 1) * 0.5f;
  g->burst.pauseLength = (aiRandom() + 1) * 0.2f;
  // Half the weapon's interval, in the milliseconds that UpdateGuns compares it with.
  g->fireInterval = f.fireInterval * 0.5f;
}

int DronePilot::UpdateGuns() {
  // In fire mode 0 the drone holds its fire while its target is the player, and the trigger is
  // released too.
  if (fightingPlayer && aiFireMode() == 0) {
    gun.trigger = 0;
    return 0;
  }
  if (!AiPilot::UpdateGuns() || currentGun < 0) return 0;
  int32_t now = gClock.nowMs;
  // The interval must be exceeded, not just reached: at 50 ms, a shot at 1000 allows the next at
  // 1051. hasShot lets the first shot through, as lastShotMs means nothing before it.
  if (hasShot && since(now, lastShotMs) <= (int32_t)gun.fireInterval) return 0;
  FireGuns(currentGun);
  // FireGuns has already taken the round off, so a gun that has just emptied is left at once, even
  // before its three shots are done.
  if (--shotsLeft[currentGun] <= 0 || rounds[currentGun] <= 0) {
    shotsLeft[currentGun] = kShotsPerGun;
    nextGun();
  }
  lastShotMs = now;
  hasShot = true;
  return 1;
}

void DronePilot::FireGuns(int hardpoint) {
  if (!loadout || hardpoint < 0 || hardpoint >= kLoadoutStations || !flight) return;
  const LoadoutEntry& e = loadout->entries[hardpoint];
  const double* m = e.mount;
  if (SceneNode* shape = visual ? (SceneNode*)plShapeObject(visual) : nullptr) {
    // The scene's axes differ from the mount's: x is negated, y and z change places, and one mount
    // unit is 120 scene units. A mount of (2, 1, -0.5) becomes (-240, -60, 120).
    WorldVector local = {(int32_t)(-120 * m[0]), (int32_t)(120 * m[2]), (int32_t)(120 * m[1])};
    fxSpawnEffect(kMuzzleFlash, shape, 0, &local, 80, 1);
  }
  AiShot s{};
  s.weapon = e.weaponId;
  s.flags = kForwardGunShot;
  Vec3 mount((float)m[0], (float)m[1], (float)m[2]), world;
  model->BodyToWorld(mount, &world);
  s.position[0] = flight->position[0] + world.x;
  s.position[1] = flight->position[1] + world.y;
  s.position[2] = flight->position[2] + world.z;
  // Toward the convergence point straight ahead.
  Vec3 toward(-mount.x, gun.convergence - mount.y, -mount.z), direction;
  model->BodyToWorld(toward, &direction);
  float l = sqrtf(aiLengthSquared(direction));
  // Scales the aim to the muzzle speed. A zero length is left alone to avoid a division by zero.
  // The aircraft's own speed is not added in this method.
  if (l > 0) aiVecScale(&direction, gun.muzzleSpeed / l);
  s.velocity = direction;
  s.bulletRadius = bulletRadius;
  s.side = side;
  s.pilotId = id;
  s.colour = (e.flags & 2) ? gDefaultColors[CO_YELLOW] : gDefaultColors[CO_RED];
  shotsFired++;
  if (rounds[hardpoint] > 0) rounds[hardpoint]--;
  aiFireShot(s);
}

// Counts a release at most every 640 ms: calls at 0, 600 and 640 ms count the first and the last.
// hasReleased lets the first one through whatever the clock reads.
void DronePilot::ReleaseBomb() {
  int32_t now = gClock.nowMs;
  if (hasReleased && since(now, lastReleaseMs) < kReleaseEveryMs) return;
  lastReleaseMs = now;
  hasReleased = true;
  releases++;
}

// The offset stays in world axes; only the vector used for the angles is turned into the
// aircraft's body axes.
void DronePilot::ToLocal(const Attitude3& point, Vec3* offset, Point3* angles) {
  Attitude3 own;
  Point3 attitude;
  model->GetPositionAttitude(&own, &attitude);
  *offset = Vec3(point.x - own.x, point.y - own.y, point.z - own.z);
  Vec3 body;
  model->WorldToBody(*offset, &body);
  *angles = aiVectorAngles(body);
}

void DronePilot::RadioText(int32_t on, const char* text) {
  // Text for side 255 is printed whatever the own country is.
  if (on == gOwnCountry || on == 255) aiPrint("%s--%s", Name(), text);
}

void DronePilot::CreateGunners() {
  // Old gunners are deleted first, so the method can be called again. The count and flag are
  // cleared before the early return, so a drone without a loadout ends up with no gunners.
  for (GunnerBase*& g : gunners) {
    delete g;
    g = nullptr;
  }
  gunnerCount = 0;
  hasGunners = 0;
  if (!loadout || !drone) return;
  int count = loadout->entryCount < kLoadoutStations ? loadout->entryCount : kLoadoutStations;
  for (int i = 0; i < count; i++) {
    const LoadoutEntry& e = loadout->entries[i];
    if (!(e.flags & 0x10)) continue;
    // The gunner takes the count before it is added as its index; the log lines below name it
    // gunnerCount - 1, which relies on AddGunner having raised the count.
    auto* g = new AiGunner(&e, drone, gunnerCount, id, side, gunnerBulletRadius, turretRate, turretRate, gunnerSpread);
    AddGunner(g);
    Log("Created Gunner %d", gunnerCount - 1);
    Log("       offset: %5.3f %5.3f %5.3f", g->offset.x, g->offset.y, g->offset.z);
    Log("    min pitch: %2.3f  min yaw: %2.3f", g->gun.limitsMin.x, g->gun.limitsMin.z);
    Log("    max pitch: %2.3f  max yaw: %2.3f", g->gun.limitsMax.x, g->gun.limitsMax.z);
    Log("    initl vel: %5.3f", g->gun.muzzleSpeed);
    Log("fire interval: %3.2f", g->gun.fireInterval);
  }
}

DronePilot* aiFindDroneByRecord(const PlaneRecord* record, int* kind) {
  // Set first, so that a null record and a search without a match both report 2.
  if (kind) *kind = 2;
  if (!record) return nullptr;
  if (record == gCurrentPlane) {
    if (kind) *kind = 1;
    return nullptr;
  }
  for (int i = 0; i < aiPilotCount(); i++) {
    PilotBase* p = aiPilotAt(i);
    // The kind check is what makes the cast below valid, as the registry holds other pilots too.
    if (!p || p->Kind() != kAiDronePilot) continue;
    DronePilot* d = static_cast<DronePilot*>(p);
    if (d->VisualRecord() == record) {
      if (kind) *kind = 0;
      return d;
    }
  }
  return nullptr;
}

DronePilot* aiFindDroneByNode(const void* node) {
  if (!node) return nullptr;
  for (int i = 0; i < aiPilotCount(); i++) {
    PilotBase* p = aiPilotAt(i);
    if (!p || p->Kind() != kAiDronePilot) continue;
    DronePilot* d = static_cast<DronePilot*>(p);
    // Matches by node identity; a drone without a visual record is passed over.
    if (d->VisualRecord() && plShapeObject(d->VisualRecord()) == node) return d;
  }
  return nullptr;
}
