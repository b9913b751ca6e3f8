// A computer-flown aircraft: a private flight record flown by a simple
// rigid-body physics in whole 40 ms sub-steps, shown on a visual record.
#pragma once
#include <cmath>
#include <cstdint>

#include "ai/aircraft_type.h"
#include "ai/plane_model.h"
#include "flight/plane_record.h"

// Failed-system bits the drone physics reads.
constexpr uint32_t kFailElevatorJammed = 0x100;
// The sub-step zeroes the rudder command while this is set, overriding what the pilot code asked
// for.
constexpr uint32_t kFailRudderJammed = 0x400;
// A failed aileron drops out of its own wing's angle of attack; the other one still rolls the
// aircraft.
constexpr uint32_t kFailLeftAileron = 0x1000;
constexpr uint32_t kFailRightAileron = 0x2000;
// Each of the two drag bits multiplies the drag by 1.2, so both together give 1.44.
constexpr uint32_t kFailDragOne = 0x20000;
constexpr uint32_t kFailDragTwo = 0x40000;
// A failed wing has no lift but keeps its drag, so the other wing's lift rolls the aircraft over.
constexpr uint32_t kFailLeftWing = 1u << 27;
constexpr uint32_t kFailRightWing = 1u << 28;
// Engine i has failed with bit i, is damaged (fails when its timer runs out)
// with bit 4 + i.
constexpr uint32_t kFailEngine(int i) { return 1u << i; }
// The timer starts at 3 seconds and loses 0.04 in each sub-step, so a damaged engine stops after
// about 75 of them. The failed bit is tested first and stops it at once.
constexpr uint32_t kDamagedEngine(int i) { return 1u << (4 + i); }

// The physics has the same step as 0.04 seconds and as a rate factor of 25; all of them must
// change together.
constexpr int kDroneStepMs = 40;
// 175 steps are 7 seconds. A gap of 176 runs 20 steps, or 0.8 seconds, and the rest of the time is
// dropped.
constexpr int kMaxPendingSteps = 175;  // more pending steps run only...
constexpr int kLateSteps = 20;         // ...this many

// How a drone starts.
struct DroneInit {
  double position[3];        // feet (kept)
  double velocity[3];        // only the forward component is used
  double spare[2][3];
  int32_t worldPosition[3];  // world units X, Y, Z
  int16_t angles[3];         // roll, pitch, heading
  int32_t planeNumber = 4;   // the aircraft data index
  double defaultAltitude = 0;  // feet, for a world altitude of 0
};

class DroneModel : public PlaneModel {
 public:
  // The visual record shows the drone; without one the embedded record
  // serves as both.
  DroneModel(const DroneInit& init, AircraftType* type, PlaneRecord* visual = nullptr);
  ~DroneModel() override;
  // A copy's visual_ could point into the other object's record_, and both destructors would
  // detach the same shape.
  DroneModel(const DroneModel&) = delete;
  DroneModel& operator=(const DroneModel&) = delete;

  void GetPositionAttitude(Attitude3* position, Point3* attitude) override;
  void SetPositionAttitude(const Attitude3& position, const Point3& attitude) override;
  void BodyToWorld(const Vec3& v, Vec3* out) override;
  void WorldToBody(const Vec3& v, Vec3* out) override;
  void Reset() override;
  void Update(double dt) override;
  float GetPitchRate() override { return (float)s_.rates[0]; }
  // The rate setters take radians a second; the sub-step limits each rate to one full turn a
  // second before it turns the aircraft.
  void SetPitchRate(float v) override {
    if (std::isfinite(v)) s_.rates[0] = v;
  }
  float GetPitch() override { return (float)record_.attitude[0]; }
  void SetPitch(float v) override;
  float GetRollRate() override { return (float)s_.rates[1]; }
  void SetRollRate(float v) override {
    if (std::isfinite(v)) s_.rates[1] = v;
  }
  float GetRoll() override { return (float)record_.attitude[1]; }
  void SetRoll(float v) override;
  float GetYawRate() override { return (float)s_.rates[2]; }
  void SetYawRate(float v) override {
    if (std::isfinite(v)) s_.rates[2] = v;
  }
  float GetYaw() override;
  void SetYaw(float v) override;
  float GetElevatorAngle() override { return (float)s_.elevatorAngle; }
  float GetElevatorAngleRate() override { return (float)s_.elevatorAngleRate; }
  // Lasts until the next sub-step, which works the angle out again from the elevator command and
  // takes the angle's rate from the difference to this value.
  void SetElevatorAngle(float v) override { s_.elevatorAngle = v; }
  float GetLift() override { return (float)s_.lift; }
  // Set from the kPhaseAero hook, the value is the lift that moves the aircraft in that sub-step.
  // Set at another time, it only enters the next load factor before the lift is computed anew.
  void SetLift(float v) override { s_.lift = v; }
  float GetSpeed() override { return (float)s_.speed; }
  float GetSpeedMph() override { return (float)s_.speedMph; }
  void GetBodyVelocity(Vec3* out) override;
  void SetBodyVelocity(const Vec3& v) override;
  float GetElevator() override { return (float)record_.elevatorCommand; }
  void SetElevator(float v) override;
  void AddElevator(float v) override;
  float GetAileron() override { return (float)record_.aileronCommand; }
  void SetAileron(float v) override;
  void AddAileron(float v) override;
  float GetRudder() override { return (float)record_.rudderCommand; }
  void SetRudder(float v) override;
  void AddRudder(float v) override;
  // SetThrottle gives all engines the same value, so the first one speaks for them. It can read
  // above 1, because boost multiplies a throttle of exactly 1.0, once, until the throttle is set
  // again.
  float GetThrottle() override { return (float)engines_[0].throttle; }
  void SetThrottle(float v) override;
  // Lift over weight, using the lift of the sub-step before.
  float GetLoadFactor() override { return s_.load; }
  float GetLoadFactorRate() override { return s_.loadRate; }
  float GetAltitude() override { return (float)record_.position[2]; }
  float GetBestClimbSpeed() override;
  float GetStallSpeed() override;
  float GetMaxSpeed() override;
  float GetThrust() override { return (float)s_.thrust; }
  float GetDrag() override { return (float)s_.drag; }
  float GetWeight() override { return (float)s_.weight; }
  void GetWorldVelocity(Vec3* out) override;
  int32_t SetBoost(int32_t on) override { return boost_ = on; }
  int32_t GetBoost() override { return boost_; }
  void GetForwardVector(Vec3* out) override;
  // The mean of the last ten sub-steps, 0.4 seconds; after Reset it builds up from zero.
  float GetAvgYawRate() override { return (float)s_.averageYawRate; }
  // Measured from 6 feet above the surface, the lowest altitude the sub-step allows.
  float GetAltitudeAboveGround() override { return (float)s_.heightAboveMinimum; }
  int32_t GetEngineCount() override { return record_.engineCount; }
  float GroundHeightAt(const Attitude3& position) override;
  float GetPitchAccel() override { return (float)s_.accel[0]; }
  float GetYawAccel() override { return (float)s_.accel[2]; }
  float GetRollAccel() override { return (float)s_.accel[1]; }
  void GearDown() override;
  void GearUp() override;
  int32_t GetGearPoints(Vec3* a, Vec3* b, Vec3* c) override;
  float GetRestPitch() override { return type_ ? type_->restPitch : 0; }
  int32_t IsOnGround() override { return s_.onGround; }
  // While on, weight is left out and the altitude is held at least 50 feet above the minimum, 56
  // above the surface.
  int32_t SetGroundClamp(int32_t on) override { return groundClamp_ = on; }
  int32_t IsDamaged() override { return record_.failedSystems.value != 0; }

  PlaneRecord* FlightRecord() { return &record_; }
  PlaneRecord* VisualRecord() { return visual_; }
  // Points into record_, so it follows the sub-steps and is valid only as long as the model lives.
  double* PositionAddress() { return record_.position; }
  // The failed-system bits of the flight record.
  void SetFailedSystems(uint32_t bits) { record_.failedSystems.value = (int32_t)bits; }
  // Sub-steps run by the last update.
  int32_t StepsThisUpdate() const { return stepsThisUpdate_; }
  // The surface kind under the aircraft at the last sub-step.
  int32_t SurfaceKind() const { return s_.surfaceKind; }
  // The mask wraps the index into 0..3: 5 reads engine 1.
  double EngineThrottle(int i) const { return engines_[i & 3].throttle; }
  double EngineOutput(int i) const { return engines_[i & 3].output; }
  double EngineTimer(int i) const { return engines_[i & 3].failureTimer; }
  const double (*Matrix() const)[3] { return m_; }
  int32_t detailLevel = 8;

 private:
  struct Engine {
    double thrust, throttle, failureTimer, output;
  };
  // The physics state of the sub-steps, cleared by Reset.
  struct State {
    double densityRatio, densityRoot, minimumAltitude, heightAboveMinimum;
    double speed, previousSpeed, speedRate, speedMph;
    double weight, mass;
    double sinPitch, cosPitch, sinRoll, cosRoll;
    double elevatorAngle, finSideslip, tailAoa, sideslip, sinSideslip, finSpeed, tailSpeed, elevatorAngleRate;
    double bodyVelocity[3], worldVelocity[3];
    // Rates and angular accelerations are ordered pitch, roll, yaw, as the attitude is.
    double rates[3], worldAccel[3], accel[3], previousAccel[3];
    // The previous values feed the smoothing, which moves two thirds of the way to the new one: 9
    // after 0 becomes 6.
    double propulsive[3], previousPropulsive[3], aero[3], previousAero[3];
    double pitchMoment, rollMoment, yawMoment, pitchDamping, yawDamping;
    // Index 0 is the left wing, 1 the right.
    double wingAoa[2], wingSpeed[2], wingLift[2], wingDrag[2];
    double lift, drag, thrust, sideForce;
    float load, loadRate;
    // yawSamples is a ring; sampleIndex names the slot that the next sub-step overwrites.
    double averageYawRate, yawSamples[10], previousYaw;
    int32_t sampleIndex;
    int32_t onGround;
    int32_t surfaceKind;
  };

  void rebuildMatrix();
  void clampSticks();
  void runSubStep();
  void aerodynamics();
  void integrateAttitude(const double rates[3], double seconds, double out[3]) const;
  void showOnScene(int32_t leftoverMs);

  // The physics writes here even when another record is shown, so the shown one never feeds its
  // rounded angles back into the flight.
  PlaneRecord record_{};
  PlaneRecord* visual_;
  // 1 when visual_ is record_ itself; only then does the model attach and detach a shape.
  int32_t ownsVisual_;
  AircraftType* type_;
  DroneInit init_;
  State s_{};
  Engine engines_[kMaxEngines]{};
  int32_t boost_ = 1, groundClamp_ = 0;
  double position_[3] = {}, forward_[3] = {}, up_[3] = {}, ahead_[3] = {}, left_[3] = {};
  double m_[3][3] = {}, mt_[3][3] = {};
  double fuelFactor_ = 0.35;
  // stepBase_ is the clock time up to which sub-steps have been accounted for.
  int32_t stepBase_ = 0, stepsThisUpdate_ = 0, leftoverMs_ = 0, lastUpdateMs_ = 0;
  bool started_ = false;
  double secondsSinceUpdate_ = 0;
};
