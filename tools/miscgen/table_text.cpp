/*
 * Parses four text sources into the shared tables. Each reader takes lines from a TextFile into a
 * local buffer, has them split in place and converts the tokens, which last only until the next
 * line is read. Most faulty lines and values are reported and passed over, so one run can show
 * several faults. A result other than -1 says only that the file opened; faults in its contents
 * show in gTextErrors, which txError raises.
 */
#include "table_text.h"

#include <cctype>
#include <cstring>

#include "text_input.h"

static const int kDamageRecordBytes = 56;  // one weapon in the damage-table block

static const char kBlanksAndCommas[] = " \t,";

int pdLoadWingLift(const char* path, double curves[kWingCurveCount][kWingCurvePoints]) {
  TextFile t;
  if (!txOpen(&t, path)) return -1;
  // As a parameter, curves is a pointer, so the size has to be spelled out. Degrees the file
  // leaves out stay 0.
  memset(curves, 0, sizeof(double) * kWingCurveCount * kWingCurvePoints);
  char line[1024];
  int curve = -1, points = 0;
  while (txNextLine(&t, line, sizeof line, true)) {
    for (char* c = line; *c; c++) *c = (char)toupper((unsigned char)*c);
    // One slot more than a curve holds: a 61st value on a line is kept, so the loop below reaches
    // it and reports it.
    char* tok[kWingCurvePoints + 1];
    int n = txSplit(line, tok, kWingCurvePoints + 1, kBlanksAndCommas);
    if (n > 0 && strstr(tok[0], "WING")) {
      if (++curve == kWingCurveCount) {
        txError("Wing cnt exceded in file %s", path);
        break;
      }
      points = 0;
      continue;
    }
    if (curve < 0) continue;  // values before the first curve are ignored
    for (int i = 0; i < n && i <= kWingCurvePoints; i++) {
      double v;
      if (points == kWingCurvePoints) {
        txError("Max deg exceded in file %s on wing %d (line %d)", path, curve, t.line);
        break;
      }
      // An unreadable token takes no slot, so the values after it move down one degree.
      if (txNumber(&t, tok[i], &v)) curves[curve][points++] = v;
    }
  }
  txClose(&t);
  return 0;
}

// Reads up to 32 integers of a row line.
static void readRowValues(TextFile* t, char* line, double* strengths, int32_t* links) {
  char* tok[kPlaneParts];
  int n = txSplit(line, tok, kPlaneParts, kBlanksAndCommas);
  // For a longer line txSplit returns 33 but stores only 32 tokens; the cut keeps the loop inside
  // tok.
  if (n > kPlaneParts) {
    txError("%s line %d: more than %d values", t->path, t->line, kPlaneParts);
    n = kPlaneParts;
  }
  for (int i = 0; i < n; i++) {
    long v;
    if (!txInteger(t, tok[i], &v)) continue;
    if (strengths) strengths[i] = (double)v;
    if (links) links[i] = v >= kPlaneParts ? -1 : (int32_t)v;
  }
}

int pdLoadPlanesTxt(const char* path, PlaneTableRow rows[kMaxPlaneTypes]) {
  TextFile t;
  if (!txOpen(&t, path)) return -1;
  char line[256];
  int count = 0;
  while (txNextLine(&t, line, sizeof line, true)) {
    char* tok[40];
    int n = txSplit(line, tok, 40, kBlanksAndCommas);
    if (n != 5) {
      txError("%s line %d: a row starts with \"name hasParts kind bitCount bitMask\"", path, t.line);
      // If the rejected row had part lines, they are read next as rows and reported as well.
      continue;
    }
    if (count == kMaxPlaneTypes) {
      txError("%s line %d: more than %d rows", path, t.line, kMaxPlaneTypes);
      break;
    }
    // Counted before its part lines are read, so a row cut short by the end of the file is still
    // in the result. Rows past the count are left untouched.
    PlaneTableRow& r = rows[count++];
    memset(&r, 0, sizeof r);
    txCopyName(r.name, sizeof r.name, tok[0]);
    long v[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4; i++) txInteger(&t, tok[i + 1], &v[i]);
    r.hasParts = (int32_t)v[0];
    r.kind = (int32_t)v[1];
    r.bitCount = (int32_t)v[2];
    r.bitMask = (int32_t)(uint32_t)v[3];
    for (int32_t& link : r.nextPart) link = -1;
    if (!r.hasParts) continue;
    // With parts, links start from 0 instead of -1, so a short link line leaves the remaining ones
    // at 0.
    for (int32_t& link : r.nextPart) link = 0;
    if (!txNextLine(&t, line, sizeof line, true)) {
      txError("%s: row %s has no strength line", path, r.name);
      break;
    }
    readRowValues(&t, line, r.strength, nullptr);
    if (!txNextLine(&t, line, sizeof line, true)) {
      txError("%s: row %s has no link line", path, r.name);
      break;
    }
    readRowValues(&t, line, nullptr, r.nextPart);
  }
  txClose(&t);
  return count;
}

static const char* const kDamageClasses[] = {"dmgWC_GUNS",  "dmgWC_MISSLES", "dmgWC_ROCKETS",
                                             "dmgWC_PIDS",  "dmgWC_GRUNTS",  "dmgWC_MINES",
                                             "dmgWC_BOMBS", "dmgWC_CANNONS", "dmgWC_TORPEDOS"};

int dmLoadWeaponsText(const char* path, uint8_t block[kMiscDamageBytes]) {
  TextFile t;
  if (!txOpen(&t, path)) return -1;
  memset(block, 0, kMiscDamageBytes);
  char line[256];
  int id = 0;
  // The increment runs after a continue too: a faulty or empty line uses up its id and leaves a
  // zero record, so the weapons after it keep their numbers.
  for (; txNextLine(&t, line, sizeof line, false); id++) {
    if (id == kMiscDamageBytes / kDamageRecordBytes) {
      txError("%s line %d: more than %d weapons", path, t.line, id);
      break;
    }
    char* tok[6];
    int n = txSplit(line, tok, 6, ",");
    if (n != 5 && n != 6) {
      txError("%s line %d: expected \"name,damage,radius,flags,class[,weight]\"", path, t.line);
      continue;
    }
    double damage, weight = 0;
    long radius, flags, klass = -1;
    if (!txNumber(&t, tok[1], &damage) || !txInteger(&t, tok[2], &radius) || !txInteger(&t, tok[3], &flags) ||
        (n == 6 && !txNumber(&t, tok[5], &weight)))
      continue;
    // The line is split at commas only, so the token may carry blanks that would defeat strcmp;
    // the copy drops them.
    char className[32];
    txCopyName(className, sizeof className, tok[4]);
    if (isdigit((unsigned char)className[0])) {
      txInteger(&t, className, &klass);
    } else {
      for (int c = 0; c < 9; c++)
        if (strcmp(className, kDamageClasses[c]) == 0) klass = c;
    }
    if (klass < 0 || klass > 8) txError("%s line %d: unknown damage class \"%s\"", path, t.line, className);
    if (radius < 1) radius = 1;
    // Weapon 3 begins at byte 168. The doubles at offsets 12 and 20 are not on 8-byte boundaries,
    // and the name fills bytes 36 to 55. The radius is squared as a double because 50000 squared
    // no longer fits 32 bits.
    uint8_t* p = block + id * kDamageRecordBytes;
    pdPutLEDouble(p, damage);
    pdPutLE32(p + 8, (int32_t)radius);
    pdPutLEDouble(p + 12, (double)radius * (double)radius);
    pdPutLEDouble(p + 20, weight);
    pdPutLE32(p + 28, (int32_t)flags);
    pdPutLE32(p + 32, (int32_t)klass);
    txCopyName((char*)p + 36, 20, tok[0]);
  }
  txClose(&t);
  return id;
}

int pdLoadTypesText(const char* path, PlaneDirEntry dir[kMaxPlaneTypes]) {
  TextFile t;
  if (!txOpen(&t, path)) return -1;
  memset(dir, 0, sizeof(PlaneDirEntry) * kMaxPlaneTypes);
  char line[256];
  int count = 0;
  while (txNextLine(&t, line, sizeof line, true)) {
    char* tok[8];
    long plane, kind;
    if (txSplit(line, tok, 8, ",") != 8) {
      txError("%s line %d: expected \"plane,kind,name,cockpitArt,cockpitArtAlt,shape,longName,shortName\"", path,
              t.line);
      continue;
    }
    if (!txInteger(&t, tok[0], &plane) || !txInteger(&t, tok[1], &kind)) continue;
    // Plane number 0 is no aircraft: the program refuses a flight of it and
    // the plane selector lists from 1.
    if (plane < 1 || plane >= kMaxPlaneTypes - 1) {
      txError("%s line %d: plane number %ld lies outside 1..%d (0 is no aircraft)", path, t.line, plane,
              kMaxPlaneTypes - 2);
      continue;
    }
    // The plane number is the index, so lines may come in any order and gaps keep present at 0. A
    // repeated number overwrites the earlier entry.
    PlaneDirEntry& e = dir[plane];
    if (e.present) txError("%s line %d: plane number %ld is given twice", path, t.line, plane);
    e.present = 1;
    e.kind = (int16_t)kind;
    txCopyName(e.name, sizeof e.name, tok[2]);
    txCopyName(e.cockpitArt, sizeof e.cockpitArt, tok[3]);
    txCopyName(e.cockpitArtAlt, sizeof e.cockpitArtAlt, tok[4]);
    txCopyName(e.shapeName, sizeof e.shapeName, tok[5]);
    txCopyName(e.longName, sizeof e.longName, tok[6]);
    txCopyName(e.shortName, sizeof e.shortName, tok[7]);
    // Planes 7, 1 and 3 give 8, whatever their order.
    if (plane + 1 > count) count = (int)plane + 1;
  }
  txClose(&t);
  return count;
}
