/*
 * Turns the text of a control script into a time-ordered list of events and plays it into the
 * flight model. labParseScript has labCheckEvent test each event and refuses the script at the
 * first bad line, so apply() converts the values without checking them again. labApplyDue, called
 * before each step, moves the script's next index forward and hands the due events to apply(),
 * which sets the globals gFlightCtrl and gOwnPlane or calls the flight code. A new setting needs a
 * branch in both labCheckEvent and apply(), as apply() passes over a name it does not know.
 */
#include "script.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "flight/chute.h"
#include "flight/controls.h"
#include "flight/easy_mode.h"
#include "flight/flight_ctrl.h"
#include "flight/fm_state.h"
#include "flight/fm_step.h"
#include "flight/plane_record.h"
#include "flight/shake.h"

// A whole number within the range, or false.
static bool number(const std::string& text, int minimum, int maximum, int* out) {
  char* end = nullptr;
  // strtol pins a number too large for a long to the limit of the type, which the range test then
  // refuses.
  long v = strtol(text.c_str(), &end, 10);
  // Empty text needs its own test: strtol returns 0 for it and leaves end on the terminator, as
  // after a good number.
  if (text.empty() || *end || v < minimum || v > maximum) return false;
  *out = (int)v;
  return true;
}

// A finite decimal number, or false (nan and inf are refused).
static bool decimal(const std::string& text, double* out) {
  char* end = nullptr;
  *out = strtod(text.c_str(), &end);
  return !text.empty() && !*end && std::isfinite(*out);
}

static bool onOff(const std::string& text, int* out) {
  if (text == "on" || text == "down") return *out = 1, true;
  if (text == "off" || text == "up") return *out = 0, true;
  return false;
}

// The rule for each setting: the count of values and their check.
bool labCheckEvent(const ScriptEvent& e, std::string* why) {
  const std::string& s = e.setting;
  const auto& v = e.values;
  int i = 0;
  double d = 0;
  auto count = [&](size_t n) {
    if (v.size() == n) return true;
    *why = s + " takes " + std::to_string(n) + " value(s)";
    return false;
  };
  // Returns false so that it can close a chain: count(1) && (number(...) || fail(...)) keeps
  // count's message when the count is wrong and sets this one when the value is.
  auto fail = [&](const char* what) {
    *why = s + ": " + what;
    return false;
  };
  if (s == "stick") {
    if (!count(2)) return false;
    if (!number(v[0], -1000, 1000, &i) || !number(v[1], -1000, 1000, &i)) return fail("values are -1000..1000");
    return true;
  }
  if (s == "elevator" || s == "aileron" || s == "rudder")
    return count(1) && (number(v[0], -1000, 1000, &i) || fail("the value is -1000..1000"));
  if (s == "throttle") return count(1) && (number(v[0], 0, 1000, &i) || fail("the value is 0..1000"));
  if (s == "flaps") return count(1) && (number(v[0], 0, 4, &i) || fail("the position is 0..4"));
  if (s == "gear" || s == "brakes" || s == "wep" || s == "divebrake" || s == "easy")
    return count(1) && (onOff(v[0], &i) || fail("the value is on/off (gear up/down)"));
  if (s == "auto")
    return count(1) && ((v[0] == "level" || v[0] == "angle" || v[0] == "speed" || v[0] == "off") ||
                        fail("the mode is level, angle, speed or off"));
  if (s == "engine") {
    if (!count(2)) return false;
    if (v[0] != "all" && !number(v[0], 1, 4, &i)) return fail("the engine is 1..4 or all");
    return onOff(v[1], &i) || fail("the value is on or off");
  }
  if (s == "trim") {
    if (!count(2)) return false;
    if (v[0] != "elevator" && v[0] != "rudder" && v[0] != "aileron") return fail("trim elevator, rudder or aileron");
    return decimal(v[1], &d) || fail("the trim is a number");
  }
  if (s == "climbspeed") return count(1) && (number(v[0], 0, 1000, &i) || fail("the speed is 0..1000 mph"));
  if (s == "end" || s == "eject" || s == "ballast" || s == "baydoors") return count(0);
  if (s == "wind") {
    if (!count(3)) return false;
    for (const std::string& w : v)
      if (!number(w, -500, 500, &i)) return fail("the components are -500..500 ft/s");
    return true;
  }
  if (s == "shake") {
    if (!count(3)) return false;
    // decimal() has to run before d <= 0 is tested, as it fills d.
    if (!number(v[0], 0, 600000, &i) || !number(v[1], 0, 10000, &i) || !decimal(v[2], &d) || d <= 0)
      return fail("duration 0..600000 ms, strength 0..10000, gust period above 0 ms");
    return true;
  }
  *why = "unknown setting \"" + s + "\"";
  return false;
}

bool labParseScript(const std::string& text, Script* script, std::string* why) {
  std::istringstream in(text);
  std::string line;
  // n counts blank and comment lines too, so a message gives the line number within the file.
  for (int n = 1; std::getline(in, line); n++) {
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    std::string time;
    if (!(words >> time)) continue;
    ScriptEvent e;
    e.line = n;
    std::string w;
    if (!decimal(time, &e.time) || e.time < 0 || !(words >> e.setting)) {
      *why = "line " + std::to_string(n) + ": expected \"<seconds> <setting> <values>\"";
      return false;
    }
    while (words >> w) e.values.push_back(w);
    std::string reason;
    if (!labCheckEvent(e, &reason)) {
      *why = "line " + std::to_string(n) + ": " + reason;
      return false;
    }
    script->events.push_back(e);
  }
  // Stable, so events of the same time stay in file order and the later line wins: "1 throttle
  // 500" followed by "1 throttle 800" leaves 800. labApplyDue relies on the order by time.
  std::stable_sort(script->events.begin(), script->events.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.time < b.time; });
  return true;
}

// Switches an auto-trim mode on: off first, then the mode's command.
static void autoMode(const std::string& mode) {
  // "level" asked for while a mode is on takes two calls, this one to clear the mode and the next
  // to set it; a single call would leave the auto-trim off. "off" matches none of the lines below
  // and is done here.
  if (gFmFlight.autoTrimMode) fcAutoTrimLevel();  // any mode: switches it off
  if (mode == "level") fcAutoTrimLevel();
  if (mode == "angle") fcAutoTrimAngle();
  if (mode == "speed") fcAutoTrimSpeed();
}

static int apply(const ScriptEvent& e) {
  FlightCtrl& c = gFlightCtrl;
  PlaneRecord& p = gOwnPlane;
  const auto& v = e.values;
  const std::string& s = e.setting;
  if (s == "stick") {
    // The stick counts right as positive and the raw aileron value counts left, hence the sign:
    // "stick 300 200" sets aileron -300 and elevator 200.
    svSet(&c.aileron, -atoi(v[0].c_str()));
    svSet(&c.elevator, atoi(v[1].c_str()));
  } else if (s == "elevator" || s == "aileron" || s == "rudder") {
    StateVar* var = s == "elevator" ? &c.elevator : s == "aileron" ? &c.aileron : &c.rudder;
    svSet(var, atoi(v[0].c_str()));
  } else if (s == "throttle") {
    svSet(&c.throttle, atoi(v[0].c_str()));
  } else if (s == "flaps") {
    svSetClamped(&p.flaps, atoi(v[0].c_str()));
  } else if (s == "gear") {
    // The command flips the gear, so it is sent only when the wanted position differs from the
    // present one; "gear down" with the gear already down does nothing.
    if ((v[0] == "down") != (p.gearDown.value != 0)) fcToggleGear();
  } else if (s == "brakes") {
    svSet(&c.wheelBrakes, v[0] == "on");
  } else if (s == "wep") {
    fcSetWep(v[0] == "on");
  } else if (s == "divebrake") {
    svSet(&c.diveBrake, v[0] == "on");
  } else if (s == "auto") {
    autoMode(v[0]);
  } else if (s == "engine") {
    int on = v[1] == "on";
    // "all" stops at the type's engineCount. A single engine is numbered from 1 in the script, so
    // "engine 2 off" reaches index 1.
    for (int i = 0; i < kMaxEngines; i++)
      if (v[0] == "all" ? i < p.engineCount : i == atoi(v[0].c_str()) - 1) fcSetEngine(i, on);
  } else if (s == "trim") {
    double t = strtod(v[1].c_str(), nullptr);
    if (v[0] == "elevator") fcSetElevatorTrim(t);
    if (v[0] == "rudder") fcSetRudderTrim(t);
    if (v[0] == "aileron") fcSetAileronTrim(t);
  } else if (s == "climbspeed") {
    fmSetClimbSpeed(atoi(v[0].c_str()));
  } else if (s == "easy") {
    fmSetDweebMode(v[0] == "on");
  } else if (s == "eject" || s == "ballast") {
    // The key's three presses.
    for (int n = 0; n < 3; n++) s == "eject" ? (void)fcEject() : fcEmergencyBallast();
  } else if (s == "baydoors") {
    fcToggleBayDoors();
  } else if (s == "wind") {
    fcSetWind(atoi(v[0].c_str()), atoi(v[1].c_str()), atoi(v[2].c_str()));
  } else if (s == "shake") {
    fmStartShake(atoi(v[0].c_str()), atoi(v[1].c_str()), strtod(v[2].c_str(), nullptr));
  } else if (s == "end") {
    return 1;
  }
  return 0;
}

int labApplyDue(Script* script, double time) {
  // An "end" does not cut the loop short: events due at the same time after it are still applied,
  // and the result stays 1.
  int ended = 0;
  // The small margin allows for n * 0.04 - 0.04 landing a hair under the time in the script, which
  // would put the event off by a step. next keeps its place between calls, so no event is applied
  // twice.
  while (script->next < script->events.size() && script->events[script->next].time <= time + 1e-9)
    ended |= apply(script->events[script->next++]);
  return ended;
}
