// The pilot of a computer-flown drone: an AI pilot on a drone model that
// fires the aircraft's forward guns from its first loadout, mans its turrets
// with gunners, keeps the aircraft's one strength table, takes hits, and dies
// by a killed pilot, lost wings, a destroying hit or a crash.
//
// The flight that owns a drone: builds its DroneModel (Reset, with its
// scene aircraft), constructs the pilot on it, registers it, Configure()s
// it, gives it orders and calls Update once a frame; hits reach it through
// aiApplyHit (pilot_hits.h), which takes the damage off Strength() and hands
// the destroyed parts to ApplyDamageBits. KillCredit() names the attacker
// that gets the kill once the pilot is no longer alive; SlotCountry() is what
// the drone's remote slot shows (0 once dead).
#pragma once
#include <cstdint>

#include "ai/ai_pilot.h"
#include "ai/drone_model.h"
#include "ai/pilot_registry.h"
#include "flight/plane_data.h"
#include "scene/transform.h"

struct Loadout;

// A member of a flight as the offline groups describe it.
struct GroupMember {
  char name[9];        // the pilot handle
  char profile[32];    // the pilot's type name
  int32_t player;      // 1 for the player's own member
  int32_t skills[5];   // 1..100: skills 0..4
  int32_t spare[4];
  int32_t log;         // 1: open the pilot's log
};

// Failed-system bits the drone pilot reads and sets.
constexpr uint32_t kFailPilotHit = 0x100000;
constexpr uint32_t kFailPilotKilledBits = 0x18170000;  // either wing, pilot hit, bits 16..18
constexpr uint32_t kFailFire = 0x10000;
constexpr uint32_t kFailElevatorHit = 0x200, kFailRudderHit = 0x800, kFailTail = 0x20000;

constexpr int kHardpoints = 256;
constexpr int kShotsPerGun = 3;        // shots before the next gun is taken
constexpr int32_t kReleaseEveryMs = 640;
constexpr float kCrashHeight = 5;      // feet above the ground

class DronePilot : public AiPilot {
 public:
  DronePilot(int32_t slotIndex, DroneModel* model, int32_t side, const GroupMember* member = nullptr);
  int Kind() const override { return kAiDronePilot; }
  void Configure() override;
  void Update(double dt) override;
  void TakeStickInput() override;
  void AttachModel(PlaneModel* m) override;
  void SetDead(int flag) override;
  int IsPlayer() const override { return 0; }
  int UpdateGuns() override;
  void ReleaseBomb() override;
  void ToLocal(const Attitude3& point, Vec3* offset, Point3* angles) override;
  void SetupGunParams(GunRecord* gun) override;
  void RadioText(int32_t side, const char* text) override;
  void CreateGunners() override;

  // A hit's destroyed-part bits from an attacker: damage credited to him,
  // the failed systems set, the hit shown on the aircraft.
  void ApplyDamageBits(int32_t attackerId, uint32_t bits);
  // One round of a hardpoint's guns.
  void FireGuns(int hardpoint);
  DroneModel* Drone() const { return drone; }
  PlaneRecord* VisualRecord() const { return visual; }
  double* Strength() { return strength; }
  int32_t SlotIndex() const { return slotIndex; }
  int32_t SlotCountry() const { return dead ? 0 : side; }
  // The attacker who did the most damage, -1 when nobody did any.
  int32_t KillCredit() const;
  int Crashed() const { return crashed; }
  // 1 once every forward gun has fired its last round (or there is none).
  int OutOfAmmunition() const { return currentGun < 0; }
  int32_t RoundsLeft(int hardpoint) const;
  int Killed() const { return killed; }
  int32_t FailedSystems() const { return failedCopy; }

  AttackerTally tally;
  int32_t fightingPlayer = 0;
  int32_t failedCopy = 0;
  int32_t currentGun = -1;
  int32_t shotsLeft[kHardpoints];
  int32_t rounds[kLoadoutStations] = {};  // rounds each station still holds
  int32_t releases = 0;

 private:
  void pilotKilled();
  void crash();
  void nextGun();
  void rearm();
  bool isForwardGun(int hardpoint) const;
  void logSheet();
  WorldVector scenePosition() const;

  DroneModel* drone = nullptr;
  PlaneRecord* visual = nullptr;
  PlaneRecord* flight = nullptr;
  const Loadout* loadout = nullptr;
  double strength[32] = {};
  int32_t slotIndex;
  int32_t killed = 0, crashed = 0;
  int32_t lastReleaseMs = 0, lastUpdateMs = 0, lastShotMs = 0;
  bool started = false, hasReleased = false, hasShot = false;
};

// The drone pilot whose visual record it is (kind 0), or for the player's
// record none with kind 1, or none with kind 2.
DronePilot* aiFindDroneByRecord(const PlaneRecord* record, int* kind);
// The drone pilot flying the aircraft of a scene node, or null.
DronePilot* aiFindDroneByNode(const void* sceneNode);

// The slew selection of the drones (set from outside; null at start): a
// drone under remote control is moved instead of flown while it is set.
void aiSetSlewSelection(const void* selection);
const void* aiSlewSelection();
