// Turret gunners of computer-flown aircraft. A gunner tracks one target
// pilot, leads it by its bullets' time of flight and drop, swings its turret
// toward the aim point at limited rates and only inside the station's arcs,
// and fires bursts when the aim point lies inside the gun's range and arcs.
#pragma once
#include <cstdint>

#include "ai/gun_record.h"
#include "ai/plane_model.h"
#include "ai/target_geometry.h"

class DroneModel;
struct LoadoutEntry;
struct PlaneRecord;

// One shot of a drone's forward gun or gunner: where it leaves and how it
// flies (feet, feet per second in world axes). Shots go to the weapons'
// AI-shot entry; tests and tools may take them instead.
struct AiShot {
  int32_t weapon;
  uint32_t flags;       // launch flags: 0xA0B forward guns, 0xE0B gunners
  double position[3];   // feet
  Vec3 velocity;        // ft/s
  float bulletRadius;   // feet
  int32_t side, pilotId;
  uint32_t colour;      // tracer colour 0x00BBGGRR
};
constexpr uint32_t kForwardGunShot = 0xA0B;
constexpr uint32_t kGunnerShot = 0xE0B;
using AiShotSink = void (*)(const AiShot& shot);
// Replaces where shots go (null: the weapons' AI-shot entry).
void aiSetShotSink(AiShotSink sink);
void aiFireShot(const AiShot& shot);

class GunnerBase : public AiObject {
 public:
  GunnerBase() = default;
  GunnerBase(PlaneModel* model, int32_t index, int32_t pilotId, int32_t side, float bulletRadius, float pitchRate,
             float yawRate, const Point3* spread);
  // The target's track and aim point.
  virtual void Aim();
  // 1 to fire this tick.
  virtual int FireDecision();
  // A world point's offset from the gun and its angles in the carrier's axes.
  virtual void WorldToGun(const Attitude3& point, Vec3* offset, Point3* angles) = 0;
  virtual void BeforeFire(GunRecord* gun) = 0;
  virtual void Reset();
  virtual void Tick(float dt);
  // Turns the turret toward the aim point within the arcs; nothing beyond
  // the gun's range.
  void Slew();
  void SetTarget(int32_t id, float threat = -99999);
  int32_t GetTargetId() const { return track.targetId; }
  float Threat() const { return track.threat; }
  int HasTarget() const { return track.targetId >= 0; }
  void DropTarget();

  int32_t index = 0, pilotId = -1, side = 0;
  Vec3 offset;  // the gun in the carrier's axes, feet
  PlaneModel* model = nullptr;
  Attitude3 mount;  // the gun's world position, feet
  int32_t targetPresent = 0;
  TargetTrack track;
  float previousRange = 0;
  Attitude3 aimPoint;
  Point3 aimAngles;
  Vec3 aimOffset;
  float aimDistanceSquared = 0;
  GunRecord gun;
  float bulletRadius = 2.6f;
  float dt = 0;
  Point3 turret;  // pitch, 0, yaw
  float pitchRate = 0.0349066f, yawRate = 0.0349066f;
  Point3 spread;
  int32_t shots = 0;  // shots fired
};

// The gunner of one station of a drone.
class AiGunner : public GunnerBase {
 public:
  // A null station is refused: the gunner then never fires.
  AiGunner(const LoadoutEntry* station, DroneModel* model, int32_t index, int32_t pilotId, int32_t side,
           float bulletRadius, float pitchRate, float yawRate, const Point3& spread);
  int FireDecision() override;
  void WorldToGun(const Attitude3& point, Vec3* offset, Point3* angles) override;
  void BeforeFire(GunRecord*) override {}
  void Reset() override;
  void Tick(float dt) override;
  void Fire();
  // The station's part id on the scene aircraft (121 + its gun position).
  int32_t PartId() const;

  PlaneRecord* visual = nullptr;
  PlaneRecord* flight = nullptr;
  DroneModel* drone = nullptr;
  double mountFeet[3] = {};
  int32_t lastShotMs = 0;
  int32_t hasShot = 0;
  const LoadoutEntry* station = nullptr;
  int32_t firing = 0;
  int32_t rounds = 0;  // rounds the station still holds
};

// Muzzle speed (ft/s), range (ft) and fire interval (ms) of a weapon id, with
// the fallbacks of a weapon the table does not know: 2,200 ft/s, 1,360 ft,
// 100 ms. minimumRange raises the range to at least it.
struct GunFacts {
  float muzzleSpeed, range, fireInterval, gunnerInterval;
};
GunFacts aiGunFacts(int32_t weapon, float minimumRange);
