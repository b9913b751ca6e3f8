// Target geometry, trend votes, threat evaluation, target choice, the fight
// type, the gun decision and the surface-target track of an AI pilot.
#include "ai/target_geometry.h"

#include <cmath>
#include <cstring>

#include "ai/ai_pilot.h"
#include "ai/ai_random.h"
#include "ai/formations.h"
#include "ai/gunners.h"
#include "ai/pilot_registry.h"

namespace {

const float kPi = 3.1415927f;
// The floor of the threat scale: the value for an unregistered pilot, and also what EvalThreat
// gives at long range.
const float kNoThreat = -99999;

float lengthOf(const Vec3& v) { return sqrtf(aiLengthSquared(v)); }

// A zero vector comes back unchanged, which avoids a division by zero. Its dot products are then
// 0, so angleOf yields a right angle.
Vec3 unit(const Vec3& v) {
  float l = lengthOf(v);
  return l > 0 ? Vec3(v.x / l, v.y / l, v.z / l) : v;
}

float dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// acos of a dot product of unit vectors, safe from rounding beyond 1.
float angleOf(float d) { return acosf(d > 1 ? 1 : d < -1 ? -1 : d); }

Attitude3 plus(const Vec3& a, const Vec3& b, float s) { return Attitude3(a.x + b.x * s, a.y + b.y * s, a.z + b.z * s); }

}  // namespace

// Flags are laid out in pairs of opposites, an even index and the odd one after it. The sums are
// rebuilt from all samples, so a vote that was overwritten in the ring stops counting at once.
// With a threshold of 5, sums of 8 and 2 set the first flag, 2 and 8 the second, and 5 and 4
// neither, so the two flags of a pair exclude each other for a positive threshold.
void aiRebuildTrends(TrackHistory* h) {
  memset(h->sums, 0, sizeof h->sums);
  for (int s = 0; s < kTrackSamples; s++)
    for (int v = 0; v < kTrendCount; v++) h->sums[v] += h->samples[s][v];
  for (int pair = 0; pair < kTrendCount; pair += 2) {
    int threshold = pair == kOppositeHeading ? kHeadingTrendThreshold : kTrendThreshold;
    int d = h->sums[pair] - h->sums[pair + 1];
    h->flags[pair] = d >= threshold;
    h->flags[pair + 1] = d <= -threshold;
  }
}

// Leaves all outputs untouched when the pilot is not registered or has no model, so callers keep
// whatever they passed in.
void AiPilot::GetTargetState(int32_t id, Attitude3* position, Point3* angles, Vec3* offset, Vec3* forward,
                             Vec3* velocity) {
  AiPilot* p = aiFindAiPilot(id);
  if (!p || !p->model) return;
  Point3 attitude;
  p->model->GetPositionAttitude(position, &attitude);
  ToLocal(*position, offset, angles);
  p->model->GetWorldVelocity(velocity);
  p->model->GetForwardVector(forward);
  // The y angle carries the target's own roll, not a direction to it. It is written last because
  // ToLocal also fills angles.
  angles->y = p->model->GetRoll();
}

void AiPilot::GetPlaneInfo(int32_t id, AircraftInfo* out) {
  AiPilot* p = aiFindAiPilot(id);
  if (!p) return;
  // Clearing the buffer and copying at most one byte less than its size keeps the name terminated,
  // however long it is.
  memset(out->name, 0, sizeof out->name);
  strncpy(out->name, p->PlaneName(), sizeof out->name - 1);
  // For a name without a drone type the fight flags, danger range and info value keep their former
  // contents.
  if (const DroneType* t = aiFindDroneType(out->name)) {
    memcpy(out->fightFlags, t->row.fightFlags, sizeof out->fightFlags);
    out->dangerRange = t->row.dangerRange;
    out->infoValue = t->row.infoValue;
  }
  out->topSpeed = p->model ? p->model->GetMaxSpeed() : 0.0f;
}

// The one-off form of ComputeGeometry: it takes range and angles only and leaves the closure ring
// alone, so it suits a temporary geometry with no history.
void AiPilot::RelativeGeometry(int32_t id, TargetGeometry* g) {
  GetTargetState(id, &g->targetPosition, &g->targetAngles, &g->lineOfSight, &g->targetForward, &g->targetVelocity);
  ForwardVector(&g->ownForward);
  Attitude3 own;
  Point3 attitude;
  GetPositionAttitude(&own, &attitude);
  Vec3 offset;
  // Moving our own position by the target's velocity gives the direction in which the target
  // travels as seen from our axes, independent of where it is.
  ToLocal(Attitude3(own.x + g->targetVelocity.x, own.y + g->targetVelocity.y, own.z + g->targetVelocity.z), &offset,
          &g->velocityAngles);
  g->range = lengthOf(g->lineOfSight);
  Vec3 los = unit(g->lineOfSight), fwd = unit(g->targetForward), own3 = unit(g->ownForward);
  // Near 0 the target points away from us along the line of sight; near pi it points at us.
  // ClassifyGeometry relies on this sense.
  g->aspect = angleOf(dot(los, fwd));
  g->crossingAngle = angleOf(dot(own3, fwd));
}

// Updates a lasting geometry: closure needs the range and ring left by the previous call, so the
// same object must be passed each time.
void AiPilot::ComputeGeometry(int32_t id, TargetGeometry* g) {
  Attitude3 own;
  Point3 attitude;
  GetPositionAttitude(&own, &attitude);
  GetTargetState(id, &g->targetPosition, &g->targetAngles, &g->lineOfSight, &g->targetForward, &g->targetVelocity);
  ForwardVector(&g->ownForward);

  // The old range must be read before it is overwritten. Closure is positive while the range
  // shrinks: from 1000 to 990 with an inverseDt of 10 gives 100.
  float previous = g->range;
  g->range = lengthOf(g->lineOfSight);
  g->closure[g->ringIndex] = (previous - g->range) * inverseDt;
  g->ringIndex = (g->ringIndex + 1) % kClosureRing;
  float sum = 0;
  for (float c : g->closure) sum += c;
  // The mean runs over the whole ring, so until it has gone round once it includes the slots'
  // initial values.
  g->averageClosure = sum / kClosureRing;

  Vec3 los = unit(g->lineOfSight), fwd = unit(g->targetForward), own3 = unit(g->ownForward);
  g->aspect = angleOf(dot(los, fwd));
  g->crossingAngle = angleOf(dot(own3, fwd));

  // The lead point is where the target will be after the round's flight time t, taken from the
  // present range, and raised by 16 t squared. At range 2502 with the fallback speed, t is 1 and
  // the rise is 16.
  float muzzle = gun.muzzleSpeed > 0 ? gun.muzzleSpeed : 2502;
  float t = g->range / muzzle;
  g->leadPoint = plus(g->targetPosition, g->targetVelocity, t);
  g->leadPoint.z += 16 * t * t;
  // Less skilled pilots get a scattered lead point: skill 40 scales each random offset by 36,
  // skill 100 or more adds none. It must come before the angles and distance below, which the gun
  // decision reads.
  if (skill[1] < 100) {
    float noise = (1 - skill[1] / 100.0f) * 60;
    g->leadPoint.x += aiRandom() * noise;
    g->leadPoint.y += aiRandom() * noise;
    g->leadPoint.z += aiRandom() * noise;
  }
  Vec3 offset;
  ToLocal(g->leadPoint, &offset, &g->leadAngles);
  g->leadDistanceSquared = aiDistanceSquared(g->leadPoint, own);

  g->pointAhead = plus(g->targetPosition, g->targetVelocity, 1);
  ToLocal(g->pointAhead, &offset, &g->pointAheadAngles);
  g->pointBehind = plus(g->targetPosition, g->targetVelocity, -1);
  ToLocal(g->pointBehind, &offset, &g->pointBehindAngles);
  ToLocal(plus(own, g->targetVelocity, 1), &offset, &g->velocityAngles);

  if (mode == kModeFormation && formationMember > 0) {
    Vec3 slot;
    aiFormationSlot(formationNumber, formationMember, &slot);
    // The slot offset is added after scaling, so formationSpacing does not stretch it. The slot is
    // in the axes of pilot id and is then turned into a world point.
    slot = Vec3(slot.x * formationSpacing, slot.y * formationSpacing + slotOffset, slot.z * formationSpacing);
    aiPilotPointToWorld(id, slot, &g->formationPoint);
    g->formationDistance = aiDistance(g->formationPoint, own);
    ToLocal(g->formationPoint, &offset, &g->formationAngles);
  }
  g->targetYawRate = TargetYawRate(id);
  g->targetLoadFactor = TargetLoadFactor(id);
  g->targetForwardSpeed = TargetForwardSpeed(id);
}

// Casts one sample of votes, each 0 or 1; aiRebuildTrends later weighs the samples against each
// other. Clearing first matters because only one side of the height votes is assigned below.
void AiPilot::ClassifyGeometry(uint8_t v[kTrendCount], const TargetGeometry& g) {
  const FightParams& f = fight;
  const float tRear = f.trendAngles[0], tFront = f.trendAngles[1], tRearAspect = f.trendAngles[2];
  const float tFrontAspect = f.trendAngles[3], tHeading = f.trendAngles[4];
  memset(v, 0, kTrendCount);
  v[kClosing] = g.averageClosure > f.closureThreshold;
  v[kOpening] = g.averageClosure < -f.closureThreshold;
  v[kTurning] = fabsf(g.targetYawRate) > f.turnThreshold;
  v[kNotTurning] = !v[kTurning];
  float d = g.targetPosition.z - (model ? model->GetAltitude() : 0.0f);
  float a = fabsf(d), t = f.heightThreshold;
  v[kTargetBelow] = d <= 0;
  v[kTargetAbove] = d > 0;
  // An energy fight reacts sooner to a target above and later to one below. With a height
  // threshold of 1000 the steps are 600 and 900 above, 1500 and 2250 below; otherwise 1000 and
  // 1300 both ways.
  if (fight.fightType == kFightEnergy) {
    if (d > 0) {
      v[kWellAbove] = a >= 0.6f * t;
      v[kFarAbove] = a >= 0.9f * t;
    } else {
      v[kWellBelow] = a >= 1.5f * t;
      v[kFarBelow] = a >= 2.25f * t;
    }
  } else if (d > 0) {
    v[kWellAbove] = a >= t;
    v[kFarAbove] = a >= 1.3f * t;
  } else {
    v[kWellBelow] = a >= t;
    v[kFarBelow] = a >= 1.3f * t;
  }
  v[kFacingUs] = g.aspect > kPi - tFrontAspect;
  v[kOnItsSix] = g.aspect < tRearAspect;
  float az = fabsf(g.targetAngles.z);
  v[kAhead] = az < tFront;
  v[kBehind] = az > kPi - tRear;
  // The narrow cones are three tenths of the wide ones, so a target dead ahead also votes for
  // ahead, and likewise astern.
  v[kDeadAhead] = az < 0.3f * tFront;
  v[kDeadAstern] = az > kPi - 0.3f * tRear;
  v[kOppositeHeading] = g.crossingAngle > kPi - tHeading;
  v[kSameHeading] = g.crossingAngle < tHeading;
}

// Expects the geometry to be current, since it only classifies it. For a pilot no longer alive it
// returns before touching the history, and an index outside the ring restarts at 0.
void AiPilot::RefreshTrack(TargetTrack* track) {
  track->present = IsPilotAlive(track->targetId);
  if (!track->present) return;
  int i = track->sampleIndex;
  if (i < 0 || i >= kTrackSamples) i = 0;
  ClassifyGeometry(track->history.samples[i], track->geometry);
  track->sampleIndex = (i + 1) % kTrackSamples;
  aiRebuildTrends(&track->history);
}

void AiPilot::TargetClosure(PointTrack* track) {
  Attitude3 own;
  Point3 attitude;
  GetPositionAttitude(&own, &attitude);
  // The point is taken at our own height, so the range is horizontal. The rate here is positive
  // when the range grows, opposite in sign to the closure of ComputeGeometry.
  Attitude3 point(track->position.x, track->position.y, own.z);
  ToLocal(point, &track->offset, &track->angles);
  float previous = track->range;
  track->range = lengthOf(track->offset);
  track->rangeRate = (track->range - previous) * inverseDt;
}

float AiPilot::EvalThreat(int32_t id, AiPilot** out) {
  AiPilot* p = aiFindAiPilot(id);
  if (out) *out = p;
  float threat = kNoThreat;
  if (p) {
    TargetGeometry g;
    RelativeGeometry(id, &g);
    float b = g.range / 500;
    // Nearer means a higher value: range 0 gives -99939, 10000 gives -99959, and from 30000 on it
    // stays at -99999, equal to kNoThreat.
    threat = -99939 - (b < 60 ? b : 60);
  }
  Log("EvalThreat for %ld = %5.1f", (long)id, threat);
  return threat;
}

TargetEntry* AiPilot::BestTarget() {
  // The contacts first, then their threats: a contact no longer registered
  // leaves the list. At most one contact per registered pilot.
  int32_t ids[kMaxPilots];
  int n = 0;
  for (TargetEntry* e = contacts.First(); e && n < kMaxPilots; e = contacts.Next()) ids[n++] = e->id;
  TargetEntry* best = nullptr;
  for (int i = 0; i < n; i++) {
    if (!aiFindAiPilot(ids[i])) {
      contacts.Remove(ids[i]);
      continue;
    }
    TargetEntry* e = contacts.Find(ids[i]);
    if (!e) continue;
    e->threat = EvalThreat(ids[i]);
    // The strict comparison lets the earlier contact win a tie, as between contacts all beyond
    // 30000. An empty list returns null.
    if (!best || e->threat > best->threat) best = e;
  }
  return best;
}

void AiPilot::ChooseTarget(int32_t id) {
  // The old target must drop us while targetId still names it; after the assignment below it could
  // not be found.
  if (AiPilot* old = aiFindAiPilot(current->targetId)) old->ForgetContact(this);
  current->present = 0;
  current->targetId = id;
  AiPilot* t = nullptr;
  current->threat = EvalThreat(id, &t);
  if (!t) return;
  // When both sides already engage each other the target needs no notice. Otherwise we join its
  // contacts, and its evaluation timer is put past the period.
  bool attackingUs = t->mode == kModeEngage && t->current->targetId == this->id;
  if (mode != kModeEngage || !attackingUs) {
    if (IsPlayer()) t->playerContact = 1;
    t->AddContact(this->id);
    t->timers[kTimerEvaluate] = t->tuning.reevaluatePeriod + 1;
  }
  targetIsPlayer = t->IsPlayer();
  Log("%s %s in %s", mode == kModeEngage ? "Engaging" : "Targeting", t->Name(), t->PlaneName());
}

// Undoes what ChooseTarget and CheckPlayerThreat set up: the contact, the player flag and any
// gunner aiming at that pilot. A flag left set would keep CheckPlayerThreat from reporting the
// player again.
void AiPilot::ForgetContact(AiPilot* other) {
  if (!other) return;
  RemoveContact(other->id);
  if (other->IsPlayer()) playerContact = 0;
  for (int i = 0; i < gunnerCount; i++)
    if (gunners[i] && gunners[i]->GetTargetId() == other->id) gunners[i]->DropTarget();
  timers[kTimerEvaluate] = tuning.reevaluatePeriod + 1;
}

// Returns 1 only on the call that newly adds the player as a contact. Inside the distance
// playerContact blocks repeats; beyond it the contact is dropped, so a later approach counts anew.
int AiPilot::CheckPlayerThreat() {
  PilotBase* base = aiPlayerPilot();
  AiPilot* player = base ? aiFindAiPilot(base->id) : nullptr;
  if (!player || player == this || player->side == side) return 0;
  TargetGeometry g;
  RelativeGeometry(player->id, &g);
  if (g.range > tuning.playerThreatDistance) {
    if (playerContact) ForgetContact(player);
    return 0;
  }
  if (playerContact) return 0;
  if (mode == kModeEngage && current->targetId == player->id) return 0;
  playerContact = 1;
  AddContact(player->id);
  timers[kTimerEvaluate] = tuning.reevaluatePeriod + 1;
  return 1;
}

void AiPilot::FightType() {
  int angles = fight.Allowed(1), energy = fight.Allowed(2);
  int kind;
  // The draw only picks which style is tried first. If that one is not allowed the other is taken,
  // and the weenie fight remains when neither is.
  if (aiCoinThird())
    kind = energy ? kFightEnergy : angles ? kFightAngles : kFightWeenie;
  else
    kind = angles ? kFightAngles : energy ? kFightEnergy : kFightWeenie;
  fight.fightType = kind;
  Log("%s", kind == kFightEnergy ? "Energy Fight!" : kind == kFightAngles ? "Angles Fight!" : "Weenie Fight!");
}

int AiPilot::UpdateGuns() {
  SetupGunParams(&gun);
  const TargetGeometry& g = current->geometry;
  float range = gun.range;
  // The aiming tolerance is one degree at full gun range and widens as the target nears: two
  // degrees at half the range, capped at 45 degrees. A zero range takes the cap, avoiding the
  // division.
  float limit = g.range > 0 ? 0.0174533f * range / g.range : 0.7853981f;
  if (limit > 0.7853981f) limit = 0.7853981f;
  float d2 = g.leadDistanceSquared;
  gun.trigger = d2 >= gun.minDistance * gun.minDistance && d2 <= range * range &&
                fabsf(g.leadAngles.x) <= limit && fabsf(g.leadAngles.z) <= limit;
  return gun.trigger;
}

// Must run before RefreshSurfaceTrack, which reads runIn and groundHeight. The run-in point lies
// 12000 beyond the target on the line from us through it: from (0,0) with the target at
// (3000,4000) it is (10200,13600). Directly overhead it is the target itself.
void AiPilot::PrepareSurfaceTrack(SurfaceTrack* s) {
  Attitude3 own;
  Point3 attitude;
  GetPositionAttitude(&own, &attitude);
  Vec3 d(s->target.x - own.x, s->target.y - own.y, 0);
  float l = lengthOf(d);
  if (l > 0) d = Vec3(d.x / l * 12000, d.y / l * 12000, 0);
  s->runIn = Attitude3(s->target.x + d.x, s->target.y + d.y, 0);
  s->groundHeight = model ? model->GroundHeightAt(s->target) : 0.0f;
}

void AiPilot::RefreshSurfaceTrack(SurfaceTrack* s) {
  Attitude3 own;
  Point3 attitude;
  GetPositionAttitude(&own, &attitude);
  if (mode == kModeLevelBomb) {
    // In level bombing the angles lead to the run-in point at our own height, so they ask for no
    // climb or dive and do not swing round as the target passes below.
    s->position = Attitude3(s->runIn.x, s->runIn.y, own.z);
    ToLocal(s->position, &s->offset, &s->angles);
    s->horizontalOffset = Vec3(s->target.x - own.x, s->target.y - own.y, 0);
    // Replaces the offset ToLocal has just written, so that range and rate measure the horizontal
    // distance to the target, not to the run-in point.
    s->offset = s->horizontalOffset;
  } else {
    s->position = s->target;
    ToLocal(s->target, &s->offset, &s->angles);
  }
  float previous = s->range;
  s->range = lengthOf(s->offset);
  s->rangeRate = (s->range - previous) * inverseDt;
  float height = own.z - s->groundHeight;
  // Uses the height stored by the last call, so heightAbove is updated only afterwards. Height is
  // measured from the ground at the target, not below the aircraft.
  s->heightRate = (height - s->heightAbove) * inverseDt;
  s->heightAbove = height;
}

// Turns an offset in the pilot's body axes into a world position. Without a registered pilot or
// model, out keeps its former value.
void aiPilotPointToWorld(int32_t id, const Vec3& offset, Attitude3* out) {
  AiPilot* p = aiFindAiPilot(id);
  if (!p || !p->model) return;
  Attitude3 position;
  Point3 attitude;
  p->model->GetPositionAttitude(&position, &attitude);
  Vec3 world;
  p->model->BodyToWorld(offset, &world);
  *out = Attitude3(position.x + world.x, position.y + world.y, position.z + world.z);
}
