// missionlab: flies an offline mission headless, as the program's frame runs
// it, and writes its event trace.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "mission_lab.h"
#include "tool_cli.h"

// The ranges here repeat those in the option table and the checks in main, and the trace format
// repeats what MissionLab writes, so a change there needs one here.
static const char kUsage[] =
    "usage: missionlab --mission TYPE [--level N] [--seed S] [--minutes M] [--trace FILE] [options]\n"
    "\n"
    "Flies an offline mission over the generated terrain tvawt3 in 40 ms frames\n"
    "of the frame clock, with no display and no sound: the player's aircraft on\n"
    "the flight model with no hand on the controls, the offline game with its\n"
    "drones, their pilots, shots and hits. The mission types are 0 (drones on\n"
    "circuits round the fields), 1 (dogfight), 2 (target practice), 3 (bomber\n"
    "intercept) and 4 (landing practice); the levels 0 to 2.\n"
    "\n"
    "The trace (one line an event, CSV): time in seconds, then\n"
    "  event,TEXT          a console line: radio, kills, \"pk\", the time limit\n"
    "  count,kills=N landings=N   the counts when they change\n"
    "  pos,WHO,TYPE,SIDE,X,Y,ALTITUDE,AGL,ALIVE,MPH,MANEUVERS   every aircraft once a\n"
    "                      second (feet, miles an hour, a drone's maneuver stack)\n"
    "  end,reason=N        the end of the flight (13: out of time)\n"
    "  results,type=N      the mission's results panel opened at the end\n"
    "A summary line follows on standard output. The same options give the same\n"
    "trace, byte for byte.\n"
    "\n"
    "options:\n"
    "  --mission TYPE        the mission type 0..4 (required)\n"
    "  --level N             the level 0..2 (default 0)\n"
    "  --seed S              the seed of every random draw (default 1)\n"
    "  --minutes M           simulated minutes at most (default 3)\n"
    "  --trace FILE          where the trace goes (default: none; - for standard output)\n"
    "  --wingmen N           the player's wingmen 0..3 (default 2)\n"
    "  --time-limit MIN      the mission's time limit in minutes (default: none)\n"
    "  --plane TYPE          the player's aircraft (default SPIT5)\n"
    "  --field N             the field the player starts from (default 1)\n"
    "  --friendly-groups N   friendly groups beside the player's flight (default: the level's)\n"
    "  --enemy-groups N      exactly N enemy groups, none hunting the player\n"
    "                        (default: the level's)\n"
    "  --enemy-members N     drones in each enemy group (default: the level's)\n"
    "  --friendly-members N  drones in each friendly group (default: the level's)\n"
    "  --protect on|off      on: the player takes no damage, so the mission runs its\n"
    "                        whole time (default off)\n"
    "  --dir DIR             the program folder with MISC.BIN, def3d.trn and tvawt3.trn\n"
    "                        (default: .)\n"
    "  -h, --help            this text\n"
    "  --version             the version\n";

static int usageError(const std::string& why) { return tlUsageError("missionlab", kUsage, why); }

// Takes the text only if all of it is a decimal number within lo..hi: "3x" stops at the x and is
// refused, as is an empty text. A number too large for long comes back from strtol as the largest
// long, which is above the limits used here. On failure *out is not touched.
static bool wholeNumber(const char* text, long lo, long hi, long* out) {
  char* end = nullptr;
  long v = strtol(text, &end, 10);
  if (!*text || *end || v < lo || v > hi) return false;
  *out = v;
  return true;
}

int main(int argc, char** argv) {
  // A result of 0 or more is the exit code. This has to come before the loop below, which would
  // refuse a lone -h for want of a value.
  int standard = tlStandardOption(argc, argv, "missionlab", kUsage);
  if (standard >= 0) return standard;
  MissionSettings s;
  bool typeGiven = false;
  double minutes = 3;
  std::string trace, dir = ".";
  // Ties an option to its inclusive range and to the setting it fills, so another whole-number
  // option needs only a row in the table.
  struct IntOption {
    const char* name;
    long lo, hi;
    int32_t* target;
  };
  long seed = 1;
  const IntOption ints[] = {
      {"--mission", 0, 4, &s.type},          {"--level", 0, 2, &s.level},
      {"--wingmen", 0, 3, &s.wingmen},       {"--time-limit", 1, 60, &s.timeLimit},
      {"--field", 1, 99, &s.field},          {"--friendly-groups", 0, 20, &s.friendlyGroups},
      {"--enemy-groups", 0, 20, &s.enemyGroups}, {"--enemy-members", 1, 8, &s.enemyMembers},
      {"--friendly-members", 1, 8, &s.friendlyMembers},
  };
  for (int i = 1; i < argc; i++) {
    std::string a = argv[i];
    // Arguments are taken in pairs, so a last one without a partner is an error whatever it is. An
    // option given twice keeps its later value.
    if (i + 1 >= argc) return usageError(tlIsOption(argv[i]) ? a + " needs a value" : "unknown argument \"" + a + "\"");
    const char* v = argv[++i];
    bool known = false;
    for (const IntOption& o : ints) {
      if (a != o.name) continue;
      long n;
      if (!wholeNumber(v, o.lo, o.hi, &n))
        return usageError(a + " takes a whole number " + std::to_string(o.lo) + ".." + std::to_string(o.hi));
      *o.target = (int32_t)n;
      // Noted apart from the value, because 0 is a valid mission type.
      if (a == "--mission") typeGiven = true;
      known = true;
    }
    if (known) continue;
    if (a == "--seed") {
      char* end = nullptr;
      double n = strtod(v, &end);
      // A double holds whole numbers up to 4294967295 exactly. The comparison with floor refuses
      // 1.5 and also nan, which equals nothing; 1e3 passes as 1000.
      if (!*v || *end || n < 0 || n > 4294967295.0 || n != std::floor(n))
        return usageError("--seed takes a whole number 0..4294967295");
      seed = (long)n;
    } else if (a == "--minutes") {
      char* end = nullptr;
      minutes = strtod(v, &end);
      // Written as a negated test so that nan is refused too.
      if (!*v || *end || !(minutes > 0) || minutes > 1440) return usageError("--minutes takes 0 < M <= 1440");
    } else if (a == "--trace") {
      trace = v;
    } else if (a == "--protect") {
      if (strcmp(v, "on") && strcmp(v, "off")) return usageError("--protect takes on or off");
      s.protect = !strcmp(v, "on");
    } else if (a == "--plane") {
      s.plane = v;
    } else if (a == "--dir") {
      dir = v;
    } else {
      return usageError("unknown argument \"" + a + "\"");
    }
  }
  if (!typeGiven) return usageError("no --mission (0..4)");
  s.seed = (uint32_t)seed;

  std::string why;
  // Done before the trace is opened, since fopen with "w" empties an existing file: a wrong folder
  // leaves the old trace alone. A failure in Start further down does not.
  if (!MissionLab::Open(dir, &why)) return tlFailure("missionlab", why);
  FILE* out = nullptr;
  if (trace == "-") {
    out = stdout;
  } else if (!trace.empty()) {
    out = fopen(trace.c_str(), "w");
    if (!out) return tlFailure("missionlab", "cannot write the trace " + trace + ": " + strerror(errno));
  }
  MissionLab lab;
  if (!lab.Start(s, &why)) {
    if (out && out != stdout) fclose(out);
    return tlFailure("missionlab", why);
  }
  lab.Run(minutes, out);
  // Buffered text may reach the disk only at fclose, so a full disk can first show here. Standard
  // output stays open for the summary line.
  if (out && out != stdout && fclose(out) != 0) return tlFailure("missionlab", "cannot write the trace " + trace);
  const MissionFigures& f = lab.Figures();
  // The time of the first enemy down is filled in once, while it is below 0, so a negative figure
  // means that no enemy drone fell.
  printf("mission %d level %d seed %u: %.1f s, end reason %d, kills %d (kill lines %d, by the player %d), "
         "drones down %d, first enemy down at %.1f s, landings %d, hits taken %d, score %d, enemies left %d, "
         "friends left %d\n",
         (int)s.type, (int)s.level, s.seed, f.seconds, (int)f.endReason, (int)f.playerKills, (int)f.killLines,
         (int)f.playerKillLines, (int)f.droneDeaths, f.firstEnemyDown, (int)f.landings, (int)f.hitsTaken, (int)f.score,
         (int)f.enemiesAlive, (int)f.friendsAlive);
  // The exit code tells that the run was made; how the mission went stands only in the summary and
  // the trace.
  return TOOL_OK;
}
