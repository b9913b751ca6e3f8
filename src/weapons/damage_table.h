// The damage table of the weapons: the table itself and its loader from the
// aircraft data file (damage_model.h computes with it).
#pragma once
#include <cstdint>

constexpr int kDamageTableEntries = 200;
constexpr int kDamageEntryBytes = 56;  // one record in the file

// Damage of one weapon id.
struct WeaponDamageEntry {
  double damage;         // damage points of a direct hit
  int32_t blastRadius;   // feet
  double radiusSquared;  // blastRadius squared
  double weight;         // pounds
  int32_t flags;         // 1 part redirection on kind-2 rows; 2 kinetic term
  int32_t damageClass;   // 0..8
  char name[20];
};

extern WeaponDamageEntry gDamageTable[kDamageTableEntries];

// Takes the damage-table block of the aircraft data file as it lies in the
// file (scrambled, 200 records of 56 little-endian bytes): 0, or -1 when the
// length is not 11,200 (a cut block is reported on the console and the table
// is left as it was).
int dmLoadDamageTable(const uint8_t* block, int32_t length);
