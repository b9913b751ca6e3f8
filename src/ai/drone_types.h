// Drone types: the fight style and handling of each kind of computer-flown
// aircraft, registered by aircraft name at every mission start; and the
// small records every AI pilot carries with their defaults.
#pragma once
#include <cstdint>

#include "ai/ai_object.h"

// A gain set of a control hold: reference speed (ft/s) and three factors.
struct GainSet {
  float vref, c1, c2, c3;
};

struct DroneTypeRow {
  char name[32];         // the aircraft name, matched exactly
  int32_t fightFlags[8];  // 0 angles fight, 1 energy fight, 2..7 further flags
  float dangerRange;     // feet
  float infoValue;
  float maxRollRate, minRollRate;  // rad/s
  GainSet pitch, yaw, roll, load;
  // Break chance factor, IMMELMAN load factor, 800, largest pursuit bank
  // (rad), speed-loss limit (ft/s), 2, SPLIT_S load factor, evasion height (ft).
  float tuning[8];
  float maxLoad, minLoad;  // g
  // Look-ahead (s), floor (ft), pull-up height (ft), pull-up pitch (rad).
  float groundAvoid[4];
  float further[5];
};

class DroneType : public AiObject {
 public:
  explicit DroneType(const DroneTypeRow& row) : row(row) {}
  DroneTypeRow row;
};

// Registers a row under its name, replacing a registered one of the same
// name; a new name is refused once 128 types are registered.
void aiRegisterDroneType(const DroneTypeRow& row);
const DroneType* aiFindDroneType(const char* name);
void aiClearDroneTypes();
int aiDroneTypeCount();
void aiLoadBuiltinDroneTypes();
// The built-in rows, ended by a row with an empty name.
const DroneTypeRow* aiBuiltinDroneTypes();

// Named pilot parameter records; nothing registers one.
class PilotParams : public AiObject {
 public:
  char name[32] = {};
};
const PilotParams* aiFindPilotParams(const char* name);
void aiClearPilotParams();

// The fight parameters of one AI pilot.
class FightParams : public AiObject {
 public:
  FightParams();
  int32_t fightType = 1;  // 0 weenie, 1 angles, 2 energy
  int32_t debugMarker = 1;
  int32_t allowed[16];
  float trendAngles[5];
  float breakRange = 1800, engageRange = 6200, turnThreshold = 0.0698128f, heightThreshold = 600;
  float closureThreshold = 10, breakBank = 82, giveUpRange = 24000;
  // The allowed-fight flag, 0 for a flag outside 0..15.
  int Allowed(int flag) const;
  // Fight flags 0..7 of a type into allowed flags 1..8.
  void CopyFightFlags(const DroneTypeRow& type);
};

// What a pilot knows of a tracked aircraft.
class AircraftInfo : public AiObject {
 public:
  AircraftInfo();
  char name[32];
  int32_t fightFlags[8];
  float dangerRange = 2000, infoValue = 4.0f, topSpeed = 325.0f;
};

// The burst timing of a gun.
struct GunBurst {
  int32_t state = 0;  // 0 off, 1 firing, 2 pausing
  float burstLength = 0, pauseLength = 0;
  float timer = 0;  // seconds; the owner advances it
  // 1 to fire now.
  int Step(int want);
};
