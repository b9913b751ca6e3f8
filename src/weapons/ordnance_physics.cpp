/*
 * Moves projectiles as point masses and does the aiming sums built on the same gravity.
 * wpIntegrate chooses between one step of the given length and fixed steps; wpIntegrateStep turns
 * the record's acceleration into velocity, position, angles and remaining life, and stores the
 * speed that wpSkipOffWater later tests. wpDrag only returns a vector, which the caller has to put
 * to use. wpAimBallistic is the core of the aiming: wpLeadGround calls it once, wpBallisticSolve
 * repeats it until the flight time settles. Surface queries leave their results in the shared
 * gHitState, so these are read straight after the query.
 */
#include "weapons/ordnance_physics.h"

#include <cmath>

#include "core/clock.h"
#include "core/matab.h"
#include "scene/height.h"
#include "scene/nodes.h"
#include "weapons/projectile_pools.h"
#include "weapons/weapon_table.h"
#include "weapons/weapons_imports.h"

// Entry n belongs to the speed n * kSpeedStep, so entry 2, 0.0088, is the factor at 24000 units
// per second.
const double kDragTable[kDragTableEntries] = {
    0.0,    0.0044, 0.0088, 0.0132, 0.0176, 0.0212, 0.0249, 0.0294, 0.0361, 0.0473,
    0.0682, 0.1024, 0.1387, 0.1663, 0.1869, 0.2033, 0.2169, 0.2284, 0.2385, 0.2473,
    0.2553, 0.2627, 0.2697, 0.2762, 0.2829, 0.2894, 0.2959, 0.3027, 0.3097, 0.3168,
    0.3243, 0.3321, 0.34,   0.3482, 0.3568, 0.3657, 0.3748, 0.3841, 0.3936, 0.403,
    0.4125, 0.4221, 0.432,  0.4418, 0.4516, 0.4614, 0.4712, 0.481,  0.4908, 0.5006,
};

namespace {

constexpr int32_t kSpeedStep = 12000;  // units per second between table entries (100 ft/s)
constexpr double kDragScale = 1.0;
constexpr int32_t kFixedStepMs = 40;
constexpr int32_t kMaxFixedSteps = 100;
constexpr int32_t kSkipMinimumSpeed = 3000;
constexpr double kSkipSteepest = 1.2217305;  // radians from the normal: 70 degrees
constexpr int32_t kSightTolerance = 120;
constexpr int kSightRounds = 100;


// Holds the result within -2147483000..2147483000, since converting an out-of-range double is
// undefined. The negated tests send NaN to the lower bound.
int32_t toInt(double v) {
  if (!(v > -2147483000.0)) return INT32_MIN + 648;
  if (!(v < 2147483000.0)) return INT32_MAX - 647;
  return (int32_t)v;
}

int32_t length(const WorldVector& v) {
  return toInt(std::sqrt((double)v.x * v.x + (double)v.y * v.y + (double)v.z * v.z));
}

}  // namespace

double wpAirDensity(double feet) { return gWeaponsImports.airDensity(feet); }

// i and j are the table indices half a step below and above s. Below 6000 both are 0 and so is the
// factor; from 594000 up both are 49. At 6000 they are 0 and 1, giving 0.0044 * 6000 / 12000 =
// 0.0022.
double wpDragFactor(int32_t s) {
  int32_t i = (s - kSpeedStep / 2) / kSpeedStep;
  int32_t j = (s + kSpeedStep / 2) / kSpeedStep;
  if (i > kDragTableEntries - 1 || j > kDragTableEntries - 1) i = j = kDragTableEntries - 1;
  if (i < 0) i = 0;
  if (j < 0) j = 0;
  if (i == j) return kDragTable[i];
  return kDragTable[i] + (kDragTable[j] - kDragTable[i]) / kSpeedStep * (double)(s - kSpeedStep * i);
}

void wpDrag(WorldVector* out, const WorldVector* v, double c, int32_t y, int32_t s) {
  *out = {0, 0, 0};
  double k = c * kDragScale;
  // Below 128 the divisor d would be 0.
  if (s < 128 || !(k > 0.0)) return;
  double g = wpDragFactor(s);
  double r = wpAirDensity(y / 120.0);
  // l is the deceleration in units of 128, negative to point against v, and each axis takes its
  // share of it. For a deceleration of 1280 with v = (0, 0, 12800) and s = 12800, l is -10, d is
  // 100 and z becomes -1280.
  int32_t l = toInt(-(r * g * s / k)) >> 7;
  int32_t d = s >> 7;
  const int32_t* in = &v->x;
  int32_t* o = &out->x;
  for (int k3 = 0; k3 < 3; k3++) o[k3] = (int32_t)(((int64_t)l * (in[k3] >> 7)) / d) * 128;
}

int wpIntegrateStep(Projectile* p, int32_t t) {
  p->previousPosition = p->position;
  const int32_t* a = &p->acceleration.x;
  int32_t* v = &p->velocity.x;
  int32_t* x = &p->position.x;
  for (int k = 0; k < 3; k++) {
    int64_t dv = (int64_t)t * a[k] / 1000;
    v[k] = (int32_t)(v[k] + dv);
    // v already holds the new speed, so half of dv's path is taken back to get the mean over the
    // step. From rest with a = -3864 and t = 40, dv is -154 and x moves by -6 + 3 = -3.
    x[k] = (int32_t)(x[k] + (int64_t)t * v[k] / 1000 - (int64_t)t * dv / 2000);
  }
  obAnglesFromVectorFast(&p->angles, &p->velocity);
  if (p->node) {
    obSetPosition(p->node, &p->position);
    if (!(p->flags & kLaunchPlainRound)) obSetOrientation(p->node, &p->angles);
  }
  p->lifeLeft -= t;
  if (p->armingLeft > 0) p->armingLeft -= t;
  if (p->lifeLeft <= 0) {
    // A time fuse bursts at the point reached; for other weapons the returned 1 alone ends the
    // shot.
    if (p->weapon && (p->weapon->flags & kWfTimeFuse)) wpGroundImpact(p, &p->position);
    return 1;
  }
  p->speed = length(p->velocity);
  return 0;
}

int wpIntegrate(Projectile* p, int32_t t) {
  if (!p->weapon || !(p->weapon->flags & kWfFixedSteps)) return wpIntegrateStep(p, t);
  // t is not used here, as the clock gives the steps. After 100 ms two steps run and stepTime
  // moves on by 80, which leaves 20 ms for the next call. Gaps beyond 4 seconds are dropped.
  int32_t steps = (gClock.nowMs - p->stepTime) / kFixedStepMs;
  if (steps > kMaxFixedSteps) {
    steps = kMaxFixedSteps;
    p->stepTime = gClock.nowMs - kMaxFixedSteps * kFixedStepMs;
  }
  WorldVector before = p->position;
  int result = 0;
  int32_t done = 0;
  while (done < steps && !result) {
    result = wpIntegrateStep(p, kFixedStepMs);
    done++;
  }
  // Each step overwrote previousPosition; restoring the start lets wpGroundTest check the whole
  // move.
  p->previousPosition = before;
  p->stepTime += done * kFixedStepMs;
  return result;
}

int wpSkipOffWater(Projectile* p, const WorldVector* point) {
  if (p->speed < kSkipMinimumSpeed) return 1;
  // Called for the normal it leaves in gHitState; without one the surface counts as level.
  obGroundHeight(point);
  double n[3] = {0.0, 1.0, 0.0};
  if (gHitState.normal) {
    n[0] = gHitState.normal[0];
    n[1] = gHitState.normal[1];
    n[2] = gHitState.normal[2];
  }
  double v[3] = {(double)p->velocity.x, (double)p->velocity.y, (double)p->velocity.z};
  double nn = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  double vv = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (!(nn > 0.0) || !(vv > 0.0)) return 1;
  double dot = n[0] * v[0] + n[1] * v[1] + n[2] * v[2];
  // The quotient is the cosine of the angle to the normal, so a path dipping more than 20 degrees
  // into the surface bursts.
  if (std::fabs(dot) / (nn * vv) > std::cos(kSkipSteepest)) return 1;
  // Mirror the velocity about the surface: the component along n reversed.
  int32_t* out = &p->velocity.x;
  // On a level surface (0, -3000, 12000) has dot = -3000 and leaves as (0, 2250, 9000).
  for (int k = 0; k < 3; k++) out[k] = toInt(v[k] - 2.0 * dot / (nn * nn) * n[k]) * 3 / 4;
  p->position = *point;
  return 0;
}

WorldVector* wpBombImpactPoint(const WorldVector* p, const WorldVector* v, WorldVector* out) {
  *out = *p;
  double vy = v->y, py = p->y;
  double root = vy * vy + 7728.0 * py;
  if (root < 0.0) root = 0.0;  // below sea level and rising: fall from where it is
  // Solves py + vy * t - 1932 * t * t = 0, the fall to height 0, and takes the other root when
  // this one is negative. From 12000 units up with vy = 0 the time is about 2.49 seconds.
  double t = (std::sqrt(root) - vy) / -3864.0;
  if (t < 0.0) t = (-vy - std::sqrt(root)) / -3864.0;
  double tPrev = 0.0;
  for (int round = 0; round < kSightRounds; round++) {
    WorldVector q = {toInt(p->x + t * v->x), toInt(py + t * (vy - 1932.0 * t)), toInt(p->z + t * v->z)};
    obSurfaceHeightEx(&q, nullptr, 0);
    int32_t h = gHitState.height == OB_NO_HEIGHT ? 0 : gHitState.height;
    *out = q;
    if (std::abs((int64_t)h - q.y) <= kSightTolerance) break;
    // Halves the last change of t each round, going earlier when the surface is above the bomb and
    // later when it is below. After kSightRounds the last point stands.
    double step = std::fabs(t - tPrev) / 2.0;
    tPrev = t;
    t = h > q.y ? t - step : t + step;
  }
  return out;
}

// Works in feet, 120 units each, with the muzzle speed taken at 98 percent. The time is a root of
// m * t * t + h * t - (g * g + d * d) = 0: the smaller if it is not negative, else the larger.
void wpAimBallistic(AngleTriple* out, double* t, const WorldVector* r, double s) {
  double d = std::sqrt((double)r->x * r->x + (double)r->z * r->z) / 120.0;
  double g = r->y / 120.0;
  double w = 0.98 * s / 120.0;
  double m = w * w - 259.21;
  double h = -32.2 * g;
  double q = h * h + 4.0 * m * (g * g + d * d);
  double time = -1.0;
  if (q >= 0.0 && m != 0.0) {
    double r1 = (std::sqrt(q) - h) / (2.0 * m), r2 = (-h - std::sqrt(q)) / (2.0 * m);
    double lo = r1 < r2 ? r1 : r2, hi = r1 < r2 ? r2 : r1;
    time = lo >= 0.0 ? lo : hi;
  }
  out->roll = 0;
  out->heading = maAtan2(r->x, r->z);
  if (time > 0.0) {
    out->pitch = maAtan2(toInt((g + 16.1 * time * time) / time * 120.0), toInt(d / time * 120.0));
    *t = time;
  } else {
    out->pitch = 8192;
    *t = s > 0.0 ? std::sqrt((double)r->x * r->x + (double)r->y * r->y + (double)r->z * r->z) / s : 0.0;
  }
}

void wpLeadGround(WorldVector* aim, const WorldVector* muzzle, double s, const WorldVector* target) {
  WorldVector r = {target->x - muzzle->x, target->y - muzzle->y, target->z - muzzle->z};
  AngleTriple angles;
  double t = 0.0;
  wpAimBallistic(&angles, &t, &r, s);
  // The aim point is not the target but lies t * s out along the barrel's direction, so pointing
  // straight at it gives the elevation.
  WorldVector along = {0, 0, toInt(t * s)};
  obToWorld(aim, &along, &angles);
  aim->x += muzzle->x;
  aim->y += muzzle->y;
  aim->z += muzzle->z;
}

void wpBallisticSolve(WorldVector* aim, const WorldVector* m, const WorldVector* S, double s, const WorldVector* P0,
                      const WorldVector* V0, const WorldVector* A0, int32_t rangeCap) {
  WorldVector r = {P0->x - m->x, P0->y - m->y, P0->z - m->z};
  AngleTriple direction;
  obAnglesFromVectorFast(&direction, &r);
  int32_t d = length(r);
  *aim = {0, 0, 0};
  if (d > rangeCap || !(s > 0.0)) return;
  double t = d / s;
  if (std::fabs(t) > 0.01) {
    for (int round = 0; round < 20; round++) {
      double tPrev = t;
      // Time counts in 1/1024 second so that products can be shifted by 10. For t = 2, n is 2048
      // and q is raised from 64 to 100, which makes 20 steps and a last one of 48.
      int32_t n = toInt(t * 1024.0);
      if (n > 120000) n = 120000;
      if (n < 0) n = 100;
      int32_t q = n >> 5;
      if (q < 100) q = 100;
      WorldVector P = *P0, V = *V0, A = *A0;
      for (int32_t left = n; left > 0; left -= q) {
        int32_t step = left < q ? left : q;
        AngleTriple g;
        obAnglesFromVector(&g, &V);
        int32_t* vp = &V.x;
        int32_t* pp = &P.x;
        const int32_t* ap = &A.x;
        for (int k = 0; k < 3; k++) vp[k] += (int32_t)(((int64_t)step * ap[k]) >> 10);
        for (int k = 0; k < 3; k++) pp[k] += (int32_t)(((int64_t)step * vp[k]) >> 10);
        WorldVector local;
        obToLocal(&local, &V, &g);
        AngleTriple turn;
        obAnglesFromVector(&turn, &local);
        // turn is how far the velocity swung in this step, seen from its old axes. Turning A with
        // it carries a circling target on round its curve.
        obToWorld(&A, &A, &turn);
      }
      WorldVector rr = {(int32_t)(P.x - (((int64_t)n * S->x) >> 10) - m->x),
                        (int32_t)(P.y - (((int64_t)n * S->y) >> 10) - m->y),
                        (int32_t)(P.z - (((int64_t)n * S->z) >> 10) - m->z)};
      wpAimBallistic(&direction, &t, &rr, s);
      if (std::fabs(t - tPrev) <= 0.01) break;
    }
  }
  WorldVector along = {0, 0, toInt(t * s)};
  obToWorld(aim, &along, &direction);
  aim->x += m->x;
  aim->y += m->y;
  aim->z += m->z;
}

// Each axis is cut by itself, so the direction can change: with limit 100, (300, 50, 0) becomes
// (100, 50, 0).
void wpClampVector(WorldVector* v, int32_t limit) {
  int32_t* c = &v->x;
  for (int k = 0; k < 3; k++) {
    if (c[k] > limit) c[k] = limit;
    if (c[k] < -limit) c[k] = -limit;
  }
}
