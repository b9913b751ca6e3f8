// Mission type 0: slot drones flying circuits around the fields, shot down
// and put back on a new circuit, and slots left empty filled again as the
// player comes near or as time passes.
#include <cmath>
#include <cstring>

#include "ai/offline.h"
#include "ai/offline_internal.h"
#include "ai/pilot_hits.h"
#include "ai/stats.h"
#include "core/clock.h"
#include "core/matab.h"
#include "core/session_flags.h"
#include "flight/fly_step.h"
#include "flight/misc_file.h"
#include "flight/plane_record.h"
#include "flight/plane_shape.h"
#include "flight/plane_state.h"
#include "net/gameid.h"
#include "render/cockpit.h"
#include "scene/height.h"
#include "scene/refs.h"
#include "scene/transform.h"
#include "scene/viewer.h"
#include "weapons/effect_spawn.h"

namespace {

// Entry 0 is kept for "no field", so at most 99 fields are usable.
constexpr int kMaxFields = 100;
constexpr int32_t kFeet = 120;                    // world units to the foot
constexpr int32_t kMphUnits = 176;                // world units a second in a mile an hour
constexpr int32_t kShotDownPoints = 80;
constexpr int32_t kRespawnAtOnce = 3;             // slots below this come back at once
constexpr int32_t kProximityEveryMs = 5000;
constexpr int32_t kRespawnEveryMs = 10000;
constexpr int64_t kProximitySquared = 10036224000000LL;  // 5 miles, world units squared
// 3852 / 120 is 32.1 feet a second squared.
constexpr double kGravityUnits = 3852;            // world units a second squared
constexpr int16_t kKindSpecial = 2;               // the directory's kind of the parachute and the pilot

// The arrays share the slot number as their index. ofResetWaves replaces the whole block at once,
// so state kept elsewhere would survive a reset.
struct Waves {
  SlotDroneCircuit circuits[kOfflineSlots];
  double strength[kOfflineSlots][kStrengthParts];
  int32_t damage[kOfflineSlots];
  WorldVector fields[kMaxFields];  // index = field number (1..)
  int32_t fieldsRead = 0;
  int32_t droneCount = OF_SLOTS;
  int32_t respawns = 0;        // never reset during the run
  int32_t lastRespawnMs = 0;
  int32_t lastProximityMs = 0;
  // These tell "not yet" from a time of 0, so the first respawn and the first proximity check need
  // not wait out their intervals.
  bool anyRespawn = false, anyProximity = false;
};
Waves gWaves;

bool validSlot(int32_t slot) { return slot >= 0 && slot < kOfflineSlots; }

// Limits the count to the last index of the fields array: 100 or more gives 99, and a negative
// count gives 0.
int32_t fieldCount() { return gFieldCount < 1 ? 0 : gFieldCount >= kMaxFields ? kMaxFields - 1 : gFieldCount; }

void readFields() {
  for (int32_t f = 1; f <= fieldCount(); f++) {
    char name[16];
    // Zeroed first, so a field without a spawn point name stays at the origin.
    gWaves.fields[f] = WorldVector{0, 0, 0};
    AngleTriple angles;
    if (fmSpawnPointName(name, f, 0)) vwNamedViewPoint(name, &gWaves.fields[f], &angles);
  }
  gWaves.fieldsRead = 1;
}

// Gives the slot the full strengths of its plane type and clears its damage points, without which
// a drone just shot down would be destroyed again at the next tick.
void refill(int32_t slot) {
  OfflineSlot* s = ofSlot(slot);
  int32_t plane = s ? s->planeType : -1;
  for (int i = 0; i < kStrengthParts; i++) gWaves.strength[slot][i] = pdPlaneTableDouble(plane, i);
  gWaves.damage[slot] = 0;
}

// The drone goes down (with a break-up and a kill) or hits the ground, and
// flies on at once on a new circuit.
void destroyed(int32_t slot, bool kill) {
  OfflineSlot* s = ofSlot(slot);
  if (!s) return;
  if (kill) {
    // The break-up needs the shape, the velocity and the damage bits of the dying aircraft, so it
    // has to be spawned before the slot is repaired below.
    FxBreakUp b = {};
    b.shape = (SceneNode*)plShapeObject(&s->record);
    b.velocity = {s->record.worldVelocity[0], s->record.worldVelocity[1], s->record.worldVelocity[2]};
    b.destroyedParts = s->damageBits;
    b.debrisModel = (SceneModel*)obRefGet(s->record.debrisObjects);
    if (b.shape) fxPlaneBreakUp(&b);
  }
  ofSetSlotDamage(slot, 0, 0);
  refill(slot);
  plResetParts(&s->record);
  plApplyDamageBits(&s->record, 0, 1);
  // This draws the new circuit; the shape itself moves when the tick next computes a point on it.
  ofPlaceDrone(slot);
  if (kill) stCountKill(ST_CLASS_AIRCRAFT);
}

void respawn(int32_t slot) {
  // The attempt is counted and timed whether or not a drone came of it, so a failed one also
  // delays the next timed refill.
  ofRespawnDrone(slot);
  gWaves.respawns++;
  gWaves.lastRespawnMs = gClock.nowMs;
  gWaves.anyRespawn = true;
}

// Where the player looks from: the camera, else the aircraft.
bool viewpoint(int32_t out[3]) {
  // A result of 0 means that the camera supplied the position.
  if (ckGetCameraPos(out) == 0) return true;
  const SceneNode* n = (const SceneNode*)plShapeObject(gCurrentPlane);
  if (!n) return false;
  out[0] = n->position.x, out[1] = n->position.y, out[2] = n->position.z;
  return true;
}

// The angle round the circle at a time (16-bit, negated for the other way).
int32_t circuitPhase(const SlotDroneCircuit& c, int32_t nowMs) {
  int32_t period = c.period > 0 ? c.period : 1;
  // The second modulo keeps the time in 0..period-1 for a negative clock as well: -250 with a
  // period of 1000 gives 750.
  int64_t t = ((int64_t)nowMs % period + period) % period;
  // A full turn is 65536, so 15000 ms of a 60000 ms period give 16384, a quarter turn. Three
  // quarters, 49152, wrap to -16384.
  int32_t phase = (int32_t)(int16_t)(t * 65536 / period);
  return c.direction < 0 ? (int32_t)(int16_t)-phase : phase;
}

}  // namespace

void ofCircuitPoint(const SlotDroneCircuit& c, int32_t nowMs, int32_t position[3], int16_t angles[3]) {
  // A field number out of range falls back to entry 0, which readFields never fills.
  const WorldVector& field = gWaves.fields[c.field >= 0 && c.field < kMaxFields ? c.field : 0];
  int32_t phase = circuitPhase(c, nowMs);
  int32_t dir = c.direction < 0 ? -1 : 1;
  // The product needs 64 bits: radii reach 871200 units, and that times 0x4000 overflows 32.
  int64_t x = -(int64_t)c.radius * maCos(phase) / 0x4000;
  int64_t z = (int64_t)c.radius * maSin(phase) / 0x4000;
  // For direction -1 the phase is already negated, so changing both signs here mirrors the circle
  // in x alone. The drone then flies round the other way and its heading still follows its path.
  position[0] = field.x + c.offsetX + (int32_t)(dir * x);
  position[1] = c.height;
  position[2] = field.z + c.offsetZ + (int32_t)(dir * z);
  // The bank of a level turn is the arctangent of the sideways acceleration over gravity: 3852
  // units would give 45 degrees, or 8192.
  int32_t bank = (int32_t)(int16_t)std::lround(std::atan(c.acceleration / kGravityUnits) * 32768 / 3.14159);
  if (dir < 0) bank = -bank;
  angles[0] = (int16_t)bank;
  // A fixed angle of 2730 is split by the bank: with no bank all of it goes into the second angle,
  // and the steeper the bank, the more of it goes into the heading.
  angles[1] = (int16_t)(2730 * maCos(bank) / 0x4000);
  angles[2] = (int16_t)(phase + 2730 * maSin(bank) / 0x4000);
}

void ofPlaceDrone(int32_t slot) {
  if (!validSlot(slot)) return;
  OfflineSlot* s = ofSlot(slot);
  // A slot beyond the drone count gets no circuit; an aircraft still bound to it is put at the
  // world origin.
  if (slot >= gWaves.droneCount) {
    if (s && s->bound) {
      const WorldVector origin = {0, 0, 0};
      plSetShapePosition(&s->record, &origin);
    }
    return;
  }
  SlotDroneCircuit& c = gWaves.circuits[slot];
  int32_t fields = fieldCount();
  // The first slots take one field each, so every field has a drone if there are slots enough, and
  // the rest draw at random. With 5 fields, slots 0 to 4 get fields 1 to 5.
  c.field = slot < fields ? slot + 1 : fields > 0 ? maRandRange(1, fields) : 0;
  c.height = maRandRange(3500, 7000) * kFeet;
  // The size is drawn before the sign, so a circle's centre is at least 3000 feet from its field
  // along each axis.
  auto signedOffset = [] {
    int32_t v = maRandRange(3000, 15000);
    if (maRandRange(0, 100) < 50) v = -v;
    return v * kFeet;
  };
  c.offsetX = signedOffset();
  c.offsetZ = signedOffset();
  c.direction = maRandRange(0, 100) < 50 ? -1 : 1;
  c.speed = maRandRange(150, 225) * kMphUnits;
  c.acceleration = maRandRange(1800, 8400);
  // Radius is speed squared over acceleration. At 200 mph, 35200 units a second, and an
  // acceleration of 4000, it is 309760 units, about 2580 feet.
  c.radius = (int32_t)((int64_t)c.speed * c.speed / c.acceleration);
  // The period is rounded to whole seconds before it becomes milliseconds: the 309760-unit circle
  // takes 55.3 seconds and gets 55000.
  c.period = (int32_t)std::lround(2.0 * c.radius * 3.14159 / c.speed) * 1000;
  if (c.period <= 0) c.period = 1000;
}

void ofRespawnDrone(int32_t slot) {
  // A slot number too high means the last slot, while a negative one does nothing.
  if (slot > kOfflineSlots - 1) slot = kOfflineSlots - 1;
  if (slot < 0) return;
  OfflineSlot* s = ofSlot(slot);
  if (!s) return;
  if (s->bound) ofEmptySlot(slot);
  // Type 0 is never drawn, so at least two types are needed.
  int32_t count = gPlaneTypeCount < kMaxPlaneTypes ? gPlaneTypeCount : kMaxPlaneTypes;
  if (count < 2) return;
  // A present aircraft (not a parachute or a pilot), stepping upward.
  int32_t type = maRandRange(1, count - 1);
  for (int step = 0; step < count; step++, type++) {
    // The search wraps from the last type to 1: with 5 types and a start at 3 it tries 3, 4, 1, 2.
    if (type >= count) type = 1;
    if (gPlaneTypes[type].present && gPlaneTypes[type].kind != kKindSpecial) break;
  }
  if (!gPlaneTypes[type].present) return;
  if (ofFillSlot(slot, giTextToId("------"), type, maRandRange(1, 4)) != 0) return;
  if (ofBindSlotPlane(slot, nullptr) != 0) return;
  ofSetSlotDamage(slot, 0, 0);
  // The strengths are looked up by the slot's plane type, so this has to follow the fill.
  refill(slot);
  plResetParts(&s->record);
}

// Adds the damage points of a hit and widens its damage bits. It only records; the next ofWaveTick
// compares the points with the limit and brings the drone down.
void ofApplyDroneDamage(int32_t slot, uint32_t mask) {
  OfflineSlot* s = ofSlot(slot);
  if (!s) return;
  uint32_t bits = s->damageBits | mask;
  int32_t& points = gWaves.damage[slot];
  // A hit on one of the bits in any earns the points once and also marks the parts in sets as
  // damaged.
  struct Group {
    uint32_t any;
    int32_t points;
    uint32_t sets;
  };
  static const Group kGroups[] = {
      {0x0000000F, 20, 0},          {0x000000F0, 5, 0},           {0x80003500, 5, 0},
      {0x0001C000, 10, 0},          {0x08000000, 80, 0x80001000}, {0x10000000, 80, 0x80002000},
      {0x00000200, 80, 0x100},      {0x00000800, 5, 0x400},       {0x00020000, 80, 0xF00},
      {0x00040000, 400, 0},         {0x00100000, 400, 0},
  };
  for (const Group& g : kGroups)
    if (mask & g.any) {
      points += g.points;
      bits |= g.sets;
    }
  s->damageBits = bits;
  if (s->bound) plApplyDamageBits(&s->record, bits, 0);
}

// Runs one step of the mission: it destroys drones with too many points, moves the bound ones
// along their circles, and refills empty slots at once, by nearness or by time. It has to run
// regularly, because positions come from the clock and nothing else moves a drone.
void ofWaveTick() {
  if (!gWaves.fieldsRead) readFields();
  int32_t now = gClock.nowMs;
  bool proximity = gFlying && (!gWaves.anyProximity || now - gWaves.lastProximityMs > kProximityEveryMs);
  int32_t eye[3] = {};
  bool haveEye = proximity && viewpoint(eye);
  int32_t count = gWaves.droneCount < ofSlotCount() ? gWaves.droneCount : ofSlotCount();
  for (int32_t slot = 0; slot < count; slot++) {
    OfflineSlot* s = ofSlot(slot);
    // This comes before the circuit point is computed, so a drone shot down appears on its new
    // circuit in the same tick.
    if (s->bound && gWaves.damage[slot] >= kShotDownPoints) destroyed(slot, true);
    int32_t at[3];
    int16_t angles[3];
    // Empty slots need the point as well: nearness is measured to where their drone would be.
    ofCircuitPoint(gWaves.circuits[slot], now, at, angles);
    if (s->bound) {
      const WorldVector p = {at[0], at[1], at[2]};
      const AngleTriple a = {angles[0], angles[1], angles[2]};
      plSetShapePosition(&s->record, &p);
      plSetShapeAngles(&s->record, &a);
      // Dead reckoning follows the circle: speed ahead, the turn's
      // acceleration to the side, both turned by the phase.
      const SlotDroneCircuit& c = gWaves.circuits[slot];
      const AngleTriple heading = {0, 0, (int16_t)circuitPhase(c, now)};
      const WorldVector v = {0, 0, c.speed}, acc = {c.direction < 0 ? -c.acceleration : c.acceleration, 0, 0};
      WorldVector vw, aw;
      obToWorld(&vw, &v, &heading);
      obToWorld(&aw, &acc, &heading);
      s->record.worldVelocity[0] = vw.x, s->record.worldVelocity[1] = vw.y, s->record.worldVelocity[2] = vw.z;
      s->record.worldAcceleration[0] = aw.x, s->record.worldAcceleration[1] = aw.y, s->record.worldAcceleration[2] = aw.z;
      const WorldVector ground = {at[0], at[1], at[2]};
      // Ground as high as the circuit means a crash: the drone gets a new circuit, with no
      // break-up and no kill counted.
      if (obGroundHeight(&ground) >= gWaves.circuits[slot].height) destroyed(slot, false);
    } else if (slot < kRespawnAtOnce) {
      respawn(slot);
    } else if (haveEye) {
      // Only the horizontal distance counts, and the squares need 64 bits.
      int64_t dx = (int64_t)at[0] - eye[0], dz = (int64_t)at[2] - eye[2];
      if (dx * dx + dz * dz <= kProximitySquared) respawn(slot);
    }
    if (proximity && slot == count - 1) {
      gWaves.lastProximityMs = now;
      gWaves.anyProximity = true;
    }
  }
  // The timed refill fills the lowest empty slot, one every 10 seconds. The respawns of all three
  // kinds count against the drone count, so with 8 drones it ends after the eighth; the other two
  // kinds go on.
  if (gWaves.respawns < gWaves.droneCount && (!gWaves.anyRespawn || now - gWaves.lastRespawnMs > kRespawnEveryMs)) {
    for (int32_t slot = 0; slot < count; slot++)
      if (!ofSlot(slot)->bound) {
        respawn(slot);
        break;
      }
  }
}

void ofResetDrones() {
  for (int32_t slot = 0; slot < gWaves.droneCount && slot < ofSlotCount(); slot++) ofUnbindSlotPlane(slot);
  // The first tick refills what it may on the old circuits; the second, after the new draw, puts
  // the bound drones on their new ones.
  ofWaveTick();
  for (int32_t slot = 0; slot < kOfflineSlots; slot++) ofPlaceDrone(slot);
  ofWaveTick();
}

void ofRemoveAllDrones() {
  for (int32_t slot = 0; slot < ofSlotCount(); slot++) ofEmptySlot(slot);
}

void ofResetAllSlots() {
  for (int32_t slot = 0; slot < kOfflineSlots; slot++) ofPlaceDrone(slot);
}

// The next tick reads the fields again and checks nearness without waiting. Circuits, damage and
// the respawn count are kept.
void ofStartWaves() {
  gWaves.fieldsRead = 0;
  gWaves.anyProximity = false;
}

// A bad slot number gives slot 0's circuit, so the reference is usable but a write through it
// changes slot 0.
SlotDroneCircuit& ofCircuit(int32_t slot) { return gWaves.circuits[validSlot(slot) ? slot : 0]; }
int32_t ofDamagePoints(int32_t slot) { return validSlot(slot) ? gWaves.damage[slot] : 0; }
double* ofSlotStrength(int32_t slot) { return validSlot(slot) ? gWaves.strength[slot] : nullptr; }
void ofSetSlotDroneCount(int32_t count) { gWaves.droneCount = count < 0 ? 0 : count > kOfflineSlots ? kOfflineSlots : count; }
void ofResetWaves() { gWaves = Waves{}; }
