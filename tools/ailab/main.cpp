// ailab: flies drones with their pilots headless over the generated terrain
// in 40 ms steps and prints a CSV trace.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ai_lab.h"
#include "flight/misc_file.h"
#include "scenarios.h"
#include "tool_cli.h"

static const char kUsage[] =
    "usage: ailab --scenario NAME [--type TYPE] [--seed S] [--seconds N] [options]\n"
    "       ailab --list\n"
    "\n"
    "Flies a scenario's drones, each with its pilot, orders and the seed, over\n"
    "the generated terrain tvawt3 in 40 ms steps; their shots fly and hit\n"
    "through the weapons. Prints a CSV trace on standard output: a header row,\n"
    "then per drone and step: time (s), drone, aircraft type, side, position\n"
    "(ft), altitude and height above the ground (ft), pitch, roll and compass\n"
    "heading (degrees), speed (mph), the maneuver stack, the target's pilot id\n"
    "(-1 none), the range to the target, slot or waypoint (ft), shots fired,\n"
    "hits scored and whether it is alive. The same seed gives the same trace.\n"
    "\n"
    "options:\n"
    "  --list           the scenarios, one a line, and stop\n"
    "  --scenario NAME  the scenario to fly\n"
    "  --type TYPE      the aircraft type of drone 0 (default: the scenario's)\n"
    "  --seed S         the seed of every random draw (default 1)\n"
    "  --seconds N      the run's length (default: the scenario's)\n"
    "  --every S        seconds between two rows of a drone (default 0.04)\n"
    "  --dir DIR        the program folder with MISC.BIN, def3d.trn and\n"
    "                   tvawt3.trn (default: .)\n"
    "  --events         the radio lines on standard error, with their times\n"
    "  -h, --help       this text\n"
    "  --version        the version\n";

static int usageError(const std::string& why) { return tlUsageError("ailab", kUsage, why); }

// Accepts the text only when strtod consumed all of it: "12x" leaves a rest, an empty string has
// nothing to read, and "inf" or "nan" fail the finite test. "1e3" passes as 1000. On false, out
// may still have been written.
static bool number(const char* text, double* out) {
  char* end = nullptr;
  *out = strtod(text, &end);
  return *text && !*end && std::isfinite(*out);
}

int main(int argc, char** argv) {
  // Looks at the first argument alone; --help further along ends up as an unknown argument in the
  // loop below.
  int standard = tlStandardOption(argc, argv, "ailab", kUsage);
  if (standard >= 0) return standard;
  std::string scenarioName, type, dir = ".";
  // A negative length means that none was given. The option itself accepts only values above 0, so
  // the two cannot be confused.
  double seed = 1, seconds = -1, every = 0.04;
  bool list = false, events = false;
  for (int i = 1; i < argc; i++) {
    std::string a = argv[i];
    // Steps i on to the value, so the loop does not see it again as an option. The word is taken
    // as it is: "--type --list" makes "--list" the type.
    auto next = [&](const char** out) {
      if (i + 1 >= argc) return false;
      *out = argv[++i];
      return true;
    };
    const char* v = nullptr;
    if (a == "--list") {
      list = true;
    } else if (a == "--events") {
      events = true;
    } else if (a == "--scenario" || a == "--type" || a == "--dir") {
      if (!next(&v)) return usageError(a + " needs a value");
      (a == "--scenario" ? scenarioName : a == "--type" ? type : dir) = v;
    } else if (a == "--seed" || a == "--seconds" || a == "--every") {
      double n;
      if (!next(&v) || !number(v, &n)) return usageError(a + " needs a number");
      if (a == "--seed") {
        // A double holds each whole number in this range exactly, so the later cast to uint32_t
        // loses nothing.
        if (n < 0 || n > 4294967295.0 || n != std::floor(n)) return usageError("--seed takes a whole number 0..4294967295");
        seed = n;
      } else if (a == "--seconds") {
        if (n <= 0 || n > 86400) return usageError("--seconds takes 0 < N <= 86400");
        seconds = n;
      } else {
        // The lower bound is one step. It keeps rowEvery at 1 or more, and the remainder in the
        // flying loop would divide by zero otherwise.
        if (n < 0.04 || n > 3600) return usageError("--every takes 0.04..3600 seconds");
        every = n;
      }
    } else {
      return usageError("unknown argument \"" + a + "\"");
    }
  }
  int count = 0;
  const Scenario* all = labScenarios(&count);
  // Answered before the data is opened, so listing works without a program folder.
  if (list) {
    for (int i = 0; i < count; i++) printf("%s\n", all[i].name);
    return TOOL_OK;
  }
  if (scenarioName.empty()) return usageError("no --scenario (--list names them)");
  const Scenario* s = labFindScenario(scenarioName.c_str());
  if (!s) {
    std::string names;
    for (int i = 0; i < count; i++) names += std::string(" ") + all[i].name;
    return usageError("no scenario \"" + scenarioName + "\"; the scenarios are:" + names);
  }
  if (type.empty()) type = s->defaultType;
  if (seconds < 0) seconds = s->defaultSeconds;

  std::string why;
  if (!AiLab::Open(dir, &why)) return tlFailure("ailab", why);
  // Created after Open, because the lab's work needs the loaded data and the installed weapon
  // hooks.
  AiLab lab;
  lab.Start((uint32_t)seed);
  if (!s->setup(lab, type.c_str())) {
    std::string types;
    // Builds the help for a refused type, leaving out airships and kind 2. strnlen bounds the
    // read, as a name may fill its field with no terminator.
    for (int i = 0; i < kMaxPlaneTypes; i++)
      if (gPlaneTypes[i].present && gPlaneTypes[i].kind != kKindAirship && gPlaneTypes[i].kind != 2)
        types += " " + std::string(gPlaneTypes[i].name, strnlen(gPlaneTypes[i].name, sizeof gPlaneTypes[i].name));
    return tlFailure("ailab", "no aircraft type \"" + type + "\" to fly " + scenarioName + "; the types are:" + types);
  }
  AiLab::PrintHeader(stdout);
  // Times become whole steps, rounded to the nearest: 60 s gives 1500 steps, and a row every
  // second means every 25th step. A length under half a step, such as 0.01 s, gives 0 steps and so
  // just the starting row.
  int64_t steps = std::llround(seconds / 0.04), rowEvery = std::llround(every / 0.04);
  size_t printedLines = 0;
  // The state before the first step, at time 0.00.
  lab.PrintRows(stdout);
  for (int64_t n = 1; n <= steps; n++) {
    // Runs ahead of the step, so an order given here already takes effect in it.
    if (s->everyStep) s->everyStep(lab);
    lab.Step();
    // The last step is printed even off the interval: 2.2 s with a row every second prints steps
    // 0, 25, 50 and 55.
    if (n % rowEvery == 0 || n == steps) lab.PrintRows(stdout);
    // printedLines remembers how far the list has been written, so no line appears twice. Lines
    // that came up during setup are written after the first step.
    if (events)
      for (; printedLines < lab.lines.size(); printedLines++) fprintf(stderr, "%s\n", lab.lines[printedLines].c_str());
  }
  return TOOL_OK;
}
