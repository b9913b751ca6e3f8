// Artillery batteries: battery choice, spotting, corrections, the barrage
// and the firing solution.
#include "weapons/artillery.h"
#include "weapons/gun_stations.h"
#include "weapons/weapons.h"

#include "core/clock.h"
#include "core/console.h"
#include "core/matab.h"
#include "core/session_flags.h"
#include "scene/ground_objects.h"
#include "scene/height.h"
#include "scene/nodes.h"
#include "scene/parts.h"

#include <cmath>

ArtilleryState gArtillery;

namespace {

// Null selects wpSpawnArtilleryShell; the choice is made at each shot, so a change takes effect
// with the next round.
WpShellSpawner gSpawner;
int32_t gGauges[2];

// The shortest life a shell is given in the solution's flight: long enough
// for the greatest range (a shorter row would make every solution wrong).
constexpr double kMinShellLifeMs = 60000;

int32_t rnd(int32_t a, int32_t b) { return maRandRange(a, b); }

// A missing battery counts as destroyed too. notReady tests for the missing one first, so that it
// can print a different message.
bool batteryDestroyed() { return !gArtillery.battery || obIsHidden(gArtillery.battery); }

// Leaves height out. The sums are done in double because the squares of world coordinates would
// overflow 32 bits.
int64_t horizontal(const WorldVector& a, const WorldVector& b) {
  double dx = (double)a.x - b.x, dz = (double)a.z - b.z;
  return (int64_t)std::sqrt(dx * dx + dz * dz);
}

// The messages of a missing or destroyed battery and of reloading: 1 when
// one was printed.
bool notReady() {
  if (!gArtillery.battery) {
    apPrint(gConsoleChannel2, "\nNo available artillery batteries");
    return true;
  }
  if (batteryDestroyed()) {
    apPrint(gConsoleChannel2, "\nArtillery battery is inoperative");
    return true;
  }
  return false;
}

// A lastFireTime of 0 stands for never fired. Fired at 10,000 with the clock at 12,500, the
// battery is ready at 25,000 and the message says 12,500 / 1000 + 1 = 13 seconds.
bool reloading() {
  int32_t ready = gArtillery.lastFireTime + WP_ART_RELOAD_MS;
  if (gArtillery.lastFireTime == 0 || gClock.nowMs >= ready) return false;
  apPrint(gConsoleChannel2, "\nArtillery reloading, estimated %d seconds until ready",
          (ready - gClock.nowMs) / 1000 + 1);
  return true;
}

int32_t gunCount() { return gArtillery.gunPart ? gArtillery.gunPart->count : 0; }

// Launches one round from the current gun along the aim angles. Every round gets a small random
// error in pitch and heading; with spread the muzzle speed varies as well. Without a gun part or
// vertex the round starts from the battery's own position.
void fireRound(const AngleTriple& aim, bool spread) {
  SceneNode* b = gArtillery.battery;
  if (!b) return;
  WorldVector gun = {0, 0, 0};
  if (gArtillery.gunPart && gArtillery.gunIndex < gunCount()) {
    int32_t* v = obPolygonVertex(b, gArtillery.gunPart, gArtillery.gunIndex);
    if (v) gun = {v[0], v[1], v[2]};
    OrientationRecord* o = obOrientation(b);
    // The vertex is in model coordinates, so it is turned by the battery's angles before being
    // added to its position.
    if (o) obToWorld(&gun, &gun, &o->angles);
  }
  // This starts the reload time that reloading() checks, and in a barrage the wait for the next
  // round.
  gArtillery.lastFireTime = gClock.nowMs;
  WpWeaponFacts w{};
  wpWeaponFacts(WP_ART_SHELL, &w);
  int32_t speed = (int32_t)w.muzzleSpeed + (spread ? rnd(-360, 360) : 0);
  AngleTriple a = aim;
  a.pitch = (int16_t)(a.pitch + rnd(-5, 5));
  a.heading = (int16_t)(a.heading + rnd(-5, 5));
  // The velocity starts along z, the forward axis, and is then turned to the scattered aim. The
  // muzzle offset below takes the same angles, so the shell appears ahead of the gun on its line
  // of flight.
  WorldVector velocity = {0, 0, speed};
  obToWorld(&velocity, &velocity, &a);
  WorldVector muzzle = {0, 0, WP_ART_MUZZLE};
  obToWorld(&muzzle, &muzzle, &a);
  WorldVector at = {b->position.x + gun.x + muzzle.x, b->position.y + gun.y + muzzle.y,
                    b->position.z + gun.z + muzzle.z};
  WpShellSpawner spawn = gSpawner ? gSpawner : wpSpawnArtilleryShell;
  spawn(WP_ART_SHELL, 0, &at, &velocity, WP_ART_LAUNCH_FLAGS, 0, b);
}

// The battery must exist: callers run notReady() first. The angles stay in gArtillery.aimAngles,
// where the later rounds of a barrage reuse them without solving again.
int32_t solveAndFire(bool spread) {
  int32_t t = 0;
  wpArtillerySolve(&gArtillery.aimAngles, &gArtillery.battery->position, &gArtillery.aimPoint, WP_ART_SHELL, &t);
  fireRound(gArtillery.aimAngles, spread);
  gArtillery.etaTime = gClock.nowMs + t * 1000;
  return t;
}

}  // namespace

void wpSetShellSpawner(WpShellSpawner spawner) { gSpawner = spawner; }

static void resetState() {
  gArtillery.state = WP_ART_IDLE;
  gArtillery.lastFireTime = gArtillery.etaTime = gArtillery.roundsLeft = gArtillery.gunIndex = 0;
  gGauges[0] = gGauges[1] = 0;
}

void wpInitArtillery() {
  resetState();
  // The battery is a node of the field loaded before: it is chosen anew.
  gArtillery.battery = nullptr;
  gArtillery.gunPart = nullptr;
}

int wpSelectBattery(const WorldVector* target) {
  gArtillery.battery = nullptr;
  gArtillery.gunPart = nullptr;
  if (!target) return 0;
  // Larger than any offset that passes the range test, whose greatest is 7,560,000 - 3,420,000 =
  // 4,140,000, so the first battery in range is always taken.
  int64_t best = WP_ART_MAX_RANGE;
  for (int32_t i = 0; i < gWeaponObjectCount; i++) {
    SceneNode* n = gWeaponObjects[i];
    int32_t index = wdGroundObjectIndex(n);
    if (!n || index < 0 || gGroundObjects[index].country != gOwnCountry || obIsHidden(n)) continue;
    double dx = (double)n->position.x - target->x, dy = (double)n->position.y - target->y,
           dz = (double)n->position.z - target->z;
    int64_t d = (int64_t)std::sqrt(dx * dx + dy * dy + dz * dz);
    if (d < WP_ART_MIN_RANGE || d > WP_ART_MAX_RANGE) continue;
    // The battery nearest to the preferred range wins, not the closest one. Of two at 8,000 and
    // 12,000 yards the offsets are 1,500 and 2,500, so the first is chosen. On a tie the earlier
    // one stays.
    int64_t off = d > WP_ART_PREFERRED_RANGE ? d - WP_ART_PREFERRED_RANGE : WP_ART_PREFERRED_RANGE - d;
    if (off < best) {
      best = off;
      gArtillery.battery = n;
    }
  }
  if (!gArtillery.battery) return 0;
  gArtillery.gunPart = obFindPart(gArtillery.battery, WP_ART_GUN_PART);
  return 1;
}

// Aims at the ground below the eye object. Every refusal returns before resetState, so a refused
// call leaves an earlier spotting or barrage as it was.
void wpSpot() {
  SceneNode* eye = wpEyeObject();
  if (notReady() || !eye) return;
  int64_t d = horizontal(eye->position, gArtillery.battery->position);
  if (d < WP_ART_MIN_RANGE) {
    apPrint(gConsoleChannel2, "\nArtillery coordinates too close to firing battery to fire");
    return;
  }
  if (d > WP_ART_MAX_RANGE) {
    apPrint(gConsoleChannel2, "\nArtillery coordinates are out of range");
    return;
  }
  if (reloading()) return;
  // Must follow the reloading() test, since it clears the lastFireTime which that test reads.
  resetState();
  WorldVector aim = {eye->position.x, 0, eye->position.z};
  int32_t ground = obGroundHeight(&aim);
  aim.y = ground == OB_NO_HEIGHT ? 0 : ground;
  // The scatter is half a degree seen from the battery, counted in steps of 120 units. At
  // 3,420,000 units m is 248, so x and z each shift by up to 29,760 units, about 83 yards.
  int64_t m = (int64_t)(std::sin(0.5 * 3.14159 / 180.0) * (double)d / 120.0);
  if (m > 32767) m = 32767;
  aim.x += rnd((int32_t)-m, (int32_t)m) * 120;
  aim.z += rnd((int32_t)-m, (int32_t)m) * 120;
  gArtillery.aimPoint = aim;
  gArtillery.state = WP_ART_SPOTTED;
  int32_t t = solveAndFire(false);
  apPrint(gConsoleChannel2, "\nFiring Spotting round, ETA %d seconds", t);
}

// Shifts the stored aim point, so successive corrections add up. Without a spotted target it fires
// a spotting round instead, and the angle and distance are ignored.
void wpCorrect(int32_t angle, int32_t distance) {
  if (gArtillery.state != WP_ART_SPOTTED) {
    wpSpot();
    return;
  }
  if (notReady() || reloading()) return;
  int16_t a = (int16_t)angle;
  // The two shifts divide by 16,384 in all, and the product is taken in 64 bits so that it cannot
  // overflow. Angle 0 points along z.
  gArtillery.aimPoint.x += (int32_t)(((int64_t)(distance >> 3) * maSin(a)) >> 11);
  gArtillery.aimPoint.z += (int32_t)(((int64_t)(distance >> 3) * maCos(a)) >> 11);
  int32_t t = solveAndFire(false);
  // A full turn is 65,536 units, about 182 to a degree. An angle of -16,384 gives -90, shown as
  // 270.
  int32_t degrees = a / 182;
  if (a < 0) degrees += 360;
  apPrint(gConsoleChannel2, "\nFiring correction %d degrees, %d yards, ETA %d seconds", degrees, distance / 360, t);
}

void wpBarrage() {
  if (gArtillery.state == WP_ART_FIRING) {
    apPrint(gConsoleChannel2, "\nBattery already firing");
    return;
  }
  if (gArtillery.state == WP_ART_IDLE) {
    apPrint(gConsoleChannel2, "\nBattery requires spotting round before firing for effect");
    return;
  }
  if (notReady() || reloading()) return;
  gArtillery.lastFireTime = gClock.nowMs;
  gArtillery.nextInterval = 2000 + rnd(-2000, 2000);
  gArtillery.state = WP_ART_FIRING;
  // The round fired just below is not counted here, so a full barrage is 20 rounds.
  gArtillery.roundsLeft = WP_ART_BARRAGE_ROUNDS;
  int32_t t = solveAndFire(true);
  if (gunCount() > 1) gArtillery.gunIndex = (gArtillery.gunIndex + 1) % gunCount();
  apPrint(gConsoleChannel2, "\nFiring for effect, ETA first round %d seconds", t);
}

// Meant to be called repeatedly: each call fires at most one round, once the random interval has
// passed, and then refreshes the gauges whatever the state.
void wpArtilleryFire() {
  if (gArtillery.state == WP_ART_FIRING && gClock.nowMs > gArtillery.lastFireTime + gArtillery.nextInterval) {
    if (batteryDestroyed()) {
      // A battery lost in mid-barrage drops its remaining rounds.
      gArtillery.state = WP_ART_IDLE;
    } else {
      gArtillery.lastFireTime = gClock.nowMs;
      gArtillery.nextInterval = 2000 + rnd(-2000, 2000);
      gArtillery.roundsLeft--;
      fireRound(gArtillery.aimAngles, true);
      gArtillery.gunIndex++;
      if (gArtillery.gunIndex >= gunCount()) gArtillery.gunIndex = 0;
      // Back at idle, wpBarrage asks for a new spotting round.
      if (gArtillery.roundsLeft <= 0) gArtillery.state = WP_ART_IDLE;
    }
  }
  gGauges[0] = gArtillery.etaTime > gClock.nowMs ? (gArtillery.etaTime - gClock.nowMs) / 1000 : 0;
  gGauges[1] = gArtillery.state;
}

int32_t wpArtilleryGauge(int32_t slot) {
  if (slot == WP_ART_GAUGE_ETA) return gGauges[0];
  if (slot == WP_ART_GAUGE_STATE) return gGauges[1];
  return 0;
}

// Flies the shell in steps of 0.2 seconds until it has covered the range or its life runs out.
// Height starts at -dy, so the result is how far above (positive) or below (negative) the target
// it passes.
double wpArtilleryFlight(double range, double dy, int32_t pitch, int32_t weapon, int32_t* seconds) {
  WpWeaponFacts w{};
  wpWeaponFacts(weapon, &w);
  double life = w.lifetime > kMinShellLifeMs ? w.lifetime : kMinShellLifeMs;
  double p = pitch * 3.14159 / 32768.0;
  double vy = w.muzzleSpeed * std::sin(p), vf = w.muzzleSpeed * std::cos(p);
  double height = -dy, forward = 0;
  int32_t steps = 0, maxSteps = (int32_t)(life / 200);
  while (forward < range && steps <= maxSteps) {
    height += vy * 0.2;
    double s = std::sqrt(vy * vy + vf * vf);
    double drag = wpDragDeceleration(w.dragCoefficient, height > 0 ? (int32_t)std::fmin(height, 2e9) : 0, s);
    double ay = s > 0 ? -drag * vy / s : 0, af = s > 0 ? -drag * vf / s : 0;
    // Gravity: 32.2 feet per second squared at 120 units to the foot.
    ay -= 3864.0;
    double previous = vf;
    vy += ay * 0.2;
    vf += af * 0.2;
    forward += previous * 0.2;
    steps++;
  }
  // Whole seconds, rounded down: 24 steps give 25 * 200 / 1000 = 5.
  if (seconds) *seconds = (steps + 1) * 200 / 1000;
  return height;
}

// Starts level and makes seven passes, each flying the shell and turning the pitch by the angle of
// the miss. At a range of 3,420,000, a shell 342,000 too low raises the pitch by 1,039 units,
// about 5.7 degrees.
void wpArtillerySolve(AngleTriple* angles, const WorldVector* from, const WorldVector* to, int32_t weapon,
                      int32_t* seconds) {
  double dx = (double)to->x - from->x, dy = (double)to->y - from->y, dz = (double)to->z - from->z;
  double range = std::sqrt(dx * dx + dy * dy + dz * dz);
  angles->roll = 0;
  // Halving keeps the differences within 32 bits and leaves their ratio, and so the heading,
  // practically unchanged.
  angles->heading = maAtan2((int32_t)(dx / 2), (int32_t)(dz / 2));
  int32_t pitch = 0;
  int32_t t = 0;
  for (int32_t k = 0; k < 7; k++) {
    double error = wpArtilleryFlight(range, dy, pitch, weapon, &t);
    if (range > 0) pitch -= (int32_t)(std::atan2(error, range) * 32768.0 / 3.14159);
    // The limits are about 3 degrees down and 45 degrees up.
    if (pitch < -546) pitch = -546;
    if (pitch > 8192) pitch = 8192;
  }
  angles->pitch = (int16_t)pitch;
  if (seconds) *seconds = t;
}
