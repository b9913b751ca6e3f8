// The damage model: weapon hits turned into damage points and spent on the
// parts of an aircraft or on a ground object, and the plain-text damage table
// "weapons.txt" of the head-to-head game. The table itself is damage_table.h.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int kDamageParts = 32;
constexpr int kDamageLinkLimit = 32;  // links one call follows at most
constexpr int kDamageRowKindBomber = 2;

// Flags of a damage-table entry.
enum : int32_t {
  kDamageRedirect = 0x1,  // hits on the outer wing parts of kind-2 rows move inwards
  kDamageKinetic = 0x2,   // a direct hit adds the kinetic term
};

// Damage classes (the text form in "weapons.txt").
enum : int32_t {
  kDamageClassGuns = 0,
  kDamageClassMissiles,
  kDamageClassRockets,
  kDamageClassPids,
  kDamageClassGrunts,
  kDamageClassMines,
  kDamageClassBombs,
  kDamageClassCannons,
  kDamageClassTorpedoes,
  kDamageClasses,
};

// The parts of one aircraft row as the damage model spends them: the
// strengths it writes, the next-part links (-1 none) and the row's kind. The
// caller owns the arrays (a plane-table row or a remote player's copy).
struct DamageRow {
  double* strength;        // kDamageParts entries
  const int32_t* nextPart; // kDamageParts entries
  int32_t kind;
};

// Damage points of one hit: distance in feet (0 = a direct hit), speed in
// feet per second. 0 for a weapon id outside the table, a negative distance
// or a distance beyond the blast radius.
double dmWeaponDamage(int weapon, int distance, int speed);
// Spends the damage on the part and along its links: the bit mask of the
// parts it destroyed (0 for a part outside 0..31 or no damage).
uint32_t dmDamagePart(DamageRow* row, int part, double damage, int32_t weaponFlags);
// dmWeaponDamage, then dmDamagePart with the entry's flags.
uint32_t dmApplyWeaponHit(DamageRow* row, int weapon, int part, int distance, int speed);
// Direct hits in order; the OR of their masks (0 for a count below 1).
uint32_t dmApplyHitList(DamageRow* row, int count, const int32_t* weapons, const int32_t* parts,
                        const int32_t* speeds);
// Destroys the parts that depend on destroyed parts; their bits (0 for null).
uint32_t dmPartsToSystemFlags(DamageRow* row);
// Direct hits and a splash on a ground object: 1 when any damage was done.
int dmDirectHitDamage(int32_t objectIndex, int count, const int32_t* weapons, const int32_t* speeds);
int dmSplashDamage(int32_t objectIndex, int weapon, int distance, int speed);
// Entry fields; 0 (null for the name) outside the table.
double dmGetDamage(int weapon);
int32_t dmGetClass(int weapon);
const char* dmGetName(int weapon);

// Reads "<folder>/weapons.txt" over the table, line n into entry n: name,
// damage, radius, flags, class[, weight]. A missing file gives every entry
// damage 2 and radius 100; lines past the table's 200 entries are ignored. 0.
int dmLoadWeaponsTxt(const char* folder);
// The same reading of the file's text: the entries written.
int dmParseWeaponsText(const char* text, size_t size);
// The class of its text form ("dmgWC_GUNS" ... or digits); 0 when unknown.
int32_t dmClassOfText(const char* text);
