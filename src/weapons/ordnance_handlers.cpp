/*
 * Gives each weapon its behaviour in flight: wpHandlers turns a weapon's handlerSet into a row of
 * kSets, whose functions run at launch, on update and at impact. Launch handlers prepare velocity,
 * timers and shapes; update handlers set the acceleration and move the projectile through
 * wpIntegrate; impact handlers choose effects and sounds. An update that returns 1 ends the
 * projectile. Progress between updates lives in the Projectile itself (kindState, kindTimer,
 * lifeLeft, burnLeft), while the hit-sound queue is shared by all weapons and drained one sound
 * per call.
 */
#include "weapons/ordnance_handlers.h"

#include <cmath>
#include <cstdio>

#include "core/clock.h"
#include "scene/ground_objects.h"
#include "scene/height.h"
#include "scene/model.h"
#include "scene/nodes.h"
#include "scene/parts.h"
#include "scene/terrain_tiles.h"
#include "scene/viewer.h"
#include "weapons/hit_tests.h"
#include "weapons/ordnance_physics.h"
#include "weapons/projectile_pools.h"
#include "devices/force_feedback.h"
#include "devices/sound.h"
#include "weapons/effect_spawn.h"
#include "weapons/effects.h"
#include "weapons/ordnance_effects.h"
#include "weapons/trigger.h"
#include "weapons/weapon_table.h"
#include "weapons/weapons_imports.h"

namespace {

// Speeds and heights here run at 120 units to the foot, so this margin is 3 ft.
constexpr int32_t kAboveGround = 360;
// 5,280 ft at 120 units each: the surface probe starts a mile above the point.
constexpr int32_t kProbeHeight = 633600;
constexpr int32_t kCraterMs = 180000;
constexpr int16_t kTorpedoSteepest = -5460;    // 30 degrees down
constexpr int32_t kTorpedoFastest = 38760;     // 323 ft/s
constexpr int32_t kTorpedoRunHeight = 60;
constexpr int32_t kPartTorpedoRunning = 164, kPartTorpedoFalling = 167;
constexpr int32_t kHitSoundGap = 30;
constexpr int kHitSoundQueue = 64;
constexpr int32_t kParaGroundMargin = 120;
constexpr int32_t kParaWalkSpeed = 1680;       // 14 ft/s
constexpr int32_t kParaLandingSpeed = 3840;    // 32 ft/s
constexpr double kParaDrag[3] = {0.0010395, 0.0041581, 0.0396552};

// The order matters: the first three states index kParaDrag, and comparisons with kParaOpen
// separate the descent from the time on the ground.
enum ParaState : int32_t { kParaFalling, kParaOpening, kParaOpen, kParaLanded, kParaToFoot, kParaToEntry };

// The hit-sound queue: session-long.
struct HitSounds {
  int32_t queue[kHitSoundQueue];
  int32_t count;
  // Far enough in the past that the first hit plays at once, even with the clock near 0.
  int32_t lastPlayed = -1000000;
};
HitSounds hits;

const WorldVector kGravityVector = {0, -kGravityUnits, 0};

void add(WorldVector* a, const WorldVector& b) {
  a->x += b.x;
  a->y += b.y;
  a->z += b.z;
}

// A point with no ground height under it counts as in the air. The sum is made in 64 bits so that
// adding the margin can't overflow.
bool aboveGround(const WorldVector* point) {
  int32_t ground = obGroundHeight(point);
  return ground == OB_NO_HEIGHT || (int64_t)ground + kAboveGround < point->y;
}

uint16_t surfaceKind(const WorldVector* point) {
  WorldVector probe = {point->x, point->y + kProbeHeight, point->z};
  return obSurfaceHeight(&probe, nullptr);
}

bool onWater(const WorldVector* point) { return surfaceKind(point) == OB_SURFACE_WATER; }

// The vertical mount offset is tested first, so a mount above the origin gives 1 whichever side it
// is on; only then does a negative x give -1.
int32_t jolt(const Projectile* p) {
  if (p->mount.y > 0) return 1;
  if (p->mount.x < 0) return -1;
  return 0;
}

// Walks the front links in a loop and recurses only into the back links, which keeps the stack
// shallow along long front chains.
void colourTree(ModelPolygon* poly, uint32_t colour) {
  for (; poly; poly = obPolyFront(poly)) {
    poly->color = colour;
    colourTree(obPolyBack(poly), colour);
  }
}

void tracerColour(Projectile* p, const LaunchInfo* launch) {
  // A colour of 0 means no override: the model keeps its own colours.
  if (launch->tracerColour != 0 && p->node) colourTree(obPolygonTree(p->node), (uint32_t)launch->tracerColour);
}

// A drawn round is hidden at the muzzle and shown from its second update on.
void hideAtMuzzle(Projectile* p) {
  if (p->node && !(p->flags & kLaunchPlainRound)) p->node->flags |= OB_NODE_HIDDEN;
}

void showAfterMuzzle(Projectile* p) {
  // The round stays hidden while kLaunchFirstUpdate is set. The hidden flag is tested so that a
  // node already showing isn't added again.
  if (!(p->flags & kLaunchFirstUpdate) && p->node && !(p->flags & kLaunchPlainRound) &&
      (p->node->flags & OB_NODE_HIDDEN))
    trAddObject(p->node);
}

void launchBullet(Projectile* p, const LaunchInfo* launch, int) {
  tracerColour(p, launch);
  hideAtMuzzle(p);
  const WeaponRecord* w = p->weapon;
  if (w->flags & kWfMuzzleSmoke) wpMuzzleSmoke(p->launcher);
  SceneNode* own = gWeaponsImports.ownObject();
  // Only the guns of the player's own object are aimed at the convergence point. Other rounds keep
  // the velocity they arrived with, and the speed test also guards the division below.
  if (!own || p->launcher != own || p->convergence <= 0 || !(w->muzzleSpeed > 0.0)) return;
  // Aimed at the convergence point: straight ahead at distance c, raised by
  // the drop of the round over it.
  double c = p->convergence;
  // Flight time in seconds, then half of 32.2 ft/s² times its square, in units. With c = 120000
  // and a muzzle speed of 300000 the time is 0.4 s and the drop 309 units. Subtracting the mount
  // makes the aim run from the gun, not from the aircraft's origin.
  double time = c / w->muzzleSpeed;
  WorldVector aim = {-p->mount.x, (int32_t)(time * time * 16.1 * 120.0) - p->mount.y, p->convergence - p->mount.z};
  AngleTriple direction;
  obAnglesFromVector(&direction, &aim);
  // Upward guns drop the computed aim for a fixed angle: 8192 is 45 degrees when a full turn is
  // 65536.
  if ((p->flags & kLaunchUpwards) && wpUpwardGunsOn())
    direction = {0, 8192, 0};
  int32_t speed = (int32_t)w->muzzleSpeed;
  if (wpReducedMuzzleSpeed()) speed = speed * 8 / 10;
  WorldVector barrel = {0, 0, speed}, local, world;
  // Two turns in this order: barrel to aircraft axes by the aim, then aircraft to world axes by
  // the launch angles. The carrier's velocity is already in world axes, so it is added last.
  obToWorld(&local, &barrel, &direction);
  obToWorld(&world, &local, &launch->angles);
  add(&world, launch->carrierVelocity);
  p->velocity = world;
}

void launchShell(Projectile* p, const LaunchInfo* launch, int) {
  tracerColour(p, launch);
  hideAtMuzzle(p);
  // A launch with a given velocity, such as one worked out by the caller, keeps it; so does a
  // shell without a launcher.
  if (p->launcher && !(launch->flags & kLaunchGivenVelocity)) {
    int32_t speed = (int32_t)p->weapon->muzzleSpeed;
    if (wpReducedMuzzleSpeed()) speed = speed * 8 / 10;
    WorldVector barrel = {0, 0, speed};
    obToWorld(&p->velocity, &barrel, &launch->angles);
    add(&p->velocity, launch->carrierVelocity);
  }
  wpMuzzleSmoke(p->launcher);
  SceneNode* own = gWeaponsImports.ownObject();
  if (own && p->launcher == own) wpMuzzleFlash(p->launcher, &p->mount, 22, 20);
}

void launchRocket(Projectile* p, const LaunchInfo*, int) { ffRocketLaunchJolt(jolt(p)); }
void launchBomb(Projectile* p, const LaunchInfo*, int) { ffBombReleaseJolt(jolt(p)); }

void launchTorpedo(Projectile* p, const LaunchInfo* launch, int) {
  p->kindState = 0;
  if (p->node) obReplacePart(p->node, kPartTorpedoRunning, kPartTorpedoFalling);
  // The torpedo leaves with the carrier's velocity alone; its muzzle speed is used later, as the
  // running speed in the water.
  p->velocity = launch->carrierVelocity;
}

// With no life left, updateFlak bursts the round on its next update instead of flying it.
void launchFlak(Projectile* p, const LaunchInfo*, int) { p->lifeLeft = 0; }

// The paratrooper's canopy shapes are the nodes after his own in the model.
void advanceCanopy(Projectile* p) {
  // Past the last sibling auxShape becomes null, and further calls do nothing.
  if (!p->auxShape) return;
  SceneNode* next = obSibling(p->auxShape);
  p->auxShape->flags |= OB_NODE_HIDDEN;
  p->auxShape = next;
  if (next) {
    obSetPosition(next, &p->position);
    trAddObject(next);
  }
}

void launchParatrooper(Projectile* p, const LaunchInfo*, int) {
  int32_t field = vwNearestFieldCenter(&p->position, 0);
  char name[16];
  wdFormatFieldCenterName(name, field);
  // The nearest field's centre node is the walking goal. If none is found the target is null and
  // the first update ends the paratrooper.
  p->target = obFindNode(name);
  p->kindState = kParaFalling;
  p->kindTimer = 1500;
  p->auxShape = p->node ? obSibling(p->node) : nullptr;
  if (p->auxShape) {
    obSetPosition(p->auxShape, &p->position);
    trAddObject(p->auxShape);
  }
}

int bulletStep(Projectile* p, bool drag) {
  p->acceleration = kGravityVector;
  // Either launch flag, or the reduced muzzle speed setting, switches drag off even for weapons
  // that normally have it.
  bool gravityOnly = (p->flags & (kLaunchMuzzleSpeedHits | kLaunchGravityOnly)) || wpReducedMuzzleSpeed();
  if (drag && !gravityOnly) {
    WorldVector d;
    wpDrag(&d, &p->velocity, p->weapon->dragCoefficient, p->position.y, p->speed);
    add(&p->acceleration, d);
  }
  showAfterMuzzle(p);
  return wpIntegrate(p, wpStepMs(p));
}

int updateBullet(Projectile* p) { return bulletStep(p, true); }
int updateBallistic(Projectile* p) { return bulletStep(p, false); }

int updateRocket(Projectile* p) {
  int32_t step = wpStepMs(p);
  p->acceleration = kGravityVector;
  // Thrust acts along the nose for the whole step in which the motor burns out: with 10 ms left
  // and a 50 ms step, burnLeft falls to -40 and the next update coasts.
  if (p->burnLeft > 0) {
    WorldVector thrust = {0, 0, p->weapon->motorAcceleration}, world;
    obToWorld(&world, &thrust, &p->angles);
    add(&p->acceleration, world);
    p->burnLeft -= step;
  }
  return wpIntegrate(p, step);
}

int updateBomb(Projectile* p) {
  p->acceleration = kGravityVector;
  // Bombs without kWfDrag fall under gravity alone.
  if (p->weapon->flags & kWfDrag) {
    WorldVector d;
    wpDrag(&d, &p->velocity, p->weapon->dragCoefficient, p->position.y, p->speed);
    add(&p->acceleration, d);
  }
  return wpIntegrate(p, wpStepMs(p));
}

// State 0 is the fall, state 1 the run. The move comes first, so it uses the acceleration left by
// the previous update, and the contact test then sees the new position.
int updateTorpedo(Projectile* p) {
  int result = wpIntegrate(p, wpStepMs(p));
  if (p->kindState == 0) {
    WorldVector contact;
    if (!wpGroundTest(p, &contact)) {
      p->acceleration = kGravityVector;
      return result;
    }
    if (!onWater(&contact)) return 1;  // onto land: gone without a trace
    // Entering the water more than 30 degrees nose down or faster than 323 ft/s destroys the
    // torpedo on the surface, with no call to the impact code.
    if (p->angles.pitch < kTorpedoSteepest || p->speed > kTorpedoFastest) {
      fxGroundExplosion(&contact);
      return 1;
    }
    wpDebrisShower(&contact, 1);
    if (p->node) obReplacePart(p->node, kPartTorpedoFalling, kPartTorpedoRunning);
    // Pitch and roll are cleared before the velocity is rebuilt, so only the heading steers the
    // run. The zero acceleration stops gravity from pulling it under, and arming starts from the
    // water entry.
    p->angles.pitch = 0;
    p->angles.roll = 0;
    p->kindState = 1;
    p->position.y = kTorpedoRunHeight;
    WorldVector run = {0, 0, (int32_t)p->weapon->muzzleSpeed};
    obToWorld(&p->velocity, &run, &p->angles);
    p->velocity.y = 0;
    p->acceleration = {0, 0, 0};
    p->armingLeft = p->weapon->armingTime;
    return result;
  }
  if (onWater(&p->position)) {
    // Height is pinned again on each update, and the node is moved to match because wpIntegrate
    // ran before the correction.
    p->position.y = kTorpedoRunHeight;
    p->velocity.y = 0;
    if (p->node) obSetPosition(p->node, &p->position);
    return result;
  }
  // A ship's hull or the shore: what lies a second ahead is what it meets.
  WorldVector here = p->position;
  // Velocity is in units per second, so adding it once looks a second ahead. The position is moved
  // only for the gathering and the hit test and is restored before any impact is reported.
  p->position = {here.x + p->velocity.x, here.y + p->velocity.y, here.z + p->velocity.z};
  SceneNode* candidates[kHitCandidates];
  int n = wpGatherCandidates(p, candidates, kHitCandidates);
  int32_t part = 0;
  WorldVector point{};
  SceneNode* hit = n > 0 ? wpHitTest(p, candidates, n, &part, &point) : nullptr;
  p->position = here;
  if (hit) {
    wpImpactIfArmed(p, hit, part, &point);
  } else {
    wpGroundImpact(p, &p->position);
  }
  return 1;
}

int updateFlak(Projectile* p) {
  // While life remains the shell simply flies; afterwards it bursts, reports a hit on each object
  // in the blast radius with its distance, and ends.
  if (p->lifeLeft > 0) return wpIntegrate(p, wpStepMs(p));
  fxFlakBurst(&p->position);
  WorldVector zero = {0, 0, 0};
  wpPlayFlakAt(&zero);
  SceneNode* candidates[kHitCandidates];
  int n = wpGatherBlastCandidates(p, candidates, kHitCandidates);
  for (int i = 0; i < n; i++) {
    // Differences are taken as doubles because two distant 32-bit positions could overflow; the
    // cap at 2.0e9 keeps the distance within int32_t.
    double dx = (double)candidates[i]->position.x - p->position.x;
    double dy = (double)candidates[i]->position.y - p->position.y;
    double dz = (double)candidates[i]->position.z - p->position.z;
    wpApplyHit(p, candidates[i], 0, (int32_t)std::fmin(std::sqrt(dx * dx + dy * dy + dz * dz), 2.0e9));
  }
  return 1;
}

bool paraOnGround(const Projectile* p) {
  int32_t ground = obGroundHeight(&p->position);
  return ground != OB_NO_HEIGHT && p->position.y < ground + kParaGroundMargin;
}

// Walks towards a point at walking speed: 1 when within 120 units of it.
bool walkTo(Projectile* p, const WorldVector& to, bool holdHeight) {
  double dx = (double)to.x - p->position.x, dz = (double)to.z - p->position.z;
  // With holdHeight the vertical gap is left out of both the distance and the velocity, so a
  // height difference can't stop the arrival.
  double dy = holdHeight ? 0.0 : (double)to.y - p->position.y;
  double d = std::sqrt(dx * dx + dy * dy + dz * dz);
  if (d <= kParaGroundMargin) {
    p->velocity = {0, 0, 0};
    return true;
  }
  // The distance is above 120 here, so it can't be zero. A gap of 3000 by 4000 units is 5000 long
  // and gives a velocity of 1008 by 1344, which is 1680 in all.
  p->velocity = {(int32_t)(dx / d * kParaWalkSpeed), (int32_t)(dy / d * kParaWalkSpeed),
                 (int32_t)(dz / d * kParaWalkSpeed)};
  return false;
}

// Normal route: fall 1.5 s, canopy opening 3 s, open, landed 2 s, walk to the target's x and z,
// then walk to the target itself. Returning 1 ends him, whether by a fatal landing or by arriving.
// Clearing moves skips drag, integration and the canopy update for that frame.
int updateParatrooper(Projectile* p) {
  if (!p->target) return 1;
  p->kindTimer -= gClock.frameMs;
  bool ground = paraOnGround(p);
  bool moves = true;
  switch (p->kindState) {
    case kParaFalling:
      if (ground) {
        // Landing before the canopy opens is survived only below 32 ft/s.
        if (p->speed >= kParaLandingSpeed) return 1;
        // Four steps because the normal route also advances four times before the walk, so both
        // routes leave the same shape showing.
        for (int k = 0; k < 4; k++) advanceCanopy(p);
        wpLandingMarker(p->node);
        p->velocity = p->acceleration = {0, 0, 0};
        p->kindTimer = 2000;
        p->kindState = kParaToFoot;
        moves = false;
      } else if (p->kindTimer <= 0) {
        advanceCanopy(p);
        p->kindTimer = 3000;
        p->kindState = kParaOpening;
      }
      break;
    case kParaOpening:
      // Ground contact with a half-open canopy is always fatal.
      if (ground) return 1;
      if (p->kindTimer <= 0) {
        advanceCanopy(p);
        p->kindTimer = 2000;
        p->kindState = kParaOpen;
      }
      break;
    case kParaOpen:
      if (ground) {
        // The canopy must have been open for its full 2 s; touching down sooner is fatal.
        if (p->kindTimer > 0) return 1;
        advanceCanopy(p);
        p->kindTimer = 2000;
        p->velocity = p->acceleration = {0, 0, 0};
        p->kindState = kParaLanded;
        moves = false;
      }
      break;
    case kParaLanded:
      moves = false;
      if (p->kindTimer <= 0) {
        advanceCanopy(p);
        wpLandingMarker(p->node);
        p->kindState = kParaToFoot;
      }
      break;
    case kParaToFoot: {
      WorldVector foot = p->target->position;
      int32_t g = obGroundHeight(&p->position);
      // Keeps him a foot above the ground as the terrain rises and falls, since no gravity acts
      // while he walks.
      if (g != OB_NO_HEIGHT) p->position.y = g + kParaGroundMargin;
      if (walkTo(p, foot, true)) {
        p->kindTimer = 10000;
        p->kindState = kParaToEntry;
        moves = false;
      }
      p->acceleration = {0, 0, 0};
      break;
    }
    default: {
      if (walkTo(p, p->target->position, false)) {
        // Reaching the target counts as a hit on it, at part 0 and distance 0, if the launch asked
        // for hit tests.
        if (p->flags & kLaunchHitTest) wpApplyHit(p, p->target, 0, 0);
        return 1;
      }
      p->acceleration = {0, 0, 0};
      break;
    }
  }
  if (!moves) return 0;
  if (p->kindState <= kParaOpen) {
    // Drag is the square of the speed in ft/s times the state's factor, cut to whole ft/s² and
    // then scaled to units. At 12000 units/s (100 ft/s) this is 10 ft/s² falling, 41 opening and
    // 396 open. It acts backwards along his own axis and is turned to world axes before gravity is
    // taken off.
    double v = p->speed / 120.0;
    WorldVector drag = {0, 0, -(int32_t)(v * v * kParaDrag[p->kindState]) * 120}, world;
    obToWorld(&world, &drag, &p->angles);
    world.y -= kGravityUnits;
    p->acceleration = world;
  }
  int result = wpIntegrate(p, wpStepMs(p));
  if (p->auxShape) {
    obSetPosition(p->auxShape, &p->position);
    AngleTriple a = p->angles;
    // On the ground the shape stands upright instead of following the pitch.
    if (p->kindState > kParaOpen) a.pitch = 0;
    obSetOrientation(p->auxShape, &a);
  }
  return result;
}

void impactBullet(Projectile* p, SceneNode* object, int32_t, const WorldVector* point, int how) {
  wpImpactEffects(p, object, point, how, 0);
}

void craterAndFlash(const WorldVector* point, int32_t kind) {
  wpCrater(point, kind, kCraterMs);
  fxGroundFlashWithSound(point);
}

void impactShell(Projectile* p, SceneNode* object, int32_t, const WorldVector* point, int how) {
  // Light shells get only the heavy round's impact burst. Heavier ones go by height first, so a
  // hit well above the ground leaves no crater; surface kind 0 is treated like water.
  if (p->weapon->recoilWeight <= 2.0) {
    wpImpactEffects(p, object, point, how, 1);
  } else if (aboveGround(point)) {
    fxHitBurst(point);
  } else if (uint16_t k = surfaceKind(point); k == OB_SURFACE_WATER || k == 0) {
    wpDebrisShower(point, 1);
  } else {
    craterAndFlash(point, 2);
  }
}

// A shell's burst: in the air (the burst given), debris on water (silent),
// a crater and flash on the ground.
void impactShell(Projectile* p, const WorldVector* point, int (*burst)(const WorldVector*)) {
  if (aboveGround(point)) {
    burst(point);
  } else if (onWater(point)) {
    wpDebrisShower(point, 1);
    // Returns before the explosion sound, which the other two cases share.
    return;
  } else {
    craterAndFlash(point, 2);
  }
  wpPlayExplosionSound(p->weapon, p->node);
}

void impactExplosive(Projectile* p, SceneNode*, int32_t, const WorldVector* point, int) {
  impactShell(p, point, fxHitBurst);
}

void impactBomb(Projectile* p, SceneNode*, int32_t, const WorldVector* point, int) {
  // Height is tested before the surface, so a burst over water or land leaves neither splash nor
  // crater.
  if (aboveGround(point)) {
    fxExplosionWithSound(point);
    wpPlayExplosionSound(p->weapon, p->node);
  } else if (onWater(point)) {
    fxGroundExplosion(point);
  } else {
    wpCrater(point, 1, kCraterMs);
    fxExplosionWithSound(point);
  }
}

void impactFlak(Projectile* p, SceneNode*, int32_t, const WorldVector* point, int) {
  impactShell(p, point, fxFlakBurst);
}

void impactTorpedo(Projectile* p, SceneNode*, int32_t, const WorldVector* point, int) {
  fxGroundExplosion(point);
  wpPlayExplosionSound(p->weapon, p->node);
}

// The row number is the weapon's handlerSet, so rows must keep their order. Null entries mean
// there is no handler for that step: the paratrooper and set G7, for example, have no impact
// handler.
const WeaponHandlers kSets[kHandlerSets] = {
    {},                                                                      // none
    {launchBullet, updateBullet, nullptr, nullptr, impactBullet},            // G1
    {launchShell, updateBullet, nullptr, nullptr, impactShell},              // G2
    {launchRocket, updateRocket, nullptr, nullptr, impactExplosive},         // G3
    {launchBomb, updateBomb, nullptr, nullptr, impactBomb},                  // G4
    {launchBomb, updateBomb, nullptr, nullptr, impactExplosive},             // G5
    {launchParatrooper, updateParatrooper, nullptr, nullptr, nullptr},       // G6
    {launchBullet, updateBallistic, nullptr, nullptr, nullptr},              // G7
    {launchTorpedo, updateTorpedo, nullptr, nullptr, impactTorpedo},         // G8
    {launchShell, updateBallistic, nullptr, nullptr, impactBullet},          // G9
    {launchBullet, updateBallistic, nullptr, nullptr, impactBullet},         // G10
    {launchShell, updateBallistic, nullptr, nullptr, impactExplosive},       // G11
    {launchFlak, updateFlak, nullptr, nullptr, impactFlak},                  // G12
    {launchShell, updateBallistic, nullptr, nullptr, impactFlak},            // G13
};

}  // namespace

// The result is never null: a missing weapon or a number out of range gets the empty set, whose
// members are null.
const WeaponHandlers* wpHandlers(const WeaponRecord* weapon) {
  int set = weapon ? weapon->handlerSet : kSetNone;
  return &kSets[set > 0 && set < kHandlerSets ? set : kSetNone];
}

void wpPlayLaunchSound(const WeaponRecord* weapon, SceneNode* node) {
  if (weapon && weapon->launchSound != -1) wpPlayAtNode(weapon->launchSound, node);
}

void wpPlayExplosionSound(const WeaponRecord* weapon, SceneNode* node) {
  if (!weapon) return;
  // Sound 24 takes the flak path at zero offset from the listener and needs no node; other sounds
  // are placed at the node, and -1 means silence.
  if (weapon->explosionSound == 24) {
    WorldVector zero = {0, 0, 0};
    wpPlayFlakAt(&zero);
  } else if (weapon->explosionSound != -1) {
    wpPlayAtNode(weapon->explosionSound, node);
  }
}

void wpQueueHitSound(int weapon, int count) {
  const WeaponRecord* w = wpWeapon(weapon);
  if (!w) return;
  if (count > kHitSoundQueue) count = kHitSoundQueue;
  for (int i = 0; i < count; i++) {
    // A hit plays at once only if nothing waits and more than 30 ms have passed since the last
    // sound. With three hits the first plays and resets the gap, so the other two are queued. Hits
    // beyond 64 waiting are dropped.
    if (hits.count == 0 && gClock.nowMs - hits.lastPlayed > kHitSoundGap) {
      sdPlayIndex(w->hitSound);
      hits.lastPlayed = gClock.nowMs;
    } else if (hits.count < kHitSoundQueue) {
      hits.queue[hits.count++] = w->hitSound;
    }
  }
}

void wpPlayQueuedHitSound() {
  if (hits.count == 0 || gClock.nowMs - hits.lastPlayed <= kHitSoundGap) return;
  // Takes the newest entry first, one per call, so older hits wait until later ones have played.
  sdPlayIndex(hits.queue[--hits.count]);
  hits.lastPlayed = gClock.nowMs;
}

// Also puts lastPlayed back in the past, so the next hit sounds without waiting for the gap.
void wpResetHitSounds() { hits = HitSounds{}; }
int wpQueuedHitSounds() { return hits.count; }
