// The statistics' answers until the offline game counts: a loaded record.
// The limits and point values are the scoring's own.
#include "ai/stats.h"

#include "ai/ai_imports.h"

namespace {

struct Stats {
  StatsScript script;
};
Stats gStats;

// The upper bound is inclusive because the record's arrays carry one extra slot, index 9, for the
// sum over the kinds.
bool kindOk(int32_t kind) { return kind >= 0 && kind <= ST_ALL_KINDS; }
bool classOk(int32_t c) { return c >= 0 && c <= ST_ALL_CLASSES; }

}  // namespace

// Nothing is added up or checked here. The sum slots are answered as the record holds them, so
// whoever fills it must keep them in step with the single kinds and classes.
void stLoadScript(const StatsScript* script) { gStats.script = script ? *script : StatsScript{}; }

int32_t stShots(int32_t kind) { return kindOk(kind) ? gStats.script.shots[kind] : 0; }
int32_t stHits(int32_t kind) { return kindOk(kind) ? gStats.script.hits[kind] : 0; }
int32_t stTargetHits(int32_t c, int32_t kind) {
  return classOk(c) && kindOk(kind) ? gStats.script.targetHits[c][kind] : 0;
}
int32_t stKills(int32_t c) { return classOk(c) ? gStats.script.kills[c] : 0; }
int32_t stHitsTaken() { return gStats.script.hitsTaken; }
int32_t stTouchdowns() { return gStats.script.touchdowns; }
int32_t stLandings() { return gStats.script.landings; }
int32_t stCarrierLandings() { return gStats.script.carrierLandings; }
int32_t stFlaggedLandings() { return gStats.script.flaggedLandings; }
int32_t stScore() { return gStats.script.score; }

// The record stores this table by kind first, while targetHits is stored by class first; swapping
// the indices would run past the smaller dimension.
double stHitPercent(int32_t kind, int32_t c) { return kindOk(kind) && classOk(c) ? gStats.script.hitPercent[kind][c] : 0.0; }
double stBombAccuracy() { return gStats.script.bombAccuracy; }
double stDamagePerBombHit() { return gStats.script.damagePerBombHit; }
double stAvgTouchdownSpeed() { return gStats.script.avgTouchdownSpeed; }
double stAvgSinkRate() { return gStats.script.avgSinkRate; }
double stAvgGroundContacts() { return gStats.script.avgGroundContacts; }
double stTouchdownSpeedExcess() { return gStats.script.touchdownSpeedExcess; }
double stSinkRateExcess() { return gStats.script.sinkRateExcess; }
double stGroundContactExcess() { return gStats.script.groundContactExcess; }

int32_t stTouchdownSpeedLimit() { return 150; }
int32_t stSinkRateLimit() { return 10; }
int32_t stGroundContactLimit() { return 1; }

int32_t stKillPoints(int32_t c) {
  static const int32_t kPoints[ST_CLASSES] = {1000, 100, 5000};
  // Unlike the counters, the table has no sum slot, so class 3 gives 0 here.
  return c >= 0 && c < ST_CLASSES ? kPoints[c] : 0;
}

int32_t stHitPoints(int32_t c, int32_t kind) {
  // The class is tested before the kind, so even a gun hit earns its 1 point only for classes
  // 0..2, and kBomb and kRocket are never read out of range.
  if (c < 0 || c >= ST_CLASSES) return 0;
  static const int32_t kRocket[ST_CLASSES] = {500, 75, 100}, kBomb[ST_CLASSES] = {1500, 100, 150};
  switch (kind) {
    case ST_KIND_GUN: return 1;
    case ST_KIND_ROCKET: return kRocket[c];
    case ST_KIND_BOMB: return kBomb[c];
    default: return 0;
  }
}

// Points for each shot fired, negative because firing costs score. The gun's fraction is why this
// returns a double: 200 rounds cost 10 points, one rocket or bomb 25.
double stShotPoints(int32_t kind) {
  if (kind == ST_KIND_GUN) return -0.05;
  return kind == ST_KIND_ROCKET || kind == ST_KIND_BOMB ? -25.0 : 0.0;
}

int32_t stHitTakenPoints() { return -10; }
int32_t stSuccessPoints() { return 500; }
int32_t stType4SuccessPoints() { return 2500; }
int32_t stType4FailurePoints() { return -250; }

int32_t stMissionType() { return gStats.script.missionType; }


void stShowResults() {
  int32_t type = stMissionType();
  // The type comes unchecked from the loaded record, so it is tested before it reaches the
  // interface.
  if (type < 0 || type >= ST_MISSION_TYPES) return;
  gAiImports.openResultsPanel(type);
}
