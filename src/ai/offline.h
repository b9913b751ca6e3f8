// The offline practice game: missions against computer pilots, their
// settings and time limit, and every weapon hit while offline. Mission type
// 0 flies slot drones on circuits around the fields; types 1 and 3 run
// through the drone manager (ai/drone_manager.h); types 2 and 4 have no
// drones. The session calls ofStart, ofTick once a frame and ofStop; each of
// them (and stEnable, stDisable, stDrawPanel of ai/stats.h) notes its call
// in the step log, and a start answers -1 while its step is set to fail
// there (ssSetFailingStep), so the failure paths of a session can be followed.
#pragma once
#include <cstdint>

int ofStart();  // 0
int ofStop();   // 0
void ofTick();
int stEnable();   // 0
int stDisable();  // 0
void stDrawPanel();

// The practice mission's settings, kept for the whole run of the program:
// the mission type (0..4, initially 1), the level (0..2, initially 0; other
// values are ignored), the wingmen (0..ofMaxWingmen(), initially 2; more
// become the most, negative values are ignored) and the time limit in
// minutes (0 or less stores 0) with its switch.
enum { OF_MISSION_TYPES = 5, OF_LEVELS = 3, OF_MAX_WINGMEN = 3 };
int32_t ofGetMissionType();
void ofSetMissionType(int32_t type);
int32_t ofGetLevel();
void ofSetLevel(int32_t level);
int32_t ofGetWingmen();
void ofSetWingmen(int32_t wingmen);
int32_t ofMaxWingmen();
int32_t ofGetTimeLimit();  // minutes
void ofSetTimeLimit(int32_t minutes);
int32_t ofTimeLimitOn();
void ofSetTimeLimitOn(int32_t on);
// The settings back to their start (tests).
void ofResetSettings();

// ---- The game ----

// ofStart: once per offline session, every slot emptied and placed and the
// drone manager's one-time set-up. ofStop: the drones go and the manager
// stops. ofTick: the time limit, then the mission's frame.
enum { OF_SLOTS = 32, OF_TIME_UP_REASON = 13 };
// At every start of a flight, before the aircraft is placed: the player's
// part strengths refilled, the mission of the current type set up, the time
// base taken. 0.
int ofEnterFlight();
// The milliseconds of the time limit left (limit + start - now).
int32_t ofTimeLeft();
// 1 while the mission is run by the drone manager (types 1 and 3).
int ofDroneManagerActive();
// 1 between ofStart and ofStop.
int ofStarted();
// A weapon hit while offline (the weapons' hit code): partOrFeet is the part
// for an aircraft, the distance in feet for a ground object; distance is in
// world units. The ground object's destroy result for ground hits, 1 when
// the drone manager took the hit, else 0.
int ofApplyHit(int32_t weapon, uint32_t flags, struct SceneNode* target, int32_t partOrFeet, int32_t shooterId,
               int32_t speed, int32_t distance);
// The nearest slot drone to a world position: the slot, or -1.
int32_t ofNearestDroneSlot(const int32_t position[3]);
// Its plane record, or null.
struct PlaneRecord* ofNearestDronePlane(const int32_t position[3]);
// Slot drones of the flight (type 0: 8).
int32_t ofSlotDroneCount();
// A protected player takes no damage from hits (tools that watch a mission).
void ofProtectPlayer(int on);
