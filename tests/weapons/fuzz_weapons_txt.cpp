// Fuzz target of the damage table's text reader: any bytes read as
// "weapons.txt" stay within the table and give finite-or-not numbers without
// a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "weapons/damage_model.h"
#include "weapons/damage_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int written = dmParseWeaponsText((const char*)data, size);
  if (written < 0 || written > kDamageTableEntries) abort();
  for (int i = 0; i < written; i++) {
    if (gDamageTable[i].blastRadius < 1) abort();
    if (gDamageTable[i].name[sizeof gDamageTable[i].name - 1] != 0) abort();
    dmWeaponDamage(i, gDamageTable[i].blastRadius / 2, 1000);
  }
  return 0;
}
