// The flight laboratory's control script: a text file of timed settings,
// one a line, "<seconds> <setting> <values>", '#' starting a comment:
//   stick X Y        stick right X and back Y, -1000..1000
//   elevator V / aileron V / rudder V   the raw control values (aileron
//                    positive = stick left, rudder positive = right pedal)
//   throttle V       0..1000
//   flaps N          0..4
//   gear up|down     brakes on|off     wep on|off     divebrake on|off
//   auto level|angle|speed|off         the auto-trim modes
//   engine N|all on|off                engines 1..4
//   trim elevator|rudder|aileron V     a trim value
//   climbspeed MPH   the indicated speed the "speed" auto-trim mode holds
//   easy on|off      the simplified flight model
//   eject            the eject key pressed three times: bail out, or under
//                    the parachute pull the ripcord
//   ballast          the emergency-ballast key pressed three times (airships)
//   baydoors         opens or closes the bomb-bay doors
//   wind X Y Z       the arena wind, ft/s in the flight model's axes
//   shake MS S P     turbulence for MS ms, gusts up to S / 10 ft/s every P ms
//   end              ends the run
// Settings apply at the first step at or after their time, in file order.
#pragma once
#include <string>
#include <vector>

struct ScriptEvent {
  double time;
  std::string setting;
  std::vector<std::string> values;
  int line;
};

struct Script {
  std::vector<ScriptEvent> events;  // in time order (stable)
  size_t next = 0;                  // first event not yet applied
};

// Parses the script text; false with the reason (and line) in *why.
bool labParseScript(const std::string& text, Script* script, std::string* why);
// Checks one event's values; false with the reason.
bool labCheckEvent(const ScriptEvent& event, std::string* why);
// Applies every event due at the time; returns 1 when an "end" was applied.
int labApplyDue(Script* script, double time);
