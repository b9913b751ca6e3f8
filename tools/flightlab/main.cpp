// flightlab: flies one aircraft type of MISC.BIN headless under a control
// script and prints one CSV row per 40 ms step.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "lab.h"
#include "platform/os/pf_file.h"
#include "script.h"
#include "tool_cli.h"

static const char kUsage[] =
    "usage: flightlab --plane NAME [options]\n"
    "\n"
    "Puts aircraft type NAME of MISC.BIN in the air over a flat field at sea\n"
    "level, flies it with the flight model in 40 ms steps and prints one CSV "
    "row\n"
    "per step: time, position (ft), altitude, indicated and true airspeed "
    "(mph),\n"
    "climb (ft/min), pitch, roll (positive = right wing down), compass "
    "heading\n(0.00..359.99), "
    "angle of attack (degrees), load factor (g), sideways load (g, the ball:\n"
    "the change of velocity without gravity along the body's side axis),\n"
    "throttle, fuel fraction, "
    "engine\n"
    "power per engine, flags (G gear down, F flaps, A auto-trim, W "
    "war-emergency\n"
    "power, S stall warning, X aircraft lost, C under the parachute) and the\n"
    "end-of-flight reason.\n"
    "The air start runs the engines at full throttle with the auto-trim "
    "levelling\n"
    "the wings and the gear up; a script changes that.\n"
    "\n"
    "options:\n"
    "  --dir DIR        the program folder holding MISC.BIN and def3d.trn (default: .)\n"
    "  --alt FEET       air-start altitude (default 5000)\n"
    "  --speed MPH      air-start true airspeed (default 200)\n"
    "  --heading DEG    compass heading (default 0)\n"
    "  --fuel FRACTION  fuel load 0..1 (default 1)\n"
    "  --time SECONDS   length of the run (default 60)\n"
    "  --script FILE    control script of timed settings, one a line:\n"
    "                   \"<seconds> <setting> <values>\"; settings: stick X "
    "Y,\n"
    "                   elevator V, aileron V, rudder V, throttle 0..1000,\n"
    "                   flaps 0..4, gear up|down, brakes on|off, wep on|off,\n"
    "                   divebrake on|off, auto level|angle|speed|off,\n"
    "                   engine N|all on|off, trim elevator|rudder|aileron V,\n"
    "                   climbspeed MPH (held by auto speed), easy on|off,\n"
    "                   eject, ballast, baydoors, wind X Y Z (ft/s),\n"
    "                   shake MS STRENGTH PERIOD_MS, end\n"
    "  --field          start parked on the runway, engines off and brakes\n"
    "                   released (--alt and --speed do not apply)\n"
    "  -h, --help       this text\n"
    "  --version        the version\n"
    "\n"
    "An unknown aircraft type is refused with the list of the types in MISC.BIN.\n";

static int fail(const std::string& why) { return tlFailure("flightlab", why); }

static int usageError(const std::string& why) { return tlUsageError("flightlab", kUsage, why); }

// The finite number after an option, or false.
static bool value(int argc, char** argv, int* i, double* out) {
  // With nothing after the option, i stays put and the caller reports the missing number.
  if (*i + 1 >= argc) return false;
  char* end = nullptr;
  *out = strtod(argv[++*i], &end);
  // The first test is for an empty argument, where strtod leaves end on the terminator just as
  // after a full parse. The others refuse trailing text, as in "5000ft", and nan or inf, which
  // strtod accepts.
  return *argv[*i] && !*end && std::isfinite(*out);
}

// A control script is a short text.
static const long long kMaxScriptBytes = 16 << 20;

int main(int argc, char** argv) {
  // A result of 0 or more is the exit status of a run that ends here; a negative one lets the
  // flight go on.
  int standard = tlStandardOption(argc, argv, "flightlab", kUsage);
  if (standard >= 0) return standard;
  LabSetup setup;
  std::string dir = ".", scriptFile;
  double seconds = 60;
  for (int i = 1; i < argc; i++) {
    std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      fputs(kUsage, stdout);
      return 0;
    }
    bool ok = true;
    // As the last word on the line, a text option fails its i + 1 < argc test and falls through to
    // the final else, which tells it from an unknown option.
    if (a == "--plane" && i + 1 < argc)
      setup.plane = argv[++i];
    else if (a == "--dir" && i + 1 < argc)
      dir = argv[++i];
    else if (a == "--script" && i + 1 < argc)
      scriptFile = argv[++i];
    else if (a == "--alt")
      ok = value(argc, argv, &i, &setup.altitude);
    else if (a == "--speed")
      ok = value(argc, argv, &i, &setup.speedMph);
    else if (a == "--heading")
      ok = value(argc, argv, &i, &setup.heading);
    else if (a == "--fuel")
      ok = value(argc, argv, &i, &setup.fuel);
    else if (a == "--time")
      ok = value(argc, argv, &i, &seconds);
    else if (a == "--field")
      setup.field = true;
    else
      return usageError(a == "--plane" || a == "--dir" || a == "--script" ? a + " needs a value"
                        : tlIsOption(a.c_str())                           ? "unknown option " + a
                                                                          : "unexpected argument " + a);
    if (!ok) return usageError(a + " needs a number");
  }
  if (setup.plane.empty()) return usageError("--plane NAME is required");
  // 36000 s is 900000 steps, so the step count below stays well within an int.
  if (seconds <= 0 || seconds > 36000) return usageError("--time must lie above 0 and at most 36000 seconds");
  if (setup.fuel < 0 || setup.fuel > 1) return usageError("--fuel must lie in 0..1");
  if (setup.speedMph < 0 || setup.speedMph > 1000) return usageError("--speed must lie in 0..1000 mph");

  // Read before the change of folder, so a relative --script path counts from where the command
  // was started. A bad script also ends the run before the aircraft is set up.
  Script script;
  if (!scriptFile.empty()) {
    std::string text;
    if (int result = pfReadInputFile(scriptFile.c_str(), kMaxScriptBytes, &text); result != PF_INPUT_OK)
      return fail("cannot read " + scriptFile + ": " + pfInputResultText(result));
    std::string why;
    if (!labParseScript(text, &script, &why)) return fail(scriptFile + ": " + why);
  }
  // labStart looks for its data in the current folder, so the change has to come first. The
  // error_code form reports a missing folder here instead of throwing.
  std::error_code error;
  std::filesystem::current_path(dir, error);
  if (error) return fail("cannot enter the folder " + dir);
  std::string why;
  if (!labStart(setup, &why)) return fail(why);

  labPrintHeader(stdout);
  // Adding 0.5 rounds to the nearest step: 60 s gives 1500 even if the quotient falls just short
  // of it. A --time of 0.01 gives 0.75, cut to 0, and prints the header alone.
  int steps = (int)(seconds / 0.04 + 0.5);
  for (int n = 1; n <= steps; n++) {
    // The time at the end of the step, worked out from n so that rounding errors do not add up
    // over a long run.
    double time = n * 0.04;
    // Settings are applied for the start of the step, before the model moves: one at 1.0 s takes
    // effect in step 26 and shows first in the row for 1.04 s.
    int ended = labApplyDue(&script, time - 0.04);
    LabRow row;
    labStep(time, &row);
    labPrintRow(stdout, row);
    // Tested after printing, so the step that loses the aircraft, or in which "end" falls, still
    // gets its row. Either way the exit status is 0.
    if (row.endReason || ended) break;
  }
  return 0;
}
