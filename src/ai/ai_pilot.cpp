// The AI pilot's life cycle, its update and its orders.
#include "ai/ai_pilot.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "ai/gunners.h"
#include "ai/pilot_registry.h"
#include "core/console.h"

namespace {

AccuracySettings gAccuracy = {0.5f, 1.5f, 0.5f, 1.5f, 0.0261798f, 0.0523596f, 0.00349064f, 0.0523596f};
int32_t gFireMode = 2;

// Feet per second in one mile per hour; dividing a speed by it gives mph for the log.
const float kMph = 1.46666f;

}  // namespace

// Configure turns these figures into the pilot's own fields, so a pilot already configured keeps
// its old values until it is configured again.
void aiSetAccuracy(float bulletBase, float bulletScale, float gunnerBulletBase, float gunnerBulletScale,
                   float turretRateBase, float turretRateScale, float spreadBase, float spreadScale) {
  gAccuracy = {bulletBase, bulletScale, gunnerBulletBase, gunnerBulletScale,
               turretRateBase, turretRateScale, spreadBase, spreadScale};
}

const AccuracySettings& aiAccuracy() { return gAccuracy; }

void aiSetFireMode(int32_t mode) {
  if (mode >= 0 && mode <= 3) gFireMode = mode;
}

int32_t aiFireMode() { return gFireMode; }

void aiPrint(const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof text, format, args);
  va_end(args);
  // The finished text goes in as an argument, so a percent sign in it is not read as a format.
  apPrint(2, "\n%s", text);
}

// The registry hands out PilotBase pointers, so the class number is checked before the downcast. A
// new class derived from AiPilot with its own Kind must be added here, or its pilots will not be
// found by id.
AiPilot* aiFindAiPilot(int32_t id) {
  PilotBase* p = aiFindPilot(id);
  if (!p) return nullptr;
  int kind = p->Kind();
  return kind == kAiPilot || kind == kAiDronePilot || kind == kAiPlayerPilot ? static_cast<AiPilot*>(p) : nullptr;
}

AiPilot::AiPilot(PlaneModel* m) : model(m) {}

// The pilot owns its gunners and deletes them; unused slots are null, which delete accepts.
AiPilot::~AiPilot() {
  for (GunnerBase*& g : gunners) {
    delete g;
    g = nullptr;
  }
}

// Works in layers: common defaults first, then the values of the aircraft's drone type over them,
// then the accuracy from skill 1, and last the gunners, when radii, turret rate and spread are
// already in place.
void AiPilot::Configure() {
  Reset();
  for (float& t : timers) t = 0;
  maxLoad = 8;
  minLoad = -3;
  holds.ClearHolds();
  holds.bankLimit = 0.8f;
  memset(accelRing, 0, sizeof accelRing);
  memset(climbRing, 0, sizeof climbRing);
  ringIndex = 0;
  averageAccel = averageClimb = 0;
  ratesPrimed = false;
  formationSpacing = 50;
  slotOffset = 500;
  SetDead(0);
  ejected = 0;
  if (model) model->SetGroundClamp(0);

  // Starting from fresh defaults keeps values of an earlier drone type from surviving a second
  // call.
  tuning = ManeuverTuning{};
  holds.rollRateGain = 3;
  // Needs the gun record filled beforehand: a range of 1360 with the default factor 1.7 gives
  // 2312.
  tuning.closeRange = gun.range * tuning.closeFactor;
  holds.Configure(skill[0]);

  // The aircraft's drone type.
  const char* aircraft = PlaneName();
  // An aircraft without a drone type keeps the defaults set above.
  if (const DroneType* t = aiFindDroneType(aircraft)) {
    const DroneTypeRow& r = t->row;
    // Written after holds.Configure, so the type's roll rates and gains have the last word over
    // the skill's.
    holds.maxRollRate = r.maxRollRate;
    holds.minRollRate = r.minRollRate;
    holds.SetGains(r);
    tuning.breakChance = r.tuning[0];
    tuning.immelmanLoad = r.tuning[1];
    tuning.further[0] = r.tuning[2];
    tuning.pursuitBank = r.tuning[3];
    tuning.speedLossLimit = r.tuning[4];
    tuning.further[1] = r.tuning[5];
    tuning.splitSLoad = r.tuning[6];
    tuning.evasionHeight = r.tuning[7];
    maxLoad = r.maxLoad;
    minLoad = r.minLoad;
    tuning.lookAhead = r.groundAvoid[0];
    tuning.floor = r.groundAvoid[1];
    tuning.pullUpHeight = r.groundAvoid[2];
    tuning.pullUpPitch = r.groundAvoid[3];
    // Fills further[2] to further[6]; entries 7 and 8 keep their defaults, and 0 and 1 came from
    // the tuning row above.
    for (int i = 0; i < 5; i++) tuning.further[2 + i] = r.further[i];
    fight.CopyFightFlags(r);
  }
  // Named pilot parameters: nothing registers a record, so nothing changes.
  (void)aiFindPilotParams(typeName);

  const AccuracySettings& a = gAccuracy;
  // With the default accuracy, skill 100 gives s = 1, a bullet radius of 2.0 and a spread of about
  // 0.0035; skill 0 gives 0.5 and about 0.056. The radius grows with skill while the spread
  // shrinks.
  float s = skill[1] / 100.0f;
  bulletRadius = a.bulletBase + a.bulletScale * s;
  gunnerBulletRadius = a.gunnerBulletBase + a.gunnerBulletScale * s;
  turretRate = a.turretRateBase + a.turretRateScale * s;
  float spreadAngle = (1 - s) * a.spreadScale + a.spreadBase;
  gunnerSpread = Point3(spreadAngle, 0, spreadAngle);

  CreateGunners();
  // With no best contact on record, the first one found counts as new in EvaluateTargets.
  lastBest = -1;
  hasBest = 0;

  Log("%s", aircraft);
  Log("Bullet radius: %2.1f", bulletRadius);
  Log("Gunners Bullet radius: %2.1f", gunnerBulletRadius);
  if (model) {
    Log("Max Speed  : %5.1f", model->GetMaxSpeed() / kMph);
    Log("Stall Speed: %5.1f", model->GetStallSpeed() / kMph);
  }
}

// Death also drops the target; a flag of 0 revives the pilot without restoring it. The ground
// clamp is cleared either way.
void AiPilot::SetDead(int flag) {
  dead = flag;
  if (flag) ReleaseTarget();
  if (model) model->SetGroundClamp(0);
}

void AiPilot::SetEjected(int flag) {
  ejected = flag;
  if (flag) ReleaseTarget();
  if (model) model->SetGroundClamp(0);
}

const char* AiPilot::PlaneName() const { return model && model->type ? model->type->Name() : "Player"; }

void AiPilot::GetPositionAttitude(Attitude3* position, Point3* attitude) const {
  if (model) model->GetPositionAttitude(position, attitude);
}

void AiPilot::SetPositionAttitude(const Attitude3& position, const Point3& attitude) {
  if (model) model->SetPositionAttitude(position, attitude);
}

void AiPilot::ForwardVector(Vec3* out) const {
  if (model) model->GetForwardVector(out);
}

int AiPilot::IsPilotAlive(int32_t id) const {
  AiPilot* p = aiFindAiPilot(id);
  return p && p->IsAlive();
}

// Returns 0 for an unknown id or a pilot without a model, which a caller cannot tell from a target
// that is not turning.
float AiPilot::TargetYawRate(int32_t id) const {
  AiPilot* p = aiFindAiPilot(id);
  return p && p->model ? p->model->GetAvgYawRate() : 0.0f;
}

float AiPilot::TargetLoadFactor(int32_t id) const {
  AiPilot* p = aiFindAiPilot(id);
  return p && p->model ? p->model->GetLoadFactor() : 0.0f;
}

float AiPilot::TargetForwardSpeed(int32_t id) const {
  AiPilot* p = aiFindAiPilot(id);
  if (!p || !p->model) return 0.0f;
  Vec3 body;
  p->model->GetBodyVelocity(&body);
  return body.y;
}

void AiPilot::Radio(int32_t side, const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof text, format, args);
  va_end(args);
  RadioText(side, text);
}

// Clearing first and copying at most 31 characters keeps the name terminated; a null name leaves
// it empty.
void AiPilot::SetTypeName(const char* name) {
  memset(typeName, 0, sizeof typeName);
  if (name) strncpy(typeName, name, sizeof typeName - 1);
}

void AiPilot::FullPower() {
  if (!model) return;
  model->SetThrottle(1.0f);
  model->SetBoost(1);
}

// ---- The update ----

void AiPilot::UpdateRates() {
  // Averages the last 16 updates, not a fixed time. The rings start at zero, so the averages build
  // up gradually: in a steady climb of 32 ft/s the first update stores 0, and after five updates
  // the average is 4 * 32 / 16 = 8.
  float h = model->GetAltitude(), v = model->GetSpeed();
  // The first update has no earlier values: no rate rather than a jump.
  if (!ratesPrimed) {
    previousAltitude = h;
    previousSpeed = v;
    ratesPrimed = true;
  }
  climbRing[ringIndex] = (h - previousAltitude) * inverseDt;
  accelRing[ringIndex] = (v - previousSpeed) * inverseDt;
  ringIndex = (ringIndex + 1) % kRateRing;
  previousAltitude = h;
  previousSpeed = v;
  float climb = 0, accel = 0;
  for (int i = 0; i < kRateRing; i++) climb += climbRing[i], accel += accelRing[i];
  averageClimb = climb / kRateRing;
  averageAccel = accel / kRateRing;
  holds.averageAcceleration = averageAccel;
}

void AiPilot::RefreshPathAngles() {
  // The flight path's direction 1,000 ft ahead, and the same direction made
  // level: the pitch error brings the path level, the yaw error puts the
  // nose on the path.
  Attitude3 p;
  Point3 a;
  model->GetPositionAttitude(&p, &a);
  Vec3 v;
  model->GetWorldVelocity(&v);
  float speed = sqrtf(aiLengthSquared(v));
  // At such a low speed the velocity gives no usable direction, so the nose direction stands in.
  // The negated test also catches a speed that is not a number.
  if (!(speed > 1.0f)) {
    model->GetForwardVector(&v);
    speed = sqrtf(aiLengthSquared(v));
    if (!(speed > 0.0f)) {
      pathAngles = Point3();
      return;
    }
  }
  Attitude3 along(p.x + v.x * 1000 / speed, p.y + v.y * 1000 / speed, p.z + v.z * 1000 / speed);
  float horizontal = sqrtf(v.x * v.x + v.y * v.y);
  // A vertical path has no heading to level out; using the path itself makes the pitch error zero
  // and avoids dividing by almost nothing.
  Attitude3 level = horizontal > 0.001f
                        ? Attitude3(p.x + v.x * 1000 / horizontal, p.y + v.y * 1000 / horizontal, p.z)
                        : along;
  Vec3 offset;
  Point3 pathDir, levelDir;
  ToLocal(along, &offset, &pathDir);
  ToLocal(level, &offset, &levelDir);
  // With wings level and the nose on a path climbing at 0.1 rad, pathDir.x is 0 and levelDir.x
  // about -0.1, so the pitch error is -0.1: nose down.
  pathAngles = Point3(aiAngleDiff(pathDir.x, levelDir.x), 0, pathDir.z);
}

// The holds must be attached before the model steps, because they act inside its Update.
void AiPilot::StepWithHolds(double step) {
  holds.Attach(model);
  model->Update(step);
  status = StackText();
}

// Runs once per re-evaluation period, 12 seconds by default. Configure zeroes the timer, so the
// first evaluation also waits a full period.
void AiPilot::EvaluateTargets() {
  if (timers[kTimerEvaluate] < tuning.reevaluatePeriod) return;
  bool fightingPlayer = false;
  if (mode == kModeEngage) {
    AiPilot* t = aiFindAiPilot(engageTrack.targetId);
    fightingPlayer = t && t->IsPlayer();
  }
  if (!fightingPlayer) CheckPlayerThreat();
  timers[kTimerEvaluate] = 0;
  if (contacts.Count() == 0) {
    hasBest = 0;
    return;
  }
  TargetEntry* best = BestTarget();
  if (!best) {
    hasBest = 0;
    return;
  }
  // Only a change of best contact leads further. A contact turned down below is not weighed again
  // here while it remains the best.
  bool fresh = !hasBest || best->id != lastBest;
  lastBest = best->id;
  hasBest = 1;
  if (!fresh) return;
  SetGunnerTargets(*best);
  // Switching target in a fight needs a strictly greater threat, so two equal threats do not make
  // the pilot swap between them.
  if ((fight.Allowed(1) || fight.Allowed(2)) && mode == kModeEngage && best->id != current->targetId &&
      best->threat > current->threat)
    ChooseTarget(best->id);
}

void AiPilot::Update(double step) {
  SetTimeStep(step);
  if (!model) return;
  // A dead or ejected pilot's aircraft moves on without holds or throttle until it is within 1 ft
  // of the ground, then stays put. The timers stand still meanwhile.
  if (dead || ejected) {
    ControlHolds::Detach(model);
    model->SetThrottle(0);
    status = dead ? "dead" : "eject";
    if (model->GetAltitudeAboveGround() > 1.0f) model->Update(step);
    return;
  }
  for (float& t : timers) t += dt;
  float v = model->GetSpeed(), h = model->GetAltitude();
  // Energy per unit of mass, v * v / 2 + g * h: 300 ft/s at 10,000 ft gives 45,000 + 322,000 =
  // 367,000.
  specificEnergy = v * v / 2 + 32.2f * h;
  float w = model->GetWeight();
  // The climb rate that the spare thrust could sustain: at 300 ft/s, 500 lb of thrust over drag
  // and a weight of 10,000 lb give 15 ft/s.
  excessPower = w > 0 ? v * (model->GetThrust() - model->GetDrag()) / w : 0.0f;
  UpdateRates();
  RefreshPathAngles();
  for (int i = 0; i < gunnerCount; i++)
    if (gunners[i]) gunners[i]->Tick(dt);

  // Under remote control neither target evaluation nor the maneuver stack runs. In the three modes
  // listed the track is still refreshed first, so that UpdateGuns decides on current geometry.
  if (remoteControl) {
    TakeStickInput();
    ControlHolds::Detach(model);
    status = "Remote";
    if (mode == kModeEngage || mode == kModeFormation || mode == kModeIntercept) {
      ComputeGeometry(current->targetId, &current->geometry);
      RefreshTrack(current);
      UpdateGuns();
    }
    model->Update(step);
    return;
  }

  EvaluateTargets();

  // Stays 0 for modes without a case, such as the surface attacks other than level bombing; no
  // maneuver is then started here.
  int order = 0;
  int32_t param0 = kManeuverKeep;
  float p1 = 0;
  switch (mode) {
    case kModeEngage: order = kEngage; current = &engageTrack; break;
    case kModeFormation: order = kFormation; break;
    case kModeNavigate: order = kNavigate; break;
    case kModeIntercept: order = kIntercept; break;
    case kModeLevelBomb: order = kLevelBomb; param0 = 0; break;
    case kModeAirshow: order = kAirshow; break;
    case kModeEvade: order = kEvade; current = &evadeTrack; break;
    case kModeTakeoff: order = kTakeoff; p1 = waypoint.altitude; break;
    case kModeLand: order = kLand; break;
    default: break;
  }
  if (order) {
    // The order's maneuver is normally set only on an empty stack, so maneuvers stacked above it
    // can finish. Only engage and evade also check the bottom entry and restart when it is another
    // maneuver.
    if (top < 0) {
      SetManeuver(order, param0, p1, 0, 0);
    } else if ((mode == kModeEngage || mode == kModeEvade) && stack[0].maneuver != order) {
      Log("problem here!");
      SetManeuver(order, param0, p1, 0, 0);
    }
  }
  if (top < 0) {
    // Nothing to fly: the aircraft flies on as it is.
    ControlHolds::Detach(model);
    model->Update(step);
    status = StackText();
    return;
  }
  // The maneuvers run before the step, so that the model flies this frame with the holds they have
  // just set.
  RunStack();
  StepWithHolds(step);
}

// ---- Orders ----

void AiPilot::EngageTarget(int32_t id) {
  ClearStack();
  mode = kModeEngage;
  current = &engageTrack;
  ChooseTarget(id);
  // Set after ChooseTarget, so the ordered id stands whatever that call selected.
  engageTrack.targetId = id;
  ComputeGeometry(id, &engageTrack.geometry);
  // Trend sampling restarts before RefreshTrack adds the first sample, which needs the geometry
  // computed above.
  engageTrack.sampleIndex = 0;
  RefreshTrack(&engageTrack);
  GetPlaneInfo(id, &engageTrack.info);
  FightType();
  for (int i = 0; i < gunnerCount; i++) {
    GunnerBase* g = gunners[i];
    // A gunner whose own target is a strictly greater threat keeps it; the others, ties included,
    // join the attack.
    if (g && (!g->HasTarget() || !(g->Threat() > engageTrack.threat))) g->SetTarget(id, engageTrack.threat);
  }
}

void AiPilot::Intercept(int32_t id) {
  // Must come before current moves to the intercept track, because ReleaseTarget looks up the old
  // target through current.
  ReleaseTarget();
  engageTrack.present = 0;
  ClearStack();
  current = &interceptTrack;
  interceptTrack.targetId = id;
  GetPlaneInfo(id, &interceptTrack.info);
  mode = kModeIntercept;
  FightType();
  Log("Intercept");
}

// Unlike Intercept, this does not release the engaged target.
void AiPilot::Evade(int32_t id) {
  ClearStack();
  mode = kModeEvade;
  current = &evadeTrack;
  evadeTrack.targetId = id;
  GetPlaneInfo(id, &evadeTrack.info);
  FightType();
}

// Leaves the mode, the stack and the current track as they are.
void AiPilot::Disengage() {
  ReleaseTarget();
  engageTrack.present = 0;
}

void AiPilot::SetFormationTarget(int32_t leaderId, int32_t memberIndex, int32_t formation) {
  ClearStack();
  current = &formationTrack;
  formationMember = memberIndex;
  formationNumber = formation;
  formationTrack.targetId = leaderId;
  GetPlaneInfo(leaderId, &formationTrack.info);
  mode = kModeFormation;
  // For an unknown leader the mode falls back to none; with the stack cleared, Update then lets
  // the aircraft fly on as it is.
  if (!aiFindAiPilot(leaderId)) {
    Log("SetFormationTarget:: invalid targetIdx %d", leaderId);
    mode = kModeNone;
  }
}

// Takeoff and airshow orders build on this and must set their own mode after the call, since it
// sets navigate.
void AiPilot::NavigateTo(const Waypoint& w) {
  ClearStack();
  waypoint = w;
  waypointTrack.position = w.position;
  mode = kModeNavigate;
}

void AiPilot::TakeoffTo(const Waypoint& w) {
  NavigateTo(w);
  mode = kModeTakeoff;
  takeoffRadio = 0;
}

void AiPilot::LandAt(const Waypoint& w, const Attitude3* object) {
  waypoint = w;
  // A given object position replaces the waypoint's own as the point the track measures to. The
  // stack is not cleared here, so a running maneuver goes on and Update sets the landing once the
  // stack is empty.
  waypointTrack.position = object ? *object : w.position;
  mode = kModeLand;
  approachRadio = 0;
}

void AiPilot::AirshowAt(const Waypoint& w) {
  NavigateTo(w);
  mode = kModeAirshow;
}

void AiPilot::AttackSurfaceTarget(int32_t value, int32_t kind, const Attitude3* position) {
  ClearStack();
  // Kinds outside 6..10 are brought to the nearest end: 3 becomes 6 and 12 becomes 10.
  mode = kind < kModeSurfaceFirst ? kModeSurfaceFirst : kind > kModeSurfaceLast ? kModeSurfaceLast : kind;
  surfaceTrack.value = value;
  // Value, flag and position must be in the track before it is prepared and refreshed. Without a
  // position the old target coordinates remain, marked by a flag of 0.
  surfaceTrack.hasPosition = position != nullptr;
  if (position) surfaceTrack.target = *position;
  PrepareSurfaceTrack(&surfaceTrack);
  RefreshSurfaceTrack(&surfaceTrack);
  Log("Engaging surface target");
  Radio(side, "Engaging surface target @ %5.1f %5.1f", surfaceTrack.target.x, surfaceTrack.target.y);
}

// Speaks only when the flag goes from zero to non-zero, so repeated calls stay silent; passing 0
// or a new takeoff order arms it again.
void AiPilot::StartTakeoffRadio(int32_t flag) {
  int32_t was = takeoffRadio;
  takeoffRadio = flag;
  if (!was && flag) Radio(side, "Roger ... starting takeoff run");
}

void AiPilot::StartApproachRadio(int32_t flag) {
  int32_t was = approachRadio;
  approachRadio = flag;
  if (!was && flag) Radio(side, "Roger ... starting final approach");
}

// Tells the target of whichever track is current to forget this pilot, but clears only the engage
// track's presence. An id that names no AI pilot skips the first step.
void AiPilot::ReleaseTarget() {
  if (AiPilot* t = aiFindAiPilot(current->targetId)) t->ForgetContact(this);
  engageTrack.present = 0;
}

// ---- Gunners ----

void AiPilot::AddGunner(GunnerBase* g) {
  if (!g) return;
  if (gunnerCount >= kMaxGunners) {
    delete g;
    return;
  }
  gunners[gunnerCount++] = g;
  hasGunners = 1;
}

GunnerBase* AiPilot::GunnerAt(int index) const {
  return index >= 0 && index < gunnerCount ? gunners[index] : nullptr;
}

void AiPilot::SetGunnerTargets(const TargetEntry& contact) {
  for (int i = 0; i < gunnerCount; i++) {
    GunnerBase* g = gunners[i];
    // The same rule as in EngageTarget: only a strictly greater threat holds a gunner to its
    // present target.
    if (g && !(g->HasTarget() && g->Threat() > contact.threat)) g->SetTarget(contact.id, contact.threat);
  }
}
