// A plane model that answers from plain fields and records every call that
// changes it, for tests of the pilots and their control holds.
#pragma once
#include <string>
#include <vector>

#include "ai/plane_model.h"

// Holds whatever a test puts into its public fields and gives it back through the PlaneModel
// calls, with no physics between. A pilot under test reads the fields and answers through the
// setters; those for rates, controls, throttle and body velocity store the value and also add a
// line to calls, so a test can check what was done and in which order. The setters for position,
// pitch, roll and yaw store in silence. Body and world axes are the same, and the ground lies at
// 0.
class FakeModel : public PlaneModel {
 public:
  float pitch = 0, roll = 0, yaw = 0, pitchRate = 0, rollRate = 0, yawRate = 0;
  float elevator = 0, aileron = 0, rudder = 0, throttle = 0.5f;
  float speed = 300, load = 1, loadRate = 0;
  Vec3 body{0, 300, 0};
  std::vector<std::string> calls;

  // std::to_string gives six decimals, so SetElevator(0.5f) is logged as "SetElevator 0.500000";
  // expected strings must match that.
  void note(const char* what, float v) { calls.push_back(std::string(what) + " " + std::to_string(v)); }

  void GetPositionAttitude(Attitude3* p, Point3* a) override {
    *p = position;
    *a = Point3(pitch, roll, yaw);
  }
  void SetPositionAttitude(const Attitude3& p, const Point3& a) override {
    position = p;
    pitch = a.x, roll = a.y, yaw = a.z;
  }
  // Holds only for a level aircraft heading north; the angle fields are not looked at.
  void BodyToWorld(const Vec3& v, Vec3* out) override { *out = v; }
  void WorldToBody(const Vec3& v, Vec3* out) override { *out = v; }
  // Nothing moves with time: rates do not change angles, nor speed the position.
  void Update(double) override {}
  float GetPitchRate() override { return pitchRate; }
  // The assignment is the argument, so the value is stored and logged in one go.
  void SetPitchRate(float v) override { note("SetPitchRate", pitchRate = v); }
  float GetPitch() override { return pitch; }
  void SetPitch(float v) override { pitch = v; }
  float GetRollRate() override { return rollRate; }
  void SetRollRate(float v) override { note("SetRollRate", rollRate = v); }
  float GetRoll() override { return roll; }
  void SetRoll(float v) override { roll = v; }
  float GetYawRate() override { return yawRate; }
  void SetYawRate(float v) override { note("SetYawRate", yawRate = v); }
  float GetYaw() override { return yaw; }
  void SetYaw(float v) override { yaw = v; }
  float GetElevatorAngle() override { return 0; }
  float GetElevatorAngleRate() override { return 0; }
  void SetElevatorAngle(float) override {}
  float GetLift() override { return 0; }
  void SetLift(float) override {}
  // Separate from body: SetBodyVelocity leaves it alone, so a test that needs both to agree sets
  // both.
  float GetSpeed() override { return speed; }
  float GetSpeedMph() override { return speed / 1.46666f; }
  void GetBodyVelocity(Vec3* out) override { *out = body; }
  void SetBodyVelocity(const Vec3& v) override {
    body = v;
    note("SetBodyVelocity", v.y);
  }
  float GetElevator() override { return elevator; }
  void SetElevator(float v) override { note("SetElevator", elevator = v); }
  // Logs the increment, not the sum, and does not clamp: adding 0.75 to 0.5 logs 0.750000 and
  // leaves 1.25.
  void AddElevator(float v) override { note("AddElevator", v), elevator += v; }
  float GetAileron() override { return aileron; }
  void SetAileron(float v) override { note("SetAileron", aileron = v); }
  void AddAileron(float v) override { note("AddAileron", v), aileron += v; }
  float GetRudder() override { return rudder; }
  void SetRudder(float v) override { note("SetRudder", rudder = v); }
  void AddRudder(float v) override { note("AddRudder", v), rudder += v; }
  float GetThrottle() override { return throttle; }
  void SetThrottle(float v) override { note("SetThrottle", throttle = v); }
  float GetLoadFactor() override { return load; }
  float GetLoadFactorRate() override { return loadRate; }
  float GetAltitude() override { return position.z; }
  float GetBestClimbSpeed() override { return 0; }
  float GetStallSpeed() override { return 0; }
  float GetMaxSpeed() override { return 0; }
  float GetThrust() override { return 0; }
  float GetDrag() override { return 0; }
  float GetWeight() override { return 0; }
  void GetWorldVelocity(Vec3* out) override { *out = body; }
  // The argument comes back as the result but is not kept: GetBoost still gives 0.
  int32_t SetBoost(int32_t on) override { return on; }
  int32_t GetBoost() override { return 0; }
  void GetForwardVector(Vec3* out) override { *out = Vec3(0, 1, 0); }
  float GetAvgYawRate() override { return 0; }
  float GetAltitudeAboveGround() override { return position.z; }
  int32_t GetEngineCount() override { return 1; }
  float GroundHeightAt(const Attitude3&) override { return 0; }
  float GetPitchAccel() override { return 0; }
  float GetYawAccel() override { return 0; }
  float GetRollAccel() override { return 0; }
  void GearDown() override {}
  void GearUp() override {}
  // No points: the three outputs are left untouched.
  int32_t GetGearPoints(Vec3*, Vec3*, Vec3*) override { return 0; }
  float GetRestPitch() override { return 0; }
  int32_t IsOnGround() override { return 0; }
  int32_t SetGroundClamp(int32_t on) override { return on; }
  int32_t IsDamaged() override { return 0; }

  Attitude3 position{0, 0, 5000};
};
