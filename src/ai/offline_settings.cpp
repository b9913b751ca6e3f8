// The practice mission's settings: the Game page and the dot commands set
// them, the offline game reads them.
#include "ai/offline.h"

namespace {

struct OfflineSettings {
  int32_t missionType = 1;
  int32_t level = 0;
  int32_t wingmen = 2;
  int32_t timeLimitMs = 0;
  int32_t timeLimitOn = 0;
};
OfflineSettings gSettings;

constexpr int32_t kMinuteMs = 60000;
constexpr int32_t kMostMinutes = 0x7FFFFFFF / kMinuteMs;

}  // namespace

int32_t ofGetMissionType() { return gSettings.missionType; }
void ofSetMissionType(int32_t type) {
  if (type >= 0 && type < OF_MISSION_TYPES) gSettings.missionType = type;
}

int32_t ofGetLevel() { return gSettings.level; }
void ofSetLevel(int32_t level) {
  if (level >= 0 && level < OF_LEVELS) gSettings.level = level;
}

int32_t ofGetWingmen() { return gSettings.wingmen; }
void ofSetWingmen(int32_t wingmen) {
  if (wingmen >= 0) gSettings.wingmen = wingmen > OF_MAX_WINGMEN ? OF_MAX_WINGMEN : wingmen;
}
int32_t ofMaxWingmen() { return OF_MAX_WINGMEN; }

int32_t ofGetTimeLimit() { return gSettings.timeLimitMs / kMinuteMs; }
void ofSetTimeLimit(int32_t minutes) {
  // A limit too long for the millisecond clock is held at the longest.
  gSettings.timeLimitMs = minutes <= 0 ? 0 : (minutes > kMostMinutes ? kMostMinutes : minutes) * kMinuteMs;
}
int32_t ofTimeLimitOn() { return gSettings.timeLimitOn; }
void ofSetTimeLimitOn(int32_t on) { gSettings.timeLimitOn = on ? 1 : 0; }

void ofResetSettings() { gSettings = OfflineSettings{}; }
