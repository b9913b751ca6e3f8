// The offline mission statistics: the counters, the figures drawn from them,
// the point values and the score of each mission type.
#include "ai/stats.h"

#include <cmath>

#include "ai/ai_imports.h"
#include "ai/offline.h"
#include "core/steplog.h"

namespace {

// The mission type and time limit are copies taken at stReset, so the score keeps to the type the
// counting began with. The enabled flag is outside the counters and survives a reset.
struct Stats {
  StCounters counters;
  int32_t missionType;
  int32_t timeLimitOn;
  int32_t enabled;
};
Stats gStats;

bool kindOk(int32_t kind) { return kind >= 0 && kind < ST_KINDS; }
bool classOk(int32_t c) { return c >= 0 && c < ST_CLASSES; }

int32_t sum(const int32_t* values, int n) {
  int32_t s = 0;
  for (int i = 0; i < n; i++) s += values[i];
  return s;
}

// The shots of a kind, 9 for every kind.
int32_t shotsOf(const StCounters& c, int32_t kind) {
  if (kind == ST_ALL_KINDS) return sum(c.shots, ST_KINDS);
  return kindOk(kind) ? c.shots[kind] : 0;
}

int32_t targetHitsOf(const StCounters& c, int32_t targetClass, int32_t kind) {
  // The sum over all classes calls this again for each class, which also handles a request for all
  // kinds.
  if (targetClass == ST_ALL_CLASSES) {
    int32_t s = 0;
    for (int32_t k = 0; k < ST_CLASSES; k++) s += targetHitsOf(c, k, kind);
    return s;
  }
  if (!classOk(targetClass)) return 0;
  if (kind == ST_ALL_KINDS) return sum(c.targetHits[targetClass], ST_KINDS);
  return kindOk(kind) ? c.targetHits[targetClass][kind] : 0;
}

// The points of the hits and kills of one class, with the class's weights.
int32_t classPoints(const StCounters& c, int32_t targetClass) {
  // The class is not checked here, so callers must pass a valid one.
  const int32_t* h = c.targetHits[targetClass];
  return stKillPoints(targetClass) * c.kills[targetClass] + stHitPoints(targetClass, ST_KIND_GUN) * h[ST_KIND_GUN] +
         stHitPoints(targetClass, ST_KIND_ROCKET) * h[ST_KIND_ROCKET] +
         stHitPoints(targetClass, ST_KIND_BOMB) * h[ST_KIND_BOMB];
}

// What the shots cost: the gun rounds' share toward zero.
int32_t shotCost(const StCounters& c) {
  // The shot points are negative, so the cost is added to a score. 30 gun rounds give -1.5, cut to
  // -1; each rocket or bomb gives -25.
  return (int32_t)std::trunc(stShotPoints(ST_KIND_GUN) * c.shots[ST_KIND_GUN]) +
         (int32_t)stShotPoints(ST_KIND_ROCKET) * c.shots[ST_KIND_ROCKET] +
         (int32_t)stShotPoints(ST_KIND_BOMB) * c.shots[ST_KIND_BOMB];
}

// With nothing counted the average is 0 rather than a division by zero.
double average(double total, int32_t count) { return count > 0 ? total / count : 0.0; }

// The percentage by which an average passes its limit, 0 below it.
double excess(double value, double limit) { return value > limit ? (value - limit) * 100 / limit : 0.0; }

}  // namespace

// ---- Counting ----

void stCountShot(int32_t kind) {
  // An unknown kind is dropped, as it would index past the array. The enabled flag is not
  // consulted here or in the other counters.
  if (kindOk(kind)) gStats.counters.shots[kind]++;
}

void stCountHit(int32_t kind) {
  if (kindOk(kind)) gStats.counters.hits[kind]++;
}

void stCountTargetHit(int32_t targetClass, int32_t kind, int32_t damage) {
  if (!classOk(targetClass) || !kindOk(kind)) return;
  gStats.counters.targetHits[targetClass][kind]++;
  // Only bombs on ground targets and ships add damage, the same hits by which stDamagePerBombHit
  // divides.
  if (kind == ST_KIND_BOMB && targetClass != ST_CLASS_AIRCRAFT) gStats.counters.bombDamage += damage;
}

void stCountKill(int32_t targetClass) {
  if (classOk(targetClass)) gStats.counters.kills[targetClass]++;
}

// Kind comes before class here, the reverse of stCountTargetHit. A kill counts even when the kind
// is unknown, and no bomb damage is added.
void stCountPlayerHit(int32_t kind, int32_t targetClass, int32_t killed) {
  if (!classOk(targetClass)) return;
  if (kindOk(kind)) gStats.counters.targetHits[targetClass][kind]++;
  if (killed) gStats.counters.kills[targetClass]++;
}

void stCountHitTaken() { gStats.counters.hitsTaken++; }

void stRecordTouchdown(double airspeedMph, double sinkRate) {
  StCounters& c = gStats.counters;
  c.touchdowns++;
  // One infinite or NaN value would spoil the sum for good, so it is left out, though the
  // touchdown still counts in the average's divisor.
  if (std::isfinite(airspeedMph)) c.touchdownSpeedSum += airspeedMph;
  if (std::isfinite(sinkRate)) c.sinkRateSum += sinkRate;
}

void stCountGroundContact() { gStats.counters.groundContacts++; }

// The flags are independent: one damaged landing on a runway raises all three counters.
void stCountLanding(int onRunway, int damaged) {
  StCounters& c = gStats.counters;
  c.landings++;
  if (onRunway) c.runwayLandings++;
  if (damaged) c.damagedLandings++;
}

// ---- Reading ----

int32_t stShots(int32_t kind) { return shotsOf(gStats.counters, kind); }
int32_t stHits(int32_t kind) {
  if (kind == ST_ALL_KINDS) return sum(gStats.counters.hits, ST_KINDS);
  return kindOk(kind) ? gStats.counters.hits[kind] : 0;
}
int32_t stTargetHits(int32_t c, int32_t kind) { return targetHitsOf(gStats.counters, c, kind); }
int32_t stKills(int32_t c) {
  if (c == ST_ALL_CLASSES) return sum(gStats.counters.kills, ST_CLASSES);
  return classOk(c) ? gStats.counters.kills[c] : 0;
}
int32_t stHitsTaken() { return gStats.counters.hitsTaken; }
int32_t stTouchdowns() { return gStats.counters.touchdowns; }
int32_t stLandings() { return gStats.counters.landings; }
// These are the landings that stCountLanding got with onRunway set.
int32_t stCarrierLandings() { return gStats.counters.runwayLandings; }
int32_t stFlaggedLandings() { return gStats.counters.damagedLandings; }

double stHitPercent(int32_t kind, int32_t targetClass) {
  const StCounters& c = gStats.counters;
  int32_t shots = shotsOf(c, kind);
  if (shots <= 0) return 0.0;
  double p = targetHitsOf(c, targetClass, kind) * 100.0 / shots;
  // Hits can outnumber shots, as the two are counted separately: 3 hits from 2 shots would be 150
  // and are shown as 100.
  return p > 100 ? 100.0 : p;
}

// A fraction, not a percentage, and not capped: 3 hits from 4 bombs give 0.75. Bomb hits on
// aircraft are left out.
double stBombAccuracy() {
  const StCounters& c = gStats.counters;
  int32_t shots = c.shots[ST_KIND_BOMB];
  return shots > 0 ? (double)(c.targetHits[ST_CLASS_GROUND][ST_KIND_BOMB] + c.targetHits[ST_CLASS_SHIP][ST_KIND_BOMB]) / shots
                   : 0.0;
}

double stDamagePerBombHit() {
  const StCounters& c = gStats.counters;
  int32_t hits = c.targetHits[ST_CLASS_GROUND][ST_KIND_BOMB] + c.targetHits[ST_CLASS_SHIP][ST_KIND_BOMB];
  return hits > 0 ? c.bombDamage / hits : 0.0;
}

double stAvgTouchdownSpeed() { return average(gStats.counters.touchdownSpeedSum, gStats.counters.touchdowns); }
double stAvgSinkRate() { return average(gStats.counters.sinkRateSum, gStats.counters.touchdowns); }
// The contacts per touchdown are divided by 3: 6 contacts in 2 touchdowns give 1, which just meets
// the limit.
double stAvgGroundContacts() { return average(gStats.counters.groundContacts, gStats.counters.touchdowns) / 3; }
// An average of 165 against the limit of 150 gives an excess of 10 percent.
double stTouchdownSpeedExcess() { return excess(stAvgTouchdownSpeed(), stTouchdownSpeedLimit()); }
double stSinkRateExcess() { return excess(stAvgSinkRate(), stSinkRateLimit()); }
double stGroundContactExcess() {
  double a = stAvgGroundContacts();
  // The difference is not divided by the limit, which makes no odds while the limit is 1: an
  // average of 1.5 gives 50.
  return a > stGroundContactLimit() ? (a - stGroundContactLimit()) * 100 : 0.0;
}

int32_t stTouchdownSpeedLimit() { return 150; }
int32_t stSinkRateLimit() { return 10; }
int32_t stGroundContactLimit() { return 1; }

int32_t stKillPoints(int32_t c) {
  // The class number is the index, so the order of the values must follow the class constants; the
  // same holds for the hit tables below.
  static const int32_t kPoints[ST_CLASSES] = {1000, 100, 5000};
  return classOk(c) ? kPoints[c] : 0;
}

int32_t stHitPoints(int32_t c, int32_t kind) {
  if (!classOk(c)) return 0;
  static const int32_t kRocket[ST_CLASSES] = {500, 75, 100}, kBomb[ST_CLASSES] = {1500, 100, 150};
  switch (kind) {
    case ST_KIND_GUN: return 1;
    case ST_KIND_ROCKET: return kRocket[c];
    case ST_KIND_BOMB: return kBomb[c];
    default: return 0;
  }
}

// A gun round costs a twentieth of a point, hence the double: 20 rounds cost one point.
double stShotPoints(int32_t kind) {
  if (kind == ST_KIND_GUN) return -0.05;
  return kind == ST_KIND_ROCKET || kind == ST_KIND_BOMB ? -25.0 : 0.0;
}

int32_t stHitTakenPoints() { return -10; }
int32_t stSuccessPoints() { return 500; }
int32_t stType4SuccessPoints() { return 2500; }
int32_t stType4FailurePoints() { return -250; }

int32_t stShipKillPoints() { return classPoints(gStats.counters, ST_CLASS_SHIP); }

int32_t stScoreOf(int32_t missionType, const StCounters& c) {
  switch (missionType) {
    case 0:
      // One aircraft kill, 40 gun hits on aircraft, 200 rounds, one landing and 3 hits taken give
      // 1000 + 40 - 10 + 500 - 30 = 1500.
      return classPoints(c, ST_CLASS_AIRCRAFT) + classPoints(c, ST_CLASS_GROUND) + classPoints(c, ST_CLASS_SHIP) +
             shotCost(c) + stSuccessPoints() * c.landings + stHitTakenPoints() * c.hitsTaken;
    case 1:
      return classPoints(c, ST_CLASS_AIRCRAFT) + shotCost(c);
    case 2:
      return classPoints(c, ST_CLASS_GROUND) + classPoints(c, ST_CLASS_SHIP) + shotCost(c) +
             stHitTakenPoints() * c.hitsTaken;
    case 3:
      // A hit taken costs 1 point here, not the 10 of types 0 and 2.
      return classPoints(c, ST_CLASS_AIRCRAFT) + shotCost(c) - c.hitsTaken;
    case 4:
      // The terms add up: a runway landing earns 2500 + 500 = 3000, and 2750 if the aircraft was
      // damaged.
      return stType4SuccessPoints() * c.runwayLandings + stSuccessPoints() * c.landings +
             stType4FailurePoints() * c.damagedLandings;
    default:
      return 0;
  }
}

int32_t stScore() { return stScoreOf(gStats.missionType, gStats.counters); }

// ---- Control ----

void stLayOutPanel();

// Clears the counters and takes the mission type and time limit afresh, so the mission has to be
// chosen before this call.
void stReset() {
  gStats.counters = StCounters{};
  gStats.missionType = ofGetMissionType();
  gStats.timeLimitOn = ofTimeLimitOn();
  stLayOutPanel();
}

int stEnable() {
  // A nonzero result here stops the enabling with nothing changed.
  if (ssLogStep("stEnable")) return -1;
  gStats.enabled = 1;
  stReset();
  return 0;
}

int stDisable() {
  // The result is ignored, so disabling always takes effect.
  ssLogStep("stDisable");
  gStats.enabled = 0;
  return 0;
}

int stEnabled() { return gStats.enabled; }
int32_t stMissionType() { return gStats.missionType; }
int32_t stTimeLimitShown() { return gStats.timeLimitOn; }
int stWantsLandingTexts() {
  // Asks for the current mission type, not the copy taken at the last reset.
  int32_t type = ofGetMissionType();
  return type == 0 || type == 4;
}

void stShowResults() {
  int32_t type = gStats.missionType;
  // Without a valid type no panel is opened.
  if (type < 0 || type >= ST_MISSION_TYPES) return;
  gAiImports.openResultsPanel(type);
}

const StCounters& stCounters() { return gStats.counters; }

// Counters and type are replaced together, because stScore reads both; the enabled flag and time
// limit stay.
void stSetCounters(const StCounters& counters, int32_t missionType) {
  gStats.counters = counters;
  gStats.missionType = missionType;
}
