// The exact hit tests: which objects a projectile may meet this frame, the
// swept-sphere test of two moving spheres, the walk through an aircraft's hit
// grid, and the polygon test of ordinary objects.
#include "weapons/hit_tests.h"

#include <cmath>

#include "core/clock.h"
#include "core/session_flags.h"
#include "net/net.h"
#include "scene/grid.h"
#include "scene/ground_objects.h"
#include "scene/height.h"
#include "scene/model.h"
#include "weapons/projectile.h"
#include "weapons/projectile_pools.h"
#include "weapons/weapons_imports.h"
#include "weapons/weapon_table.h"

namespace {

constexpr double kDefaultRadiusFactor = 2.0;
constexpr int32_t kMinSearchRadius = 36000;
constexpr int32_t kFrameSteps = 1000;     // the frame in thousandths
// Integer halving brings the interval of 1000 down to 1 within ten rounds; the rest of the twenty
// is only a cap.
constexpr int kSweepRounds = 20;
constexpr double kSweepMinRadius2 = 361;  // r x r below this never touches
constexpr double kSweepMinStep2 = 360;    // A's samples this close end the rounds
constexpr int32_t kWideRound = 720;       // wider rounds try parallel segments
constexpr int kParallelSegments = 8;
constexpr int16_t kParallelRoll = 8190;
constexpr int32_t kProximityAngle = 182;  // angle units off the line of flight
constexpr int kWalkFirst = 60, kWalkLast = -59;
constexpr double kMaxSpreadCells = 64;    // parallel walks go no farther out

double gRadiusFactor = kDefaultRadiusFactor;

int32_t held(double v) {
  if (!(v > -2147483648.0)) return INT32_MIN;
  if (!(v < 2147483647.0)) return INT32_MAX;
  return (int32_t)v;
}

int32_t sphereRadius(const Projectile* p) { return held(std::trunc(p->hitRadius * gRadiusFactor)); }

struct Sample {
  double x, y, z;
};

Sample at(const MovingSphere* s, int32_t t) {
  // The arithmetic is 64-bit because the difference of two 32-bit coordinates times 1000 would
  // overflow int32_t.
  auto along = [t](int32_t a, int32_t b) { return (double)((int64_t)a + ((int64_t)b - a) * t / kFrameSteps); };
  return {along(s->start.x, s->end.x), along(s->start.y, s->end.y), along(s->start.z, s->end.z)};
}

double apart2(const Sample& a, const Sample& b) {
  double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
  return dx * dx + dy * dy + dz * dz;
}

int32_t countryOf(SceneNode* node) {
  SceneNode* own = gFlying ? gWeaponsImports.ownObject() : nullptr;
  if (node == own) return gOwnCountry;
  int32_t i = wdGroundObjectIndex(node);
  if (i >= 0) return gGroundObjects[i].country;
  return arGetObjectCountry(node);
}

// The player's aircraft appended when the launch may hit him and it lies
// within range on each axis (and is not in the list already).
int appendPlayer(const Projectile* p, SceneNode** out, int n, int capacity, int32_t range) {
  if (!(p->flags & kLaunchHitsPlayer) || !gFlying || n >= capacity) return n;
  SceneNode* own = gWeaponsImports.ownObject();
  if (!own) return n;
  for (int i = 0; i < n; i++)
    if (out[i] == own) return n;
  const WorldVector& a = own->position;
  const WorldVector& b = p->position;
  if (std::fabs((double)a.x - b.x) > range || std::fabs((double)a.y - b.y) > range ||
      std::fabs((double)a.z - b.z) > range)
    return n;
  // Overwrites the null that gather put at the end. A new one follows only if there is room, so
  // callers must also go by the returned count.
  out[n++] = own;
  if (n < capacity) out[n] = nullptr;
  return n;
}

int gather(Projectile* p, SceneNode** out, int capacity, int32_t range, uint32_t mask) {
  if (!(p->flags & kLaunchHitTest) || !out || capacity < 3) return 0;
  int n = 0;
  // Around where the projectile is now (its node may lag or be missing),
  // leaving out its own node.
  if (mask) n = obFindObjectsNearPoint(out, capacity - 1, &p->position, range, mask);
  if (n < 0) n = 0;
  int kept = 0;
  for (int i = 0; i < n; i++)
    if (out[i] != p->node) out[kept++] = out[i];
  n = kept;
  out[n] = nullptr;
  return appendPlayer(p, out, n, capacity, range);
}

// Compares the bearing to the candidate with the line of flight. Distance plays no part here; it
// is limited by how the candidates were gathered.
bool proximityHit(const Projectile* p, SceneNode* c) {
  WorldVector to = {held((double)c->position.x - p->position.x), held((double)c->position.y - p->position.y),
                    held((double)c->position.z - p->position.z)};
  AngleTriple toward{}, flight{};
  obAnglesFromVector(&toward, &to);
  obAnglesFromVector(&flight, &p->velocity);
  // The cast wraps the difference across the half circle: headings 32700 and -32700 differ by
  // 65400, which becomes -136 and passes.
  int16_t dh = (int16_t)(toward.heading - flight.heading), dp = (int16_t)(toward.pitch - flight.pitch);
  return std::abs(dh) <= kProximityAngle && std::abs(dp) <= kProximityAngle;
}

bool aircraftHit(Projectile* p, SceneNode* c, int32_t* part, WorldVector* point) {
  WpHitAircraft info{};
  info.previous = c->position;
  bool known = gWeaponsImports.hitAircraft(c, &info);
  // Without a record there is no grid, and wpNearestPart then returns 0: such an aircraft is never
  // hit by this test.
  if (!known) info.hitGrid = nullptr;
  const MovingSphere a = {p->previousPosition, p->position, sphereRadius(p)};
  const MovingSphere b = {info.previous, c->position, c->radius};
  WorldVector offset{}, motion{};
  // The spheres only sort out distant targets; the grid decides. The sweep must come first,
  // because its offset and motion place and direct the walk.
  if (!wpSweptSphereHit(&a, &b, &offset, &motion)) return false;
  OrientationRecord* o = obOrientation(c);
  int32_t found = wpNearestPart(info.hitGrid, c->radius, &offset, o ? &o->angles : nullptr, &motion, a.radius);
  if (found <= 0 || found > WP_PARTS) return false;
  *part = found - 1;
  *point = {held((double)c->position.x - offset.x), held((double)c->position.y - offset.y),
            held((double)c->position.z - offset.z)};
  return true;
}

bool projectileHit(Projectile* p, SceneNode* c, WorldVector* point) {
  Projectile* target = wpFlyingOfNode(c);
  if (!target) return false;
  const MovingSphere a = {p->previousPosition, p->position, sphereRadius(p)};
  WorldVector offset{}, motion{};
  if (!wpSweptSpherePoint(&a, &target->previousPosition, &target->position, &offset, &motion)) return false;
  // A friendly target in a network game is passed by; the search goes on.
  if (gNetworkActive && target->country == p->country) return false;
  *point = {held((double)target->position.x - offset.x), held((double)target->position.y - offset.y),
            held((double)target->position.z - offset.z)};
  return true;
}

// The samples of a walk through the grid along ray from start.
int32_t walk(const uint8_t* grid, const double start[3], const double ray[3]) {
  // The ray points against the motion, so the falling count follows the flight and the first
  // filled cell met is on the side the projectile came from.
  for (int n = kWalkFirst; n >= kWalkLast; n--) {
    double c = std::trunc(start[0] + n * ray[0]);
    double r = std::trunc(start[1] + n * ray[1]);
    double l = std::trunc(start[2] + n * ray[2]);
    // Samples outside are skipped and do not end the walk, since the line may enter the grid
    // later. Testing the doubles first keeps huge values and NaN from the casts below.
    if (!(c >= 0 && c < kHitGridColumns && r >= 0 && r < kHitGridRows && l >= 0 && l < kHitGridLayers)) continue;
    uint8_t b = grid[(int)c + kHitGridColumns * ((int)r + kHitGridRows * (int)l)];
    if (b) return b;
  }
  return 0;
}

}  // namespace

// Linear search of the flying list. The node must not be null, or a projectile without a node
// would match.
Projectile* wpFlyingOfNode(const SceneNode* node) {
  for (Projectile* q = wpListFirst(kListFlying); q; q = wpListNext(q))
    if (q->node == node) return q;
  return nullptr;
}

// Returns the factor it replaces so that a caller can put it back; the gathering range and the
// swept radius both change with it.
double wpSetHitRadiusFactor(double factor) {
  double old = gRadiusFactor;
  gRadiusFactor = factor;
  return old;
}

int wpGatherCandidates(Projectile* p, SceneNode** out, int capacity) {
  // Twice the distance flown in the frame: 100000 units a second over 50 ms gives 10000. With a
  // small hit radius the sum stays under kMinSearchRadius, so 36000 is used.
  double travel = (double)p->speed * gClock.frameMs / 1000.0 * 2.0;
  double range = std::trunc(p->hitRadius * gRadiusFactor) + travel;
  if (range < kMinSearchRadius) range = kMinSearchRadius;
  uint32_t mask = OB_NODE_PROJECTILE;
  if (p->flags & kLaunchHitsAircraft) mask |= OB_NODE_AIRCRAFT;
  if (p->flags & kLaunchHitsObjects) mask |= OB_NODE_GROUND_OBJECT;
  return gather(p, out, capacity, held(range), mask);
}

int wpGatherBlastCandidates(Projectile* p, SceneNode** out, int capacity) {
  // With neither flag the mask stays 0 and gather skips the search; only the player's aircraft may
  // still be added.
  uint32_t mask = 0;
  if (p->flags & kLaunchHitsAircraft) mask |= OB_NODE_AIRCRAFT;
  if (p->flags & kLaunchHitsObjects) mask |= OB_NODE_GROUND_OBJECT;
  return gather(p, out, capacity, held(p->weapon ? p->weapon->blastRadius : 0), mask);
}

// Halves the frame in search of a moment when the centres are closer than the radii together.
// Example: A goes from 0 to 1000 along x, B rests at 300 and both radii are 10, so r2 is 400. The
// interval shrinks to 0..500, 250..500, 250..375 and 250..313; at 313 the squared distance is 169,
// a hit, and offset.x is 300 - 313 = -13. On a miss offset and motion stay untouched.
int wpSweptSphereHit(const MovingSphere* a, const MovingSphere* b, WorldVector* offset, WorldVector* motion) {
  double r = (double)a->radius + b->radius;
  double r2 = r * r;
  if (r2 < kSweepMinRadius2) return 0;
  int32_t lo = 0, hi = kFrameSteps;
  double dLo = apart2(at(a, lo), at(b, lo)), dHi = apart2(at(a, hi), at(b, hi));
  bool hit = false;
  for (int round = 0; round < kSweepRounds && !hit; round++) {
    // Both paths are straight, so the squared distance has a single minimum, which lies in the
    // half next to the nearer end; the farther end moves to the middle.
    if (dLo < dHi) {
      hi -= (hi - lo) / 2;
      dHi = apart2(at(a, hi), at(b, hi));
      hit = dHi < r2;
    } else {
      lo += (hi - lo) / 2;
      dLo = apart2(at(a, lo), at(b, lo));
      hit = dLo <= r2;
    }
    if (apart2(at(a, lo), at(a, hi)) <= kSweepMinStep2) break;
  }
  if (!hit) return 0;
  // The nearer end lies within the radii, but it is a sample found by halving, not the moment of
  // first contact.
  int32_t t = dLo <= dHi ? lo : hi;
  Sample pa = at(a, t), pb = at(b, t);
  if (offset) *offset = {held(pb.x - pa.x), held(pb.y - pa.y), held(pb.z - pa.z)};
  if (motion) {
    auto rel = [](int32_t as, int32_t ae, int32_t bs, int32_t be) {
      return held(((double)ae - as) - ((double)be - bs));
    };
    *motion = {rel(a->start.x, a->end.x, b->start.x, b->end.x), rel(a->start.y, a->end.y, b->start.y, b->end.y),
               rel(a->start.z, a->end.z, b->start.z, b->end.z)};
  }
  return 1;
}

int wpSweptSpherePoint(const MovingSphere* a, const WorldVector* start, const WorldVector* end, WorldVector* offset,
                       WorldVector* motion) {
  const MovingSphere b = {*start, *end, kPointTargetRadius};
  return wpSweptSphereHit(a, &b, offset, motion);
}

// Returns the part number stored in the grid, counted from 1, or 0 when nothing is met or the grid
// is missing. The line of flight is tried first, then parallel lines in widening rings up to
// spread.
int32_t wpNearestPart(const uint8_t* grid, int32_t nodeRadius, const WorldVector* offset, const AngleTriple* angles,
                      const WorldVector* direction, int32_t spread) {
  if (!grid || nodeRadius <= 0 || !offset || !direction) return 0;
  WorldVector v = *offset, d = *direction;
  if (angles) {
    obToLocal(&v, &v, angles);
    obToLocal(&d, &d, angles);
  }
  const double R = nodeRadius;
  // The radius spans 16 cells and the centre lies at column 16, row 16, layer 2. The offset runs
  // from projectile to aircraft, so a v.x of R / 2 puts the projectile at column 8.
  const double start[3] = {16.0 - 16.0 * v.x / R, 16.0 + 16.0 * v.z / R, 2.0 - 16.0 * v.y / R};
  double ray[3] = {-(double)d.x, (double)d.z, -(double)d.y};
  double len = std::sqrt(ray[0] * ray[0] + ray[1] * ray[1] + ray[2] * ray[2]);
  if (!(len > 0)) {
    // No direction: only the start cell itself.
    const double still[3] = {0, 0, 0};
    return walk(grid, start, still);
  }
  for (double& c : ray) c = c / len / 3.0;
  int32_t found = walk(grid, start, ray);
  if (found) return found;

  // Two unit vectors across the ray, then eight directions 45 degrees apart.
  double unit[3] = {ray[0] * 3.0, ray[1] * 3.0, ray[2] * 3.0};
  // The axis with the smallest component is far from parallel to the ray, so the cross product
  // cannot shrink to zero and l1 can be divided by.
  int least = 0;
  for (int i = 1; i < 3; i++)
    if (std::fabs(unit[i]) < std::fabs(unit[least])) least = i;
  double axis[3] = {0, 0, 0};
  axis[least] = 1.0;
  double u1[3] = {unit[1] * axis[2] - unit[2] * axis[1], unit[2] * axis[0] - unit[0] * axis[2],
                  unit[0] * axis[1] - unit[1] * axis[0]};
  double l1 = std::sqrt(u1[0] * u1[0] + u1[1] * u1[1] + u1[2] * u1[2]);
  for (double& c : u1) c /= l1;
  const double u2[3] = {unit[1] * u1[2] - unit[2] * u1[1], unit[2] * u1[0] - unit[0] * u1[2],
                        unit[0] * u1[1] - unit[1] * u1[0]};
  // From units to cells: a spread of 120 on a radius of 960 gives 2.
  double far = (double)spread * 16.0 / R;
  if (!(far > 0)) return 0;
  if (far > kMaxSpreadCells) far = kMaxSpreadCells;
  for (int step = 1;; step++) {
    // Rings lie one cell apart with the last exactly at far: 2.5 gives 1, 2 and 2.5. Inner rings
    // come first, so a part close to the line of flight wins.
    double u = step < far ? step : far;
    for (int k = 0; k < 8; k++) {
      double c = std::cos(k * M_PI / 4), s = std::sin(k * M_PI / 4);
      double from[3];
      for (int i = 0; i < 3; i++) from[i] = start[i] + u * (c * u1[i] + s * u2[i]);
      found = walk(grid, from, ray);
      if (found) return found;
    }
    if (u >= far) break;
  }
  return 0;
}

int wpObjectHit(Projectile* p, SceneNode* object, WorldVector* point) {
  const MovingSphere a = {p->previousPosition, p->position, sphereRadius(p)};
  const MovingSphere b = {object->position, object->position, object->radius};
  WorldVector offset{}, motion{};
  if (!wpSweptSphereHit(&a, &b, &offset, &motion)) return 0;
  if (obSegmentHitObject(object, &p->position, &p->previousPosition)) {
    *point = gSegmentHit.point;
    return 1;
  }
  // Narrow rounds end with the single segment; a projectile without a node has no radius for the
  // shift below.
  if (a.radius <= kWideRound || !p->node) return 0;
  OrientationRecord* o = obOrientation(p->node);
  const AngleTriple course = o ? o->angles : p->angles;
  for (int k = 0; k < kParallelSegments; k++) {
    WorldVector shift = {0, p->node->radius / 10, 0};
    // From k = 5 on the product exceeds int16_t and wraps to a negative angle of the same
    // direction: 7 * 8190 = 57330 becomes -8206.
    const AngleTriple roll = {(int16_t)(k * kParallelRoll), 0, 0};
    obToWorld(&shift, &shift, &roll);
    obToWorld(&shift, &shift, &course);
    WorldVector first = {p->position.x + shift.x, p->position.y + shift.y, p->position.z + shift.z};
    WorldVector second = {p->previousPosition.x + shift.x, p->previousPosition.y + shift.y,
                          p->previousPosition.z + shift.z};
    // The point comes from the sweep's offset, not from gSegmentHit: it is the projectile's centre
    // at the sampled moment, not a place on the polygons.
    if (obSegmentHitObject(object, &first, &second)) {
      *point = {held((double)object->position.x - offset.x), held((double)object->position.y - offset.y),
                held((double)object->position.z - offset.z)};
      return 1;
    }
  }
  return 0;
}

// Returns the first candidate in list order that is hit, not the nearest, and writes part and
// point only then.
SceneNode* wpHitTest(Projectile* p, SceneNode** candidates, int count, int32_t* part, WorldVector* point) {
  if (!p || !candidates) return nullptr;
  const WeaponRecord* w = p->weapon;
  for (int i = 0; i < count; i++) {
    SceneNode* c = candidates[i];
    if (!c) break;
    if (c == p->node || c == p->launcher) continue;
    if ((p->flags & kLaunchNotOwnCountry) && countryOf(c) == p->country) continue;
    int32_t foundPart = 0;
    WorldVector at{};
    bool hit;
    // Proximity weapons react only to aircraft and to shots of another country; ground objects
    // among the candidates never set them off, and part stays 0.
    if (w && (w->flags & kWfProximity)) {
      bool aircraft = (c->flags & OB_NODE_AIRCRAFT) != 0;
      bool hostileShot = (c->flags & OB_NODE_PROJECTILE) && countryOf(c) != p->country;
      hit = (aircraft || hostileShot) && proximityHit(p, c);
      at = p->position;
    } else if (c->flags & OB_NODE_AIRCRAFT) {
      hit = aircraftHit(p, c, &foundPart, &at);
    } else if (c->flags & OB_NODE_PROJECTILE) {
      hit = projectileHit(p, c, &at);
    } else {
      hit = wpObjectHit(p, c, &at) != 0;
    }
    if (!hit) continue;
    if (part) *part = foundPart;
    if (point) *point = at;
    return c;
  }
  return nullptr;
}
