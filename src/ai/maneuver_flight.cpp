// The basic flight figures: level flight, rolls, turns, climbs, dives,
// loops and their relatives. Angles in parameters are degrees (turned into
// radians in phase 0), speeds mph; every executor sets control holds only.
#include <cmath>

#include "ai/ai_pilot.h"
#include "ai/ai_random.h"

namespace {

const float kDeg = 0.0174532f;
const float kMph = 1.46666f;
const float kPi = 3.1415927f;
const float kHalfPi = 1.5707963f;
const float kLevelTurnCorrection = 2;  // g per radian of the path's slope

float sign(int flag) { return flag ? 1.0f : -1.0f; }

}  // namespace

// Each executor handles one call of a figure and keeps its progress in e->phase and e->param. A
// figure that needs another one first pushes it, then waits until AtTop(e) says its own entry is
// on top again.
void AiPilot::RunManeuver(ManeuverEntry* e) {
  switch (e->maneuver) {
    case kStraightAndLevel: return ManStraightAndLevel(e);
    case kStandardTurn: return ManStandardTurn(e);
    case kClimb: return ManClimb(e);
    case kDescend: return ManDescend(e);
    case kBreakTurn: return ManBreakTurn(e);
    case kHardTurn: return ManHardTurn(e);
    case kImmelman: return ManImmelman(e);
    case kSplitS: return ManSplitS(e);
    case kInvert: return ManInvert(e);
    case kExtend: return ManExtend(e);
    case kJink: return ManJink(e);
    case kEngage: return ManEngage(e);
    case kAlign: return ManAlign(e);
    case kRqEvade: return ManRqEvade(e);
    case kRqEngage: return ManRqEngage(e);
    case kFqEngage: return ManFqEngage(e);
    case kPursuit: return ManPursuit(e);
    case kGunAttack: return ManGunAttack(e);
    case kNavigate: return ManNavigate(e);
    case kFormation: return ManFormation(e);
    case kPullup: return ManPullup(e);
    case kLevelRoll: return ManLevelRoll(e);
    case kPitchedRoll: return ManPitchedRoll(e);
    case kWingover: return ManWingover(e);
    case kLevelBomb: return ManLevelBomb(e);
    case kIntercept: return ManIntercept(e);
    case kClimbingTurn: return ManClimbingTurn(e);
    case kSnapRoll: return ManSnapRoll(e);
    case kAirshow: return ManAirshow(e);
    case kAileronRoll: return ManAileronRoll(e);
    case kEvade: return ManEvade(e);
    case kZoom: return ManZoom(e);
    case kBarrelRoll: return ManBarrelRoll(e);
    case kTaxi: return ManTaxi(e);
    default: return;  // DESCENDING_TURN, CHANDELLE, SPIRAL_DIVE, TAKEOFF and LAND do nothing
  }
}

// Finishes on its first call and sets no hold.
void AiPilot::ManAlign(ManeuverEntry* e) { e->done = 1; }

// Never sets done, so the entry stays until something else removes it.
void AiPilot::ManTaxi(ManeuverEntry*) { combat = 0; }

// Wings first, path second: a pushed level roll brings the bank within 1 degree of zero, then the
// pitch follows PathPitch() until the path's slope is within 2 degrees.
void AiPilot::ManStraightAndLevel(ManeuverEntry* e) {
  switch (e->phase) {
    case 0:
      PushManeuver(kLevelRoll, 0, 0, 1.0f, 0);
      e->phase = 1;
      return;
    case 1:
      if (!AtTop(e)) return;
      e->phase = 2;
      [[fallthrough]];
    default:
      holds.ClearHolds();
      aiHold(holds.rollHold, 0);
      aiHold(holds.pitchHold, PathPitch());
      aiHold(holds.yawHold, 0);
      // Level is a level flight path.
      if (fabsf(PathPitch()) <= 0.0349064f) e->done = 1;
  }
}

// param[1] is the bank to reach and param[2] the tolerance, both passed in degrees. They are
// converted in phase 0 only; a second pass would turn 180 degrees, already 3.14, into 0.055.
void AiPilot::ManLevelRoll(ManeuverEntry* e) {
  if (e->phase == 0) {
    holds.ClearHolds();
    e->param[1] *= kDeg;
    e->param[2] *= kDeg;
    e->phase = 1;
  }
  holds.ClearHolds();
  aiHold(holds.pitchHold, PathPitch());
  aiHold(holds.yawHold, PathYaw());
  aiHold(holds.rollHold, e->param[1]);
  if (fabsf(aiAngleDiff(e->param[1], model->GetRoll())) <= e->param[2]) e->done = 1;
}

// Never sets done: the bank and the raised path are held until the owner pops the entry.
void AiPilot::ManPitchedRoll(ManeuverEntry* e) {
  if (e->phase == 0) {
    for (int i = 1; i <= 3; i++) e->param[i] *= kDeg;
    // Needs param[3] already in radians. The rise is kept as height per 1000 of distance and
    // turned back into an angle below: 10 degrees gives 176.3, and atanf(0.1763) is 10 degrees
    // again.
    e->param[4] = 1000 * tanf(e->param[3]);
    e->phase = 1;
  }
  // The level path raised by the rise: the pitch angle above the path.
  holds.ClearHolds();
  aiHold(holds.rollHold, e->param[1]);
  aiHold(holds.pitchHold, PathPitch() + atanf(e->param[4] / 1000));
  aiHold(holds.yawHold, PathYaw());
}

// Ends as soon as the pushed roll to 180 degrees is over; staying inverted afterwards is not part
// of this figure.
void AiPilot::ManInvert(ManeuverEntry* e) {
  if (e->phase == 0) {
    PushManeuver(kLevelRoll, 0, 180.0f, 1.0f, 0);
    e->phase = 1;
    return;
  }
  if (AtTop(e)) e->done = 1;
}

// Gains speed in a shallow dive at full power. param[1] is compared with GetSpeed() unscaled, so
// callers pass model speeds such as GetStallSpeed(); param[2] is the margin and param[3] the dive
// angle in degrees.
void AiPilot::ManExtend(ManeuverEntry* e) {
  switch (e->phase) {
    case 0:
      holds.ClearHolds();
      e->param[3] *= kDeg;
      FullPower();
      PushManeuver(kStraightAndLevel, 0, 0, 0, 0);
      e->phase = 1;
      return;
    case 1:
      // Exact level flight is not needed before diving: once pitch and roll are both under 45
      // degrees the levelling figure is dropped, and the dive starts in this same call.
      if (fabsf(model->GetPitch()) < 0.7853981f && fabsf(model->GetRoll()) < 0.7853981f) PopToLevel(e->level);
      if (!AtTop(e)) return;
      e->phase = 2;
      [[fallthrough]];
    default: {
      float v = model->GetSpeed();
      // With a target of 300 and a margin of 10 the dive ends at 290. A plane already fast enough
      // ends here without diving.
      if (v >= e->param[1] || e->param[1] - v <= e->param[2]) {
        e->done = 1;
        return;
      }
      model->SetRudder(0);
      holds.ClearHolds();
      // pitchHold takes a pitch change relative to the present attitude, while rollHold takes the
      // bank itself. That is why the dive angle goes through aiAngleDiff and the bank does not.
      aiHold(holds.pitchHold, -aiAngleDiff(-e->param[3], model->GetPitch()));
      aiHold(holds.yawHold, 0);
      aiHold(holds.rollHold, 0);
    }
  }
}

// Holds a level turn at the bank in param[1] and the speed in param[2], and never sets done, so
// the owner must pop it. A plane at or below stall speed extends first and rolls into the turn
// afterwards.
void AiPilot::ManStandardTurn(ManeuverEntry* e) {
  switch (e->phase) {
    case 0:
      // The direction flag alone picks the side, because the sign of the given bank is dropped:
      // -30 with the flag set becomes +30.
      e->param[1] = fabsf(e->param[1]) * sign(e->DirectionFlag());
      if (model->GetStallSpeed() >= model->GetSpeed()) {
        PushManeuver(kExtend, 0, model->GetStallSpeed(), 10.0f, tuning.extendAngle);
        e->phase = 4;
        return;
      }
      e->phase = 1;
      [[fallthrough]];
    case 1:
      PushManeuver(kLevelRoll, 0, e->param[1], 1.0f, 0);
      // param[1] stays in degrees because the level roll converts its own copy; param[4] keeps the
      // same bank in radians for the hold in phase 3.
      e->param[4] = e->param[1] * kDeg;
      e->phase = 2;
      return;
    case 2:
      if (!AtTop(e)) return;
      e->phase = 3;
      [[fallthrough]];
    case 3: {
      holds.ClearHolds();
      // The load of a level turn, and more while the path sinks (less while
      // it climbs): the turn stays level whatever the throttle does.
      float c = cosf(fabsf(model->GetRoll()));
      // At 60 degrees of bank the cosine is 0.5, so 2 g keeps the turn level; with PathPitch() at
      // 0.1 the correction makes it 2.2 g. The test against 1 / maxLoad also covers banks at or
      // past 90 degrees, where 1 / c would blow up or turn negative.
      float load = (c > 1.0f / maxLoad ? 1 / c : maxLoad) + kLevelTurnCorrection * PathPitch();
      if (load < 0) load = 0;
      if (load > maxLoad) load = maxLoad;
      aiHold(holds.loadHold, load);
      aiHold(holds.yawHold, PathYaw());
      aiHold(holds.rollHold, e->param[4]);
      aiHold(holds.speedHold, e->param[2] * kMph);
      return;
    }
    case 4:
      if (!AtTop(e)) return;
      // The extend figure's dive holds must go before the roll into the turn begins.
      holds.ClearHolds();
      e->phase = 1;
      return;
  }
}

// Snap rolls to a steep bank and pulls there until popped; it never sets done. A param[1] of zero
// or less means the full maxLoad.
void AiPilot::ManBreakTurn(ManeuverEntry* e) {
  float load = e->param[1] > 0 ? e->param[1] : maxLoad;
  switch (e->phase) {
    case 0: {
      // The cap keeps the bank short of vertical even if the tuning asks for more: 95 becomes 88.
      float bank = fight.breakBank < 88 ? fight.breakBank : 88;
      bank *= sign(e->DirectionFlag());
      e->param[4] = bank * kDeg;
      FullPower();
      PushManeuver(kSnapRoll, 0, bank, 5.0f, 0);
      e->phase = 1;
      return;
    }
    case 1:
      // The pull starts once the bank passes 45 degrees, while the snap roll is still running. The
      // roll's own pitch and pitch rate holds are switched off first, since they would compete
      // with the load hold for the elevator.
      if (fabsf(model->GetRoll()) > 0.7853981f) {
        holds.pitchRateHold.active = holds.pitchRateSet.active = 0;
        holds.pitchHold.active = holds.pitchSlew.active = 0;
        aiHold(holds.loadHold, load);
      }
      if (!AtTop(e)) return;
      e->phase = 2;
      [[fallthrough]];
    default:
      holds.ClearHolds();
      aiHold(holds.loadHold, load);
      aiHold(holds.rollHold, e->param[4]);
      aiHold(holds.yawHold, PathYaw());
  }
}

// A sustained turn that trades load against speed and runs until popped. A steep pitch or a speed
// below stall is dealt with first by a pushed figure, and phase 5 waits for that before the roll
// in.
void AiPilot::ManHardTurn(ManeuverEntry* e) {
  switch (e->phase) {
    case 0:
      if (fabsf(model->GetPitch()) > 0.4f) {
        PushManeuver(kStraightAndLevel, 0, 0, 0, 0);
        e->phase = 5;
        return;
      }
      if (model->GetStallSpeed() > model->GetSpeed()) {
        PushManeuver(kExtend, 0, model->GetStallSpeed(), 10.0f, tuning.extendAngle);
        e->phase = 5;
        return;
      }
      e->phase = 1;
      [[fallthrough]];
    case 1:
      holds.ClearHolds();
      FullPower();
      // Rolls to 80 percent of the break turn's bank, so 75 degrees there is 60 here; phase 3 then
      // works out the bank anew on each call.
      PushManeuver(kLevelRoll, 0, 0.8f * fight.breakBank * sign(e->DirectionFlag()), 3.0f, 0);
      e->phase = 2;
      return;
    case 2:
      if (!AtTop(e)) return;
      e->param[4] = 0;
      e->param[5] = maxLoad;
      e->phase = 3;
      [[fallthrough]];
    case 3: {
      holds.ClearHolds();
      // Weight over lift is the cosine of the bank at which lift still carries the weight. A ratio
      // of 0.5 gives 60 degrees, or 66 with the nose on or above the horizon. Outside 0 to 0.8 the
      // bank stays at 1.5207963, about 87 degrees. The small addend avoids dividing by zero lift.
      float r = model->GetWeight() / (model->GetLift() + 0.00001f);
      float bank = 1.5207963f;
      if (r < 0.8f && r > 0) {
        bank = acosf(r) * (model->GetPitch() >= 0 ? 1.1f : 1.0f);
        if (bank > 1.5207963f) bank = 1.5207963f;
      }
      aiHold(holds.rollHold, bank * sign(e->DirectionFlag()));
      e->param[4] += dt;
      if (e->param[4] > 0.1f) {
        e->param[4] = 0;
        // The load starts at maxLoad and moves by 0.1 g each time dt has added up to more than
        // 0.1: down while speed is being lost, up otherwise, and always within 1 and maxLoad.
        e->param[5] += averageAccel < 0 ? -0.1f : 0.1f;
        if (e->param[5] < 1) e->param[5] = 1;
        if (e->param[5] > maxLoad) e->param[5] = maxLoad;
      }
      aiHold(holds.loadHold, e->param[5]);
      aiHold(holds.yawHold, PathYaw());
      return;
    }
    case 5:
      if (AtTop(e)) e->phase = 1;
      return;
  }
}

// Looks for a climb angle the plane can sustain, starting from 10 degrees. A param[1] of zero sets
// no height, and the climb then goes on until popped.
void AiPilot::ManClimb(ManeuverEntry* e) {
  if (e->phase == 0) {
    model->SetElevator(0);
    e->param[4] = 0.174532f;
    e->param[5] = 0;
    e->phase = 1;
  }
  // A climb asked for a height ends there (its owners pop it otherwise).
  if (e->param[1] > 0 && model->GetAltitude() >= e->param[1]) {
    e->done = 1;
    return;
  }
  FullPower();
  model->SetRudder(0);
  holds.ClearHolds();
  aiHold(holds.rollHold, 0);
  aiHold(holds.pitchHold, aiAngleDiff(model->GetPitch(), e->param[4]));
  e->param[5] += dt;
  if (e->param[5] > 0.1f) {
    e->param[5] = 0;
    // The angle moves by 0.05 degrees per step. It eases off only if the plane is both slowing and
    // under its best climb speed, so excess speed is first spent on height. The floor of half a
    // degree keeps it climbing.
    if (averageAccel < 0 && model->GetBestClimbSpeed() > model->GetSpeed())
      e->param[4] -= 0.00087266f;
    else if (averageAccel > 0)
      e->param[4] += 0.00087266f;
    if (e->param[4] < 0.0087266f) e->param[4] = 0.0087266f;
  }
}

// param[1] is the altitude to reach, param[2] the margin above it and param[3] the dive angle in
// degrees. Phase 2 has no case of its own: it passes the switch and flies the dive below.
void AiPilot::ManDescend(ManeuverEntry* e) {
  switch (e->phase) {
    case 0:
      // Converted before the possible early return, so the angle is in radians by either route
      // into phase 2.
      e->param[3] *= kDeg;
      holds.ClearHolds();
      if (fabsf(model->GetPitch()) > 0.7853981f) {
        PushManeuver(kStraightAndLevel, 0, 0, 0, 0);
        e->phase = 1;
        return;
      }
      e->phase = 2;
      break;
    case 1:
      if (!AtTop(e)) return;
      e->phase = 2;
      break;
  }
  model->SetRudder(0);
  // For 2000 with a margin of 10 the dive ends on dropping below 2010; a plane already lower ends
  // at once.
  if (model->GetAltitude() - e->param[1] >= e->param[2]) {
    holds.ClearHolds();
    aiHold(holds.rollHold, 0);
    aiHold(holds.pitchHold, -aiAngleDiff(-e->param[3], model->GetPitch()));
  } else {
    e->done = 1;
    e->phase = 0;
  }
}

// Climbs at the fixed pitch in param[2], at full power, until the altitude in param[1] is reached,
// whatever happens to the speed.
void AiPilot::ManZoom(ManeuverEntry* e) {
  if (e->phase == 0) {
    e->param[2] *= kDeg;
    e->phase = 1;
  }
  FullPower();
  model->SetRudder(0);
  holds.ClearHolds();
  aiHold(holds.rollHold, 0);
  aiHold(holds.pitchHold, aiAngleDiff(model->GetPitch(), e->param[2]));
  if (model->GetAltitude() >= e->param[1]) e->done = 1;
}

void AiPilot::ManPullup(ManeuverEntry* e) {
  FullPower();
  if (model->GetAltitudeAboveGround() >= e->param[1]) {
    e->done = 1;
    return;
  }
  model->SetRudder(0);
  holds.ClearHolds();
  aiHold(holds.rollHold, 0);
  // Unlike the other figures, param[2] is not converted here: it is added directly to PathPitch()
  // and so must be passed in radians.
  aiHold(holds.pitchHold, PathPitch() + e->param[2]);
}

// Half a loop upward, then a roll upright. It starts only after an extend to 1.1 times the maximum
// speed, or a roll to wings level if the plane is that fast already.
void AiPilot::ManImmelman(ManeuverEntry* e) {
  switch (e->phase) {
    case 0:
      holds.ClearHolds();
      if (model->GetSpeed() < 1.1f * model->GetMaxSpeed())
        PushManeuver(kExtend, 0, 1.1f * model->GetMaxSpeed(), 10.0f, tuning.extendAngle);
      else
        PushManeuver(kLevelRoll, 0, 0, 3.0f, 0);
      e->phase = 1;
      return;
    case 1:
      if (AtTop(e)) e->phase = 2;
      return;
    case 2:
      holds.ClearHolds();
      model->SetRudder(0);
      holds.zeroRollRate = 1;
      aiHold(holds.loadHold, e->param[1]);
      e->phase = 3;
      return;
    case 3:
      // Inverted and within 8 degrees of level means the top of the half loop. The roll test is
      // needed because the figure also starts near zero pitch, but upright.
      if (fabsf(model->GetRoll()) >= kHalfPi && fabsf(model->GetPitch()) <= 0.1396256f) {
        e->phase = 4;
      } else if (fabsf(model->GetElevator()) >= 0.95f && fabsf(model->GetPitchRate()) <= 0.0087266f) {
        holds.zeroRollRate = 0;
        PushManeuver(kLevelRoll, 0, 0, 3.0f, 0);
        e->phase = 6;
      }
      return;
    case 4:
      holds.zeroRollRate = 0;
      PushManeuver(kLevelRoll, 0, 0, 2.0f, 0);
      e->phase = 5;
      return;
    case 5:
      if (AtTop(e)) e->done = 1;
      return;
    case 6:
      if (AtTop(e)) e->phase = 0;
      return;
  }
}

// Rolls inverted, pulls down through half a loop and rolls level at the bottom. param[1] is the
// load of the pull.
void AiPilot::ManSplitS(ManeuverEntry* e) {
  auto pullThrough = [this, e](bool roll) {
    holds.ClearHolds();
    holds.zeroRollRate = 1;
    model->SetAileron(0);
    model->SetRudder(0);
    // Bank is held inverted only at the start of the pull. Past the vertical the measured roll
    // jumps from about 180 degrees to about 0, and a hold on pi would then roll the plane over
    // again.
    if (roll) aiHold(holds.rollHold, kPi);
    aiHold(holds.loadHold, e->param[1]);
  };
  switch (e->phase) {
    case 0:
      if (fabsf(model->GetPitch()) > 0.7853981f) {
        PushManeuver(kStraightAndLevel, 0, 0, 0, 0);
        e->phase = 5;
      } else {
        PushManeuver(kSnapRoll, 0, 178.0f, 3.0f, 0);
        e->phase = 1;
      }
      return;
    case 1:
      // Within 3 degrees of inverted is close enough, so the snap roll is cut short and the pull
      // can begin.
      if (fabsf(aiAngleDiff(model->GetRoll(), kPi)) < 0.0523596f) PopToLevel(e->level);
      if (AtTop(e)) e->phase = 2;
      return;
    case 2:
      pullThrough(true);
      e->phase = 3;
      return;
    case 3: {
      float roll = model->GetRoll();
      // Keeps pulling while the plane is still inverted or its pitch is 0.6 radians or more from
      // level; both must clear before the pull out counts as finished.
      if (roll >= 1.57f || roll <= -1.57f || fabsf(model->GetPitch()) >= 0.6f) {
        pullThrough(false);
        return;
      }
      holds.zeroRollRate = 0;
      // Bit 4 of param0 skips the closing level roll, leaving the wings to whatever figure comes
      // next.
      if (e->param0 & 4) {
        e->done = 1;
        return;
      }
      PushManeuver(kLevelRoll, 0, 0, 1.0f, 0);
      e->phase = 4;
      return;
    }
    case 4:
      if (AtTop(e)) e->done = 1;
      return;
    case 5:
      if (fabsf(model->GetPitch()) < 0.39269905f) PopToLevel(e->level);
      if (AtTop(e)) e->phase = 0;
      return;
  }
}

// Pulls up to vertical, yaws the nose down to the horizon, then pulls round to the opposite of the
// starting heading.
void AiPilot::ManWingover(ManeuverEntry* e) {
  auto pull = [this]() {
    holds.ClearHolds();
    model->SetRudder(0);
    holds.zeroRollRate = 1;
    aiHold(holds.loadHold, maxLoad);
  };
  switch (e->phase) {
    case 0:
      holds.ClearHolds();
      PushManeuver(kExtend, 0, model->GetMaxSpeed(), 10.0f, tuning.extendAngle);
      // Taken before the climb, since yaw is no usable reference near the vertical. Phase 5 steers
      // back to this value.
      e->param[4] = aiAngleAdd(model->GetYaw(), kPi);
      e->phase = 1;
      return;
    case 1:
      if (AtTop(e)) e->phase = 2;
      return;
    case 2:
      pull();
      model->SetElevator(0);
      e->phase = 3;
      return;
    case 3:
      pull();
      if (fabsf(kHalfPi - model->GetPitch()) < 0.0349064f) e->phase = 4;
      return;
    case 4:
      if (fabsf(model->GetPitch()) >= 0.0349064f) {
        holds.ClearHolds();
        holds.zeroRollRate = holds.zeroPitchRate = 1;
        aiHold(holds.yawRateHold, -kHalfPi);
      } else {
        holds.zeroRollRate = holds.zeroPitchRate = 0;
        // The bank at the moment the nose meets the horizon is kept, so that the pull in phase 5
        // goes on in one plane.
        e->param[5] = model->GetRoll();
        e->phase = 5;
      }
      return;
    case 5:
      if (fabsf(aiAngleDiff(e->param[4], model->GetYaw())) > 0.0349064f) {
        holds.ClearHolds();
        aiHold(holds.yawRateHold, 0);
        aiHold(holds.rollHold, e->param[5]);
        aiHold(holds.loadHold, maxLoad);
      } else {
        PushManeuver(kStraightAndLevel, 0, 0, 0, 0);
        e->phase = 6;
      }
      return;
    case 6:
      if (AtTop(e)) e->done = 1;
      return;
  }
}

// A 45 degree banked climb that runs until popped.
void AiPilot::ManClimbingTurn(ManeuverEntry* e) {
  float bank = 0.785394f * sign(e->DirectionFlag());
  FullPower();
  holds.ClearHolds();
  aiHold(holds.rollHold, bank);
  // Until the bank is within 0.3 radians the path is only kept level. After that 2 g is pulled,
  // more than the 1.41 g a level turn needs at 45 degrees, and the surplus lifts the path.
  if (fabsf(bank - model->GetRoll()) >= 0.3f)
    aiHold(holds.pitchHold, PathPitch());
  else
    aiHold(holds.loadHold, 2.0f);
  aiHold(holds.yawHold, PathYaw());
}

// Two stages: a fast roll at one full turn per second, then steady holds on the target bank. Each
// stage ends inside the tolerance in param[2], so an overshoot after the first is corrected before
// done is set.
void AiPilot::ManSnapRoll(ManeuverEntry* e) {
  if (e->phase == 0) {
    e->param[1] *= kDeg;
    e->param[2] *= kDeg;
    e->param[3] = aiAngleDiff(e->param[1], model->GetRoll());
    e->param[4] = model->GetRoll();
    e->phase = 1;
  }
  float off = fabsf(aiAngleDiff(e->param[1], model->GetRoll()));
  holds.ClearHolds();
  if (e->phase == 1) {
    // The side comes from the angle measured in phase 0, so the roll keeps its direction
    // throughout the fast stage.
    float rate = e->param[3] > 0 ? 6.2831855f : -6.2831855f;
    aiHold(holds.rollRateHold, rate);
    aiHold(holds.yawRateHold, -rate);
    aiHold(holds.pitchRateHold, PathPitch());
    if (off < e->param[2]) e->phase = 2;
    return;
  }
  aiHold(holds.pitchHold, PathPitch());
  aiHold(holds.yawHold, PathYaw());
  aiHold(holds.rollHold, e->param[1]);
  if (off < e->param[2]) e->done = 1;
}

// Rolls at half a turn per second along the present path, one full roll in two seconds, until
// popped.
void AiPilot::ManAileronRoll(ManeuverEntry* e) {
  holds.ClearHolds();
  aiHold(holds.rollRateHold, e->DirectionFlag() ? -kPi : kPi);
  aiHold(holds.pitchHold, PathPitch());
  aiHold(holds.yawHold, PathYaw());
}

void AiPilot::ManBarrelRoll(ManeuverEntry* e) {
  holds.ClearHolds();
  // The flag gives the opposite roll sign to the one in ManAileronRoll.
  aiHold(holds.rollRateHold, e->DirectionFlag() ? kPi : -kPi);
  aiHold(holds.loadHold, e->param[1]);
  aiHold(holds.yawHold, PathYaw());
}

// Returns 1 after replacing whatever stood above e with a pull up. The caller must then return at
// once, since its phase has changed to the one that waits for the pull up.
int AiPilot::AvoidGround(ManeuverEntry* e, float lookAhead, float floor, float height, float pitch, int nextPhase) {
  // A plane at 800 sinking at 100 per second with a look ahead of 6 is predicted at 200, so a
  // floor of 300 triggers the pull up.
  float predicted = model->GetAltitudeAboveGround() + averageClimb * lookAhead;
  if (predicted > floor) return 0;
  PopToLevel(e->level);
  PushManeuver(kPullup, 0, height, pitch, 0);
  e->phase = nextPhase;
  return 1;
}
