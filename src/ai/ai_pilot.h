// The computer pilot of one aircraft. It flies a plane model through its
// control holds, runs its maneuver stack every update, keeps four target
// tracks (engage, formation leader, intercept, evade) with their geometry and
// trends, ranks its contacts and takes orders from its flight.
//
// The life of a pilot, as a flight or a laboratory drives it:
//   1. Construct a DronePilot (drone_pilot.h) or a PlayerPilot
//      (player_pilot.h) on its model; set its name, side and skills.
//   2. aiRegisterPilot(pilot) gives it its id; then Configure() once.
//   3. Give it an order (EngageTarget, Intercept, Evade, Disengage,
//      SetFormationTarget, NavigateTo, TakeoffTo, LandAt, AirshowAt,
//      AttackSurfaceTarget) at any time between updates.
//   4. Update(dt) once a frame, after the frame clock has moved: the pilot
//      steps its model in whole 40 ms sub-steps by the clock.
//   5. Hits reach it through aiApplyHit (pilot_hits.h).
//   6. aiUnregisterPilot(pilot) and delete it when its flight goes.
// Other aircraft are reached only by pilot id through the registry.
#pragma once
#include <cstdarg>
#include <cstdint>

#include "ai/ai_containers.h"
#include "ai/control_holds.h"
#include "ai/drone_types.h"
#include "ai/gun_record.h"
#include "ai/pilot_base.h"
#include "ai/plane_model.h"
#include "ai/target_geometry.h"
#include "ai/waypoint.h"

class GunnerBase;

// The pilot's current order.
enum PilotMode : int32_t {
  kModeNone = 0,
  kModeEngage = 2,
  kModeFormation = 3,
  kModeNavigate = 4,
  kModeIntercept = 5,
  kModeSurfaceFirst = 6,  // 6..10 surface attacks; 8 level bombing
  kModeLevelBomb = 8,
  kModeSurfaceLast = 10,
  kModeAirshow = 11,
  kModeEvade = 12,
  kModeTakeoff = 13,
  kModeLand = 14,
};

// Maneuver ids (names in pilot_base.cpp).
enum ManeuverId : int {
  kStraightAndLevel = 1, kStandardTurn, kClimb, kDescend, kBreakTurn, kHardTurn, kImmelman, kSplitS, kInvert,
  kExtend, kJink, kEngage, kAlign, kRqEvade, kRqEngage, kFqEngage, kPursuit, kGunAttack, kNavigate, kFormation,
  kPullup, kLevelRoll, kPitchedRoll, kWingover, kLevelBomb, kIntercept, kClimbingTurn, kDescendingTurn, kSnapRoll,
  kChandelle, kAirshow, kAileronRoll, kEvade, kZoom, kBarrelRoll, kSpiralDive, kTakeoff, kLand, kTaxi,
};

// The fight chosen against a target.
enum FightKind : int32_t { kFightWeenie = 0, kFightAngles = 1, kFightEnergy = 2 };

constexpr int kMaxGunners = 20;
constexpr int kPilotTimers = 8;
constexpr int kRateRing = 16;
// Timers of the pilot.
enum { kTimerEvaluate = 0, kTimerTower = 1 };

// Tuning of the maneuvers; defaults set by Configure, several replaced from
// the aircraft's drone type.
struct ManeuverTuning {
  float lookAhead = 3, floor = 100, pullUpHeight = 1000, pullUpPitch = 0.3839704f;  // ground avoidance
  float extendAngle = 8;         // degrees
  float engageExtendAngle = 10;  // degrees
  float pursuitBank = 1.0210176f;
  float breakChance = 0.5f;
  float immelmanLoad = 3, splitSLoad = 4;
  float evasionHeight = 2000;
  float speedLossLimit = 200;
  float closeRange = 1360 * 1.7f, closeFactor = 1.7f;
  float desiredSpeedFactor = 0.8f, desiredSpeed = 0;
  float playerThreatDistance = 3000;
  float reevaluatePeriod = 12;
  float further[9] = {800, 2, 60, 180, 30, 18000, 2500, 0.2094384f, 10};
};

// The gun accuracy of every AI pilot and gunner from its skill 1
// (aiSetAccuracy). Defaults: bullet radius 0.5 + 1.5 s, gunners' the same,
// turret slew rate 0.0262 + 0.0524 s rad/s, gunner spread 0.0035 +
// 0.0524 (1 - s) rad, with s = skill 1 / 100.
struct AccuracySettings {
  float bulletBase, bulletScale, gunnerBulletBase, gunnerBulletScale;
  float turretRateBase, turretRateScale, spreadBase, spreadScale;
};
void aiSetAccuracy(float bulletBase, float bulletScale, float gunnerBulletBase, float gunnerBulletScale,
                   float turretRateBase, float turretRateScale, float spreadBase, float spreadScale);
const AccuracySettings& aiAccuracy();

// Fire mode of the drones (0..3, default 2): in mode 0 a drone holds its
// guns and its gunners' fire against the player. Other values are ignored.
void aiSetFireMode(int32_t mode);
int32_t aiFireMode();

// Formats a text (at most 511 characters) onto a new line of console channel 2.
void aiPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));

class AiPilot : public PilotBase {
 public:
  explicit AiPilot(PlaneModel* model = nullptr);
  ~AiPilot() override;
  int Kind() const override { return kAiPilot; }

  // Once, after the model is attached and the pilot registered.
  virtual void Configure();
  // Once a frame: dt in seconds.
  virtual void Update(double dt);
  virtual int IsAlive() const { return !dead && !ejected; }
  void RunManeuver(ManeuverEntry* entry) override;
  // The flight-control state variables into the aircraft (remote control).
  virtual void TakeStickInput() = 0;
  virtual void AttachModel(PlaneModel* m) { model = m; }
  virtual void SetDead(int flag);
  void SetEjected(int flag);
  int IsPlayer() const override { return playerFlag; }
  virtual const char* PlaneName() const;
  virtual float Altitude() const { return model ? model->GetAltitude() : 0.0f; }
  virtual void GetPositionAttitude(Attitude3* position, Point3* attitude) const;
  virtual void SetPositionAttitude(const Attitude3& position, const Point3& attitude);
  virtual void ForwardVector(Vec3* out) const;
  // 1 when the id names a registered pilot that is neither dead nor ejected.
  int IsPilotAlive(int32_t id) const;
  virtual void DrawDebug() {}
  // The forward guns' decision: 1 when they fired.
  virtual int UpdateGuns();
  virtual void ReleaseBomb() = 0;
  // A point's offset from the own aircraft and its direction angles
  // (elevation, 0, azimuth) in the aircraft's frame.
  virtual void ToLocal(const Attitude3& point, Vec3* offset, Point3* angles) = 0;
  virtual void ClassifyGeometry(uint8_t sample[kTrendCount], const TargetGeometry& g);
  virtual void TargetClosure(PointTrack* track);
  virtual void ComputeGeometry(int32_t id, TargetGeometry* g);
  virtual void GetPlaneInfo(int32_t id, AircraftInfo* out);
  // Another pilot's aircraft: position, angles and offset from this one,
  // forward vector and world velocity; untouched for an unknown id.
  virtual void GetTargetState(int32_t id, Attitude3* position, Point3* angles, Vec3* offset, Vec3* forward,
                              Vec3* velocity);
  float TargetYawRate(int32_t id) const;
  float TargetLoadFactor(int32_t id) const;
  float TargetForwardSpeed(int32_t id) const;
  virtual void SetupGunParams(GunRecord* gun) = 0;
  // Says a text on the radio of a side (the derived kinds decide who hears).
  void Radio(int32_t side, const char* format, ...) __attribute__((format(printf, 3, 4)));
  virtual void RadioText(int32_t side, const char* text) = 0;
  virtual void CreateGunners() = 0;

  // ---- Orders ----
  void EngageTarget(int32_t id);
  void Intercept(int32_t id);
  void Evade(int32_t id);
  void Disengage();
  void SetFormationTarget(int32_t leaderId, int32_t memberIndex, int32_t formation);
  void NavigateTo(const Waypoint& w);
  void TakeoffTo(const Waypoint& w);
  void LandAt(const Waypoint& w, const Attitude3* object = nullptr);
  void AirshowAt(const Waypoint& w);
  void AttackSurfaceTarget(int32_t value, int32_t kind, const Attitude3* position = nullptr);
  void StartTakeoffRadio(int32_t flag);
  void StartApproachRadio(int32_t flag);

  // ---- Small accessors ----
  void SetPlayerFlag(int32_t flag) { playerFlag = flag; }
  void SetTypeName(const char* name);
  const char* TypeName() const { return typeName; }
  int CurrentTargetPresent() const { return current->present; }
  int CurrentTargetBeyondRange() const { return current->present && current->geometry.range > fight.giveUpRange; }
  int IsEngagingTrack() const { return mode == kModeEngage && current == &engageTrack && engageTrack.present; }
  int32_t CurrentTargetId() const { return current->targetId; }
  float WaypointRange() const { return waypointTrack.range; }
  int CombatFlag() const { return combat; }

  // ---- Target geometry, threat evaluation and target choice ----
  void RelativeGeometry(int32_t id, TargetGeometry* g);
  // Present from IsPilotAlive; when present one more sample and the trends.
  void RefreshTrack(TargetTrack* track);
  float EvalThreat(int32_t id, AiPilot** out = nullptr);
  TargetEntry* BestTarget();
  void ChooseTarget(int32_t id);
  int CheckPlayerThreat();
  void FightType();
  void ForgetContact(AiPilot* other);
  void ReleaseTarget();
  void PrepareSurfaceTrack(SurfaceTrack* track);
  void RefreshSurfaceTrack(SurfaceTrack* track);
  // Gunners.
  void AddGunner(GunnerBase* gunner);
  GunnerBase* GunnerAt(int index) const;
  int GunnerCount() const { return gunnerCount; }
  void SetGunnerTargets(const TargetEntry& contact);

  // ---- Holds and the executors' helpers ----
  ControlHolds holds;
  // The path angles: the pitch and yaw errors that keep the flight path
  // level and the nose on it (Update refreshes them).
  float PathPitch() const { return pathAngles.x; }
  float PathYaw() const { return pathAngles.z; }
  void FullPower();
  int AtTop(const ManeuverEntry* e) const { return top == e->level; }
  // Ground avoidance: 1 when it pushed a pull-up (and went to nextPhase);
  // the short form with the tuning's own values.
  int AvoidGround(ManeuverEntry* e, float lookAhead, float floor, float height, float pitch, int nextPhase);
  int AvoidGround(ManeuverEntry* e, int nextPhase) {
    return AvoidGround(e, tuning.lookAhead, tuning.floor, tuning.pullUpHeight, tuning.pullUpPitch, nextPhase);
  }

  // ---- State (plain data: the flights and the laboratory read it) ----
  int32_t playerFlag = 0;
  PlaneModel* model = nullptr;
  TargetTrack engageTrack, formationTrack, interceptTrack, evadeTrack;
  TargetTrack* current = &engageTrack;
  int32_t formationMember = 0, formationNumber = 0;
  float formationSpacing = 50, slotOffset = 500;
  PointTrack waypointTrack;
  Waypoint waypoint;
  SurfaceTrack surfaceTrack;
  GunRecord gun;
  FightParams fight;
  Point3 pathAngles;
  int32_t dead = 0, ejected = 0;
  float timers[kPilotTimers] = {};
  int32_t remoteControl = 0;
  float maxLoad = 8, minLoad = -3;
  ManeuverTuning tuning;
  // Energy.
  float specificEnergy = 0, excessPower = 0;
  float accelRing[kRateRing] = {}, climbRing[kRateRing] = {};
  int32_t ringIndex = 0;
  float averageAccel = 0, averageClimb = 0, previousSpeed = 0, previousAltitude = 0;
  bool ratesPrimed = false;
  // Best target.
  int32_t lastBest = -1, hasBest = 0, playerContact = 0, targetIsPlayer = 0;
  char typeName[32] = "DEFAULT";
  // Gunners (owned) and gun accuracy.
  int32_t hasGunners = 0;
  GunnerBase* gunners[kMaxGunners] = {};
  int32_t gunnerCount = 0;
  float bulletRadius = 2.0f, gunnerBulletRadius = 2.0f, turretRate = 0.0349066f;
  Point3 gunnerSpread;
  int32_t combat = 0, takeoffRadio = 0, approachRadio = 0;
  int32_t direction = 0;  // a direction word the combat maneuvers keep
  int32_t shotsFired = 0;  // forward-gun shots of this pilot

 protected:
  // Steps the model with the holds acting in it.
  void StepWithHolds(double dt);
  void UpdateRates();
  void RefreshPathAngles();
  void EvaluateTargets();

 private:
  // Executors (maneuver_flight.cpp, maneuver_combat.cpp, maneuver_mission.cpp).
  void ManStraightAndLevel(ManeuverEntry* e);
  void ManStandardTurn(ManeuverEntry* e);
  void ManClimb(ManeuverEntry* e);
  void ManDescend(ManeuverEntry* e);
  void ManBreakTurn(ManeuverEntry* e);
  void ManHardTurn(ManeuverEntry* e);
  void ManImmelman(ManeuverEntry* e);
  void ManSplitS(ManeuverEntry* e);
  void ManInvert(ManeuverEntry* e);
  void ManExtend(ManeuverEntry* e);
  void ManJink(ManeuverEntry* e);
  void ManEngage(ManeuverEntry* e);
  void ManAlign(ManeuverEntry* e);
  void ManRqEvade(ManeuverEntry* e);
  void ManRqEngage(ManeuverEntry* e);
  void ManFqEngage(ManeuverEntry* e);
  void ManPursuit(ManeuverEntry* e);
  void ManGunAttack(ManeuverEntry* e);
  void ManNavigate(ManeuverEntry* e);
  void ManFormation(ManeuverEntry* e);
  void ManPullup(ManeuverEntry* e);
  void ManLevelRoll(ManeuverEntry* e);
  void ManPitchedRoll(ManeuverEntry* e);
  void ManWingover(ManeuverEntry* e);
  void ManLevelBomb(ManeuverEntry* e);
  void ManIntercept(ManeuverEntry* e);
  void ManClimbingTurn(ManeuverEntry* e);
  void ManSnapRoll(ManeuverEntry* e);
  void ManAirshow(ManeuverEntry* e);
  void ManAileronRoll(ManeuverEntry* e);
  void ManEvade(ManeuverEntry* e);
  void ManZoom(ManeuverEntry* e);
  void ManBarrelRoll(ManeuverEntry* e);
  void ManTaxi(ManeuverEntry* e);
  // The engage maneuver's phases and ground avoidance.
  void engageDecide(ManeuverEntry* e);
  int engageGround(ManeuverEntry* e);
};

// The AI pilot of a registered id, null when the id names none.
AiPilot* aiFindAiPilot(int32_t id);
// The world point at a body offset (feet) from a pilot's aircraft; out is
// untouched for an id that names no pilot.
void aiPilotPointToWorld(int32_t id, const Vec3& offset, Attitude3* out);

// v kept within -l..l.
inline float aiLimit(float v, float l) { return v > l ? l : v < -l ? -l : v; }

// Activates a hold with a target, gain and tolerance.
inline void aiHold(ControlHold& h, float target, float gain = 1, float tolerance = 0) {
  h.active = 1;
  h.target = target;
  h.gain = gain;
  h.tolerance = tolerance;
}
