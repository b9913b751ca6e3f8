/*
 * Reads the text files that describe one aircraft type, which share a base path and differ in
 * extension, into a PlaneParams block. pdLoadPlaneText runs the loaders in turn: parameters, power
 * table, control points, WEP curve and loadouts. In each loader -1 means that the file could not
 * be opened, and this stops the whole load. A bad line does not: the loader skips it or stops
 * reading there, and what was stored before stays in the block. A result other than -1 therefore
 * does not mean that the text was free of errors.
 */
#include "aircraft_text.h"

#include <cstring>
#include <string>

#include "flight/param_names.h"
#include "core/fileutil.h"
#include "text_input.h"

static const char kBlanksAndCommas[] = " \t,";

static bool openWith(TextFile* t, std::string& path, const char* base, const char* extension) {
  path = std::string(base) + extension;
  return txOpen(t, path.c_str());
}

// Stores the values of parameter i from tokens; false when one is not a number.
static bool storeParam(TextFile* t, PlaneParams* block, int i, char** values) {
  // Parameters of kind 2 are triples, the rest single values. A value that fails stops the loop,
  // with those before it already stored.
  int n = kParamNames[i].kind == 2 ? 3 : 1;
  for (int k = 0; k < n; k++) {
    double v;
    if (!txNumber(t, values[k], &v)) return false;
    pdPutParam(block, i, k, v);
  }
  return true;
}

int pdLoadPps(const char* base, PlaneParams* block) {
  TextFile t;
  std::string path;
  if (!openWith(&t, path, base, ".pps")) return -1;
  char line[256];
  while (txNextLine(&t, line, sizeof line, true)) {
    char* tok[40];
    int n = txSplit(line, tok, 40, kBlanksAndCommas);
    if (n == 0) continue;
    // Lines carry their own name, so their order is free and a parameter left out keeps the value
    // the block came with.
    int i = pdParamIndexExact(tok[0]);
    if (i < 0) {
      txError("File %s Line Number %d has invalid variable name", path.c_str(), t.line);
      continue;
    }
    // The name counts as a token, hence 4 for a triple and 2 for a single value.
    if (n < (kParamNames[i].kind == 2 ? 4 : 2)) {
      txError("File %s Line Number %d has too few parameters", path.c_str(), t.line);
      continue;
    }
    storeParam(&t, block, i, tok + 1);
  }
  txClose(&t);
  return 0;
}

int pdLoadPp(const char* base, PlaneParams* block) {
  TextFile t;
  std::string path;
  if (!openWith(&t, path, base, ".pp")) return -1;
  char line[256];
  // There are no names in this format: the lines follow the order of kParamNames, so reordering
  // that table changes what a file means. A line with the wrong count still uses up its parameter,
  // which keeps the lines after it in step.
  for (int i = 0; i < kNamedParams; i++) {
    if (!txNextLine(&t, line, sizeof line, true)) {
      txError("%s ends before parameter %s", path.c_str(), kParamNames[i].name);
      break;
    }
    char* tok[3];
    int want = kParamNames[i].kind == 2 ? 3 : 1;
    if (txSplit(line, tok, 3, kBlanksAndCommas) != want) {
      txError("%s line %d: %s needs %d value(s)", path.c_str(), t.line, kParamNames[i].name, want);
      continue;
    }
    storeParam(&t, block, i, tok);
  }
  txClose(&t);
  return 0;
}

int pdLoadPowerTable(const char* base, PlaneParams* block) {
  TextFile t;
  std::string path;
  if (!openWith(&t, path, base, ".ppt")) return -1;
  char line[1024];
  char* tok[kPowerColumns + 1];
  double v;
  if (!txNextLine(&t, line, sizeof line, true) || txSplit(line, tok, 1, kBlanksAndCommas) != 1 ||
      !txNumber(&t, tok[0], &v)) {
    txError("%s: the first line must be the static power factor", path.c_str());
    txClose(&t);
    return 0;
  }
  // Cell [0][0] holds this factor; the values of the altitude rows start at column 1.
  block->powerTable[0][0] = v;
  int count = 0;
  if (txNextLine(&t, line, sizeof line, true)) {
    int n = txSplit(line, tok, kSpeedBreakpoints, kBlanksAndCommas);
    for (int i = 0; i < n && i < kSpeedBreakpoints; i++) {
      long b;
      if (!txInteger(&t, tok[i], &b)) break;
      // The closing negative value is stored and counted as well: "100,200,300,-1" gives a count
      // of 4, and an altitude row must then have 4 values.
      block->speedBreakpoints[count++] = (int32_t)b;
      if (b < 0) break;
    }
  }
  if (count == 0 || block->speedBreakpoints[count - 1] >= 0) {
    txError("%s line %d: the speed breakpoints must end with a negative value within %d entries", path.c_str(), t.line,
            kSpeedBreakpoints);
    txClose(&t);
    return 0;
  }
  block->breakpointCount = count;
  int rows = 0;
  while (txNextLine(&t, line, sizeof line, true)) {
    if (rows == kPowerRows) {
      txError("%s line %d: more than %d altitude rows", path.c_str(), t.line, kPowerRows);
      break;
    }
    int n = txSplit(line, tok, kPowerColumns, kBlanksAndCommas);
    // A row with the wrong count takes no slot, so the next good one moves up into it.
    if (n != count) {
      txError("%s line %d: an altitude row needs %d values, one per breakpoint column", path.c_str(), t.line, count);
      continue;
    }
    for (int c = 0; c < count; c++)
      if (txNumber(&t, tok[c], &v)) block->powerTable[rows][c + 1] = v;
    rows++;
  }
  block->powerRowCount = rows;
  txClose(&t);
  return 0;
}

int pdLoadControlPoints(const char* base, PlaneParams* block) {
  TextFile t;
  std::string path;
  if (!openWith(&t, path, base, ".ppc")) return -1;
  char line[256];
  int points = 0;
  while (txNextLine(&t, line, sizeof line, true)) {
    char* tok[4];
    // The first of the four tokens is not stored; the coordinates are the three after it. Points
    // are numbered by their order among the accepted lines.
    if (txSplit(line, tok, 4, kBlanksAndCommas) < 4) {
      txError("Bad line # %d in control file %s", t.line, path.c_str());
      continue;
    }
    if (points == kControlPoints) {
      txError("%s line %d: more than %d control points", path.c_str(), t.line, kControlPoints);
      break;
    }
    for (int k = 0; k < 3; k++) {
      double v;
      if (txNumber(&t, tok[k + 1], &v)) block->controlPoints[points][k] = v;
    }
    points++;
  }
  txClose(&t);
  return 0;
}

int pdLoadWepCurve(const char* base, PlaneParams* block) {
  TextFile t;
  std::string path;
  if (!openWith(&t, path, base, ".ppw")) return -1;
  char line[256];
  char* tok[3];
  long values[3] = {0, 0, 0};
  if (!txNextLine(&t, line, sizeof line, true) || txSplit(line, tok, 3, kBlanksAndCommas) != 3 ||
      !txInteger(&t, tok[0], &values[0]) || !txInteger(&t, tok[1], &values[1]) || !txInteger(&t, tok[2], &values[2]))
    txError("%s: the first line must be \"available,limit,recovery\"", path.c_str());
  block->wepAvailable = (int32_t)values[0];
  block->wepLimit = (int32_t)values[1];
  block->wepRecovery = (int32_t)values[2];
  block->wepUsed = 0;
  block->wepRecoveryTimer = 0;
  char* texts[3] = {block->wepOnText, block->wepOffText, block->wepRefusedText};
  for (char* text : texts) {
    if (!txNextLine(&t, line, sizeof line, false)) {
      txError("%s: the on, off and refused texts must follow the first line", path.c_str());
      break;
    }
    // The size of wepOnText serves for all three buffers, so they must keep the same length.
    txCopyName(text, sizeof block->wepOnText, line);
  }
  // Entries the file gives no line for stay at 1.0.
  for (double& f : block->wepFactor) f = 1.0;
  int factors = 0;
  while (txNextLine(&t, line, sizeof line, true)) {
    double altitude, factor;
    if (txSplit(line, tok, 2, kBlanksAndCommas) != 2 || !txNumber(&t, tok[0], &altitude) ||
        !txNumber(&t, tok[1], &factor)) {
      txError("%s line %d: expected \"altitude,factor\"", path.c_str(), t.line);
      continue;
    }
    if (factors == kPowerRows) {
      txError("%s line %d: more than %d factors", path.c_str(), t.line, kPowerRows);
      break;
    }
    // The altitude must be a number but is not stored. Factors go by order: the third accepted
    // line fills wepFactor[2].
    block->wepFactor[factors++] = factor;
  }
  txClose(&t);
  return 0;
}

// Reads the station line of 12 or 20 tokens into its entry.
static void readStation(TextFile* t, Loadout* loadout, char** tok, int n) {
  long station;
  if (!txInteger(t, tok[0], &station)) return;
  if (station < 0 || station >= kLoadoutStations) {
    txError("Invalid Hardpnt %ld line %d", station, t->line);
    return;
  }
  // ints is indexed by token position, so slots 0 and 2 to 4 stay unset and must not be read. The
  // twelve common values are read in full before the entry is touched, so a bad one among them
  // leaves it as it was.
  long ints[12];
  double mount[3];
  static const int kIntTokens[] = {1, 5, 6, 7, 8, 9, 10, 11};
  for (int i : kIntTokens)
    if (!txInteger(t, tok[i], &ints[i])) return;
  for (int k = 0; k < 3; k++)
    if (!txNumber(t, tok[2 + k], &mount[k])) return;
  LoadoutEntry& e = loadout->entries[station];
  e.station = (int32_t)station;
  e.flags = (int32_t)ints[1];
  memcpy(e.mount, mount, sizeof mount);
  e.weaponId = (int32_t)ints[5];
  e.rounds = (int32_t)ints[6];
  e.roundsPerRecord = (int32_t)ints[7];
  e.extraValue = (int32_t)ints[8];
  e.firePhase = (int32_t)ints[9];
  e.systemBit = (int32_t)ints[10];
  e.tracerEvery = (int32_t)ints[11];
  if (n == 20) {
    long modes[4];
    double angles[4];
    // Tokens 12 to 19 run: gun position, pitch mode, two pitch limits, heading mode, two heading
    // limits, sight section. An integer and an angle share each pass of the loop without belonging
    // together.
    static const int kTurretInts[] = {12, 13, 16, 19}, kTurretAngles[] = {14, 15, 17, 18};
    for (int i = 0; i < 4; i++)
      if (!txInteger(t, tok[kTurretInts[i]], &modes[i]) || !txNumber(t, tok[kTurretAngles[i]], &angles[i])) return;
    // The file gives the angles in degrees; 90 becomes 1.570795.
    const double toRadians = 3.14159 / 180;
    e.gunPosition = (int32_t)modes[0];
    e.pitchMode = (int32_t)modes[1];
    e.pitchMin = angles[0] * toRadians;
    e.pitchMax = angles[1] * toRadians;
    e.headingMode = (int32_t)modes[2];
    e.headingMin = angles[2] * toRadians;
    e.headingMax = angles[3] * toRadians;
    e.sightSection = (int32_t)modes[3];
  } else if (e.flags & 0x10) {
    txError("Auto gun with out traverse info %ld line %d", station, t->line);
  }
  // Stations may come in any order: 5 and then 2 leaves a count of 6, and the gaps are entries
  // zeroed by pdLoadPpg.
  if (loadout->entryCount < station + 1) loadout->entryCount = (int32_t)station + 1;
}

int pdLoadPpg(const char* base, Loadout loadouts[kMaxLoadouts]) {
  memset(loadouts, 0, sizeof(Loadout) * kMaxLoadouts);
  TextFile t;
  std::string path;
  if (!openWith(&t, path, base, ".ppg")) return -1;
  char line[256];
  Loadout* current = nullptr;
  int highest = -1;
  while (txNextLine(&t, line, sizeof line, true)) {
    char* tok[32];
    // Split at commas alone, so a loadout name may hold blanks.
    int n = txSplit(line, tok, 32, ",");
    if (n == 3) {
      long number;
      // Cleared before the number is checked, so stations under a bad loadout line are refused
      // instead of landing in the loadout before it.
      current = nullptr;
      if (!txInteger(&t, tok[1], &number)) continue;
      if (number < 0 || number >= kMaxLoadouts) {
        txError("Invalid loadout %ld (%s line %d)", number, path.c_str(), t.line);
        continue;
      }
      current = &loadouts[number];
      txCopyName(current->name, sizeof current->name, tok[2]);
      if (number > highest) highest = (int)number;
    } else if (n == 12 || n == 20) {
      if (!current)
        txError("%s line %d: a station line before its loadout line", path.c_str(), t.line);
      else
        readStation(&t, current, tok, n);
    } else {
      txError("Error int file %s line %d", path.c_str(), t.line);
    }
  }
  txClose(&t);
  // The highest number plus one, not the number of loadout lines: loadouts 0 and 3 give 4, with 1
  // and 2 left empty.
  return highest + 1;
}

int pdLoadPlaneText(const char* base, PlaneParams* block) {
  std::string pps = std::string(base) + ".pps";
  // The named form is preferred when a type has both files.
  int result = utFileExists(pps.c_str()) ? pdLoadPps(base, block) : pdLoadPp(base, block);
  if (result < 0) return -1;
  // A type described physically (".ppa") gets its power table from that
  // description instead of a ".ppt".
  bool physical = utFileExists((std::string(base) + ".ppa").c_str());
  if ((!physical && pdLoadPowerTable(base, block) < 0) || pdLoadControlPoints(base, block) < 0) return -1;
  if (pdLoadWepCurve(base, block) < 0) return -1;
  // This loader returns a count, so 0 is a good result here: a type without loadouts.
  int loadouts = pdLoadPpg(base, block->loadouts);
  if (loadouts < 0) return -1;
  block->loadoutCount = loadouts;
  return 0;
}
