// The drone manager: the one owner of an offline mission's AI flights. It
// turns the offline groups into drone flights at the first tick in flight,
// updates them every frame, replaces flights that were wiped out, destroys
// them all when the player leaves the flight, and applies weapon hits to the
// drones and to the player while it runs. The rest of the program reaches it
// through these plain functions.
#pragma once
#include <cstdint>

#include "ai/offline_groups.h"
#include "ai/pilot_hits.h"

struct SceneNode;
class DroneFlight;

constexpr int kMaxDroneFlights = 31;

// The first call of the program's run sets the manager up. 0.
int drInit();
// Stops the manager: flights destroyed, groups and types cleared.
void drStop();
// A mission's start: everything cleared, the types loaded, the player's part
// strengths refilled; groups added afterwards become flights at the next
// tick in flight. 0.
int drStart();
// Once a frame: the AI clock, and the flights (built when none exist yet,
// destroyed when the player is not flying). The flight count.
int drTick();
// Adds a group (the player's flight when a member has the player flag: the
// group flies the selected plane and its side becomes the player's country).
void drAddGroup(const char* name, const char* planeName, int32_t side, const GroupMember* members,
                int32_t memberCount, const RoutePoint* route, int32_t routeCount, const GroupPlacement& placement);
// Builds a new flight in place of the dead one at index: 1, or 0 when the
// index is bad, the flight there still has live members or is the player's.
int drReplaceFlight(int32_t index, const char* name, const char* planeName, int32_t side, const GroupMember* members,
                    int32_t memberCount, const RoutePoint* route, int32_t routeCount, const GroupPlacement& placement);
// The first flight without live members that is not the player's, -1 when none.
int32_t drFindDeadFlight();
// A flight's name, plane name (9 bytes each), side and member count: 1, 0 for
// a bad index.
int drGetFlightInfo(int32_t index, char* name, char* planeName, int32_t* side, int32_t* memberCount);
// A weapon hit on an aircraft while the manager runs (distance in feet).
AiHitResult drDamagePlane(int32_t weapon, uint32_t flags, const SceneNode* target, int32_t part, int32_t shooterId,
                          int32_t speed, int32_t distance);

// Settings of the missions.
void drSetPlayerDamageScale(double scale);
void drSetDroneDamageScale(double scale);
void drSetFireMode(int32_t mode);  // 0..3
void drSetSpawnRange(double feet);  // the least start altitude, 0..50,000
double drSpawnRange();
void drSetTuning(float bulletBase, float bulletScale, float gunnerBulletBase, float gunnerBulletScale,
                 float turretRateBase, float turretRateScale, float spreadBase, float spreadScale);
void drSetSlewSelection(const void* selection);

// Random numbers of the offline game (the AI's generator).
int drRandomInt(int a, int b);
int drRandomSignedInt(int a, int b);
int drCoin();

// A line on console channel 2.
void drPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));
void drPrintLine(const char* text);
int32_t drFindFreeSlot();

// ---- What the game, the tools and the tests read ----
int drStarted();
int drFlightCount();
DroneFlight* drFlight(int32_t index);
// The manager's copy of the player's part strengths.
const double* drPlayerStrength();
