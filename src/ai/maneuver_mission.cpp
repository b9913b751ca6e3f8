// The order maneuvers of the non-combat modes: NAVIGATE to the waypoint,
// FORMATION on the leader's slot, AIRSHOW around a waypoint, LEVEL_BOMB on a
// surface target.
#include <cmath>

#include "ai/ai_pilot.h"
#include "ai/ai_random.h"

namespace {

const float kMph = 1.46666f;
const float kCircleBank = 30.0f;      // degrees
const float kCircleSpeed = 263.9988f;  // as the turns are given it
const float kArrived = 100;            // feet from the waypoint

}  // namespace

// Steers to the waypoint in steps: level out, turn if it is far off the nose, then correct height
// or heading as needed, and circle on arrival. It never sets done.
void AiPilot::ManNavigate(ManeuverEntry* e) {
  combat = 1;
  TargetClosure(&waypointTrack);
  // Phase 6 waits for the ground pull up, and the check is skipped there so that a running pull up
  // is not restarted on each call.
  if (e->phase != 6 && AvoidGround(e, 6)) return;
  const float az = waypointTrack.angles.z;
  // Positive when the waypoint is higher than the plane.
  const float off = waypoint.altitude - model->GetAltitude();
  if (e->phase != 6) {
    if (waypointTrack.range > kArrived) {
      // Circling has carried the plane out of the arrival radius, so the approach is planned again
      // from the start.
      if (e->phase == 5) {
        PopToLevel(e->level);
        e->phase = 0;
      }
    } else {
      // Over the waypoint: circle it.
      PopToLevel(e->level);
      if (e->phase != 5) {
        PushManeuver(kStandardTurn, 0, kCircleBank, kCircleSpeed, 0);
        e->phase = 5;
      }
    }
  }
  switch (e->phase) {
    case 0:
      PushManeuver(kStraightAndLevel, 0, 0, 0, 0);
      e->phase = 1;
      return;
    case 1:
      if (AtTop(e)) e->phase = 2;
      return;
    case 2:
      // Beyond 45 degrees off the nose a standard turn brings the waypoint round, to the side
      // given by the sign of az; phase 3 drops the turn once it is inside 45 again.
      if (fabsf(az) >= 0.7853981f) {
        PushManeuver(kStandardTurn, az > 0, kCircleBank, kCircleSpeed, 0);
        e->phase = 3;
      } else {
        e->phase = 4;
      }
      return;
    case 3:
      if (fabsf(az) < 0.7853981f) {
        PopToLevel(e->level);
        e->phase = 4;
      }
      break;
    case 4:
      if (fabsf(az) < 0.0174532f && fabsf(off) > 100) {
        if (off > 0) {
          PushManeuver(kClimb, 0, waypoint.altitude, 10.0f, 0);
        } else {
          // The slope that reaches the waypoint's altitude at the waypoint: 1000 to lose over a
          // range of 5000 gives 0.197 radians, 11.3 degrees. It is capped at 45 and passed in
          // degrees, because ManDescend converts it.
          float dive = atanf(-off / (waypointTrack.range + 0.001f));
          if (dive > 0.7853981f) dive = 0.7853981f;
          PushManeuver(kDescend, 0, waypoint.altitude, 10.0f, dive / 0.0174532f);
        }
        e->phase = 7;
      } else if (fabsf(az) >= 0.0174532f) {
        holds.ClearHolds();
        // The bank of a coordinated turn that would close the bearing in about a second: at 300
        // feet per second and 0.05 radians off, atanf(0.466) is 25 degrees. The limit is 45.
        aiHold(holds.rollSlew, aiLimit(atanf(model->GetSpeed() * az / 32.2f), 0.7853981f), 1, 0.0174533f);
        aiHold(holds.pitchHold, waypointTrack.angles.x);
        aiHold(holds.yawHold, az);
      } else {
        PushManeuver(kStraightAndLevel, 0, 0, 0, 0);
        e->phase = 8;
      }
      break;
    case 5:
      if (AtTop(e)) PushManeuver(kStandardTurn, 0, kCircleBank, kCircleSpeed, 0);
      return;
    case 6:
      if (AtTop(e)) e->phase = 0;
      break;
    case 7:
      if (fabsf(az) > 0.2094384f) PopToLevel(e->level);
      if (AtTop(e)) e->phase = 4;
      break;
    case 8:
      // Level flight is entered within 1 degree of the bearing but left only past 3, so small
      // wander does not keep switching phases.
      if (fabsf(az) > 0.0523596f || fabsf(off) > 100) PopToLevel(e->level);
      if (AtTop(e)) e->phase = 4;
      break;
    default:
      e->phase = 0;
      return;
  }
  // Reached only by the phases that break; those that return leave the speed hold as it was.
  aiHold(holds.speedHold, waypoint.speed * kMph);
}

void AiPilot::ManFormation(ManeuverEntry* e) {
  combat = 1;
  current = &formationTrack;
  TargetTrack& k = formationTrack;
  ComputeGeometry(k.targetId, &k.geometry);
  RefreshTrack(&k);
  const TargetGeometry& g = k.geometry;
  if (e->phase != 6) {
    // The pull up height is counted from the present height, so the plane always has
    // tuning.pullUpHeight to gain.
    float height = model->GetAltitudeAboveGround() + tuning.pullUpHeight;
    if (AvoidGround(e, tuning.lookAhead, tuning.floor, height, tuning.pullUpPitch, 6)) return;
    float d = fabsf(g.formationDistance - slotOffset);
    // The further from the slot distance, the larger the speed difference. With the leader at 400
    // and a slot at 200, a distance of 1000 asks for 480 and one of 300 for 440; inside the slot
    // distance the same share is taken off instead.
    float c = d < 25 ? 0.01f : d < 800 ? 0.1f : 0.2f;
    holds.ClearHolds();
    aiHold(holds.pitchHold, g.formationAngles.x);
    aiHold(holds.yawHold, g.formationAngles.z);
    aiHold(holds.rollHold, aiLimit(atanf(model->GetSpeed() * g.formationAngles.z / 32.2f), holds.bankLimit));
    model->SetBoost(0);
    float leader = g.targetForwardSpeed;
    aiHold(holds.forwardSpeedSet, leader * (g.formationDistance > slotOffset ? 1 + c : 1 - c));
    return;
  }
  if (AtTop(e)) e->phase = 0;
}

// Flies six figures in turn, with a timed stretch of level flight between them. param[1] holds the
// next figure, param[4] the time allowed and param[5] the time flown.
void AiPilot::ManAirshow(ManeuverEntry* e) {
  combat = 1;
  TargetClosure(&waypointTrack);
  if (e->phase != 6 && AvoidGround(e, 6)) return;
  const float az = waypointTrack.angles.z;
  switch (e->phase) {
    case 0:
      e->param[5] = 0;
      e->param[4] = (aiRandom() + 1) * 5;
      PushManeuver(kStraightAndLevel, kManeuverKeep, 0, 0, 0);
      e->phase = 1;
      return;
    case 1:
      e->param[5] += dt;
      if (e->param[5] >= e->param[4]) {
        PopToLevel(e->level);
        e->phase = 2;
      }
      return;
    case 2: {
      // Heading for the waypoint while below 1000, the plane climbs first; the figure's turn is
      // not used up, since param[1] is untouched.
      if (fabsf(az) < 0.0349064f && model->GetAltitude() < 1000) {
        PushManeuver(kClimb, 0, 3500.0f, 25.0f, 0);
        e->param[5] = 0;
        e->phase = 7;
        return;
      }
      int figure = (int)e->param[1];
      if (figure < 0 || figure > 5) figure = 0;
      // Stored before the figure is flown, so an interrupted figure is not repeated; after 5 comes
      // 0.
      e->param[1] = (float)((figure + 1) % 6);
      e->param[5] = 0;
      e->phase = 5;
      switch (figure) {
        case 0:
          PushManeuver(kStandardTurn, aiCoin(), 15 + 30 * aiRandom(), 300 * aiRandom(), 0);
          e->param[4] = 8 + 16 * aiRandom();
          break;
        case 1:
          PushManeuver(kInvert, 0, 0, 0, 0);
          e->param[4] = 16 * (aiRandom() + 1);
          break;
        case 2:
          PushManeuver(kStandardTurn, aiCoin(), 15 + 30 * aiRandom(), 30.0f, 0);
          e->param[4] = 3 + 10 * aiRandom();
          break;
        case 3:
          PushManeuver(kAileronRoll, aiCoin(), 0, 0, 0);
          e->param[4] = 16 * (aiRandom() + 1);
          break;
        case 4:
          PushManeuver(kBreakTurn, aiCoin(), 0, 0, 0);
          e->param[4] = 6 + 10 * aiRandom();
          break;
        default:
          PushManeuver(kSplitS, 0, tuning.splitSLoad, 0, 0);
          // The split S ends by itself, so it waits in phase 6 without a timer.
          e->phase = 6;
          break;
      }
      return;
    }
    case 5:
      e->param[5] += dt;
      // The turns and the aileron roll never set done, so the timer is what ends them. A figure
      // that finishes sooner, such as the invert, moves on through AtTop.
      if (e->param[5] >= e->param[4]) PopToLevel(e->level);
      if (AtTop(e)) e->phase = 0;
      return;
    case 6:
      if (AtTop(e)) e->phase = 0;
      return;
    case 7:
      e->param[5] += dt;
      if (fabsf(az) > 0.2094384f) PopToLevel(e->level);
      if (AtTop(e)) e->phase = 0;
      return;
    default:
      e->phase = 0;
      return;
  }
}

// Flies at the target and releases when the bomb's fall time covers the time left to it. Never
// sets done.
void AiPilot::ManLevelBomb(ManeuverEntry* e) {
  (void)e;
  SurfaceTrack& s = surfaceTrack;
  RefreshSurfaceTrack(&s);
  float agl = model->GetAltitudeAboveGround();
  // From h = 16 t squared, in feet and seconds: 1600 feet takes 10 seconds. A height below zero
  // counts as zero to keep the root valid.
  float fall = sqrtf((agl > 0 ? agl : 0) / 16);
  float speed = model->GetSpeed();
  // Without forward speed the time is made huge, so the release test fails and nothing is divided
  // by zero.
  float toTarget = speed > 0 ? s.range / speed : 1e9f;
  holds.AimHold(model, s.angles.x, s.angles.z, 0.31415924f);
  aiHold(holds.speedHold, waypoint.speed * kMph, 0.01f);
  Vec3 offset;
  Point3 angles;
  ToLocal(s.target, &offset, &angles);
  // At 500 feet per second a 10 second fall releases from 5000 feet out. The angle test rejects a
  // target behind the plane, whose short range would otherwise pass.
  s.release = fabsf(angles.z) < 1.5707964f && fall >= toTarget;
  if (s.release) ReleaseBomb();
}
