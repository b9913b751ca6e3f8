// The combat maneuvers: ENGAGE chooses, every update, between pursuit, the
// front- and rear-quarter tactics, climbing, extending and breaking away;
// PURSUIT and GUN_ATTACK bring the guns to bear; RQ_EVADE, JINK and EVADE
// defend; INTERCEPT closes on a distant target. They read the current track's
// geometry and trends.
#include <cmath>

#include "ai/ai_pilot.h"
#include "ai/ai_random.h"

namespace {

const float kPi = 3.1415927f;
const float kHalfPi = 1.5707963f;

float jitter(float v) { return aiJitter(v, 0.2f); }

// GUN_ATTACK closes to this share of the gun range at this rate (1/s).
const float kFiringShare = 0.4f;
const float kCloseRate = 0.1f;

}  // namespace

// Runs the ground check with limits cut to 0.8 during a gun attack or a rear-quarter evasion, so
// those may go lower before the pull-up takes over. Returns 1 when it has, and ManEngage then ends
// its update.
int AiPilot::engageGround(ManeuverEntry* e) {
  const ManeuverTuning& t = tuning;
  float scale = (TopEntry() && TopEntry()->maneuver == kGunAttack) || e->phase == 10 ? 0.8f : 1.0f;
  float height = t.pullUpHeight * scale;
  // Read before AvoidGround, which is given the entry together with the pull-up phase 11.
  int phase = e->phase;
  if (!AvoidGround(e, t.lookAhead * scale, t.floor * scale, height, t.pullUpPitch, 11)) return 0;
  e->param[4] = (float)phase;
  e->param[5] = height;
  // The pull-up flies at full gain whatever the pilot's skill; phase 11 of ManEngage puts the
  // skill's gain back.
  holds.gainMultiplier = 1.0f;
  if (!model->IsDamaged()) model->SetGroundClamp(1);
  return 1;
}

// The first test that fits wins, so the order sets the priority: a threat behind comes before
// pursuit, and pursuit before gaining height or speed. A branch that pushes a maneuver also sets
// the phase in which ManEngage watches it.
void AiPilot::engageDecide(ManeuverEntry* e) {
  const TargetTrack& k = *current;
  const TargetGeometry& g = k.geometry;
  const int energy = fight.fightType == kFightEnergy, angles = fight.fightType == kFightAngles;
  FullPower();
  if (fight.fightType == kFightWeenie) {
    e->phase = 14;
  } else if (k.Is(kBehind)) {
    PushManeuver(kRqEngage, 0, 0, 0, 0);
    e->phase = 3;
  } else if (k.Is(kOnItsSix) && k.Is(kAhead)) {
    PushManeuver(kFqEngage, 0, 0, 0, 0);
    e->phase = 5;
  } else if (g.range < 1.1f * fight.engageRange) {
    // Pursuit starts inside 1.1 times the engage range and phase 4 drops it beyond 1.3, so small
    // range changes do not flip it: with 5000 ft, in below 5500 and out above 6500.
    PushManeuver(kPursuit, 0, 0, 0, 0);
    e->phase = 4;
  } else if (energy && !k.Is(kWellBelow) && k.Is(kAhead)) {
    // An energy fighter climbs to 3000 ft over the target unless the target is already well below;
    // an angles fighter climbs only after a target well above, to 2000 ft over it.
    PushManeuver(kClimb, 0, g.targetPosition.z + 3000, 300.0f, 0);
    e->phase = 6;
  } else if (angles && k.Is(kWellAbove) && k.Is(kAhead)) {
    PushManeuver(kClimb, 0, g.targetPosition.z + 2000, 300.0f, 0);
    e->phase = 6;
  } else if (k.Is(kAhead) && tuning.desiredSpeed * 0.7f > model->GetSpeed() && g.range > fight.engageRange) {
    // Too slow to fight: with a desired speed of 500, anything under 350 is built up first.
    PushManeuver(kExtend, 0, tuning.desiredSpeed, 20.0f, tuning.extendAngle);
    e->phase = 8;
  } else {
    // Nothing else fits, so the nose is brought round; phase 9 goes on steering until the target
    // is dead ahead.
    holds.AimHold(model, g.pointAheadAngles.x, g.pointAheadAngles.z, tuning.pursuitBank);
    e->phase = 9;
  }
}

// Refreshes the track, then runs the checks that override the current phase (lost target, ground,
// attack from behind, collision) before the phase itself. Phase 2 is the hub that calls
// engageDecide; most other phases wait for a pushed maneuver to leave the stack, which AtTop
// tells, and then return to it.
void AiPilot::ManEngage(ManeuverEntry* e) {
  combat = 1;
  // The pushed tactics read the target only through current, so it has to point here before any of
  // them runs.
  current = &engageTrack;
  TargetTrack& k = engageTrack;
  RefreshTrack(&k);
  if (k.present) ComputeGeometry(k.targetId, &k.geometry);
  tuning.desiredSpeed = model->GetMaxSpeed() * tuning.desiredSpeedFactor;
  const TargetGeometry& g = k.geometry;
  const int energy = fight.fightType == kFightEnergy, angles = fight.fightType == kFightAngles;

  // Runs once for each loss, since phase 12 shuts it out. The level flight it pushes replaces
  // whatever was stacked above this entry.
  if (!k.present && e->phase != 12) {
    Log("killed target");
    ReleaseTarget();
    PopToLevel(e->level);
    PushManeuver(kStraightAndLevel, kManeuverKeep, 0, 0, 0);
    e->phase = 12;
  }
  // Comes before the ground check, so the guns are still updated in an update that ends with a
  // pull-up.
  if (k.present) UpdateGuns();
  // Phase 11 is the pull-up itself; checking again there would start it over.
  if (e->phase != 11 && engageGround(e)) return;
  if (e->phase >= 2 && e->phase <= 9 && k.present && k.Is(kFacingUs)) {
    // An energy fighter reacts 1.3 times farther out: a break range of 2000 ft counts as 2600
    // before jitter. Below 100 ft no evasion starts.
    float reach = jitter(fight.breakRange * (energy ? 1.3f : 1.0f));
    if (reach >= g.range && g.range >= 100 && k.Is(kBehind)) {
      PopToLevel(e->level);
      PushManeuver(kRqEvade, 0, 0, 0, 0);
      e->phase = 10;
    }
  }
  // A collision guard: less than half a second of closure is left, so a closure of 800 ft/s
  // triggers it inside 400 ft.
  if (e->phase < 11 && k.Is(kAhead) && k.Is(kClosing) && g.range < 0.5f * fabsf(g.averageClosure)) {
    // The side is drawn once and kept; phase 13 reads it in every update, so the aircraft does not
    // waver between left and right.
    e->param[1] = (float)aiCoin();
    PopToLevel(e->level);
    e->phase = 13;
  }

  switch (e->phase) {
    case 0:
      holds.ClearHolds();
      FullPower();
      // Energy fighters extend at 1.7 times the angle; the extends pushed later read this value.
      tuning.extendAngle = tuning.engageExtendAngle * (energy ? 1.7f : 1.0f);
      SetupGunParams(&gun);
      // Too near the stall to maneuver: with a stall speed of 100, 120 or less calls for an extend
      // first.
      if (model->GetStallSpeed() * 1.2f >= model->GetSpeed()) {
        PushManeuver(kExtend, 0, model->GetStallSpeed() * 1.2f, 10.0f, tuning.extendAngle);
        e->phase = 1;
      } else {
        e->phase = 2;
      }
      return;
    case 1:
    case 3:
      if (AtTop(e)) e->phase = 2;
      return;
    case 2:
      engageDecide(e);
      return;
    case 4:
      if (k.Is(kBehind) || g.range > 1.3f * fight.engageRange) PopToLevel(e->level);
      if (AtTop(e)) e->phase = 2;
      return;
    case 5:
      // An energy fighter that loses the target from its front does not turn after it, but extends
      // at full speed and comes back in phase 15.
      if (energy) {
        if (!k.Is(kAhead)) PopToLevel(e->level);
        if (!AtTop(e)) return;
        if (k.Is(kAhead)) {
          e->phase = 2;
        } else {
          PushManeuver(kExtend, 0, model->GetMaxSpeed(), 20.0f, tuning.extendAngle);
          e->phase = 15;
        }
        return;
      }
      if (k.Is(kBehind)) PopToLevel(e->level);
      if (AtTop(e)) e->phase = 2;
      return;
    case 6: {
      // An angles fighter stops climbing once the target is no longer well above; an energy
      // fighter stops once it is far below or no longer ahead.
      bool stop = angles ? !k.Is(kWellAbove) : energy && (k.Is(kFarBelow) || !k.Is(kAhead));
      if (stop || !k.Is(kAhead) || g.range < 0.8f * fight.engageRange) PopToLevel(e->level);
      // With the target out of the front, phase 9 brings the nose round before a new choice is
      // made.
      if (AtTop(e)) e->phase = k.Is(kAhead) ? 2 : 9;
      return;
    }
    case 8:
      if (g.range < 0.8f * fight.engageRange || !k.Is(kAhead)) PopToLevel(e->level);
      if (AtTop(e)) e->phase = 2;
      return;
    case 9:
      holds.AimHold(model, g.pointAheadAngles.x, g.pointAheadAngles.z, tuning.pursuitBank);
      if (k.Is(kDeadAhead)) e->phase = 2;
      return;
    case 10:
      if (g.range > 1.2f * fight.breakRange || k.Is(kAhead)) PopToLevel(e->level);
      if (AtTop(e)) e->phase = 2;
      return;
    case 11:
      // param[5] holds the pull-up height that engageGround stored.
      if (model->GetAltitudeAboveGround() >= e->param[5]) PopToLevel(e->level);
      if (AtTop(e)) {
        model->SetGroundClamp(0);
        // Back to the pilot's own gain: a skill of 70 gives 0.7.
        holds.gainMultiplier = skill[0] / 100.0f;
        e->phase = 2;
      }
      return;
    case 12:
      if (AtTop(e)) e->phase = 2;
      return;
    case 13:
      if (k.Is(kAhead) && k.Is(kClosing)) {
        // Rolls 60 degrees to the drawn side and pulls 0.7 of the maximum load until the target is
        // no longer ahead and closing.
        float s = e->param[1] != 0 ? 1.0f : -1.0f;
        holds.ClearHolds();
        aiHold(holds.rollHold, s * 1.0471919f);
        aiHold(holds.yawRateHold, s * kPi);
        aiHold(holds.loadHold, 0.7f * maxLoad);
      } else {
        e->phase = 2;
      }
      return;
    case 14:
      if (AtTop(e)) PushManeuver(kStraightAndLevel, 0, 0, 0, 0);
      return;
    case 15:
      if (g.range > 1.3f * fight.engageRange) PopToLevel(e->level);
      if (AtTop(e)) e->phase = 2;
      return;
    default:
      e->phase = 2;
      return;
  }
}

// Picks a way to close on the current target: regain speed, climb after it, steer to the lead
// point, or hand over to ManGunAttack inside closeRange. Every path comes back to phase 0, so the
// entry stays until its owner pops it.
void AiPilot::ManPursuit(ManeuverEntry* e) {
  const TargetTrack& k = *current;
  const TargetGeometry& g = k.geometry;
  const int energy = fight.fightType == kFightEnergy;
  switch (e->phase) {
    case 0: {
      // Full stick that no longer turns the aircraft: gain speed first.
      bool stalled = fabsf(model->GetElevator()) >= jitter(0.99f) && model->GetPitchRate() <= jitter(0.05f) &&
                     model->GetLoadFactor() <= jitter(1.5f);
      if (!k.Is(kWellBelow) && stalled) {
        // The extend angle grows by 1 for every 1000 ft above ground: at 10000 ft it is
        // tuning.extendAngle + 10.
        float angle = tuning.extendAngle + 40 * model->GetAltitudeAboveGround() / 40000;
        PushManeuver(kExtend, 0, jitter(model->GetStallSpeed() * 1.3f), 10.0f, angle);
        e->phase = 1;
      } else if (g.range > tuning.closeRange) {
        if (k.Is(kWellAbove)) {
          PushManeuver(kClimb, 0, g.targetPosition.z + 1000, 20.0f, 0);
          e->phase = 4;
        } else {
          holds.AimHold(model, g.leadAngles.x, g.leadAngles.z, tuning.pursuitBank);
          e->phase = 5;
        }
      } else {
        PushManeuver(kGunAttack, 0, 0, 0, 0);
        e->phase = 2;
      }
      return;
    }
    case 1:
    case 3:
      if (AtTop(e)) e->phase = 0;
      return;
    case 2:
      if (!energy) {
        // The attack starts at closeRange but ends only beyond 1.3 times it: with 2000 ft, past
        // 2600.
        if (k.Is(kBehind) || k.Is(kWellAbove) || g.range > 1.3f * tuning.closeRange) PopToLevel(e->level);
      } else if (!k.Is(kAhead) || k.Is(kWellAbove)) {
        // The energy fighter breaks off at full speed instead of following a target that leaves
        // its front or climbs well above.
        PopToLevel(e->level);
        PushManeuver(kExtend, 0, model->GetMaxSpeed(), 10.0f, tuning.extendAngle);
        e->phase = 3;
        return;
      }
      if (AtTop(e)) e->phase = 0;
      return;
    case 4:
      if (!k.Is(kWellAbove)) PopToLevel(e->level);
      if (AtTop(e)) e->phase = 0;
      return;
    case 5:
      holds.AimHold(model, g.leadAngles.x, g.leadAngles.z, tuning.pursuitBank);
      if (k.Is(kDeadAhead)) e->phase = 0;
      return;
    default:
      e->phase = 0;
      return;
  }
}

// Sets all holds afresh in every update and keeps no phase. It never marks itself done, so the
// maneuver that pushed it has to pop it.
void AiPilot::ManGunAttack(ManeuverEntry* e) {
  (void)e;
  const TargetTrack& k = *current;
  const TargetGeometry& g = k.geometry;
  Attitude3 own;
  Point3 attitude;
  GetPositionAttitude(&own, &attitude);
  // The aim runs ahead of the lead point by up to 0.8 s of target motion, less when close: 680 ft
  // with a gun range of 1360 gives a share of 0.5 and 0.4 s. Without a gun range the full share
  // applies.
  float share = gun.range > 0 ? g.range / gun.range : 1.0f;
  if (share > 1) share = 1;
  Attitude3 aim(g.leadPoint.x + g.targetVelocity.x * 0.8f * share, g.leadPoint.y + g.targetVelocity.y * 0.8f * share,
                g.leadPoint.z + g.targetVelocity.z * 0.8f * share);
  Vec3 offset;
  Point3 aimAngles;
  ToLocal(aim, &offset, &aimAngles);

  float bank;
  if ((k.Is(kSameHeading) || k.Is(kOppositeHeading)) && k.Is(kNotTurning) && k.Is(kDeadAhead)) {
    // The bank of a level turn, atan(speed * turn rate / g), with the lead angle standing in for
    // the rate: 322 ft/s and 0.1 give atan(1), or 45 degrees.
    bank = aiLimit(atanf(model->GetSpeed() * g.leadAngles.z / 32.2f), holds.bankLimit);
  } else {
    // The bank that puts the aim point in the aircraft's vertical plane.
    Mat3 m, t;
    // Roll is left out of the matrix, so the bank found below is measured from wings level and not
    // from the present roll.
    aiMatrixFromAngles(Point3(attitude.x, 0, attitude.z), &m);
    aiMatrixTranspose(m, &t);
    Vec3 local;
    aiMatrixTimesVector(t, Vec3(aim.x - own.x, aim.y - own.y, aim.z - own.z), &local);
    // The small addend avoids a division by zero when the aim point lies level with the nose.
    // Below it, the half turn added carries the bank past 90 degrees: u 100 and w -100 give 135.
    float u = -local.x, w = local.z + 0.00001f;
    if ((u > 0 && w > 0) || (u < 0 && w > 0))
      bank = atanf(u / w);
    else if (u > 0 && w < 0)
      bank = atanf(u / w) + kPi;
    else
      bank = atanf(u / w) - kPi;
  }
  holds.ClearHolds();
  aiHold(holds.rollHold, bank);
  aiHold(holds.pitchHold, g.pointAheadAngles.x + g.leadAngles.x);
  aiHold(holds.yawHold, g.pointAheadAngles.z + g.leadAngles.z);
  if (k.Is(kAhead) && k.Is(kSameHeading) && k.Is(kClosing)) {
    // A floor for the speed hold, so matching a slow target cannot bring the attacker down to its
    // stall.
    float least = fight.fightType == kFightEnergy ? 0.5f * model->GetMaxSpeed() : 1.1f * model->GetStallSpeed();
    // The target's speed, and faster while it lies beyond the firing
    // distance: matching its speed alone leaves the attacker hanging where
    // the attack began, often beyond its guns' range.
    float beyond = g.range - kFiringShare * gun.range;
    // Corrects by distance, twice as hard when too close: with a gun range of 1360 the firing
    // distance is 544 ft, so 1544 ft adds 100 ft/s and 444 ft takes off 20.
    float speed = g.targetForwardSpeed + beyond * (beyond > 0 ? kCloseRate : 2 * kCloseRate);
    aiHold(holds.speedHold, speed > least ? speed : least);
  } else {
    FullPower();
  }
}

void AiPilot::ManFqEngage(ManeuverEntry* e) {
  const TargetTrack& k = *current;
  const TargetGeometry& g = k.geometry;
  const int energy = fight.fightType == kFightEnergy;
  if (!k.Is(kAhead) || k.Is(kOnItsSix)) {
    e->done = 1;
    e->phase = 0;
    return;
  }
  switch (e->phase) {
    case 0:
      // Phase 1 gains height or position on a far or high target; phase 2 picks an attack.
      e->phase = g.range > fight.engageRange || k.Is(kWellAbove) ? 1 : 2;
      return;
    case 1:
      if (energy && !k.Is(kWellBelow) && g.range >= fight.engageRange) {
        PushManeuver(kClimb, 0, g.targetPosition.z + 3000, 100.0f, 0);
        e->phase = 7;
      } else {
        // Doubling the angles asks for more turn than the target's bearing needs. Phase 0 then
        // judges afresh in the next update.
        holds.AimHold(model, 2 * g.targetAngles.x, 2 * g.targetAngles.z, kHalfPi);
        e->phase = 0;
      }
      return;
    case 2:
      // An energy fighter always goes straight in; the others toss a coin between that and sliding
      // in behind the target.
      e->phase = energy || aiCoin() ? 3 : 5;
      return;
    case 3:
      // Adding the closure judges the range one second ahead. If it is signed as in
      // GunnerBase::Aim, negative while closing, then a closeRange of 2000 and 500 ft/s of closing
      // start the attack at 3500 ft instead of 3000.
      if (1.5f * tuning.closeRange >= g.range + g.averageClosure) {
        PushManeuver(kGunAttack, 0, 0, 0, 0);
        // Phase 4 compares the present speed with this one: entering at 500 with a loss limit of
        // 100, an energy fighter leaves below 400.
        e->param[4] = model->GetSpeed();
        e->phase = 4;
      } else {
        holds.AimHold(model, 2 * g.leadAngles.x, 2 * g.leadAngles.z, kPi);
      }
      return;
    case 4:
      if (energy && (e->param[4] - model->GetSpeed() > tuning.speedLossLimit || k.Is(kWellAbove) || !k.Is(kAhead)))
        PopToLevel(e->level);
      if (AtTop(e)) e->phase = k.Is(kBehind) || k.Is(kWellAbove) ? 0 : 3;
      return;
    case 5:
      // Steers for the point behind the target until within 0.6 of closeRange, then breaks to the
      // side given by the sign of the target's bearing.
      if (g.range <= 0.6f * tuning.closeRange) {
        PushManeuver(kBreakTurn, g.targetAngles.z >= 0, 0, 0, 0);
        e->phase = 6;
      } else {
        holds.AimHold(model, g.pointBehindAngles.x, g.pointBehindAngles.z, tuning.pursuitBank);
      }
      return;
    case 6:
      if (AtTop(e)) e->phase = 5;
      return;
    case 7:
      if ((energy && k.Is(kFarBelow)) || k.Is(kWellBelow) || g.range <= 0.8f * fight.engageRange)
        PopToLevel(e->level);
      if (AtTop(e)) e->phase = 0;
      return;
    default:
      e->phase = 0;
      return;
  }
}

// Answers a target behind. Phase 1 is the hub that draws the next move, phases 2 to 5 watch that
// move, and the entry is done once the target is ahead again.
void AiPilot::ManRqEngage(ManeuverEntry* e) {
  const TargetTrack& k = *current;
  const TargetGeometry& g = k.geometry;
  const int energy = fight.fightType == kFightEnergy, angles = fight.fightType == kFightAngles;
  switch (e->phase) {
    case 0:
      // A pilot of skill below 10 gives the player an easy time: it flies only standard turns, one
      // after another, while the player stays behind.
      if (skill[0] < 10 && targetIsPlayer) {
        PushManeuver(kStandardTurn, aiCoin() ? 0 : 1, 30.0f, 263.9988f, 0);
        e->phase = 6;
        return;
      }
      if (energy && model->GetMaxSpeed() * 0.8f > model->GetSpeed()) {
        PushManeuver(kExtend, 0, tuning.desiredSpeed, 10.0f, tuning.extendAngle);
        e->phase = 4;
        return;
      }
      e->phase = 1;
      [[fallthrough]];
    case 1: {
      float agl = model->GetAltitudeAboveGround();
      // Starts at 1.1 times the stall speed but aims for 1.2, so the extend is not asked for again
      // as soon as it ends.
      if (model->GetStallSpeed() * 1.1f >= model->GetSpeed()) {
        PushManeuver(kExtend, 0, model->GetStallSpeed() * 1.2f, 10.0f, tuning.extendAngle);
        e->phase = 3;
      } else if (energy && aiCoin()) {
        PushManeuver(kImmelman, 0, tuning.immelmanLoad, 0, 0);
        e->phase = 3;
      } else if (k.Is(kBehind) && aiCoin() && k.Is(kFarBelow) && agl >= tuning.evasionHeight) {
        // The split-S spends height, so it is drawn only at evasionHeight or above. The coins in
        // this chain are tossed only if the tests before them pass; reordering the tests changes
        // the odds.
        PushManeuver(kSplitS, 0, tuning.splitSLoad, 0, 0);
        e->phase = 3;
      } else if (k.Is(kBehind) && aiCoin() && (k.Is(kWellAbove) || k.Is(kOpening)) && g.range >= fight.engageRange &&
                 agl > jitter(1000)) {
        PushManeuver(kImmelman, 0, tuning.immelmanLoad, 0, 0);
        e->phase = 3;
      } else {
        int dir = k.Is(kBehind) ? aiCoin() : g.targetAngles.z >= 0;
        // Kept so that phase 5 can tighten the hard turn into a break turn in the same direction.
        e->param[4] = (float)dir;
        if (angles && agl > 3000) {
          PushManeuver(aiCoin() ? kClimbingTurn : kBreakTurn, dir, 0, 0, 0);
          e->phase = 2;
        } else if (energy && agl > 3000 && aiCoinThird() && k.Is(kWellBelow)) {
          PushManeuver(kBreakTurn, dir, 0, 0, 0);
          e->phase = 2;
        } else {
          PushManeuver(aiCoin() ? kClimbingTurn : kHardTurn, dir, 0, 0, 0);
          e->phase = 5;
        }
      }
      return;
    }
    case 2:
      if (k.Is(kAhead)) {
        PopToLevel(e->level);
        e->done = 1;
        return;
      }
      if (AtTop(e)) e->phase = 1;
      return;
    case 3:
      if (k.Is(kAhead)) PopToLevel(e->level);
      if (AtTop(e)) {
        if (k.Is(kAhead)) e->done = 1;
        e->phase = 1;
      }
      return;
    case 4:
      if (k.Is(kAhead)) {
        e->done = 1;
        return;
      }
      if (AtTop(e)) e->phase = 1;
      return;
    case 5:
      // The attacker is closing inside half the engage range and pointing at us, so the hard turn
      // is no longer enough.
      if (k.Is(kClosing) && g.range < 0.5f * fight.engageRange && k.Is(kBehind) && k.Is(kFacingUs)) {
        PopToLevel(e->level);
        PushManeuver(kBreakTurn, (int32_t)e->param[4], 0, 0, 0);
        e->phase = 2;
        return;
      }
      if (k.Is(kAhead)) {
        e->done = 1;
        return;
      }
      if (AtTop(e)) e->phase = 1;
      return;
    case 6:
      if (!k.Is(kBehind)) {
        PopToLevel(e->level);
        e->done = 1;
        return;
      }
      if (AtTop(e)) e->phase = 0;
      return;
    default:
      e->phase = 0;
      return;
  }
}

// Defends against a close target behind: phase 0 draws a move, and the other phases time it or
// wait for it to end. param[5] is the time limit of a break turn, jink or standard turn, and
// param[4] the time spent, which phase 0 clears.
void AiPilot::ManRqEvade(ManeuverEntry* e) {
  const TargetTrack& k = *current;
  const TargetGeometry& g = k.geometry;
  const int energy = fight.fightType == kFightEnergy;
  auto breakTurn = [this, e](float load) {
    int dir = aiCoin();
    direction = dir;
    PushManeuver(kBreakTurn, dir, load, 0, 0);
    e->param[5] = jitter(8) + 8 * aiRandom();
    e->phase = 2;
  };
  auto jink = [this, e]() {
    PushManeuver(kJink, 0, 0, 0, 0);
    e->param[5] = jitter(3) + 2 * aiRandom();
    e->phase = 4;
  };
  auto splitS = [this, e]() {
    PushManeuver(kSplitS, 0, maxLoad, 0, 0);
    e->param[5] = jitter(280);
    e->phase = 3;
  };
  auto turnTime = [e]() { e->param[5] = jitter(3) + 3 * aiRandom(); };
  switch (e->phase) {
    case 0: {
      e->param[4] = 0;
      float agl = model->GetAltitudeAboveGround();
      if (skill[0] < 10 && targetIsPlayer) {
        int dir = aiCoin();
        PushManeuver(kStandardTurn, dir, 30.0f, 180.0f, 0);
        // The sign remembers the side just flown. Phase 7 turns the other way and flips it:
        // direction 1 stores 1, then comes 0 with -1, then 1 again, which makes a slow weave.
        e->param[3] = dir ? 1.0f : -1.0f;
        turnTime();
        e->phase = 6;
      } else if (!energy) {
        // A split-S needs height below and an attacker not yet within half the break range.
        if (jitter(0.5f * fight.breakRange) < g.range && agl >= tuning.evasionHeight && aiCoin())
          splitS();
        else if (aiCoinThird())
          breakTurn(0);
        else
          jink();
      } else if (g.range > k.info.dangerRange && !k.info.fightFlags[1]) {
        // An energy fighter still beyond the danger range has room for a large vertical move or a
        // run.
        if (aiCoin()) {
          PushManeuver(kImmelman, 0, maxLoad, 0, 0);
          turnTime();
          e->phase = 6;
        } else if (aiCoin() && agl >= tuning.evasionHeight) {
          splitS();
        } else {
          PushManeuver(kExtend, 0, 2 * model->GetMaxSpeed(), 10.0f, 3.5f * tuning.extendAngle);
          e->param[5] = jitter(280);
          e->phase = 5;
        }
      } else if (!k.Is(kClosing)) {
        // Beyond the danger range the turn takes only 0.4 of the maximum load.
        breakTurn(g.range > k.info.dangerRange ? 0.4f * maxLoad : maxLoad);
      } else {
        jink();
      }
      return;
    }
    case 2:
      // The jittered 500 ft shrinks the break range, so the evasion ends earlier than it was
      // called for: with 2000 ft, near 1500.
      if (k.Is(kBehind) && jitter(500) + g.range <= fight.breakRange) {
        e->param[4] += dt;
        if (e->param[4] >= e->param[5]) PopToLevel(e->level);
        if (AtTop(e)) e->phase = 0;
      } else {
        PopToLevel(e->level);
        e->done = 1;
        e->phase = 0;
      }
      return;
    case 3:
    case 5:
      if (AtTop(e)) e->phase = 0;
      return;
    case 4:
      e->param[4] += dt;
      // ManJink loops and never ends by itself, so this timer has to pop it.
      if (e->param[4] >= e->param[5]) {
        PopToLevel(e->level);
        e->phase = 0;
      }
      return;
    case 6:
      if (k.Is(kBehind)) {
        e->param[4] += dt;
        if (e->param[4] >= e->param[5]) {
          PopToLevel(e->level);
          e->phase = 7;
        }
        if (AtTop(e)) e->phase = 7;
      } else {
        PopToLevel(e->level);
        e->done = 1;
      }
      return;
    case 7:
      if (k.Is(kBehind)) {
        int dir = e->param[3] > 0 ? 0 : 1;
        PushManeuver(kStandardTurn, dir, 30.0f, 180.0f, 0);
        e->param[3] = -e->param[3];
        e->param[4] = 0;
        turnTime();
        e->phase = 6;
      } else {
        PopToLevel(e->level);
        e->done = 1;
      }
      return;
    default:
      e->phase = 0;
      return;
  }
}

// Repeats a snap roll to a steep bank and a short hard pull. The side is drawn once in phase 0;
// later passes take it from the sign of param[1], so one jink pulls to the same side throughout.
void AiPilot::ManJink(ManeuverEntry* e) {
  const float kSnap = 0.174532f;
  switch (e->phase) {
    case 0:
      e->param[1] = aiCoin() ? kPi : -kPi;
      e->phase = 1;
      [[fallthrough]];
    case 1: {
      float s = e->param[1] > 0 ? 1.0f : -1.0f;
      float bank = s * (60 + 25 * aiRandom());
      PushManeuver(kSnapRoll, 0, bank, 5.0f, 0);
      // The snap roll takes degrees, the roll hold radians: 60 becomes 1.047.
      e->param[1] = bank * 0.0174532f;
      e->phase = 2;
      return;
    }
    case 2:
      aiHold(holds.speedHold, model->GetMaxSpeed());
      // Within 10 degrees of the wanted bank counts as reached, and the snap roll is cut short
      // there.
      if (fabsf(aiAngleDiff(e->param[1], model->GetRoll())) <= kSnap) PopToLevel(e->level);
      if (AtTop(e)) {
        e->param[3] = 0;
        e->param[4] = aiRandom() + 0.3f;
        e->phase = 3;
      }
      return;
    default:
      e->param[3] += dt;
      if (e->param[3] >= e->param[4]) e->phase = 1;
      // The holds are set in the last update of the pull as well, before phase 1 starts the next
      // snap.
      holds.ClearHolds();
      aiHold(holds.rollHold, e->param[1]);
      aiHold(holds.yawHold, 0);
      aiHold(holds.loadHold, maxLoad);
      aiHold(holds.speedHold, model->GetMaxSpeed());
      return;
  }
}

// The defensive counterpart of ManEngage, working on evadeTrack: it opens with a break turn, then
// phase 2 chooses by where the attacker is.
void AiPilot::ManEvade(ManeuverEntry* e) {
  TargetTrack& k = evadeTrack;
  current = &evadeTrack;
  combat = 1;
  RefreshTrack(&k);
  if (k.present) ComputeGeometry(k.targetId, &k.geometry);
  const TargetGeometry& g = k.geometry;
  tuning.desiredSpeed = model->GetMaxSpeed() * tuning.desiredSpeedFactor;
  // Phase 7, the pull-up, is left to finish first even when the target is gone.
  if (!k.present && e->phase != 6 && e->phase != 7) {
    PopToLevel(e->level);
    PushManeuver(kStraightAndLevel, kManeuverKeep, 0, 0, 0);
    e->phase = 6;
  }
  if (e->phase != 7) {
    int phase = e->phase;
    const ManeuverTuning& t = tuning;
    // The limits are jittered anew in each update, so the height at which the pull-up starts
    // varies.
    if (AvoidGround(e, jitter(t.lookAhead), jitter(t.floor), jitter(t.pullUpHeight), jitter(t.pullUpPitch), 7)) {
      e->param[4] = (float)phase;
      return;
    }
  }
  switch (e->phase) {
    case 0:
      FullPower();
      if (fight.fightType == kFightWeenie) {
        e->phase = 10;
        return;
      }
      // The opening break turn lasts at most 5 by the dt clock; param[5] counts it.
      e->param[4] = 5;
      e->param[5] = 0;
      PushManeuver(kBreakTurn, g.targetAngles.z >= 0, 0, 0, 0);
      e->phase = 1;
      return;
    case 1:
      e->param[5] += dt;
      if (e->param[5] >= e->param[4]) PopToLevel(e->level);
      if (AtTop(e)) e->phase = 2;
      return;
    case 2:
      FullPower();
      if (fight.fightType == kFightWeenie) {
        e->phase = 10;
      } else if (k.Is(kBehind)) {
        // The break range separates pure defence from turning to fight: inside it ManRqEvade runs,
        // beyond it ManRqEngage.
        if (g.range <= fight.breakRange) {
          PushManeuver(kRqEvade, 0, 0, 0, 0);
          e->phase = 3;
        } else {
          PushManeuver(kRqEngage, 0, 0, 0, 0);
          e->phase = 4;
        }
      } else if (k.Is(kAhead)) {
        PushManeuver(kHardTurn, g.targetAngles.z >= 0, 0, 0, 0);
        e->phase = 8;
      } else {
        PushManeuver(kExtend, 0, tuning.desiredSpeed, 20.0f, tuning.extendAngle);
        e->phase = 9;
      }
      return;
    case 8:
      return;
    case 10:
      if (AtTop(e)) PushManeuver(kStraightAndLevel, 0, 0, 0, 0);
      return;
    // Serves phases 3, 4, 6, 7 and 9 alike: wait for the pushed maneuver to end, then choose
    // again.
    default:
      if (AtTop(e)) e->phase = 2;
      return;
  }
}

void AiPilot::ManIntercept(ManeuverEntry* e) {
  TargetTrack& k = interceptTrack;
  combat = 1;
  tuning.desiredSpeed = model->GetMaxSpeed() * 0.7f;
  ComputeGeometry(k.targetId, &k.geometry);
  RefreshTrack(&k);
  const TargetGeometry& g = k.geometry;
  if (e->phase != 3 && AvoidGround(e, 3)) return;
  // The intercept is over once the target is nearer than giveUpRange or its track is gone. The
  // maneuver under way is not popped, so phase 6 goes to level flight only after it ends.
  if (e->phase != 3 && e->phase != 6 && (!k.present || g.range < fight.giveUpRange)) e->phase = 6;
  switch (e->phase) {
    case 0:
      // With a maximum speed of 500 the desired speed is 350: below 210 the aircraft first extends
      // to 385.
      if (model->GetSpeed() < 0.6f * tuning.desiredSpeed) {
        PushManeuver(kExtend, 0, 1.1f * tuning.desiredSpeed, 20.0f, 8.0f);
        e->phase = 2;
      } else if (k.Is(kBehind)) {
        PushManeuver(kHardTurn, g.targetAngles.z >= 0, 0, 0, 0);
        e->phase = 1;
      } else if (!k.Is(kAhead) || k.Is(kWellBelow)) {
        // A target to the side or well below is steered at directly; only one ahead and not well
        // below is worth the climb to 500 ft above it.
        holds.AimHold(model, g.targetAngles.x, g.targetAngles.z, kHalfPi);
        FullPower();
        e->phase = 5;
      } else {
        PushManeuver(kClimb, 0, g.targetPosition.z + 500, 200.0f, 0);
        e->phase = 4;
      }
      return;
    case 1:
      if (k.Is(kAhead)) PopToLevel(e->level);
      if (AtTop(e)) e->phase = 0;
      return;
    case 4:
      if (k.Is(kWellBelow) || k.Is(kBehind)) PopToLevel(e->level);
      if (AtTop(e)) e->phase = 0;
      return;
    case 5:
      holds.AimHold(model, g.targetAngles.x, g.targetAngles.z, kHalfPi);
      if (k.Is(kDeadAhead)) e->phase = 0;
      return;
    case 6:
      if (AtTop(e)) PushManeuver(kStraightAndLevel, 0, 0, 0, 0);
      return;
    default:
      if (AtTop(e)) e->phase = 0;
      return;
  }
}
