// The offline mission statistics as the results panels read them: counters,
// derived figures, the score and the point values of the scoring.
//
// Ordnance kinds 0..8 (0 gun rounds, 2 rockets, 6 bombs, 8 torpedoes); kind
// 9 asks for the sum over the kinds. Target classes 0 aircraft, 1 ground
// objects and buildings, 2 ships; class 3 asks for the sum over the classes.
// Arguments outside these ranges read 0.
//
// Until the offline game counts, stats_stub.cpp answers from a record a
// caller loads (stLoadScript): that is how the results panels are driven
// before there is a mission to fly.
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

// Counters.
int32_t stShots(int32_t kind);
int32_t stHits(int32_t kind);
int32_t stTargetHits(int32_t targetClass, int32_t kind);
int32_t stKills(int32_t targetClass);
int32_t stHitsTaken();
int32_t stTouchdowns();
int32_t stLandings();
int32_t stCarrierLandings();  // landings on a runway or a deck
int32_t stFlaggedLandings();  // landings with damage
int32_t stScore();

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

// The mission type whose results are shown (0..4).
int32_t stMissionType();
// Opens the results panel of the mission type (the interface's, through the
// ai's imports); nothing for a type outside 0..4.
void stShowResults();

// A scripted result: every answer above that is not a fixed value.
struct StatsScript {
  int32_t missionType;
  int32_t shots[ST_KINDS + 1];  // [ST_ALL_KINDS]: the sum
  int32_t hits[ST_KINDS + 1];
  int32_t targetHits[ST_CLASSES + 1][ST_KINDS + 1];  // [class][kind]
  int32_t kills[ST_CLASSES + 1];
  int32_t hitsTaken, touchdowns, landings, carrierLandings, flaggedLandings, score;
  double hitPercent[ST_KINDS + 1][ST_CLASSES + 1];  // [kind][class]
  double bombAccuracy, damagePerBombHit;
  double avgTouchdownSpeed, avgSinkRate, avgGroundContacts;
  double touchdownSpeedExcess, sinkRateExcess, groundContactExcess;
};
// Loads the answers (copied); null clears them to zero, mission type 0.
void stLoadScript(const StatsScript* script);
