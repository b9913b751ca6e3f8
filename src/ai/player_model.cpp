/*
 * Turns the player's flight record into the values AI code asks of an aircraft. Pitch, rates,
 * altitude and stick commands are read from the record at each call, while speed, height above
 * ground, average yaw rate, the matrices, the forward vector and the body velocity are cached.
 * Update refreshes all the cached values and Reset only those that rebuild makes, so Update has to
 * run before the getters if they are to agree with the record. The setters write to the record and
 * leave the cache as it was.
 */
#include "ai/player_model.h"

#include <cmath>
#include <cstring>

#include "flight/coords.h"
#include "flight/flight_ctrl.h"
#include "flight/matrix.h"
#include "flight/plane_record.h"
#include "flight/surface.h"

static const double kPi16 = 3.14159;

// Without a record the model takes gCurrentPlane as it is at this moment and does not follow a
// later change of it. One of the two must be non-null, as the body reads the record at once.
PlayerModel::PlayerModel(PlaneRecord* record) : record_(record ? record : gCurrentPlane) {
  type = &name_;
  // Starting from the present yaw keeps the first sample from showing a turn from 0.
  previousYaw_ = record_->attitude[2];
  rebuild();
}

void PlayerModel::rebuild() {
  mxEulerToMatrix(m_, record_->attitude);
  // The transpose of a rotation is its inverse, so mt_ turns world vectors into body axes.
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) mt_[3 * j + i] = m_[3 * i + j];
  double f[3] = {0, 1, 0};
  mxRotate(f, m_);
  forward_ = Vec3((float)f[0], (float)f[1], (float)f[2]);
  double v[3];
  // mxRotate works in place, so it gets a copy and the record's world velocity stays as it is.
  memcpy(v, record_->velocity, sizeof v);
  mxRotate(v, mt_);
  bodyVelocity_ = Vec3((float)v[0], (float)v[1], (float)v[2]);
}

void PlayerModel::Reset() {
  PlaneModel::Reset();
  rebuild();
}

// The step is ignored: a yaw change is multiplied by 1000 / 40 = 25 however long the update took,
// so 0.004 radians count as 0.1 a second.
void PlayerModel::Update(double) {
  PlaneRecord& r = *record_;
  // One sample per update, wrapped across +-pi.
  double sample = aiAngleDiff((float)previousYaw_, (float)r.attitude[2]) * 1000.0 / 40;
  // The newest sample goes first and the tenth drops out. The sum is divided by 10 from the start,
  // so the average builds up over the first ten updates.
  memmove(samples_ + 1, samples_, 9 * sizeof samples_[0]);
  samples_[0] = sample;
  double sum = 0;
  for (double s : samples_) sum += s;
  averageYawRate_ = sum / 10;
  previousYaw_ = r.attitude[2];
  speed_ = sqrt(mxDot(r.velocity, r.velocity));
  double ground;
  fmSurfaceUnder(r.position, &ground);
  heightAboveGround_ = r.position[2] - ground;
  rebuild();
}

void PlayerModel::GetPositionAttitude(Attitude3* position, Point3* attitude) {
  const PlaneRecord& r = *record_;
  *position = Attitude3((float)r.position[0], (float)r.position[1], (float)r.position[2]);
  // These 16-bit angles, not the radians behind GetPitch, give the attitude: 16384 becomes about
  // 1.5708. Roll and pitch change places, as a Point3 attitude starts with pitch.
  const int16_t* a = r.angles16;  // roll, pitch, heading
  *attitude = Point3((float)(a[1] * kPi16 / 32768), (float)(a[0] * kPi16 / 32768), (float)(a[2] * kPi16 / 32768));
}

void PlayerModel::SetPositionAttitude(const Attitude3& position, const Point3& attitude) {
  PlaneRecord& r = *record_;
  r.position[0] = position.x, r.position[1] = position.y, r.position[2] = position.z;
  r.attitude[0] = attitude.x, r.attitude[1] = attitude.y, r.attitude[2] = attitude.z;
  // GetPositionAttitude reads the 16-bit angles, so without this step the next nudge would start
  // from the old attitude.
  fmRadiansToAngles(r.attitude, r.angles16);
}

static void turn(const double m[9], const Vec3& v, Vec3* out) {
  double d[3] = {v.x, v.y, v.z};
  mxRotate(d, m);
  *out = Vec3((float)d[0], (float)d[1], (float)d[2]);
}

void PlayerModel::BodyToWorld(const Vec3& v, Vec3* out) { turn(m_, v, out); }
void PlayerModel::WorldToBody(const Vec3& v, Vec3* out) { turn(mt_, v, out); }

float PlayerModel::GetPitchRate() { return (float)record_->bodyRates[0]; }
void PlayerModel::SetPitchRate(float v) { record_->bodyRates[0] = v; }
float PlayerModel::GetPitch() { return (float)record_->attitude[0]; }
// Only the radians change here; the 16-bit angles and the matrices keep their values.
void PlayerModel::SetPitch(float v) { record_->attitude[0] = v; }
float PlayerModel::GetRollRate() { return (float)record_->bodyRates[1]; }
void PlayerModel::SetRollRate(float v) { record_->bodyRates[1] = v; }
float PlayerModel::GetRoll() { return (float)record_->attitude[1]; }
void PlayerModel::SetRoll(float v) { record_->attitude[1] = v; }
float PlayerModel::GetYawRate() { return (float)record_->bodyRates[2]; }
void PlayerModel::SetYawRate(float v) { record_->bodyRates[2] = v; }
float PlayerModel::GetYaw() {
  double y = record_->attitude[2];
  // A yaw below -pi comes up by one turn: -3.5 becomes 2.78319. Values above pi pass unchanged.
  if (y < -3.14159) y = 6.28319 - fabs(y);
  return (float)y;
}
void PlayerModel::SetYaw(float v) { record_->attitude[2] = v; }
float PlayerModel::GetElevator() { return (float)record_->elevatorCommand; }
float PlayerModel::GetAileron() { return (float)record_->aileronCommand; }
float PlayerModel::GetRudder() { return (float)record_->rudderCommand; }
// The throttle comes from the live control in thousandths, not from the record: 750 gives 0.75.
float PlayerModel::GetThrottle() { return gFlightCtrl.throttle.value / 1000.0f; }
float PlayerModel::GetAltitude() { return (float)record_->position[2]; }
void PlayerModel::GetWorldVelocity(Vec3* out) {
  *out = Vec3((float)record_->velocity[0], (float)record_->velocity[1], (float)record_->velocity[2]);
}
int32_t PlayerModel::GetEngineCount() { return record_->engineCount; }
float PlayerModel::GroundHeightAt(const Attitude3& position) {
  const double p[3] = {position.x, position.y, position.z};
  double height;
  fmSurfaceUnder(p, &height);
  return (float)height;
}
int32_t PlayerModel::IsDamaged() { return record_->failedSystems.value != 0; }
