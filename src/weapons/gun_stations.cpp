// AI gun stations: the pool, the manager that makes and drops stations
// around the player, target choice, fire control and firing.
#include "weapons/gun_stations.h"
#include "weapons/effect_spawn.h"
#include "weapons/effects_internal.h"
#include "weapons/projectile.h"
#include "weapons/projectile_pools.h"
#include "weapons/trigger.h"
#include "weapons/weapon_table.h"
#include "weapons/weapons.h"
#include "weapons/weapons_imports.h"

#include "core/clock.h"
#include "core/matab.h"
#include "core/session_flags.h"
#include "devices/sound.h"
#include "net/net.h"
#include "scene/grid.h"
#include "scene/ground_objects.h"
#include "scene/nodes.h"
#include "scene/parts.h"
#include "scene/place.h"
#include "scene/viewer.h"

#include <cmath>
#include <cstdlib>

// wpCreateObjectStations picks the row by the digit in the fifth character of the object's name,
// so the order of the rows must match the object names. Row 0 has no model name, and its stations
// get no shape.
const GunStationKind gGunStationKinds[WP_GS_KINDS] = {
    {nullptr, 149, 0x10000, 30000, 3000, WP_FUSE_TIMED, 10, 120000, {0, 0, 1200}, 1, 3},
    {"MGGUN", 144, 0x90000, 2000, 500, WP_FUSE_NONE, 40, 0, {0, 591, 476}, 2, 2},
    {"20GUN", 145, 0x90000, 2000, 500, WP_FUSE_NONE, 40, 0, {0, 405, 972}, 2, 2},
    {"40GUN", 146, 0x10000, 10000, 1000, WP_FUSE_SHORTENED, 20, 24000, {0, 387, 1320}, 3, 3},
    {"25GUN", 143, 0x10000, 5000, 1000, WP_FUSE_NONE, 15, 12000, {0, 379, 526}, 3, 3},
};

// A slot is linked by index into either the free or the active list, with -1 as the end. Slots are
// reused, so a pointer kept after wpFreeGunStation may come to mean another gun.
GunStation gGunStations[WP_GUN_STATIONS];

namespace {

// These values are copied into a station when it is made, so a change reaches only stations made
// later. Ground guns take their turn rate from the kind table instead, and greatestRange limits
// ground guns alone.
struct Params {
  int32_t turnRate = 30;
  double aircraftRate = 45.0, aircraftGrowth = 16.0;
  double groundRate = 85.0, groundGrowth = 8.5;
  int32_t greatestRange = 3600000;
};

struct Manager {
  int32_t freeHead = -1, activeHead = -1, active = 0;
  int32_t lastPass = 0;
  bool up = false;
};

Params gParams;
Manager gPool;
SceneNode* gEye;
WpMotionReader gMotion;
WpCountryReader gCountry;
WpStationSpawner gSpawner;
int32_t gTurretFiredAt = -1;  // when an AI turret of the player last fired, -1 none since the sound stopped

int32_t rnd(int32_t a, int32_t b) { return maRandRange(a, b); }

// The head must belong to the list that holds the station: with no previous entry, the head itself
// is rewritten.
void unlink(int32_t* head, int32_t i) {
  GunStation& s = gGunStations[i];
  if (s.prev >= 0) gGunStations[s.prev].next = s.next;
  else *head = s.next;
  if (s.next >= 0) gGunStations[s.next].prev = s.prev;
  s.next = s.prev = -1;
}

void push(int32_t* head, int32_t i) {
  GunStation& s = gGunStations[i];
  s.prev = -1;
  s.next = *head;
  if (*head >= 0) gGunStations[*head].prev = i;
  *head = i;
}

// The coordinates are widened to double before subtracting, so points far apart cannot overflow 32
// bits.
double distance(const WorldVector& a, const WorldVector& b) {
  double dx = (double)a.x - b.x, dy = (double)a.y - b.y, dz = (double)a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// An installed reader decides alone. Without one, the player's own object is the only one with a
// velocity; others count as standing still and get no lead.
void motionOf(SceneNode* n, WorldVector* p, WorldVector* v) {
  *p = n->position;
  *v = WorldVector{0, 0, 0};
  if (gMotion) return gMotion(n, p, v);
  if (n == gEye) gWeaponsImports.ownVelocity(v);
}

// The result is -1 when no country is known. selectTarget passes over countries of 0 or less, so
// such an object is not shot at.
int32_t countryOf(SceneNode* n) {
  if (!n) return -1;
  if (gCountry) return gCountry(n);
  if (n == gEye) return gOwnCountry;
  int32_t i = wdGroundObjectIndex(n);
  if (i >= 0) return gGroundObjects[i].country;
  return (n->flags & OB_NODE_AIRCRAFT) ? arGetObjectCountry(n) : -1;
}

// The guns of an aircraft: the player's turrets fire when his gunners are
// clear to fire (or he rides as a gunner himself) and the aircraft lets a
// gunner fire; another aircraft's guns hold their fire offline while the
// drone manager flies the mission.
bool gunsMayFire(const GunStation& s) {
  const WeaponsImports& w = gWeaponsImports;
  if (s.flags & WP_GS_PLAYER_TURRET) return (gGunnersClear || w.ridingAsGunner()) && w.gunnerCanFire();
  // Not built yet: the offline game's drone manager.
  return gNetworkActive || !(w.droneManagerActive && w.droneManagerActive());
}

// The player's paratrooper in the air: a flying local shot of a
// paratrooper weapon.
bool playerParatrooper(WorldVector* at) {
  for (Projectile* p = wpListFirst(kListFlying); p; p = wpListNext(p)) {
    if ((p->flags & kLaunchLocal) && p->weapon && (p->weapon->flags & kWfParatrooper)) {
      *at = p->position;
      return true;
    }
  }
  return false;
}

// The centre around which stations are made and dropped. When it is null the update treats every
// gun as too far away.
SceneNode* referenceNode() { return gFlying && gEye ? gEye : gObserverNode; }

WpWeaponFacts facts(int32_t weapon) {
  WpWeaponFacts f{};
  wpWeaponFacts(weapon, &f);
  return f;
}

// The distance a shot covers in its lifetime, from milliseconds and units per second: 3,000 ms at
// 36,000 gives 108,000 units. A weapon without muzzle speed falls back to its maximum range.
double reach(const WpWeaponFacts& f) {
  if (f.muzzleSpeed <= 0) return f.maxRange;
  return std::trunc(f.lifetime) * std::trunc(f.muzzleSpeed) / 1000.0;
}

// The cast to 16 bits wraps the difference to the short way round the circle: 32,000 minus -32,000
// is 64,000, which becomes -1,536.
int16_t angleDiff(int16_t a, int16_t b) { return (int16_t)(a - b); }

// The arcs are fixed to the owner, while the aim is in world angles. The aim is therefore turned
// into a vector, brought into the owner's frame and read back as angles before it is compared.
bool arcTest(const GunStation& s, const AngleTriple& aim) {
  AngleTriple rel = aim;
  OrientationRecord* o = s.owner ? obOrientation(s.owner) : nullptr;
  if (o) {
    WorldVector d = {0, 0, 1000};
    obToWorld(&d, &d, &aim);
    obToLocal(&d, &d, &o->angles);
    obAnglesFromVector(&rel, &d);
  }
  // Two zero bounds mean no limit on that axis. A lower bound above the upper one is an arc
  // through the wrap: 30,000 to -30,000 accepts 32,000 and -31,000 but not 0.
  auto within = [](int16_t v, int16_t lo, int16_t hi) {
    if (lo == 0 && hi == 0) return true;
    return lo <= hi ? v >= lo && v <= hi : v >= lo || v <= hi;
  };
  return within(rel.heading, s.arcHeadingMin, s.arcHeadingMax) && within(rel.pitch, s.arcPitchMin, s.arcPitchMax);
}

// Works out the position afresh from the owner, so it must run after the owner has moved and
// before the gun fires. It leaves barrelAngles alone; only scan and fireControl turn the barrel.
void placeStation(GunStation& s) {
  if (!s.owner) return;
  WorldVector m = s.mountOffset;
  OrientationRecord* o = obOrientation(s.owner);
  if (o) obToWorld(&m, &m, &o->angles);
  s.position = {s.owner->position.x + m.x, s.owner->position.y + m.y, s.owner->position.z + m.z};
  s.restAngles = o ? o->angles : AngleTriple{0, 0, 0};
  if (s.shapeNode) {
    obSetPosition(s.shapeNode, &s.position);
    obSetOrientation(s.shapeNode, &s.barrelAngles);
  }
}

// The aim at the target, led by its velocity over the flight time and
// raised by the drop under gravity; false without a target.
bool aimAt(GunStation& s, bool lead, AngleTriple* out) {
  if (!s.target) return false;
  WorldVector p, v;
  motionOf(s.target, &p, &v);
  WpWeaponFacts f = facts(s.weaponId);
  double d = distance(p, s.position);
  // Flight time along a straight line at muzzle speed, measured to where the target is now.
  // Without a muzzle speed it is 0, which removes both lead and drop.
  double t = f.muzzleSpeed > 0 ? d / f.muzzleSpeed : 0;
  double x = p.x, y = p.y, z = p.z;
  if (lead) x += v.x * t, y += v.y * t, z += v.z * t;
  // At 360 units to the yard, 3,864 units is 32.2 feet, the fall of gravity per second squared. A
  // flight of 2 seconds raises the aim by 7,728 units.
  y += 0.5 * 3864.0 * t * t;
  // Kept for wpStationFire, which times a timed fuse by the distance to this led and raised point.
  s.aimPoint = {(int32_t)x, (int32_t)y, (int32_t)z};
  WorldVector dir = {(int32_t)(x - s.position.x), (int32_t)(y - s.position.y), (int32_t)(z - s.position.z)};
  if (dir.x == 0 && dir.y == 0 && dir.z == 0) return false;  // a target at the muzzle
  obAnglesFromVector(out, &dir);
  return true;
}

// The lead direction of angles as a vector of length 1,000 in the owner's
// frame (the world's when the owner has no orientation).
WorldVector leadDirection(const AngleTriple& lead, const AngleTriple* owner) {
  WorldVector d = {0, 0, 1000};
  obToWorld(&d, &d, &lead);
  if (owner) obToLocal(&d, &d, owner);
  return d;
}

// Tracking: a turn of the lead direction since the last pass widens the
// dispersion by the station's track growth; a turn of 90 degrees or more
// puts it back to ten degrees.
void trackAim(GunStation& s) {
  int32_t now = gClock.nowMs;
  int32_t dt = now - s.lastTrackTime;
  // A long gap, or a clock that has gone backwards, counts as five seconds, which bounds the
  // growth below.
  if (dt > 5000 || dt < 0) dt = 5000;
  s.lastTrackTime = now;
  // The old lead is expressed in the owner's frame of the last pass and the new one in the present
  // frame, so a turn of the owner disturbs the aim just as a moving target does.
  WorldVector before = leadDirection(s.lastTargetAngles, &s.trackOwnerAngles);
  OrientationRecord* o = s.owner ? obOrientation(s.owner) : nullptr;
  s.trackOwnerAngles = o ? o->angles : AngleTriple{0, 0, 0};
  AngleTriple lead;
  if (!aimAt(s, true, &lead)) return;
  s.lastTargetAngles = lead;
  WorldVector after = leadDirection(lead, o ? &s.trackOwnerAngles : nullptr);
  double dx = after.x - before.x, dy = after.y - before.y, dz = after.z - before.z;
  // Two vectors of length 1,000 at right angles end about 1,414 apart. The test has to come first,
  // because the sine used below falls again beyond 90 degrees.
  if (dx * dx + dy * dy + dz * dz >= 1414.0 * 1414.0) {
    s.dispersion = WP_GS_MAX_DISPERSION;
    return;
  }
  double cx = (double)before.y * after.z - (double)before.z * after.y;
  double cy = (double)before.z * after.x - (double)before.x * after.z;
  double cz = (double)before.x * after.y - (double)before.y * after.x;
  double sine = std::sqrt(cx * cx + cy * cy + cz * cz);
  // The cross product divided by 1,000,000 is the sine of the turn. A sine of 0.1 with a growth of
  // 16 gives about 2,912, and over 500 ms that adds about 1,456, or eight degrees.
  int32_t w = (int32_t)std::trunc(sine / 1000000.0 * s.trackGrowth * 10 * 182);
  int32_t grow = (int32_t)std::trunc((double)w * dt / 1000.0);
  int32_t d = s.dispersion + (grow < 0 ? -grow : grow);
  s.dispersion = (int16_t)(d > WP_GS_MAX_DISPERSION ? WP_GS_MAX_DISPERSION : d);
}

// The pause in milliseconds between bursts, with no pause for guns that are neither on the ground
// nor the player's turrets. Under 600 yards each yard takes off 2 ms. Offline, each 3 yards beyond
// 200 add 1 ms: a dispersion of 1,820 at 1,000 yards gives 546 + 0 + 266 = 812, before the random
// part of up to 200 either way.
int32_t reactionDelay(const GunStation& s) {
  if (!(s.flags & (WP_GS_GROUND | WP_GS_PLAYER_TURRET)) || !s.target) return 0;
  double units = distance(s.target->position, s.position);
  int32_t yards = (int32_t)(units / 360.0);
  int32_t e = yards < 600 ? 2 * yards - 1200 : 0;
  int32_t delay = gNetworkActive ? (s.dispersion - 18) / 3 + e
                                 : (s.dispersion - 182) / 3 + e + (int32_t)((units - 72000) / 1080);
  delay += rnd(-200, 200);
  return delay < 0 ? 0 : delay;
}

// The fire control: the aim of this shot, or false for no shot.
bool fireControl(GunStation& s, AngleTriple* aim) {
  int32_t now = gClock.nowMs;
  // A suppressedSince of 0 means not suppressed. Suppression drops the running burst, so the first
  // shot afterwards needs a fresh solution and fresh jitter.
  if (s.suppressedSince && now < s.suppressedSince + s.suppressDuration) {
    s.burstRunning = 0;
    return false;
  }
  bool lead = true;
  // While a burst runs this block is skipped and its shots share one jitter. Otherwise a new burst
  // has to wait out the delay and then find a solution.
  if (s.burstRunning == 0 || now - s.burstStart >= s.burstRunning) {
    // Reached once for each burst that runs out. Clearing burstRunning keeps later calls from
    // drawing a new delay and starting the wait again.
    if (s.burstRunning) {
      s.burstRunning = 0;
      s.lastSolutionTime = now;
      s.aimDelay = reactionDelay(s);
    }
    if (now - s.lastSolutionTime < s.aimDelay) return false;
    AngleTriple fresh;
    // Zero marks a gun that has just changed target, since the tracked value is held at a floor
    // above zero. Tracking first narrows the dispersion by time and then widens it by the turn of
    // the lead.
    if (s.dispersion > 0) {
      s.dispersion = (int16_t)wpTrackedDispersion(s.dispersion, s.trackRate, now - s.burstStart, gNetworkActive != 0);
      trackAim(s);
      if (!aimAt(s, lead, &fresh)) return false;
    } else {
      // A fresh target starts at the widest dispersion. The lead is stored directly because there
      // is no earlier one for trackAim to compare with.
      s.dispersion = WP_GS_MAX_DISPERSION;
      if (!aimAt(s, lead, &fresh)) return false;
      s.lastTargetAngles = fresh;
      s.lastTrackTime = now;
    }
    s.burstStart = now;
    int32_t b = s.burstLength;
    // The length varies by two fifths either way, so 500 ms becomes about 300 to 700. It must stay
    // above 0, because 0 stands for no burst.
    s.burstRunning = b + rnd(-2 * b / 5, 2 * b / 5);
    if (s.burstRunning <= 0) s.burstRunning = 1;
    // The jitter is a random distance of up to half the dispersion, laid out in a random
    // direction. A dispersion of 1,820 gives at most 910 units, about five degrees; the shift by
    // 14 bits removes the scale of the sine and cosine.
    int32_t size = rnd(-s.dispersion / 2, s.dispersion / 2);
    int16_t dir = (int16_t)rnd(-32767, 32767);
    s.jitter = {0, (int16_t)(size * maSin(dir) >> 14), (int16_t)(size * maCos(dir) >> 14)};
    s.aimDelay = 0;
  }
  // The aim is solved again for each shot, so a burst follows the target while its jitter stays
  // the same.
  AngleTriple a;
  if (!aimAt(s, lead, &a)) return false;
  s.solutionAngles = a;
  a.pitch = (int16_t)(a.pitch + s.jitter.pitch);
  a.heading = (int16_t)(a.heading + s.jitter.heading);
  if ((s.flags & (WP_GS_GROUND | WP_GS_PLAYER_TURRET)) || !gNetworkActive) {
    // Degrees the barrel may turn since the last shot, then converted at 182 units to the degree:
    // 30 degrees a second over 500 ms allows 15 degrees, or 2,730 units. Overlong or negative
    // times allow a half turn.
    int64_t limit = (int64_t)s.turnRate * (now - s.lastShotTime) / 1000;
    if (limit > 180 || limit < 0) limit = 180;
    limit *= 182;
    // When either axis is beyond the limit, both axes move towards the aim as far as allowed and
    // this attempt gives no shot.
    if (std::abs(angleDiff(a.pitch, s.barrelAngles.pitch)) > limit ||
        std::abs(angleDiff(a.heading, s.barrelAngles.heading)) > limit) {
      s.barrelAngles.pitch = (int16_t)(s.barrelAngles.pitch +
                                       std::max<int64_t>(-limit, std::min<int64_t>(limit, angleDiff(a.pitch, s.barrelAngles.pitch))));
      s.barrelAngles.heading = (int16_t)(s.barrelAngles.heading +
                                         std::max<int64_t>(-limit, std::min<int64_t>(limit, angleDiff(a.heading, s.barrelAngles.heading))));
      return false;
    }
  }
  // The arc is tested with the jitter included, so a scattered shot cannot leave it. On refusal
  // the barrel keeps its old angles.
  if (!arcTest(s, a)) return false;
  s.barrelAngles = a;
  *aim = a;
  return true;
}

// Effect 1 is a particle at the muzzle position in the world. Effects 2 and 3 are tied to the
// owner at the station's mount offset, and other values show nothing.
void muzzleEffect(const GunStation& s, const WorldVector& at) {
  if (s.muzzleEffect == 1) {
    fxSpawnParticle(&at, nullptr, nullptr, 0x86, 10, 0.0, 1.0, 450 + rnd(-50, 50), 0);
  } else if (s.muzzleEffect == 2 || s.muzzleEffect == 3) {
    WorldVector local = s.mountOffset;
    fxSpawnEffect(s.muzzleEffect == 2 ? FX_MUZZLE_FLASH : FX_MUZZLE_FLASH_LARGE, s.owner, 0, &local, 20, 1);
  }
}

// The lowest score wins. Returns false and leaves the target null when no candidate passes the
// country, range and arc tests.
bool selectTarget(GunStation& s, SceneNode** list, int32_t n) {
  int32_t own = countryOf(s.owner);
  double best = 0;
  SceneNode* chosen = nullptr;
  for (int32_t i = 0; i < n; i++) {
    SceneNode* c = list[i];
    int32_t country = countryOf(c);
    if (country <= 0 || country == own) continue;
    WorldVector p, v;
    motionOf(c, &p, &v);
    double d = distance(p, s.position);
    // Targets are taken up to a fifth beyond maximum range, so a gun can follow one before
    // wpStationFire lets it shoot.
    if (d > 1.2 * s.maxRange) continue;
    WorldVector dir = {p.x - s.position.x, p.y - s.position.y, p.z - s.position.z};
    AngleTriple a;
    obAnglesFromVector(&a, &dir);
    if (!arcTest(s, a)) continue;
    double vl = std::sqrt((double)v.x * v.x + (double)v.y * v.y + (double)v.z * v.z);
    double cosine = vl > 0 && d > 0 ? (dir.x * (double)v.x + dir.y * (double)v.y + dir.z * (double)v.z) / (vl * d) : 0;
    // Holding the cosine at 0.5 or more keeps the score between once and twice the distance and
    // avoids dividing by zero for a target that stands still.
    if (!(cosine >= 0.5)) cosine = 0.5;
    if (c == s.target) d = d * 2 / 3;
    double score = d / cosine;
    if (!chosen || score < best) best = score, chosen = c;
  }
  s.target = chosen;
  if (chosen) motionOf(chosen, &s.targetPosition, &s.targetVelocity);
  return chosen != nullptr;
}

// Chooses the target anew and resets the aim only if the choice differs, so a gun that keeps its
// target also keeps its dispersion and burst.
void scan(GunStation& s) {
  s.lastScanTime = gClock.nowMs;
  SceneNode* before = s.target;
  s.target = nullptr;
  WpWeaponFacts f = facts(s.weaponId);
  double r = reach(f);
  int32_t range = (int32_t)std::min(r, 3600000.0);
  SceneNode* list[34];
  int32_t n = 0;
  // With a class mask of 0 nothing is searched, and the player's own object is the one possible
  // target. The search stops at 32 entries, which leaves room in the list for adding that object.
  if (s.classMask) n = obFindObjectsNearPoint(list, 32, &s.position, range, s.classMask);
  if ((s.flags & (WP_GS_SEES_PLAYER | WP_GS_AIRCRAFT_GUN)) && gFlying && gEye && n < 32) {
    // The player's object is tested against a box, axis by axis; selectTarget measures the true
    // distance later.
    WorldVector d = {gEye->position.x - s.position.x, gEye->position.y - s.position.y,
                     gEye->position.z - s.position.z};
    if (std::abs((int64_t)d.x) <= range && std::abs((int64_t)d.y) <= range && std::abs((int64_t)d.z) <= range)
      list[n++] = gEye;
  }
  // With nothing to shoot at, the barrel returns to the rest angles that placeStation took from
  // the owner.
  if (n == 0 || !selectTarget(s, list, n)) s.barrelAngles = s.restAngles;
  // A new target is aimed at afresh.
  if (s.target != before) s.dispersion = 0, s.burstRunning = 0;
}

// The polygon of a part in a node or the levels of detail below it, with
// the node that holds it.
ModelPolygon* findPartBelow(SceneNode* node, int32_t part, SceneNode** holder) {
  // Follows a single chain of first children and does not visit siblings. The depth limit ends the
  // walk on a chain that is too deep.
  int32_t depth = 0;
  for (SceneNode* n = node; n && depth < OB_MAX_NODE_DEPTH; n = obChild(n), depth++) {
    ModelPolygon* p = obFindPart(n, part);
    if (p) {
      if (holder) *holder = n;
      return p;
    }
  }
  return nullptr;
}

// Vertices are packed as three integers each, so 3 * i + 1 is the height. The result is never
// below 0, and is 0 when the node has no vertices.
int32_t highestVertex(SceneNode* n) {
  VertexBlock* b = n ? obVertexBlock(n) : nullptr;
  int32_t* v = n ? obImageVertices(n) : nullptr;
  int32_t top = 0;
  for (int32_t i = 0; b && v && i < b->count; i++) top = std::max(top, v[3 * i + 1]);
  return top;
}

}  // namespace

void wpSetEyeObject(SceneNode* eye) { gEye = eye; }
SceneNode* wpEyeObject() { return gEye; }
// Passing null to this or the next two setters brings back the built-in behaviour.
void wpSetMotionReader(WpMotionReader reader) { gMotion = reader; }
void wpSetCountryReader(WpCountryReader reader) { gCountry = reader; }
void wpSetStationSpawner(WpStationSpawner spawner) { gSpawner = spawner; }

// Narrows the dispersion by the square root of the time tracked: a rate of 45 turns 1,820 into
// about 1,001 after one second. The floor is about one degree offline and a tenth of a degree in a
// network game.
int32_t wpTrackedDispersion(int32_t dispersion, double trackRate, int32_t since, bool network) {
  int32_t floor = network ? 18 : 182;
  if (dispersion > WP_GS_MAX_DISPERSION) dispersion = WP_GS_MAX_DISPERSION;
  // A track rate of 0 or less never shrinks the dispersion (1 / k^2 would
  // divide by zero).
  if (!(trackRate > 0)) return dispersion < floor ? floor : dispersion;
  double k = trackRate / 100.0;
  // The whole seconds until the formula reaches zero: 4 for a rate of 45. A rate above 100 gives
  // 0, and then any time from 0 up returns the widest dispersion.
  double fd = std::trunc(1.0 / (k * k));
  // The cap keeps a tiny rate from producing a number too large to convert.
  int64_t f = fd > 1e6 ? 1000000 : (int64_t)fd;
  // After twice that time the aim counts as lost and starts wide again, for a rate of 45 at 8
  // seconds.
  if ((int64_t)since >= 2 * f * 1000) return WP_GS_MAX_DISPERSION;
  // Stopping the time here keeps the factor below from turning negative.
  int64_t a = std::min<int64_t>(since < 0 ? 0 : since, f * 1000);
  double next = std::trunc((1.0 - k * std::sqrt(a / 1000.0)) * dispersion);
  if (next > (double)WP_GS_MAX_DISPERSION) next = (double)WP_GS_MAX_DISPERSION;
  if (next < floor) next = floor;
  return (int32_t)next;
}

int wpInitGunStations() {
  // Stations from an earlier run are released first, because clearing the slots would lose the
  // shapes they hold.
  if (gPool.up) wpFreeAllGunStations();
  gPool = Manager{};
  gTurretFiredAt = -1;
  // Pushing from the last slot down leaves slot 0 at the head, so slots are first handed out in
  // rising order.
  for (int32_t i = WP_GUN_STATIONS - 1; i >= 0; i--) {
    gGunStations[i] = GunStation{};
    gGunStations[i].next = gGunStations[i].prev = -1;
    push(&gPool.freeHead, i);
  }
  gPool.up = true;
  return 1;
}

// Returns null before wpInitGunStations has run or when every slot is taken. The values set here
// suit aircraft guns; callers overwrite what differs.
GunStation* wpAllocGunStation(int32_t weapon, uint32_t flags, uint32_t classMask, SceneNode* owner) {
  if (!gPool.up || gPool.freeHead < 0) return nullptr;
  int32_t i = gPool.freeHead;
  unlink(&gPool.freeHead, i);
  push(&gPool.activeHead, i);
  gPool.active++;
  GunStation& s = gGunStations[i];
  // The slot is already in the active list, so its links must survive the clearing of the record.
  int32_t next = s.next, prev = s.prev;
  s = GunStation{};
  s.next = next, s.prev = prev;
  s.weaponId = weapon, s.flags = flags, s.classMask = classMask, s.owner = owner;
  s.scanInterval = 10000;
  // Dating the last scan ten seconds back lets a gun with a shorter scan interval look for a
  // target in the next pass; a longer interval first waits out the remainder.
  s.lastScanTime = gClock.nowMs - 10000;
  s.arcHalfWidth = 91;
  s.launchFactor = 1.0;
  s.turnRate = gParams.turnRate;
  s.suppressDuration = WP_GS_SUPPRESS_MS;
  s.trackRate = gParams.aircraftRate, s.trackGrowth = gParams.aircraftGrowth;
  return &s;
}

// The station must be active, since it is unlinked from that list and the count drops. Its next
// link then belongs to the free list, which is why loops that free stations read next beforehand.
void wpFreeGunStation(GunStation* s) {
  if (!s) return;
  int32_t i = (int32_t)(s - gGunStations);
  if (i < 0 || i >= WP_GUN_STATIONS) return;
  // Effects are detached from the nodes before the shape is freed, while the shape's node still
  // exists.
  if (s->owner) fxDetachObject(s->owner);
  if (s->shapeNode) fxDetachObject(s->shapeNode);
  if (s->shape) obFreeObject(s->shape);
  s->shape = nullptr, s->shapeNode = nullptr, s->owner = nullptr, s->target = nullptr;
  unlink(&gPool.activeHead, i);
  push(&gPool.freeHead, i);
  gPool.active--;
}

int wpFreeAllGunStations() {
  while (gPool.activeHead >= 0) wpFreeGunStation(&gGunStations[gPool.activeHead]);
  return 0;
}

int32_t wpActiveGunStations() { return gPool.active; }

// Returns 0 on success and -1 otherwise. All checks on the aircraft come before a slot is taken,
// so a refusal leaves nothing to undo.
int wpCreateGunStation(SceneNode* aircraft, int32_t position, uint32_t flags, int32_t rounds) {
  if (!aircraft || position < 0 || position > 5) return -1;
  int32_t weapon = 0;
  double arcs[4] = {0, 0, 0, 0};
  int found = gWeaponsImports.gunMount(aircraft, position, &weapon, arcs);
  if (found < 0) return -1;  // no plane record
  SceneNode* holder = nullptr;
  // Gun positions 0 to 5 are the model parts 122 to 127; wpStationFire uses the same offset to see
  // whether the part is still intact.
  ModelPolygon* part = findPartBelow(aircraft, position + 122, &holder);
  if (!part || part->size < 0) return -1;  // missing or destroyed
  // Cleared arcs count as unlimited in arcTest, so such a gun may point anywhere.
  if (!found) weapon = 0, arcs[0] = arcs[1] = arcs[2] = arcs[3] = 0;
  WorldVector mount;
  AngleTriple direction;
  if (vwLocalViewPointFromPart(holder, part, &mount, &direction) != 0) return -1;
  GunStation* s = wpAllocGunStation(weapon, flags, WP_CLASS_AIRCRAFT, aircraft);
  if (!s) return -1;
  // Half a circle is 32,768 units, so 1.5708 radians becomes 16,384. The clamp is needed because a
  // full half turn does not fit in 16 bits.
  auto units = [](double radians) {
    double u = radians * 32768.0 / 3.14159;
    return (int16_t)(u > 32767 ? 32767 : u < -32768 ? -32768 : u);
  };
  s->gunPosition = position;
  s->arcHeadingMin = units(arcs[0]), s->arcHeadingMax = units(arcs[1]);
  s->arcPitchMin = units(arcs[2]), s->arcPitchMax = units(arcs[3]);
  s->mountOffset = mount, s->mountDirection = direction;
  s->rounds = rounds;
  s->arcHalfWidth = 32578;
  s->scanInterval = 1000, s->burstLength = 500;
  WpWeaponFacts f = facts(weapon);
  // The weapon's own range is preferred to the computed reach, and the cap keeps the value within
  // 32 bits.
  s->maxRange = (int32_t)std::min(f.maxRange > 0 ? f.maxRange : reach(f), 2.0e9);
  s->tracerColour = 0;
  s->shape = obLoadObject("TRACKER");
  // The gun works without a shape; placeStation and wpFreeGunStation both check for one.
  if (s->shape) {
    obLinkObject(s->shape);
    s->shapeNode = obFirstNode(s->shape);
  }
  placeStation(*s);
  return 0;
}

// The old station at the position goes first, so there is at most one turret for each position. If
// the new one cannot be made, the position is left empty.
int wpStartTurretStation(SceneNode* aircraft, int32_t position, uint32_t flags, int32_t rounds) {
  wpStopTurretStation(position);
  return wpCreateGunStation(aircraft, position, flags | WP_GS_PLAYER_TURRET, rounds);
}

void wpStopTurretStation(int position) {
  for (int32_t i = gPool.activeHead; i >= 0;) {
    int32_t next = gGunStations[i].next;
    if ((gGunStations[i].flags & WP_GS_PLAYER_TURRET) && gGunStations[i].gunPosition == position)
      wpFreeGunStation(&gGunStations[i]);
    i = next;
  }
}

void wpStopAllTurretStations() {
  for (int32_t i = gPool.activeHead; i >= 0;) {
    int32_t next = gGunStations[i].next;
    if (gGunStations[i].flags & WP_GS_PLAYER_TURRET) wpFreeGunStation(&gGunStations[i]);
    i = next;
  }
}

// Returns -1 when no turret stands at the position, which differs from 0 for a turret out of
// rounds.
int32_t wpTurretRounds(int32_t position) {
  for (int32_t i = gPool.activeHead; i >= 0; i = gGunStations[i].next)
    if ((gGunStations[i].flags & WP_GS_PLAYER_TURRET) && gGunStations[i].gunPosition == position)
      return gGunStations[i].rounds;
  return -1;
}

int wpCreateObjectStations(SceneNode* object) {
  if (!object) return -1;
  if (object->flags & OB_NODE_AIRCRAFT) {
    uint32_t flags = WP_GS_AIRCRAFT_GUN | (gNetworkActive ? 0u : (uint32_t)WP_GS_SEES_PLAYER);
    int made = 0;
    // Making one of the six guns is enough for success. They start with 0 rounds, which does not
    // hold them back, because rounds are checked for the player's turrets alone.
    for (int32_t p = 0; p < 6; p++) made += wpCreateGunStation(object, p, flags, 0) == 0;
    return made ? 0 : -1;
  }
  // The name must be at least five characters long. A '3' there picks the 40GUN row, and a
  // character outside the table's digits is refused.
  int32_t kind = object->name[4] - '0';
  if (kind < 0 || kind >= WP_GS_KINDS) return -1;
  const GunStationKind& k = gGunStationKinds[kind];
  GunStation* s = wpAllocGunStation(k.weapon, WP_GS_GROUND | WP_GS_SEES_PLAYER, k.classMask, object);
  if (!s) return -1;
  WpWeaponFacts f = facts(k.weapon);
  s->scanInterval = k.scanMs, s->burstLength = k.burstMs, s->fuseMode = k.fuse, s->turnRate = k.turnRate;
  s->minRange = k.minRange, s->muzzleOffset = k.muzzleOffset, s->muzzleEffect = k.muzzleEffect;
  s->tracerColour = k.tracerColour;
  s->trackRate = gParams.groundRate, s->trackGrowth = gParams.groundGrowth;
  s->launchFactor = 1.0;
  // The pitch runs from one degree below level to straight up. The heading bounds stay 0, so the
  // gun turns all the way round.
  s->arcPitchMin = -182, s->arcPitchMax = 16384;
  double range = std::min(reach(f), (double)gParams.greatestRange);
  s->maxRange = (int32_t)range;
  // A random start within one firing interval keeps guns made in the same pass from firing in
  // step.
  s->lastAttemptTime = gClock.nowMs + rnd(0, (int32_t)f.defaultInterval);
  s->mountOffset = {0, highestVertex(object), 0};
  if (k.modelName) {
    s->shape = obLoadObject(k.modelName);
    if (s->shape) {
      obLinkObject(s->shape);
      s->shapeNode = obFirstNode(s->shape);
    }
  }
  // The shape is placed before it is shown, so it does not appear at a stale position.
  placeStation(*s);
  if (s->shapeNode) fxShowNode(s->shapeNode);
  return 0;
}

// The update asks this before making stations, which keeps an object from getting a second set.
int wpHasGunStations(const SceneNode* object) {
  for (int32_t i = gPool.activeHead; i >= 0; i = gGunStations[i].next)
    if (gGunStations[i].owner == object) return 1;
  return 0;
}

void wpFreeGunStationsOf(const SceneNode* object) {
  for (int32_t i = gPool.activeHead; i >= 0;) {
    int32_t next = gGunStations[i].next;
    if (gGunStations[i].owner == object) wpFreeGunStation(&gGunStations[i]);
    i = next;
  }
}

// Stations hold the target as a bare pointer that firing reads through, so this must run before
// the object is freed. The guns then stay idle until a scan finds another target.
void wpForgetTarget(const SceneNode* object) {
  for (int32_t i = gPool.activeHead; i >= 0; i = gGunStations[i].next)
    if (gGunStations[i].target == object) gGunStations[i].target = nullptr;
}

// A further call restarts the period, and it covers all the guns of the object.
void wpStationSuppress(const SceneNode* object) {
  for (int32_t i = gPool.activeHead; i >= 0; i = gGunStations[i].next)
    if (gGunStations[i].owner == object) gGunStations[i].suppressedSince = gClock.nowMs;
}

void wpSetGunStationParams(int32_t turnRate, double aircraftRate, double aircraftGrowth, double groundRate,
                           double groundGrowth) {
  gParams.turnRate = turnRate, gParams.aircraftRate = aircraftRate, gParams.aircraftGrowth = aircraftGrowth;
  gParams.groundRate = groundRate, gParams.groundGrowth = groundGrowth;
}

void wpSetGunStationRange(int32_t units) { gParams.greatestRange = units; }

int wpStationFire(GunStation* s) {
  if (!s || !s->target) return 0;
  // Set before the checks, so a refused attempt also waits a full weapon interval before the next.
  s->lastAttemptTime = gClock.nowMs;
  WpWeaponFacts f = facts(s->weaponId);
  WorldVector p, v;
  motionOf(s->target, &p, &v);
  double d = distance(p, s->position);
  double cap = std::min((double)std::min(s->maxRange, 3600000), reach(f));
  // The range is checked before fireControl runs, so a target out of reach does not use up burst
  // time or change the dispersion.
  if (d < s->minRange || d > cap) return 0;
  // Whatever the class mask found, shots go only to aircraft and to the player's own object.
  if (!(s->target->flags & OB_NODE_AIRCRAFT) && s->target != gEye) return 0;
  if (s->flags & (WP_GS_AIRCRAFT_GUN | WP_GS_PLAYER_TURRET)) {
    // A gun of an aircraft needs its gun-position part intact; a turret its rounds.
    ModelPolygon* part = s->owner ? findPartBelow(s->owner, s->gunPosition + 122, nullptr) : nullptr;
    if (!part || part->size < 0) return 0;
    if ((s->flags & WP_GS_PLAYER_TURRET) && s->rounds <= 0) return 0;
    if (!gunsMayFire(*s)) return 0;
  }
  uint32_t launch = 0x400;
  if ((s->flags & WP_GS_PLAYER_TURRET) && (s->flags & WP_GS_TURRET_HITS)) launch |= 0x243;
  else if (s->flags & WP_GS_GROUND) launch |= 0x9;
  else launch |= gNetworkActive ? 0 : 0xB;
  AngleTriple aim;
  if (!fireControl(*s, &aim)) return 0;
  // The muzzle offset turns with the barrel, jitter included, and not with the owner.
  WorldVector muzzle = s->muzzleOffset;
  obToWorld(&muzzle, &muzzle, &aim);
  WpStationShot shot{};
  shot.weapon = s->weaponId;
  shot.launchFlags = launch;
  shot.country = countryOf(s->owner);
  shot.tracerColour = s->tracerColour;
  shot.launchFactor = s->launchFactor;
  shot.target = s->target;
  shot.owner = s->owner;
  shot.position[0] = s->position.x + muzzle.x;
  shot.position[1] = s->position.y + muzzle.y;
  shot.position[2] = s->position.z + muzzle.z;
  WorldVector velocity = {0, 0, (int32_t)f.muzzleSpeed};
  obToWorld(&velocity, &velocity, &aim);
  shot.velocity[0] = velocity.x, shot.velocity[1] = velocity.y, shot.velocity[2] = velocity.z;
  if (s->fuseMode == WP_FUSE_SHORTENED) {
    // Takes off a random part of up to a tenth, so a lifetime of 3,000 ms ends between about 2,700
    // and 3,000.
    shot.lifetimeMs = (int32_t)f.lifetime - rnd(0, (int32_t)f.lifetime / 10);
  } else if (s->fuseMode == WP_FUSE_TIMED && f.muzzleSpeed > 0) {
    double aimDistance = distance(s->aimPoint, s->position);
    // The fuse runs for the flight time to the aim point: 72,000 units at 36,000 a second gives
    // 2,000 ms, then up to 500 either way. At short distances the random part could make it
    // negative, hence the lower limit of 1.
    shot.lifetimeMs = (int32_t)(std::trunc(aimDistance / 10) * 1000 / f.muzzleSpeed * 10) + rnd(-500, 500);
    if (shot.lifetimeMs < 1) shot.lifetimeMs = 1;
  }
  WorldVector at = {shot.position[0], shot.position[1], shot.position[2]};
  muzzleEffect(*s, at);
  WpStationSpawner spawn = gSpawner ? gSpawner : wpSpawnStationShot;
  // The spawner reports success with 0, so left is 1 when a shot went out.
  int left = spawn(&shot) == 0;
  // The barrel's turn allowance in fireControl is counted from this time, even if the spawn
  // failed.
  s->lastShotTime = gClock.nowMs;
  if (left && (s->flags & WP_GS_PLAYER_TURRET)) {
    sdTurretStart();
    // Each shot moves this time on, so the update stops the sound only after a pause in firing.
    gTurretFiredAt = gClock.nowMs;
  }
  if (left && s->rounds > 0) s->rounds--;
  return left;
}

// Works at two rates. The slower pass drops stations, makes new ones and then scans, in that
// order, so freed slots can be used again and new guns can find a target at once. Placement and
// firing run on every call.
void wpUpdateGunStations() {
  if (!gPool.up) return;
  int32_t now = gClock.nowMs;
  if (now - gPool.lastPass > WP_GS_PASS_MS) {
    gPool.lastPass = now;
    SceneNode* ref = referenceNode();
    // The guns near the player's paratrooper in the air.
    static SceneNode* neighbours[129];
    int32_t nn = 0;
    WorldVector para;
    if (playerParatrooper(&para))
      nn = obFindObjectsNearPoint(neighbours, 129, &para, WP_GS_FREE_RANGE, OB_NODE_GUN_STATION);
    auto neighbour = [&](const SceneNode* n) {
      for (int32_t k = 0; k < nn; k++)
        if (neighbours[k] == n) return true;
      return false;
    };
    for (int32_t i = gPool.activeHead; i >= 0;) {
      GunStation& s = gGunStations[i];
      int32_t next = s.next;
      bool far = !ref || distance(s.owner ? s.owner->position : WorldVector{}, ref->position) > (double)WP_GS_FREE_RANGE;
      // The player's turrets are left out, since the turret calls start and stop them. Other guns
      // go when their owner is missing, hidden or too far away, unless they are near the
      // paratrooper.
      if (!(s.flags & WP_GS_PLAYER_TURRET) && (!s.owner || obIsHidden(s.owner) || (far && !neighbour(s.owner))))
        wpFreeGunStation(&s);
      i = next;
    }
    for (int32_t k = 0; k < nn; k++)
      if (neighbours[k] != gEye && !obIsHidden(neighbours[k]) && !wpHasGunStations(neighbours[k]))
        wpCreateObjectStations(neighbours[k]);
    if (ref) {
      SceneNode* near[WP_GS_CREATE_MAX + 1];
      int32_t n = obFindObjectsNearPoint(near, WP_GS_CREATE_MAX + 1, &ref->position, WP_GS_CREATE_RANGE,
                                         OB_NODE_GUN_STATION);
      // Only guns the pass would keep: one between the freeing distance and
      // the search's box would be made and dropped again every pass.
      for (int32_t k = 0; k < n; k++)
        if (near[k] != gEye && !obIsHidden(near[k]) && !wpHasGunStations(near[k]) &&
            distance(near[k]->position, ref->position) <= (double)WP_GS_FREE_RANGE)
          wpCreateObjectStations(near[k]);
    }
    for (int32_t i = gPool.activeHead; i >= 0; i = gGunStations[i].next) {
      GunStation& s = gGunStations[i];
      if (s.lastScanTime + s.scanInterval < now) scan(s);
    }
  }
  // The turret sound stops a quarter second after the AI gunner's last round.
  if (gTurretFiredAt >= 0 && now - gTurretFiredAt > 250) {
    sdTurretStop();
    gTurretFiredAt = -1;
  }
  for (int32_t i = gPool.activeHead; i >= 0; i = gGunStations[i].next) {
    GunStation& s = gGunStations[i];
    // The station is moved with its owner before firing, so the shot leaves from the present
    // position.
    placeStation(s);
    WpWeaponFacts f = facts(s.weaponId);
    // The interval counts from the last attempt rather than the last shot, so a gun that is still
    // turning tries again at the same pace.
    if (s.target && now - s.lastAttemptTime > (int32_t)f.defaultInterval) wpStationFire(&s);
  }
}
