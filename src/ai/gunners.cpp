// Turret gunners: aiming with lead and drop, slewing inside the arcs, bursts.
#include "ai/gunners.h"

#include <cmath>

#include "ai/ai_pilot.h"
#include "ai/ai_random.h"
#include "ai/drone_model.h"
#include "ai/drone_pilot.h"
#include "ai/pilot_registry.h"
#include "core/clock.h"
#include "flight/plane_data.h"
#include "flight/plane_record.h"
#include "flight/plane_state.h"
#include "render/color.h"
#include "flight/coords.h"
#include "weapons/projectile.h"
#include "weapons/projectile_pools.h"
#include "weapons/weapon_table.h"

namespace {

// The turret fires only this close to its aim (radians).
const float kOnAim = 0.0523599f;
const float kFallbackMuzzle = 2200, kFallbackRange = 1360, kFallbackInterval = 100;

// The default sink: converts feet to the world's integer units and passes the bullet radius in
// hundredths of a foot, so 2.5 ft becomes 250.
void weaponsShot(const AiShot& s) {
  double v[3] = {s.velocity.x, s.velocity.y, s.velocity.z};
  int32_t at[3], w[3];
  fmFeetToWorld(s.position, at);
  fmFeetToWorld(v, w);
  WorldVector position = {at[0], at[1], at[2]}, velocity = {w[0], w[1], w[2]};
  Projectile* p = wpSpawnAiShot(s.weapon, 0, &position, &velocity, s.flags, 0, (int32_t)(s.bulletRadius * 100),
                                s.side, s.pilotId, (int32_t)s.colour);
  // The shooter's own aircraft is never hit by its shot.
  PilotBase* shooter = aiFindPilot(s.pilotId);
  // The spawn may yield no projectile and the shooter may be gone or not a drone; the launcher is
  // then left as the spawn set it.
  if (p && shooter && shooter->Kind() == kAiDronePilot) {
    PlaneRecord* visual = static_cast<DronePilot*>(shooter)->VisualRecord();
    p->launcher = visual ? (SceneNode*)plShapeObject(visual) : nullptr;
  }
}

AiShotSink gSink = nullptr;

}  // namespace

void aiSetShotSink(AiShotSink sink) { gSink = sink; }

// The sink is looked up at each shot, so a change made by aiSetShotSink takes effect from the next
// one.
void aiFireShot(const AiShot& shot) { (gSink ? gSink : weaponsShot)(shot); }

// Starts from the fallbacks and replaces each fact only when the weapon's record holds a positive
// value, so a partly filled record still gives usable numbers.
GunFacts aiGunFacts(int32_t weapon, float minimumRange) {
  GunFacts f = {kFallbackMuzzle, kFallbackRange, kFallbackInterval, kFallbackInterval};
  const WeaponRecord* w = wpWeapon(weapon);
  if (w && w->muzzleSpeed > 0) {
    // The record counts in hundredths: 250000 becomes 2500 ft/s, and 0.6 s of flight at that speed
    // gives a range of 1500 ft.
    f.muzzleSpeed = (float)(w->muzzleSpeed * 0.01);
    f.range = f.muzzleSpeed * 0.6f;
  }
  if (w && w->fireInterval > 0) f.fireInterval = (float)w->fireInterval;
  if (w && w->defaultInterval > 0) f.gunnerInterval = (float)w->defaultInterval;
  if (f.range < minimumRange) f.range = minimumRange;
  return f;
}

// ---- The gunner ----

GunnerBase::GunnerBase(PlaneModel* m, int32_t i, int32_t pilot, int32_t s, float radius, float pitch, float yaw,
                       const Point3* spreadAngles)
    : index(i), pilotId(pilot), side(s), model(m), bulletRadius(radius), pitchRate(pitch), yawRate(yaw) {
  if (spreadAngles) spread = *spreadAngles;
  // A negative id means no target; HasTarget tests for exactly that.
  track.targetId = -16;
}

// The track keeps its target id, but Tick stays idle until SetTarget raises targetPresent again.
void GunnerBase::Reset() {
  dt = 0;
  targetPresent = 0;
  gun.clock = 0;
}

void GunnerBase::SetTarget(int32_t id, float threat) {
  targetPresent = 1;
  track.targetId = id;
  track.threat = threat;
}

void GunnerBase::DropTarget() {
  targetPresent = 0;
  track.targetId = -16;
  track.threat = -99999;
}

// Works out where the target will be when a bullet arrives. A missing target or model leaves the
// previous aim in place for the Slew and FireDecision that follow.
void GunnerBase::Aim() {
  AiPilot* target = aiFindAiPilot(track.targetId);
  if (!target || !target->model) return;
  TargetGeometry& g = track.geometry;
  Point3 attitude;
  target->model->GetPositionAttitude(&g.targetPosition, &attitude);
  target->model->GetWorldVelocity(&g.targetVelocity);
  target->model->GetForwardVector(&g.targetForward);
  WorldToGun(g.targetPosition, &g.lineOfSight, &g.targetAngles);
  g.range = sqrtf(aiLengthSquared(g.lineOfSight));
  // Negative while the range shrinks. The zero test covers a tick without elapsed time, which
  // would otherwise divide by zero.
  g.averageClosure = dt > 0 ? (g.range - previousRange) / dt : 0.0f;
  previousRange = g.range;
  // The time of flight uses the present range, not the range to the lead point, so the lead is a
  // single-step estimate.
  float t = gun.muzzleSpeed > 0 ? g.range / gun.muzzleSpeed : 0.0f;
  // The 16 * t * t raises the aim by the bullet's drop, half of about 32 ft/s² times t squared: at
  // 1251 ft and 2502 ft/s, t is 0.5 s and the aim rises 4 ft.
  aimPoint = Attitude3(g.targetPosition.x + g.targetVelocity.x * t, g.targetPosition.y + g.targetVelocity.y * t,
                       g.targetPosition.z + g.targetVelocity.z * t + 16 * t * t);
  WorldToGun(aimPoint, &aimOffset, &aimAngles);
  Attitude3 own;
  model->GetPositionAttitude(&own, &attitude);
  aimDistanceSquared = aiDistanceSquared(aimPoint, own);
}

void GunnerBase::Slew() {
  if (track.geometry.range > gun.range) return;
  // Only an aim point inside both arcs moves the turret, so the turret
  // never leaves them.
  if (!aiAngleInRange(gun.limitsMin.x, gun.limitsMax.x, aimAngles.x) ||
      !aiAngleInRange(gun.limitsMin.z, gun.limitsMax.z, aimAngles.z))
    return;
  // Moves one axis by at most rate * dt and never past the aim: with 0.01 rad left and a step of
  // 0.03, it moves 0.01.
  auto step = [this](float* angle, float aim, float rate) {
    float d = aiAngleDiff(*angle, aim);
    float s = rate * dt;
    if (s > fabsf(d)) s = fabsf(d);
    *angle = aiAngleAdd(*angle, d < 0 ? -s : s);
  };
  step(&turret.x, aimAngles.x, pitchRate);
  step(&turret.z, aimAngles.z, yawRate);
}

// Range here is measured to the lead point, while Slew measures it to the target itself. Squares
// are compared to spare a root.
int GunnerBase::FireDecision() {
  BeforeFire(&gun);
  bool good = gun.range * gun.range >= aimDistanceSquared &&
              aiAngleInRange(gun.limitsMin.x, gun.limitsMax.x, aimAngles.x) &&
              aiAngleInRange(gun.limitsMin.z, gun.limitsMax.z, aimAngles.z) &&
              fabsf(aiAngleDiff(turret.x, aimAngles.x)) <= kOnAim && fabsf(aiAngleDiff(turret.z, aimAngles.z)) <= kOnAim;
  // The burst is stepped with a bad aim too, so its state follows the aim from tick to tick.
  return gun.burst.Step(good);
}

// The order matters: Slew needs the angles from Aim, and FireDecision needs the turret where Slew
// left it.
void GunnerBase::Tick(float step) {
  dt = step;
  // The burst timer runs on without a target, so a pause can expire between two targets.
  gun.burst.timer += step;
  if (!targetPresent) return;
  Aim();
  Slew();
  FireDecision();
  AiPilot* target = aiFindAiPilot(track.targetId);
  // Checked last, so a target that dies ends the tracking from the next tick on; the id stays in
  // the track.
  targetPresent = target && target->IsAlive();
}

// ---- The gunner of a drone's station ----

AiGunner::AiGunner(const LoadoutEntry* s, DroneModel* m, int32_t i, int32_t pilot, int32_t side, float radius,
                   float pitch, float yaw, const Point3& spreadAngles)
    : GunnerBase(m, i, pilot, side, radius, pitch, yaw, &spreadAngles), drone(m), station(s) {
  if (m) {
    visual = m->VisualRecord();
    flight = m->FlightRecord();
  }
  // Without a station, rounds stays 0 and station stays null, and FireDecision refuses on either.
  if (!s) return;
  for (int k = 0; k < 3; k++) mountFeet[k] = s->mount[k];
  // The gun stands at the station's mount point (the models' gun-position
  // parts stand there too).
  offset = Vec3((float)s->mount[0], (float)s->mount[1], (float)s->mount[2]);
  gun.limitsMin = Point3((float)s->pitchMin, 0, (float)s->headingMin);
  gun.limitsMax = Point3((float)s->pitchMax, 0, (float)s->headingMax);
  // The turret starts in the middle of its arcs, which Slew relies on to keep it inside them.
  turret = Point3(aiAngleMid(gun.limitsMin.x, gun.limitsMax.x), 0, aiAngleMid(gun.limitsMin.z, gun.limitsMax.z));
  // A record can stand for several rounds: 10 records of 50 give 500, while a count of 0 or 1 per
  // record counts as one.
  rounds = s->rounds * (s->roundsPerRecord > 1 ? s->roundsPerRecord : 1);
  GunFacts f = aiGunFacts(s->weaponId, 0);
  gun.muzzleSpeed = f.muzzleSpeed;
  gun.range = f.range;
  gun.fireInterval = f.gunnerInterval;
  // Drawn once for each gunner, so two gunners on one aircraft need not fire and pause in step.
  gun.burst.burstLength = 0.4f + 0.3f * aiRandom();
  gun.burst.pauseLength = (aiRandom() + 1) * 0.2f;
}

int32_t AiGunner::PartId() const { return station ? 121 + station->gunPosition : 0; }

void AiGunner::Reset() {
  GunnerBase::Reset();
  lastShotMs = 0;
  hasShot = 0;
  firing = 0;
}

// The offset stays in world axes; only the angles are taken in the carrier's axes, where the arcs
// and the turret are measured.
void AiGunner::WorldToGun(const Attitude3& point, Vec3* out, Point3* angles) {
  *out = Vec3(point.x - mount.x, point.y - mount.y, point.z - mount.z);
  Vec3 body;
  model->WorldToBody(*out, &body);
  *angles = aiVectorAngles(body);
}

// The mount has to be refreshed before the base tick, since WorldToGun measures from it and Fire
// launches from it.
void AiGunner::Tick(float step) {
  if (model) {
    Attitude3 position;
    Point3 attitude;
    model->GetPositionAttitude(&position, &attitude);
    Vec3 world;
    model->BodyToWorld(offset, &world);
    mount = Attitude3(position.x + world.x, position.y + world.y, position.z + world.z);
  }
  GunnerBase::Tick(step);
}

int AiGunner::FireDecision() {
  firing = 0;
  if (!station || !model || rounds <= 0) return 0;
  bool intact = !visual || !plPartDamaged(visual, PartId());
  if (!intact) {
    // A damaged station still steps its burst, with no wish to fire.
    gun.burst.Step(0);
    return 0;
  }
  int want = GunnerBase::FireDecision();
  // The fire mode may hold fire against the player.
  AiPilot* target = aiFindAiPilot(track.targetId);
  // The hold comes after the burst has been stepped, so the burst advances as if the gun were
  // firing.
  if (aiFireMode() == 0 && target && target->IsPlayer()) want = 0;
  if (!want) return 0;
  // Unsigned subtraction keeps the gap right when the clock wraps: from 2147483600 to -2147483596
  // it is 100 ms.
  int32_t since = (int32_t)((uint32_t)gClock.nowMs - (uint32_t)lastShotMs);
  // hasShot lets the first shot through, because lastShotMs is then no real shot time. With an
  // interval of 100, the next shot needs at least 101 ms.
  if (hasShot && since <= (int32_t)gun.fireInterval) return 0;
  Fire();
  lastShotMs = gClock.nowMs;
  hasShot = 1;
  firing = 1;
  return 1;
}

// Needs a station and a model, which FireDecision has checked before calling.
void AiGunner::Fire() {
  AiShot s{};
  s.weapon = station->weaponId;
  s.flags = kGunnerShot;
  s.position[0] = mount.x, s.position[1] = mount.y, s.position[2] = mount.z;
  float yaw = turret.z + (aiCoin() ? -1.0f : 1.0f) * aiRandom() * spread.z;
  float pitch = turret.x + (aiCoin() ? -1.0f : 1.0f) * aiRandom() * spread.x;
  // Yaw 0 and pitch 0 point along +y, the nose; a positive yaw swings the barrel toward -x.
  Vec3 barrel(-sinf(yaw) * cosf(pitch), cosf(yaw) * cosf(pitch), sinf(pitch));
  model->BodyToWorld(barrel, &s.velocity);
  // The velocity is the muzzle speed along the barrel alone; the carrier's own speed is not added.
  aiVecScale(&s.velocity, gun.muzzleSpeed);
  s.bulletRadius = bulletRadius;
  s.side = side;
  s.pilotId = pilotId;
  s.colour = gDefaultColors[CO_YELLOW];
  shots++;
  rounds--;
  aiFireShot(s);
}
