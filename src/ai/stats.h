// The offline mission statistics: the player's shots, hits, kills, hits
// taken and landings, counted by the weapons, the ground objects, the flight
// model, the offline game and the drone manager; the score of each mission
// type; the kill-statistics panel over the 3D view; the results panel at the
// end of a flight.
//
// Ordnance kinds 0..8 (0 gun rounds, 2 rockets, 6 bombs, 8 torpedoes); kind
// 9 asks for the sum over the kinds. Target classes 0 aircraft, 1 ground
// objects and buildings, 2 ships; class 3 asks for the sum over the classes.
// Counting calls with arguments outside these ranges count nothing; reading
// calls answer 0.
#pragma once
#include <cstdint>

enum {
  ST_KINDS = 9,     // ordnance kinds 0..8
  ST_ALL_KINDS = 9,  // the kind argument that sums them
  ST_CLASSES = 3,   // target classes 0..2
  ST_ALL_CLASSES = 3,
  ST_MISSION_TYPES = 5,
};
enum { ST_KIND_GUN = 0, ST_KIND_ROCKET = 2, ST_KIND_BOMB = 6, ST_KIND_TORPEDO = 8 };
enum { ST_CLASS_AIRCRAFT = 0, ST_CLASS_GROUND = 1, ST_CLASS_SHIP = 2 };

// Every counter of a mission, cleared by stReset.
struct StCounters {
  int32_t shots[ST_KINDS];
  int32_t hits[ST_KINDS];
  int32_t targetHits[ST_CLASSES][ST_KINDS];
  int32_t kills[ST_CLASSES];
  int32_t hitsTaken;
  double bombDamage;  // the damage of every bomb hit on ground objects and ships
  int32_t touchdowns;
  double touchdownSpeedSum;  // mph
  double sinkRateSum;        // ft/s
  int32_t groundContacts;    // flight steps with a wheel down after a touchdown
  int32_t landings, runwayLandings, damagedLandings;
};

// ---- Counting ----
void stCountShot(int32_t kind);
void stCountHit(int32_t kind);
// Kind 6 on classes 1 and 2 adds the damage to the bomb damage.
void stCountTargetHit(int32_t targetClass, int32_t kind, int32_t damage);
void stCountKill(int32_t targetClass);
// A target hit of the class with the kind, and a kill of the class when
// killed is set.
void stCountPlayerHit(int32_t kind, int32_t targetClass, int32_t killed);
void stCountHitTaken();
void stRecordTouchdown(double airspeedMph, double sinkRate);
void stCountGroundContact();
void stCountLanding(int onRunway, int damaged);

// ---- Reading ----
int32_t stShots(int32_t kind);
int32_t stHits(int32_t kind);
int32_t stTargetHits(int32_t targetClass, int32_t kind);
int32_t stKills(int32_t targetClass);
int32_t stHitsTaken();
int32_t stTouchdowns();
int32_t stLandings();
int32_t stCarrierLandings();  // landings on a runway or a deck
int32_t stFlaggedLandings();  // landings with damage
// The score of the mission type of the last reset.
int32_t stScore();
// The score a mission type gives the counters.
int32_t stScoreOf(int32_t missionType, const StCounters& c);

// Derived figures.
double stHitPercent(int32_t kind, int32_t targetClass);  // 0..100
double stBombAccuracy();
double stDamagePerBombHit();
double stAvgTouchdownSpeed();  // mph
double stAvgSinkRate();        // ft/s
double stAvgGroundContacts();
double stTouchdownSpeedExcess();  // percent above the limit
double stSinkRateExcess();
double stGroundContactExcess();

// The landing limits and the point values of the scoring.
int32_t stTouchdownSpeedLimit();  // 150 mph
int32_t stSinkRateLimit();        // 10 ft/s
int32_t stGroundContactLimit();   // 1
int32_t stKillPoints(int32_t targetClass);
int32_t stHitPoints(int32_t targetClass, int32_t kind);
double stShotPoints(int32_t kind);
int32_t stHitTakenPoints();
int32_t stSuccessPoints();
int32_t stType4SuccessPoints();
int32_t stType4FailurePoints();
// Ship kills x 5,000 and the ship hits of kinds 0, 2 and 6 weighted 1, 100, 150.
int32_t stShipKillPoints();

// ---- Control ----
// Clears the counters and takes the offline game's mission type and time
// limit switch; lays out the panel when the main view has a port.
void stReset();
// On: counting and the panel (an offline session), with a reset. 0.
int stEnable();
int stDisable();  // 0
int stEnabled();
// The mission type (0..4) and the time-limit switch of the last reset.
int32_t stMissionType();
int32_t stTimeLimitShown();
// 1 for the mission types whose flights print the landing texts (0 and 4).
int stWantsLandingTexts();
// The kill-statistics panel over the main view, while enabled.
void stDrawPanel();
// The panel's lines as they stand now (the value after the label when the
// line has one): the line count; a line beyond it reads "".
int stPanelLineCount();
const char* stPanelLine(int line);
// Opens the results panel of the mission type (the interface's, through the
// ai's imports); nothing for a type outside 0..4.
void stShowResults();

// The counters as they stand, and every counter at once (tests and tools
// that stage a result); the mission type is kept.
const StCounters& stCounters();
void stSetCounters(const StCounters& counters, int32_t missionType);
