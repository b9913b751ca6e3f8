// The player's own aircraft seen through the plane-model interface, so that
// the player can fly in an AI flight and AI pilots can target him. It reads
// the player's record; its stick, throttle, velocity and boost setters do
// nothing, so no AI code flies the player's aircraft.
#pragma once
#include "ai/plane_model.h"

struct PlaneRecord;

// Quantities this model does not supply, such as weight, thrust, stall speed and load factor, are
// answered with 0, so a caller that divides by one of them has to test it first.
class PlayerModel : public PlaneModel {
 public:
  // Over the player's record (gCurrentPlane when none is given).
  explicit PlayerModel(PlaneRecord* record = nullptr);

  void GetPositionAttitude(Attitude3* position, Point3* attitude) override;
  void SetPositionAttitude(const Attitude3& position, const Point3& attitude) override;
  void BodyToWorld(const Vec3& v, Vec3* out) override;
  void WorldToBody(const Vec3& v, Vec3* out) override;
  void Reset() override;
  void Update(double dt) override;
  float GetPitchRate() override;
  void SetPitchRate(float v) override;
  float GetPitch() override;
  void SetPitch(float v) override;
  float GetRollRate() override;
  void SetRollRate(float v) override;
  float GetRoll() override;
  void SetRoll(float v) override;
  float GetYawRate() override;
  void SetYawRate(float v) override;
  float GetYaw() override;
  void SetYaw(float v) override;
  // The elevator angle is only remembered between the setter and this getter; it never reaches the
  // player's record.
  float GetElevatorAngle() override { return elevatorAngle_; }
  float GetElevatorAngleRate() override { return 0; }
  void SetElevatorAngle(float v) override { elevatorAngle_ = v; }
  float GetLift() override { return 0; }
  void SetLift(float) override {}
  float GetSpeed() override { return (float)speed_; }
  // One mile an hour is 1.46666 feet a second, so 220 feet a second reads as about 150.
  float GetSpeedMph() override { return (float)(speed_ / 1.46666); }
  void GetBodyVelocity(Vec3* out) override { *out = bodyVelocity_; }
  void SetBodyVelocity(const Vec3&) override {}
  float GetElevator() override;
  // The stick setters drop their value, yet the getters beside them still show the player's real
  // commands from the record.
  void SetElevator(float) override {}
  void AddElevator(float) override {}
  float GetAileron() override;
  void SetAileron(float) override {}
  void AddAileron(float) override {}
  float GetRudder() override;
  void SetRudder(float) override {}
  void AddRudder(float) override {}
  float GetThrottle() override;
  // The inherited AddThrottle ends in this call, so it has no effect either.
  void SetThrottle(float) override {}
  float GetLoadFactor() override { return 0; }
  float GetLoadFactorRate() override { return 0; }
  float GetAltitude() override;
  float GetBestClimbSpeed() override { return 0; }
  float GetStallSpeed() override { return 0; }
  float GetMaxSpeed() override { return 0; }
  float GetThrust() override { return 0; }
  float GetDrag() override { return 0; }
  float GetWeight() override { return 0; }
  void GetWorldVelocity(Vec3* out) override;
  int32_t SetBoost(int32_t) override { return 0; }
  int32_t GetBoost() override { return 0; }
  void GetForwardVector(Vec3* out) override { *out = forward_; }
  float GetAvgYawRate() override { return (float)averageYawRate_; }
  float GetAltitudeAboveGround() override { return (float)heightAboveGround_; }
  int32_t GetEngineCount() override;
  float GroundHeightAt(const Attitude3& position) override;
  float GetPitchAccel() override { return 0; }
  float GetYawAccel() override { return 0; }
  float GetRollAccel() override { return 0; }
  void GearDown() override {}
  void GearUp() override {}
  // 0 tells the caller that no point was written; the three outputs are left untouched.
  int32_t GetGearPoints(Vec3*, Vec3*, Vec3*) override { return 0; }
  float GetRestPitch() override { return 0; }
  int32_t IsOnGround() override { return onGround_; }
  // The base class's Reset calls this, so it has to accept the call even though nothing is
  // clamped.
  int32_t SetGroundClamp(int32_t) override { return 0; }
  int32_t IsDamaged() override;

  // The way past the empty setters: the player pilot writes the stick commands through this
  // pointer.
  PlaneRecord* Record() const { return record_; }

 private:
  void rebuild();
  // Not owned, and used without a null check, so the record has to outlive the model.
  PlaneRecord* record_;
  // The base class's type pointer refers to this member, so it must live as long as the model; a
  // plain copy of a model would still point at the name in its source.
  NamedObject name_{"PlayerModel"};
  // Written by Update alone and 0 until its first call: feet a second, radians a second and feet.
  double speed_ = 0, averageYawRate_ = 0, heightAboveGround_ = 0;
  int32_t onGround_ = 0;
  float elevatorAngle_ = 0;
  Vec3 forward_, bodyVelocity_;
  // m_ turns body axes to world axes and mt_ the reverse. rebuild writes the two together, and
  // they must stay a pair.
  double m_[9] = {}, mt_[9] = {};
  double samples_[10] = {}, previousYaw_ = 0;
  bool sampled_ = false;
};
