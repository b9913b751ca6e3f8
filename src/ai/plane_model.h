// The one way in which pilots and gunners reach an aircraft. Units: feet in
// the flight model's axes (x, y horizontal, z up), radians, radians per
// second, feet per second unless an operation says miles per hour. A
// position crosses as an Attitude3, an attitude as a Point3 (pitch, roll,
// yaw).
#pragma once
#include <cstdint>

#include "ai/ai_geometry.h"

class PlaneModel;

// Phases at which a model calls its step hook within a physics sub-step.
enum StepPhase {
  kPhaseAero = 0,      // after the aerodynamics
  kPhaseLimits = 2,    // after the body-velocity limits
  kPhaseRates = 3,     // after the angular rates are integrated
  kPhaseControls = 4,  // at the start of the sub-step
};
constexpr int32_t kHookPhaseBit(int phase) { return 1 << phase; }
// The control holds' phases 2, 3 and 4.
constexpr int32_t kControlHookMask = 0x1C;

using StepHook = void (*)(int phase, int subStep, PlaneModel* model, void* user);

class PlaneModel : public AiObject {
 public:
  int Kind() const override { return kAiPlaneModel; }

  virtual void GetPositionAttitude(Attitude3* position, Point3* attitude) = 0;
  virtual void SetPositionAttitude(const Attitude3& position, const Point3& attitude) = 0;
  virtual void BodyToWorld(const Vec3& v, Vec3* out) = 0;
  virtual void WorldToBody(const Vec3& v, Vec3* out) = 0;
  virtual void Reset() { SetGroundClamp(0); }
  virtual void Update(double dt) = 0;
  virtual float GetPitchRate() = 0;
  virtual void SetPitchRate(float v) = 0;
  virtual float GetPitch() = 0;
  virtual void SetPitch(float v) = 0;
  virtual float GetRollRate() = 0;
  virtual void SetRollRate(float v) = 0;
  virtual float GetRoll() = 0;
  virtual void SetRoll(float v) = 0;
  virtual float GetYawRate() = 0;
  virtual void SetYawRate(float v) = 0;
  virtual float GetYaw() = 0;
  virtual void SetYaw(float v) = 0;
  virtual float GetElevatorAngle() = 0;
  virtual float GetElevatorAngleRate() = 0;
  virtual void SetElevatorAngle(float v) = 0;
  virtual float GetLift() = 0;
  virtual void SetLift(float v) = 0;
  virtual float GetSpeed() = 0;
  virtual float GetSpeedMph() = 0;
  virtual void GetBodyVelocity(Vec3* out) = 0;
  virtual void SetBodyVelocity(const Vec3& v) = 0;
  virtual float GetElevator() = 0;
  virtual void SetElevator(float v) = 0;
  virtual void AddElevator(float v) = 0;
  virtual float GetAileron() = 0;
  virtual void SetAileron(float v) = 0;
  virtual void AddAileron(float v) = 0;
  virtual float GetRudder() = 0;
  virtual void SetRudder(float v) = 0;
  virtual void AddRudder(float v) = 0;
  virtual float GetThrottle() = 0;
  virtual void SetThrottle(float v) = 0;
  virtual void AddThrottle(float v) { SetThrottle(GetThrottle() + v); }
  virtual float GetLoadFactor() = 0;
  virtual float GetLoadFactorRate() = 0;
  virtual float GetAltitude() = 0;
  virtual float GetBestClimbSpeed() = 0;
  virtual float GetStallSpeed() = 0;
  virtual float GetMaxSpeed() = 0;
  virtual float GetThrust() = 0;
  virtual float GetDrag() = 0;
  virtual float GetWeight() = 0;
  virtual void GetWorldVelocity(Vec3* out) = 0;
  virtual int32_t SetBoost(int32_t on) = 0;
  virtual int32_t GetBoost() = 0;
  virtual void GetForwardVector(Vec3* out) = 0;
  virtual float GetAvgYawRate() = 0;
  virtual float GetAltitudeAboveGround() = 0;
  virtual int32_t GetEngineCount() = 0;
  virtual float GroundHeightAt(const Attitude3& position) = 0;
  virtual float GetPitchAccel() = 0;
  virtual float GetYawAccel() = 0;
  virtual float GetRollAccel() = 0;
  virtual void GearDown() = 0;
  virtual void GearUp() = 0;
  // The aircraft's gear contact points: how many were written.
  virtual int32_t GetGearPoints(Vec3* a, Vec3* b, Vec3* c) = 0;
  virtual float GetRestPitch() = 0;
  virtual int32_t IsOnGround() = 0;
  virtual int32_t SetGroundClamp(int32_t on) = 0;
  virtual int32_t IsDamaged() = 0;

  void SetStepHook(StepHook hook, int32_t mask, void* user) {
    stepHook = hook;
    hookMask = mask;
    hookUser = user;
  }
  // Calls the hook when its phase is in the mask.
  void CallHook(int phase) {
    if (stepHook && (hookMask & kHookPhaseBit(phase))) stepHook(phase, subStep, this, hookUser);
  }

  int32_t slew = 0;
  StepHook stepHook = nullptr;
  int32_t hookMask = 0;
  void* hookUser = nullptr;
  int32_t subStep = 0;
  const NamedObject* type = nullptr;
};

// Nudges of a model's position and attitude (for aircraft in slew mode).
void aiModelAddPitch(PlaneModel* model, float d);
void aiModelAddYaw(PlaneModel* model, float d);
void aiModelSetRoll(PlaneModel* model, float r);
void aiModelMoveForward(PlaneModel* model, float distance);
