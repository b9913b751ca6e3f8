// Received wp frames on the head-to-head host and in the arena: whatever
// arrives, damage is applied only to a known player's slot, with weapons
// 0..150, parts 0..31, 1 to 16 entries and no negative distance, and the
// ordnance and the remote slots take only what passed the checks. The first byte picks the role
// (even: host, odd: client); the rest is the received stream.
#include <cstddef>
#include <cstdint>

#include "net/message_layer.h"
#include "net/msgdefs.h"
#include "weapons/weapons.h"
#include "weapons/weapons_imports.h"
#include "weapons/wp_messages.h"
#include "shell/links.h"

namespace {

void check(bool ok) {
  if (!ok) __builtin_trap();
}

// The program's wiring with the head-to-head host's players in place: the
// checks of what reaches them.
void hostPlayers() {
  WeaponsImports w = gWeaponsImports;
  w.hthFindPlayer = [](uint32_t id, int32_t* slot, int32_t* connection) {
    if (id != 100 && id != 200) return 0;
    *slot = id == 100 ? 0 : 1;
    *connection = 1;
    return 1;
  };
  w.hthApplyHitList = [](int32_t slot, const WpHitEntry* e, int32_t n) {
    check(slot == 0 || slot == 1);
    check(n >= 1 && n <= WP_MAX_HITS);
    for (int32_t i = 0; i < n; i++)
      check(e[i].weapon >= 0 && e[i].weapon < WP_WEAPON_IDS && e[i].part >= 0 && e[i].part < WP_PARTS);
    return 0u;
  };
  w.hthApplyWeaponHit = [](int32_t slot, int32_t weapon, int32_t part, int32_t distance, int32_t) {
    check(slot == 0 || slot == 1);
    check(weapon >= 0 && weapon < WP_WEAPON_IDS && part >= 0 && part < WP_PARTS && distance >= 0);
    return 0u;
  };
  w.hthSendPlaneDamage = [](int32_t, int32_t slot, uint32_t) { check(slot == 0 || slot == 1); };
  w.hthClientConnection = []() { return (int32_t)-1; };
  wpSetImports(&w);
}

bool setUp() {
  ssWireProgram(SS_PROGRAM_3D);
  hostPlayers();
  nmInit(4);
  wpRegisterMessages();
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = setUp();
  (void)ready;
  if (size < 1) return 0;
  wpRegisterHthHandlers(data[0] & 1);
  nmResetChannel(1, nullptr, 0, 1);
  nmReceive(1, data + 1, (int32_t)(size - 1), 2);
  return 0;
}
