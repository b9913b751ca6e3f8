/*
 * Decodes a scrambled copy of the data-file block into gDamageTable; the length is checked before
 * anything is written, so a refused block leaves the table unchanged.
 */
#include "weapons/damage_table.h"

#include <cstring>
#include <vector>

#include "core/byteorder.h"
#include "core/scramble.h"

WeaponDamageEntry gDamageTable[kDamageTableEntries];

int dmLoadDamageTable(const uint8_t* block, int32_t length) {
  if (length != kDamageTableEntries * kDamageEntryBytes) return -1;
  std::vector<uint8_t> bytes(block, block + length);
  utUnscrambleBlock(bytes.data(), length);
  for (int i = 0; i < kDamageTableEntries; i++) {
    const uint8_t* p = &bytes[i * kDamageEntryBytes];
    WeaponDamageEntry& e = gDamageTable[i];
    // Fields are read at packed offsets, since a double at byte 12 would not match an aligned
    // struct.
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
