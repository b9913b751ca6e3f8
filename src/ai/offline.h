// The offline game and its mission statistics: what a session needs of them.
// Until the offline game is built, offline_stub.cpp notes each call in the
// step log; start and stop answer 0. A call with a result answers as its
// module does on failure while its step is set to fail in the step log
// (ssSetFailingStep), so the failure paths of a session can be followed.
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
