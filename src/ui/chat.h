// The chat line and the dot commands. Every typed line and every command a
// button or a page makes enters through cmSubmitLine: a line beginning with
// "." is a command, any other line is radio chat on the current radio. The
// client carries out its own commands and hands the rest to the game server
// (radio text on channel 1), or in a head-to-head game to the host's
// interpreter.
#pragma once
#include <cstdint>

enum {
  CM_LINE_CHARS = 255,  // a longer line is cut
  CM_TALK_WORD = 127,   // the longest word of a TALK line that is read
  CM_MAX_PLANE = 63,
  CM_MAX_LOADOUT = 7,
  CM_CRASH_VIEW = 6,    // the view state after a crash
};

// End reasons of a flight that the E command reports.
enum { CM_END_EXITED = 1, CM_END_CRASHED = 4, CM_END_DITCHED = 8 };

// Routes one line; the result of the dot interpreter for dot lines, else 0.
int cmSubmitLine(const char* text);
// The interpreter outside a head-to-head game: 0, -1 for a line without a
// keyword, 1 after a refused RADIO channel.
int cmDotCommand(const char* line);

// Gun positions by word (OBS, TAIL, NOSE, LEFT, RIGHT, TOP, BOTTOM; COCKPIT
// too when cockpit is set) or digit 0..6: the position, or -1.
int32_t cmGunPosition(const char* word, int cockpit);

// What the commands reach in the floors above the interface and in the
// flight, weapons and scene: set by the shell at start. A null entry is done
// without (its messages are still printed, its answer taken as 0).
struct DotLinks {
  // The aircraft and the next flight.
  int (*planeExists)(int32_t type);  // 1 when the type is in the aircraft directory
  int (*setPlaneNumber)(int32_t type);
  int32_t (*fieldCount)();
  int (*setStartField)(int32_t field, int32_t spawn);
  int (*placeTowerView)(int32_t kind, int32_t number);
  void (*setFuelFraction)(double fraction);
  int (*setLoadout)(int32_t type, int32_t loadout);
  int32_t (*selectedPlane)();
  // Weapons.
  void (*setDelay)(int32_t ms);
  void (*setSalvo)(int32_t size);
  void (*setConvergence)(int32_t feet);
  int32_t (*shotsFired)();
  int32_t (*hitsScored)();
  int32_t (*stationRounds)();  // rounds left at the current gun position
  // Flight model and views.
  int (*smokeOn)();
  int (*setSmoke)(int on);
  void (*setSmokeInterval)(int32_t interval);
  int (*setClimbSpeed)(int mph);
  int32_t (*setShade)(int32_t on);
  int (*setDweebMode)(int on);
  void (*setMarkedPlayer)(const char* handle);
  int32_t (*viewState)();
  int (*crashed)();
  int (*bailedOut)();
  int (*atRest)();  // on the ground and stopped
  int (*onAirfield)();
  int32_t (*airfieldUnderPlane)();
  void (*playDeath)();
  int (*endFlight)(int reason);
  int (*sendExitFlight)(int reason, int32_t rounds, int32_t hits, int32_t field);
  // Reads flight.cfg into the flight model and weapons and clears the gun
  // stations before an offline flight; gEnterFlight is set after it.
  void (*prepareOfflineFlight)();
  int32_t (*flightKind)();  // 0 a flight of one's own
  int (*takePosition)(int32_t position);
  // Artillery.
  int (*artilleryAllowed)();  // prints its own refusal
  int (*hasAircraftObject)();
  int (*spotNearestBattery)();  // 0 when no battery can fire
  void (*barrage)();
  void (*correct)(int32_t angle16, int32_t distance);
  // The rest.
  void (*setMicGain)(float gain);
  void (*setClock)(int32_t hour, int32_t minute, int32_t second);
  void (*closeSetup)();
  void (*requestQuit)();
  int32_t (*offlineLevel)();
  void (*setOfflineLevel)(int32_t level);
  int32_t (*offlineWingmen)();
  int32_t (*maxOfflineWingmen)();
  void (*setOfflineWingmen)(int32_t count);
};
void cmSetDotLinks(const DotLinks* links);
const DotLinks* cmDotLinks();
