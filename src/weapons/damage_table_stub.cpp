#include "weapons/damage_table_stub.h"

#include <cstring>
#include <vector>

#include "flight/misc_codec.h"
#include "core/scramble.h"

WeaponDamageEntry gDamageTable[kDamageTableEntries];

int dmLoadDamageTable(const uint8_t* block, int32_t length) {
  if (length != kDamageTableEntries * kDamageEntryBytes) return -1;
  std::vector<uint8_t> bytes(block, block + length);
  utUnscrambleBlock(bytes.data(), length);
  for (int i = 0; i < kDamageTableEntries; i++) {
    const uint8_t* p = &bytes[i * kDamageEntryBytes];
    WeaponDamageEntry& e = gDamageTable[i];
    e.damage = pdGetLEDouble(p);
    e.blastRadius = pdGetLE32(p + 8);
    e.radiusSquared = pdGetLEDouble(p + 12);
    e.weight = pdGetLEDouble(p + 20);
    e.flags = pdGetLE32(p + 28);
    e.damageClass = pdGetLE32(p + 32);
    memcpy(e.name, p + 36, sizeof e.name);
    e.name[sizeof e.name - 1] = 0;
  }
  return 0;
}
