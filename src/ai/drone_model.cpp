/*
 * Ties a drone's sub-step physics to the game clock, to the getters and setters the pilot code
 * steers by, and to the scene. Reset must run before the first Update, because the constructor
 * leaves the matrix at zero and the engines without throttle. Update turns elapsed clock time into
 * whole sub-steps, then shows the drone moved on by the leftover time. The physics works on
 * record_ and s_, while visual_ receives the results and may be the same record. The matrix m_ and
 * its transpose are caches of record_.attitude and go stale until rebuildMatrix runs.
 */
#include "ai/drone_model.h"

#include <cmath>
#include <cstring>

#include "core/clock.h"
#include "flight/coords.h"
#include "flight/matrix.h"
#include "flight/plane_data.h"
#include "flight/plane_shape.h"
#include "flight/plane_state.h"
#include "flight/surface.h"

namespace {

const double kMph = 1.46666;
const double kPi16 = 3.14159;

// A stick deflection within -1..1; a value that is not a number is none.
double clampStick(double v) { return v > 1 ? 1 : v < -1 ? -1 : v == v ? v : 0; }

}  // namespace

DroneModel::DroneModel(const DroneInit& init, AircraftType* type, PlaneRecord* visual)
    : visual_(visual ? visual : &record_), ownsVisual_(visual ? 0 : 1), type_(type), init_(init) {
  this->type = type;
}

DroneModel::~DroneModel() {
  if (ownsVisual_ && record_.shape) plDetachShape(&record_);
}

// The columns of m_ are the body's axes in the world: 0 to the right, 1 ahead, 2 up. mt_ is the
// transpose, which for a rotation is the inverse, so it takes world vectors into the body. up_,
// ahead_ and left_ are 1000 long, and the physics divides that out again; forward_ has unit
// length.
void DroneModel::rebuildMatrix() {
  double m[9];
  mxEulerToMatrix(m, record_.attitude);
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) m_[i][j] = m[3 * i + j], mt_[j][i] = m[3 * i + j];
  const double up[3] = {0, 0, 1000}, ahead[3] = {0, 1000, 0}, left[3] = {-1000, 0, 0};
  for (int i = 0; i < 3; i++) {
    up_[i] = m_[i][2] * up[2];
    ahead_[i] = m_[i][1] * ahead[1];
    left_[i] = m_[i][0] * left[0];
    forward_[i] = m_[i][1];
  }
}

static void multiply(const double m[3][3], const double v[3], double out[3]) {
  // The local result lets a caller pass the same array as v and out.
  double r[3];
  for (int i = 0; i < 3; i++) r[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
  memcpy(out, r, sizeof r);
}

void DroneModel::Reset() {
  memset(&s_, 0, sizeof s_);
  // Stands in until the first sub-step measures the ground, so a new drone does not read as being
  // at zero height.
  s_.heightAboveMinimum = 10000;
  record_.elevatorCommand = record_.aileronCommand = record_.rudderCommand = 0;
  boost_ = 1;
  // A drone that shows itself binds its type's model first: the gear points
  // come from it.
  if (ownsVisual_) plAttachShape(init_.planeNumber, &record_);
  record_.planeType = init_.planeNumber;
  if (type_) type_->LoadParams(&record_, visual_);
  record_.gearOperable = record_.LandingGearType == 0 || record_.LandingGearType == 2 || record_.LandingGearType == 4;
  fuelFactor_ = 0.35;
  // World units are 1/120 foot with height in the second place and X mirrored: (-1200, 600000,
  // 2400) becomes the position (10, 20, 5000) in feet.
  const int32_t* w = init_.worldPosition;
  record_.position[0] = -w[0] / 120.0;
  record_.position[1] = w[2] / 120.0;
  record_.position[2] = w[1] / 120.0;
  if (record_.position[2] == 0.0) record_.position[2] = init_.defaultAltitude;
  memcpy(position_, record_.position, sizeof position_);
  // Only the heading of the init angles is taken; a drone starts with wings and nose level.
  record_.attitude[0] = record_.attitude[1] = 0;
  record_.attitude[2] = init_.angles[2] * kPi16 / 32768;
  rebuildMatrix();
  // With a capacity of 1000 lb and a Wieght of 9000 this gives 350 + 9000 + 150 = 9500 lb. The
  // sub-step repeats the same sum, so both places must change together.
  s_.weight = fuelFactor_ * record_.fuelCapacityLb + record_.Wieght + 150;
  s_.mass = s_.weight / 32;
  fmAtmosphere(&s_.densityRatio, &s_.densityRoot, record_.position[2]);
  const double body[3] = {0, init_.velocity[1], 0};
  memcpy(s_.bodyVelocity, body, sizeof body);
  multiply(m_, body, s_.worldVelocity);
  memcpy(record_.velocity, s_.worldVelocity, sizeof s_.worldVelocity);
  s_.speed = sqrt(mxDot(s_.worldVelocity, s_.worldVelocity));
  // Without this the first yaw-rate sample would count the whole heading as one step's turn: 1.5
  // radians in 40 ms would read as 37.5 radians a second.
  s_.previousYaw = record_.attitude[2];
  fmRadiansToAngles(record_.attitude, visual_->angles16);
  if (ownsVisual_ && record_.shape) {
    int32_t world[3];
    fmFeetToWorld(record_.position, world);
    const WorldVector at = {world[0], world[1], world[2]};
    plPlaceShape(&at, &record_);
    plSetShapeFromFlight(&record_, record_.position, record_.attitude);
  }
  if (!record_.gearOperable) plSetPlaneState(visual_, 0x10, 1);
  // No thrust yet, full throttle, 3 seconds on the failure timer and full output.
  for (Engine& e : engines_) e = {0.0, 1.0, 3.0, 1.0};
  lastUpdateMs_ = 0;
  started_ = false;
  stepsThisUpdate_ = leftoverMs_ = 0;
  PlaneModel::Reset();
}

// The position is that of the last sub-step, while the angles are the shown ones, already carried
// on by the leftover time. The attitude comes back as pitch, roll, heading, so the first two
// 16-bit angles change places.
void DroneModel::GetPositionAttitude(Attitude3* position, Point3* attitude) {
  *position = Attitude3((float)record_.position[0], (float)record_.position[1], (float)record_.position[2]);
  const int16_t* a = visual_->angles16;  // roll, pitch, heading
  *attitude = Point3((float)(a[1] * kPi16 / 32768), (float)(a[0] * kPi16 / 32768), (float)(a[2] * kPi16 / 32768));
}

// One value that is not finite rejects the whole call, so the record never holds half a new
// position. The matrix is left as it was; the next sub-step or slew update rebuilds it.
void DroneModel::SetPositionAttitude(const Attitude3& position, const Point3& attitude) {
  const float all[6] = {position.x, position.y, position.z, attitude.x, attitude.y, attitude.z};
  for (float v : all)
    if (!std::isfinite(v)) return;
  record_.position[0] = position.x, record_.position[1] = position.y, record_.position[2] = position.z;
  record_.attitude[0] = attitude.x, record_.attitude[1] = attitude.y, record_.attitude[2] = attitude.z;
  fmRadiansToAngles(record_.attitude, visual_->angles16);
  memcpy(position_, record_.position, sizeof position_);
}

void DroneModel::BodyToWorld(const Vec3& v, Vec3* out) {
  const double in[3] = {v.x, v.y, v.z};
  double r[3];
  multiply(m_, in, r);
  *out = Vec3((float)r[0], (float)r[1], (float)r[2]);
}

void DroneModel::WorldToBody(const Vec3& v, Vec3* out) {
  const double in[3] = {v.x, v.y, v.z};
  double r[3];
  multiply(mt_, in, r);
  *out = Vec3((float)r[0], (float)r[1], (float)r[2]);
}

void DroneModel::SetPitch(float v) {
  if (!std::isfinite(v)) return;
  record_.attitude[0] = v;
  rebuildMatrix();
}

void DroneModel::SetRoll(float v) {
  if (!std::isfinite(v)) return;
  record_.attitude[1] = v;
  rebuildMatrix();
}

void DroneModel::SetYaw(float v) {
  if (!std::isfinite(v)) return;
  record_.attitude[2] = v;
  rebuildMatrix();
}

float DroneModel::GetYaw() {
  double y = record_.attitude[2];
  // Brings a yaw below minus pi back by a full turn: -4 becomes 2.28319.
  if (y < -3.14159) y = 6.28319 - fabs(y);
  return (float)y;
}

void DroneModel::GetBodyVelocity(Vec3* out) {
  *out = Vec3((float)s_.bodyVelocity[0], (float)s_.bodyVelocity[1], (float)s_.bodyVelocity[2]);
}

void DroneModel::SetBodyVelocity(const Vec3& v) {
  if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return;
  s_.bodyVelocity[0] = v.x, s_.bodyVelocity[1] = v.y, s_.bodyVelocity[2] = v.z;
  // World velocity is what the sub-step integrates, so it has to follow the body velocity at once.
  multiply(m_, s_.bodyVelocity, s_.worldVelocity);
  memcpy(record_.velocity, s_.worldVelocity, sizeof s_.worldVelocity);
}

void DroneModel::GetWorldVelocity(Vec3* out) {
  *out = Vec3((float)s_.worldVelocity[0], (float)s_.worldVelocity[1], (float)s_.worldVelocity[2]);
}

void DroneModel::GetForwardVector(Vec3* out) {
  *out = Vec3((float)forward_[0], (float)forward_[1], (float)forward_[2]);
}

void DroneModel::clampSticks() {
  record_.elevatorCommand = clampStick(record_.elevatorCommand);
  record_.aileronCommand = clampStick(record_.aileronCommand);
  record_.rudderCommand = clampStick(record_.rudderCommand);
}

void DroneModel::SetElevator(float v) {
  record_.elevatorCommand = v;
  clampSticks();
}
void DroneModel::AddElevator(float v) {
  record_.elevatorCommand += v;
  clampSticks();
}
void DroneModel::SetAileron(float v) {
  record_.aileronCommand = v;
  clampSticks();
}
void DroneModel::AddAileron(float v) {
  record_.aileronCommand += v;
  clampSticks();
}
void DroneModel::SetRudder(float v) {
  record_.rudderCommand = v;
  clampSticks();
}
void DroneModel::AddRudder(float v) {
  record_.rudderCommand += v;
  clampSticks();
}

void DroneModel::SetThrottle(float v) {
  double t = std::isfinite(v) ? (v < 0 ? 0.0 : v > 1 ? 1.0 : v) : 0.0;
  for (Engine& e : engines_) e.throttle = t;
}

float DroneModel::GetBestClimbSpeed() {
  return type_ && type_->block ? (float)(type_->block->BestClimbSpeedMPH * s_.densityRoot * kMph) : 0;
}

float DroneModel::GetStallSpeed() {
  return type_ && type_->block ? (float)(type_->block->StallSpeedMPH * s_.densityRoot * kMph) : 0;
}

float DroneModel::GetMaxSpeed() { return type_ && type_->block ? (float)(type_->block->MaxSpeedMPH * kMph) : 0; }

float DroneModel::GroundHeightAt(const Attitude3& position) {
  const double p[3] = {position.x, position.y, position.z};
  double height;
  fmSurfaceUnder(p, &height);
  return (float)height;
}

void DroneModel::GearDown() { plSetPlaneState(visual_, 0x10, 1); }

void DroneModel::GearUp() { plSetPlaneState(visual_, 0x10, 0); }

// The type's points are handed out in the order 1, 2, 0. Without a type the result is 0 and the
// outputs stay untouched.
int32_t DroneModel::GetGearPoints(Vec3* a, Vec3* b, Vec3* c) {
  if (!type_) return 0;
  const double(*g)[3] = type_->gearPoints;
  *a = Vec3((float)g[1][0], (float)g[1][1], (float)g[1][2]);
  *b = Vec3((float)g[2][0], (float)g[2][1], (float)g[2][2]);
  *c = Vec3((float)g[0][0], (float)g[0][1], (float)g[0][2]);
  return 3;
}

// The turn starts from m_ as last rebuilt, not from record_.attitude, and leaves m_ unchanged.
void DroneModel::integrateAttitude(const double rates[3], double seconds, double out[3]) const {
  double base[9];
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) base[3 * i + j] = m_[i][j];
  const double turn[3] = {rates[0] * seconds, rates[1] * seconds, rates[2] * seconds};
  mxTurnFrame(out, base, turn);
}

// The argument is ignored; time comes from the shared clock, so two calls at the same millisecond
// run no second set of steps.
void DroneModel::Update(double) {
  int32_t now = gClock.nowMs;
  // Times are compared by their wrapping difference, and the 40 ms grid is
  // found by floor division, so a clock below zero or one that wraps (the
  // 32-bit millisecond count after 25 days) keeps the drone flying.
  int32_t since = started_ ? (int32_t)((uint32_t)now - (uint32_t)lastUpdateMs_) : 0;
  secondsSinceUpdate_ = since > 0 ? since / 1000.0 : 0.0;
  lastUpdateMs_ = now;
  if (!started_) {
    stepBase_ = now - 1;
    started_ = true;
  }
  // While slewing the attitude is set from outside, so no physics runs. Moving the base along
  // keeps the slewed time from being caught up afterwards.
  if (slew) {
    rebuildMatrix();
    stepBase_ = now - 1;
    stepsThisUpdate_ = 0;
    showOnScene(0);
    return;
  }
  int32_t pendingMs = (int32_t)((uint32_t)now - (uint32_t)stepBase_);
  int32_t pending = pendingMs > 0 ? pendingMs / kDroneStepMs : 0;
  // With the base at 1000 and the clock at 1095, two steps run, 15 ms are left over and the base
  // moves to 1080. For a clock of -95 the remainder -15 becomes 25 and the base -120, still on the
  // grid.
  leftoverMs_ = now % kDroneStepMs;
  if (leftoverMs_ < 0) leftoverMs_ += kDroneStepMs;
  stepBase_ = (int32_t)((uint32_t)now - (uint32_t)leftoverMs_);
  if (pending > kMaxPendingSteps) pending = kLateSteps;
  stepsThisUpdate_ = pending;
  for (int i = 0; i < stepsThisUpdate_; i++) {
    subStep = i;
    runSubStep();
  }
  showOnScene(leftoverMs_);
}

void DroneModel::showOnScene(int32_t leftoverMs) {
  double t = leftoverMs / 1000.0;
  double shown[3];
  for (int i = 0; i < 3; i++) shown[i] = record_.position[i] + s_.worldVelocity[i] * t;
  double attitude[3];
  integrateAttitude(s_.rates, t, attitude);
  fmRadiansToAngles(attitude, visual_->angles16);
  plSetShapeFromFlight(visual_, shown, attitude);
  const double* v = s_.worldVelocity;
  const double* a = s_.worldAccel;
  const double vw[3] = {v[0], v[1], v[2]}, aw[3] = {a[0], a[1], a[2]};
  fmFeetToWorld(vw, visual_->worldVelocity);
  fmFeetToWorld(aw, visual_->worldAcceleration);
}
