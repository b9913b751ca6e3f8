// What the offline game's files share: the mission tuning, the group
// builders and the slot drones of mission type 0.
#pragma once
#include <cstdint>

#include "ai/offline_slots.h"

// A yes / random / no option of the mission tuning, with a range.
struct TacticOption {
  int32_t yes, random, no;
  int32_t minimum, maximum;
};
// 1 for yes, 0 for no, else a coin toss.
int ofReadOption(const TacticOption& o);
// Sets exactly one flag: 0 yes, 1 random, 2 no.
void ofPickOption(TacticOption* o, int pick);

struct GroupBlock {
  int32_t groupsMin, groupsMax, membersMin, membersMax;
  int32_t skill0Min, skill0Max, skill1Min, skill1Max;
};

struct OfflineTuning {
  GroupBlock friendly, enemy;
  TacticOption ahead, above, below, extraGroup, flightFlag, evade, fightBack, playerTimer, fixedSkills;
  int32_t nearOffset, farOffset;  // feet, when a group is not placed ahead
  int32_t routeSpeed[2];          // mph
  int32_t routeAltitude[2];       // feet
  double airStart[2];             // feet
  int32_t reaction;               // the bombers' reaction mode 0..2
  int32_t nextHandle;             // 0..31
};
extern OfflineTuning gOfTuning;

// Group counts a test or tool may force (-1 keeps the tables'), read by the
// next set-up; forced enemy groups are all there are (no extra group).
struct OfflineOverride {
  int32_t friendlyGroups, enemyGroups, enemyMembers, friendlyMembers;
};
extern OfflineOverride gOfOverride;

// The tables of a mission type and level into gOfTuning.
void ofSetupGroupSizes(int32_t type, int32_t level);
void ofSetupTactics(int32_t type, int32_t level);
// The group builders.
void ofSpawnPlayerFlight();
int ofSpawnEnemyFlightB(int32_t country, int32_t routeType, int32_t routePoints, int replace, int32_t index,
                        int bombers);
int ofSpawnEnemyFlightA(int32_t country, int replace, int32_t index, int bombers);
// The next pilot handle (six characters).
const char* ofNextHandle();

// ---- Mission type 0: slot drones ----

struct SlotDroneCircuit {
  int32_t field;
  int32_t height;        // world units
  int32_t speed;         // world units a second
  int32_t acceleration;  // world units a second squared
  int32_t radius;        // world units
  int32_t period;        // ms
  int32_t offsetX, offsetZ;  // world units from the field
  int32_t direction;         // +1 or -1
};

void ofResetDrones();
void ofWaveTick();
void ofPlaceDrone(int32_t slot);
void ofRespawnDrone(int32_t slot);
void ofApplyDroneDamage(int32_t slot, uint32_t mask);
void ofRemoveAllDrones();
void ofResetAllSlots();
// Forgets the field positions and the respawn times of a flight.
void ofStartWaves();
// The slot drone's circuit and its state, for tests and tools.
SlotDroneCircuit& ofCircuit(int32_t slot);
int32_t ofDamagePoints(int32_t slot);
double* ofSlotStrength(int32_t slot);
// The position (world units) and angles of a circuit at a time.
void ofCircuitPoint(const SlotDroneCircuit& c, int32_t nowMs, int32_t position[3], int16_t angles[3]);
// Sets the slot-drone count (tests).
void ofSetSlotDroneCount(int32_t count);
// Back to the program's start: every wave, tuning and respawn count.
void ofResetWaves();
