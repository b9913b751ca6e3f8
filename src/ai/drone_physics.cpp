// One 40 ms sub-step of the drone physics: forces (thrust, lift, drag, side
// force, weight) move the aircraft, the moments of the wings, tail and fin
// turn it, and the pilot's holds act through the step hook.
#include <cmath>
#include <cstring>

#include "ai/ai_geometry.h"
#include "ai/drone_model.h"
#include "flight/coords.h"
#include "flight/matrix.h"
#include "flight/misc_file.h"
#include "flight/surface.h"

namespace {

const double kStep = 0.04;
const double kPi16 = 3.14159;
const double kRateLimit = 6.2831853;
const double kBodySpeedLimit = 800;
const double kBackwardLimit = -100;
const double kFeetPerMph = 1.4666;

double dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

double limit(double v, double l) { return v > l ? l : v < -l ? -l : v; }

// The flow angle of a point's velocity: -atan2(component, forward), -pi when
// the forward part is tiny, 0 at or below 1 ft/s.
double flowAngle(const double vp[3], const double forwardAxis[3], const double otherAxis[3], double* speed) {
  *speed = sqrt(dot(vp, vp));
  if (!(*speed > 1.0)) return 0.0;
  double f = dot(vp, forwardAxis) / 1000, c = dot(vp, otherAxis) / 1000;
  if (fabs(f) <= 0.1) return -kPi16;
  return -atan2(c, f);
}

// The lift-curve factor of an angle of attack (radians).
double curveFactor(const PlaneRecord& r, double a) {
  a = fabs(a);
  if (a <= r.maxAoaRad) return 1.0;
  double d = a * 180 / kPi16;
  if (!(d < 45)) return 0.0;
  int n = (int)d;
  int curve = r.WingNumber;
  if (curve < 0 || curve >= kWingCurveCount) curve = 0;
  const double* c = gWingCurves[curve];
  return c[n] + (d - n) * (c[n + 1] - c[n]);
}

// Smooths a value against its previous one: v - (v - previous) / 3.
void smooth(double v[3], double previous[3]) {
  for (int i = 0; i < 3; i++) {
    v[i] -= (v[i] - previous[i]) / 3;
    previous[i] = v[i];
  }
}

}  // namespace

void DroneModel::aerodynamics() {
  PlaneRecord& r = record_;
  uint32_t failed = (uint32_t)r.failedSystems.value;
  const double* v = s_.worldVelocity;
  double density = s_.densityRatio;
  // Unit body axes in the world: columns of M.
  double bx[3], bz[3], by[3];
  for (int i = 0; i < 3; i++) bx[i] = m_[i][0], by[i] = m_[i][1], bz[i] = m_[i][2];
  bool moving = s_.speed >= 1.0;

  // 1. Airflow angles at the fin, the tail and the aircraft.
  double vp[3], speed;
  for (int i = 0; i < 3; i++) vp[i] = v[i] + s_.rates[2] * r.YawMoment * bx[i];
  s_.finSideslip = moving ? flowAngle(vp, ahead_, left_, &s_.finSpeed) : 0.0;
  for (int i = 0; i < 3; i++) vp[i] = v[i] - s_.rates[0] * r.PitchMoment * bz[i];
  s_.tailAoa = moving ? flowAngle(vp, ahead_, up_, &s_.tailSpeed) : 0.0;
  s_.sideslip = moving ? flowAngle(v, ahead_, left_, &speed) : 0.0;
  s_.sinSideslip = sin(s_.sideslip);

  // 2. Elevator.
  if (failed & kFailElevatorJammed) r.elevatorCommand = 0;
  double deflection = r.elevatorCommand * r.maxAoaRad + r.wingAngleRad;
  s_.elevatorAngleRate = (deflection - s_.elevatorAngle) * 25;
  s_.elevatorAngle = deflection;

  // 3. Wing angles of attack; left wing (side 0) and right wing (side 1).
  for (int side = 0; side < 2; side++) {
    double sign = side == 0 ? 1.0 : -1.0;
    for (int i = 0; i < 3; i++)
      vp[i] = v[i] + sign * (s_.rates[1] * r.RollMoment * bz[i] + s_.rates[2] * r.RollMoment * by[i]);
    s_.wingAoa[side] = moving ? flowAngle(vp, ahead_, up_, &s_.wingSpeed[side]) : 0.0;
    if (!moving) s_.wingSpeed[side] = 0;
  }

  // 4. Ailerons, dihedral and incidence.
  if (!(failed & kFailLeftAileron)) s_.wingAoa[0] += -(r.aileronCommand * r.rollForceRad);
  if (!(failed & kFailRightAileron)) s_.wingAoa[1] += r.aileronCommand * r.rollForceRad;
  s_.wingAoa[0] += r.dihedralRad * s_.sinSideslip;
  s_.wingAoa[1] -= r.dihedralRad * s_.sinSideslip;
  s_.wingAoa[0] += r.wingAngleRad;
  s_.wingAoa[1] += r.wingAngleRad;

  // 5 and 6. Lift, with the sideslip's loss on the wing behind the fuselage.
  const uint32_t wingFailed[2] = {kFailLeftWing, kFailRightWing};
  for (int side = 0; side < 2; side++) {
    double a = s_.wingAoa[side], w = s_.wingSpeed[side];
    s_.wingLift[side] =
        s_.speed < 5 || (failed & wingFailed[side]) ? 0.0 : r.liftSlope / 2 * density * curveFactor(r, a) * w * w * a;
  }
  if (s_.sinSideslip < 0) s_.wingLift[0] *= fmax(0.0, 1 + r.WingBlankCo * s_.sinSideslip);
  if (s_.sinSideslip > 0) s_.wingLift[1] *= fmax(0.0, 1 - r.WingBlankCo * s_.sinSideslip);

  // 7. Drag.
  s_.drag = 0;
  for (int side = 0; side < 2; side++) {
    double a = fabs(s_.wingAoa[side]), w = s_.wingSpeed[side];
    if (a > 1.570795) a = kPi16 - a;
    double induced = w * w * a * a * r.inducedDragCo * density * 0.5;
    double profile = w * w * r.parasiteDragCo * density * 0.5;
    s_.wingDrag[side] = induced + profile;
    s_.drag += s_.wingDrag[side];
  }
  s_.lift = s_.wingLift[0] + s_.wingLift[1];
  if (failed & kFailDragOne) s_.drag *= 1.2;
  if (failed & kFailDragTwo) s_.drag *= 1.2;

  // 8. Side force.
  s_.sideForce = -(r.YawForceCo * s_.speed * s_.speed * s_.sinSideslip);

  // 9. Pitch.
  double mph = s_.speedMph;  // whole mph, as the gauges read it
  double tail = asin(fmin(fmax(r.sinMaxPitchAngle, -1.0), 1.0)) * r.elevatorCommand - (s_.tailAoa - r.elevatorOffsetRad);
  s_.pitchDamping = r.PitchDrag * s_.rates[0] * density;
  if (mph > 100) s_.pitchDamping *= mph / 100;
  s_.pitchMoment = s_.tailSpeed * s_.tailSpeed * tail * r.pitchLiftCo * density - s_.pitchDamping;

  // 10. Yaw.
  if (failed & kFailRudderJammed) r.rudderCommand = 0;
  double fin = asin(fmin(fmax(r.sinMaxYawAngle, -1.0), 1.0)) * r.rudderCommand - (s_.finSideslip - r.rudderOffsetRad);
  s_.yawDamping = r.YawDrag * s_.rates[2];
  if (mph > 100) s_.yawDamping *= mph / 100;
  s_.yawMoment = s_.finSpeed * s_.finSpeed * fin * r.yawLiftCo * density - s_.yawDamping;

  // 11. Roll.
  s_.rollMoment = s_.wingLift[0] - s_.wingLift[1];

  // 12 and 13. Angular accelerations, smoothed, and the rates.
  auto ratio = [](double lever, double moment, double inertia) {
    return inertia != 0 ? lever * moment / (2 * inertia) : 0.0;
  };
  s_.accel[0] = ratio(r.PitchMoment, s_.pitchMoment, r.pitchWeight32);
  s_.accel[1] = ratio(r.RollMoment, s_.rollMoment, r.rollWeight32);
  s_.accel[2] = ratio(r.YawMoment, s_.yawMoment, r.yawWeight32);
  smooth(s_.accel, s_.previousAccel);
  for (int i = 0; i < 3; i++) s_.rates[i] = limit(s_.rates[i] + s_.accel[i] * kStep, kRateLimit);

  // 14 to 16. The holds' rates, then the attitude.
  CallHook(kPhaseRates);
  for (int i = 0; i < 3; i++) s_.rates[i] = limit(s_.rates[i], kRateLimit);
  memcpy(r.bodyRates, s_.rates, sizeof s_.rates);
  integrateAttitude(s_.rates, kStep, r.attitude);
}

void DroneModel::runSubStep() {
  PlaneRecord& r = record_;
  uint32_t failed = (uint32_t)r.failedSystems.value;

  // 1. Yaw-rate history, wrapped across +-pi.
  double yaw = r.attitude[2];
  s_.yawSamples[s_.sampleIndex] = aiAngleDiff((float)s_.previousYaw, (float)yaw) * 1000.0 / kDroneStepMs;
  s_.sampleIndex = (s_.sampleIndex + 1) % 10;
  s_.previousYaw = yaw;
  double sum = 0;
  for (double sample : s_.yawSamples) sum += sample;
  s_.averageYawRate = sum / 10;

  // 2. The holds' controls.
  CallHook(kPhaseControls);

  // 3. Engine failures: a damaged engine's timer runs down by each sub-step.
  int engines = r.engineCount < 0 ? 0 : r.engineCount > kMaxEngines ? kMaxEngines : r.engineCount;
  for (int i = 0; i < engines; i++) {
    Engine& e = engines_[i];
    if (failed & kFailEngine(i)) {
      e.output = 0;
    } else if (failed & kDamagedEngine(i)) {
      e.failureTimer -= kStep;
      if (!(e.failureTimer > 0)) e.output = 0;
    }
  }

  // 4. Boost.
  if (boost_ && type_) {
    double factor = type_->BoostFactor(r.position[2]);
    if (factor > 1)
      for (Engine& e : engines_)
        if (e.throttle == 1.0) e.throttle *= factor;
  }

  // 5. Ground.
  memcpy(position_, r.position, sizeof position_);
  double ground;
  s_.surfaceKind = fmSurfaceUnder(r.position, &ground);
  s_.minimumAltitude = ground + 6;
  s_.onGround = 0;
  if (!(r.position[2] >= s_.minimumAltitude)) {
    r.position[2] = position_[2] = s_.minimumAltitude;
    s_.onGround = 1;
  }
  s_.heightAboveMinimum = r.position[2] - s_.minimumAltitude;

  // 6. Speed.
  s_.previousSpeed = s_.speed;
  s_.speed = sqrt(dot(s_.worldVelocity, s_.worldVelocity));
  s_.speedRate = (s_.speed - s_.previousSpeed) * 25;
  s_.speedMph = trunc(s_.speed / kFeetPerMph);

  // 7. Weight and load.
  s_.weight = fuelFactor_ * r.fuelCapacityLb + r.Wieght + 150;
  s_.mass = s_.weight / 32;
  float load = s_.weight > 0 ? (float)(s_.lift / s_.weight) : 0.0f;
  s_.loadRate = (load - s_.load) * 25;
  s_.load = load;

  // 8. Orientation.
  rebuildMatrix();

  // 9. Thrust.
  double alt = r.position[2];
  int32_t altitude = alt >= 2147483647.0 ? 2147483647 : alt <= -2147483647.0 ? -2147483647 : (int32_t)alt;
  s_.thrust = type_ ? type_->Thrust(r.HorsePower, s_.speed, altitude, r.IsJet) : 0.0;
  double totalThrust = 0;
  for (int i = 0; i < engines; i++) {
    Engine& e = engines_[i];
    e.thrust = trunc(e.output * e.throttle * s_.thrust);
    totalThrust += e.thrust;
  }

  // 10. Air and trigonometry.
  fmAtmosphere(&s_.densityRatio, &s_.densityRoot, r.position[2]);
  s_.sinPitch = sin(r.attitude[0]), s_.cosPitch = cos(r.attitude[0]);
  s_.sinRoll = sin(r.attitude[1]), s_.cosRoll = cos(r.attitude[1]);

  // 11 and 12.
  aerodynamics();
  CallHook(kPhaseAero);

  // 13. Forces in the body, smoothed, into the world.
  double propulsive[3] = {s_.sideForce, totalThrust, 0};
  double aero[3] = {0, -s_.drag, s_.lift};
  smooth(propulsive, s_.previousPropulsive);
  smooth(aero, s_.previousAero);
  // Thrust and side force act along the body's axes; lift and drag along
  // the airflow: drag against the velocity, lift square to it in the plane
  // of the body's forward and up axes. (Lift along the body's up axis would
  // tilt back with the angle of attack and brake the aircraft by its weight
  // times that angle.)
  double force[3], dragAxis[3], liftAxis[3];
  double speed = sqrt(dot(s_.worldVelocity, s_.worldVelocity));
  for (int i = 0; i < 3; i++) {
    force[i] = m_[i][0] * propulsive[0] + m_[i][1] * propulsive[1] + m_[i][2] * propulsive[2];
    dragAxis[i] = speed > 1.0 ? s_.worldVelocity[i] / speed : m_[i][1];
  }
  double upAlong = m_[0][2] * dragAxis[0] + m_[1][2] * dragAxis[1] + m_[2][2] * dragAxis[2];
  for (int i = 0; i < 3; i++) liftAxis[i] = m_[i][2] - upAlong * dragAxis[i];
  double liftLength = sqrt(dot(liftAxis, liftAxis));
  for (int i = 0; i < 3; i++) {
    liftAxis[i] = liftLength > 1e-9 ? liftAxis[i] / liftLength : m_[i][2];
    force[i] += aero[1] * dragAxis[i] + aero[2] * liftAxis[i];  // aero[1] is minus the drag
  }
  memcpy(s_.propulsive, propulsive, sizeof propulsive);
  memcpy(s_.aero, aero, sizeof aero);

  // 14. Weight, unless on the ground or clamped.
  if (!s_.onGround && !groundClamp_) force[2] -= s_.weight;

  // 15. Acceleration and velocity.
  for (int i = 0; i < 3; i++) {
    s_.worldAccel[i] = s_.mass > 0 ? force[i] / s_.mass : 0.0;
    s_.worldVelocity[i] += s_.worldAccel[i] * kStep;
  }

  // 16. Limits in the body's axes.
  double body[3];
  for (int i = 0; i < 3; i++) body[i] = mt_[i][0] * s_.worldVelocity[0] + mt_[i][1] * s_.worldVelocity[1] +
                                        mt_[i][2] * s_.worldVelocity[2];
  double fastest = r.AirFrameSpeedLimit * 1.46666;
  if (fastest > 0 && fabs(body[1]) > fastest) body[1] = fastest;
  if (body[1] < kBackwardLimit) body[1] = kBackwardLimit;
  for (double& c : body) c = limit(c, kBodySpeedLimit);
  memcpy(s_.bodyVelocity, body, sizeof body);
  for (int i = 0; i < 3; i++) s_.worldVelocity[i] = m_[i][0] * body[0] + m_[i][1] * body[1] + m_[i][2] * body[2];

  // 17. The holds' body velocity.
  CallHook(kPhaseLimits);

  // 18 and 19. Position.
  for (int i = 0; i < 3; i++) r.position[i] += s_.worldVelocity[i] * kStep;
  if (groundClamp_ && r.position[2] < s_.minimumAltitude + 50) r.position[2] = s_.minimumAltitude + 50;
  memcpy(position_, r.position, sizeof position_);
  memcpy(r.velocity, s_.worldVelocity, sizeof s_.worldVelocity);
  memcpy(r.acceleration, s_.worldAccel, sizeof s_.worldAccel);
}
