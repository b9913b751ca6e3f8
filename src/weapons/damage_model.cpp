/*
 * Keeps the weapon damage table and works out what each hit does to aircraft parts and ground
 * objects. The table is filled either from a scrambled binary block or from the text of
 * weapons.txt, and both loaders write the same global entries that the damage functions read. A
 * hit becomes an amount of damage from the weapon, distance and speed, which is then taken from a
 * part and carried along its links, or handed to the ground object code. A separate pass then
 * knocks out the parts that depend on destroyed ones.
 */
#include "weapons/damage_model.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/byteorder.h"
#include "core/console.h"
#include "core/scramble.h"
#include "core/textutil.h"
#include "platform/os/pf_file.h"
#include "platform/os/pf_rand.h"
#include "scene/ground_objects.h"
#include "weapons/damage_table.h"

WeaponDamageEntry gDamageTable[kDamageTableEntries];

namespace {

constexpr double kGravity = 32.2;
constexpr double kKineticDivisor = 12400.0;
constexpr long long kWeaponsTxtLimit = 1 << 20;

// Gives null for a number outside the table; the callers turn that into no damage or a neutral
// result.
const WeaponDamageEntry* entryOf(int weapon) {
  return weapon >= 0 && weapon < kDamageTableEntries ? &gDamageTable[weapon] : nullptr;
}

double directDamage(const WeaponDamageEntry& e, int speed) {
  double kinetic = 0.0;
  // Adds the energy of impact for flagged weapons. A weight of 0.322 at speed 2,480 adds 0.01 *
  // 6,150,400 / 12,400 = 4.96.
  if (e.flags & kDamageKinetic) kinetic = e.weight / kGravity * speed * speed / kKineticDivisor;
  return e.damage + kinetic;
}

}  // namespace

int dmLoadDamageTable(const uint8_t* block, int32_t length) {
  // The size must match exactly, because the fields are read at fixed offsets. On a mismatch the
  // table keeps its earlier contents.
  if (!block || length != kDamageTableEntries * kDamageEntryBytes) {
    apPrint(gConsoleChannel1, "\nThe damage table is %d bytes, not %d: not used", (int)length,
            kDamageTableEntries * kDamageEntryBytes);
    return -1;
  }
  // Unscrambling works in place, so it is done on a copy and the caller's block stays unchanged.
  std::vector<uint8_t> bytes(block, block + length);
  utUnscrambleBlock(bytes.data(), length);
  for (int i = 0; i < kDamageTableEntries; i++) {
    const uint8_t* p = &bytes[i * kDamageEntryBytes];
    WeaponDamageEntry& e = gDamageTable[i];
    e.damage = utGetLEDouble(p);
    e.blastRadius = (int32_t)utGetLE32(p + 8);
    e.radiusSquared = utGetLEDouble(p + 12);
    e.weight = utGetLEDouble(p + 20);
    e.flags = (int32_t)utGetLE32(p + 28);
    e.damageClass = (int32_t)utGetLE32(p + 32);
    memcpy(e.name, p + 36, sizeof e.name);
    e.name[sizeof e.name - 1] = 0;
  }
  return 0;
}

// Distance 0 is a direct hit, the one case where speed counts. Otherwise damage falls with the
// square of the remaining radius: damage 2, radius 100 and distance 50 give 50 * 50 * 2 / 10,000 =
// 0.5.
double dmWeaponDamage(int weapon, int distance, int speed) {
  const WeaponDamageEntry* e = entryOf(weapon);
  if (!e || distance < 0) return 0.0;
  if (distance == 0) return directDamage(*e, speed);
  if (distance > e->blastRadius || !(e->radiusSquared > 0.0)) return 0.0;
  double d = (double)(e->blastRadius - distance);
  return d * d * e->damage / e->radiusSquared;
}

// Takes damage from a part and passes the excess along nextPart. The result has a bit set for each
// part that this call brought to zero, not for those already there.
uint32_t dmDamagePart(DamageRow* row, int part, double damage, int32_t weaponFlags) {
  if (!row || !row->strength || !row->nextPart) return 0;
  // On bombers these weapons strike parts 14 to 19 in place of 8 to 13, and about one such hit in
  // five counts tenfold.
  if (row->kind == kDamageRowKindBomber && (weaponFlags & kDamageRedirect) && part >= 8 && part <= 13) {
    part += 6;
    if (pfRand() % 5 == 2) damage *= 10.0;
  }
  if (part < 0 || part >= kDamageParts) return 0;
  if (part == 20 && (pfRand() & 1)) part = 18;
  if (!(damage > 0.0)) return 0;
  uint32_t mask = 0;
  int links = 0;
  while (damage > 0.0) {
    // Parts already at zero are passed over. The links may form a loop, so the count of links
    // followed ends the walk; a negative link ends it too.
    while (part >= 0 && row->strength[part] <= 0.0) {
      if (links >= kDamageLinkLimit) return mask;
      part = row->nextPart[part];
      links++;
      if (part >= kDamageParts) return mask;  // a link outside the row ends the walk
    }
    if (links >= kDamageLinkLimit || part < 0) return mask;
    double& s = row->strength[part];
    // Damage equal to the strength destroys the part. With strength 30 and damage 50, the part
    // drops to 0 and 20 goes on to the next link.
    if (s > damage) {
      s -= damage;
      damage = 0.0;
    } else {
      damage -= s;
      s = 0.0;
      mask |= 1u << part;
    }
  }
  return mask;
}

uint32_t dmApplyWeaponHit(DamageRow* row, int weapon, int part, int distance, int speed) {
  const WeaponDamageEntry* e = entryOf(weapon);
  if (!e) return 0;
  return dmDamagePart(row, part, dmWeaponDamage(weapon, distance, speed), e->flags);
}

// Treats every entry as a direct hit and applies them in order, so later ones meet the strengths
// left by earlier ones. Unknown weapons are skipped.
uint32_t dmApplyHitList(DamageRow* row, int count, const int32_t* weapons, const int32_t* parts,
                        const int32_t* speeds) {
  uint32_t mask = 0;
  for (int i = 0; i < count; i++) {
    const WeaponDamageEntry* e = entryOf(weapons[i]);
    if (!e) continue;
    mask |= dmDamagePart(row, parts[i], directDamage(*e, speeds[i]), e->flags);
  }
  return mask;
}

namespace {

// When part is at zero, its dependents are set to zero as well. The five places hold at most four
// parts and the closing -1.
struct DependentRule {
  int8_t part;
  int8_t dependents[5];  // ended by -1
};

// Order matters, as the rules are run once from first to last: 15 takes out 28, and the later rule
// for 28 then takes out 22 and 0.
const DependentRule kBomberRules[] = {
    {14, {25, -1}},         {15, {28, -1}},        {16, {23, 24, 2, 3, -1}}, {17, {29, -1}},
    {19, {21, 30, 31, -1}}, {28, {22, 0, -1}},     {29, {26, 1, 2, 3, -1}},
};
// Here too 17 must stand before 9 and 11, so that its loss reaches 8 and 10 in the same pass.
const DependentRule kOtherRules[] = {
    {27, {12, 31, 30, -1}}, {28, {13, 31, 29, -1}}, {17, {9, 11, -1}}, {9, {8, -1}}, {11, {10, -1}},
};

template <size_t N>
uint32_t applyRules(DamageRow* row, const DependentRule (&rules)[N]) {
  uint32_t mask = 0;
  for (const DependentRule& r : rules) {
    if (row->strength[r.part] > 0.0) continue;
    for (const int8_t* d = r.dependents; *d >= 0; d++) {
      row->strength[*d] = 0.0;
      // The bit is set even if the dependent was already at zero, so repeated calls report the
      // same parts again.
      mask |= 1u << *d;
    }
  }
  return mask;
}

}  // namespace

uint32_t dmPartsToSystemFlags(DamageRow* row) {
  if (!row || !row->strength) return 0;
  return row->kind == kDamageRowKindBomber ? applyRules(row, kBomberRules) : applyRules(row, kOtherRules);
}

int dmDirectHitDamage(int32_t objectIndex, int count, const int32_t* weapons, const int32_t* speeds) {
  double total = 0.0;
  for (int i = 0; i < count; i++) {
    double d = dmWeaponDamage(weapons[i], 0, speeds[i]);
    if (!entryOf(weapons[i])) continue;
    wdDamageGroundObject(objectIndex, weapons[i], d, 0);
    total += d;
  }
  return total != 0.0 ? 1 : 0;
}

// A known weapon is reported to the ground object even when the distance leaves no damage; the
// result tells whether there was any.
int dmSplashDamage(int32_t objectIndex, int weapon, int distance, int speed) {
  double d = dmWeaponDamage(weapon, distance, speed);
  if (!entryOf(weapon)) return 0;
  wdDamageGroundObject(objectIndex, weapon, d, distance);
  return d != 0.0 ? 1 : 0;
}

double dmGetDamage(int weapon) {
  const WeaponDamageEntry* e = entryOf(weapon);
  return e ? e->damage : 0.0;
}
int32_t dmGetClass(int weapon) {
  const WeaponDamageEntry* e = entryOf(weapon);
  return e ? e->damageClass : 0;
}
const char* dmGetName(int weapon) {
  const WeaponDamageEntry* e = entryOf(weapon);
  return e ? e->name : nullptr;
}

namespace {

const char* const kClassNames[kDamageClasses] = {
    "dmgWC_GUNS", "dmgWC_MISSLES", "dmgWC_ROCKETS", "dmgWC_PIDS",     "dmgWC_GRUNTS",
    "dmgWC_MINES", "dmgWC_BOMBS",  "dmgWC_CANNONS", "dmgWC_TORPEDOS",
};

// Leading blanks skipped, then the longest number; '.' is the decimal point
// whatever the locale. 0 when nothing reads as a number.
double readNumber(const char* text) {
  while (*text == ' ' || *text == '\t') text++;
  // std::from_chars does not accept a leading plus sign, so it is skipped here.
  if (*text == '+') text++;
  double v = 0.0;
  std::from_chars(text, text + strlen(text), v);
  return v;
}

int32_t readInteger(const char* text) {
  while (*text == ' ' || *text == '\t') text++;
  if (*text == '+') text++;
  long long v = 0;
  // A number too large even for 64 bits leaves v at 0; one that fits is then limited to the 32-bit
  // range.
  std::from_chars(text, text + strlen(text), v);
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return (int32_t)v;
}

}  // namespace

// A leading digit means a class number, taken without a range check. Otherwise the name must match
// exactly, and an unknown name gives 0, the same as the guns.
int32_t dmClassOfText(const char* text) {
  if (*text >= '0' && *text <= '9') return readInteger(text);
  for (int i = 0; i < kDamageClasses; i++)
    if (strcmp(text, kClassNames[i]) == 0) return i;
  return 0;
}

int dmLoadWeaponsTxt(const char* folder) {
  std::string bytes;
  std::string path = std::string(folder ? folder : ".") + "/weapons.txt";
  if (pfReadInputFile(path.c_str(), kWeaponsTxtLimit, &bytes) != PF_INPUT_OK) {
    // Without a readable file every weapon gets the same mild blast, while names, flags, classes
    // and weights stay as they were. The result is 0 either way.
    for (WeaponDamageEntry& e : gDamageTable) {
      e.damage = 2.0;
      e.blastRadius = 100;
      e.radiusSquared = 10000.0;
    }
    return 0;
  }
  dmParseWeaponsText(bytes.data(), bytes.size());
  return 0;
}

// The line's position is the weapon number, so a line with fewer than five fields ends the reading
// instead of being skipped. Later entries keep their values, and the result is the number of
// entries filled.
int dmParseWeaponsText(const char* text, size_t size) {
  size_t at = 0;
  int index = 0;
  for (; index < kDamageTableEntries && at < size; index++) {
    const char* start = text + at;
    const char* nl = (const char*)memchr(start, '\n', size - at);
    size_t length = nl ? (size_t)(nl - start) : size - at;
    // After a last line without a newline this goes one past the size, which the loop test accepts
    // as the end.
    at += length + 1;
    if (length > 0 && start[length - 1] == '\r') length--;
    if (length > 255) length = 255;
    char buffer[256];
    memcpy(buffer, start, length);
    buffer[length] = 0;
    char* fields[7] = {};
    int found = utSplit(fields, buffer, 7, ",");
    // A count of 0 with the seventh field filled is taken as all seven found.
    if (found == 0 && fields[6]) found = 7;
    if (found < 5) break;
    WeaponDamageEntry& e = gDamageTable[index];
    snprintf(e.name, sizeof e.name, "%s", fields[0]);
    e.damage = readNumber(fields[1]);
    e.blastRadius = readInteger(fields[2]);
    // A radius of at least 1 keeps radiusSquared above zero, which dmWeaponDamage needs for its
    // division.
    if (e.blastRadius < 1) e.blastRadius = 1;
    e.radiusSquared = (double)e.blastRadius * (double)e.blastRadius;
    e.flags = readInteger(fields[3]);
    e.damageClass = dmClassOfText(fields[4]);
    if (found >= 6) e.weight = readNumber(fields[5]);
  }
  return index;
}
