// Received wp frames on the head-to-head host: whatever arrives, damage is
// applied only to a known player's slot, with weapons 0..150, parts 0..31,
// 1 to 16 entries and no negative distance. The first byte picks the role
// (even: host, odd: client); the rest is the received stream.
#include <cstddef>
#include <cstdint>

#include "net/message_layer.h"
#include "net/msgdefs.h"
#include "weapons/weapons.h"
#include "weapons/wp_messages.h"

namespace {

void check(bool ok) {
  if (!ok) __builtin_trap();
}

const WpLinks kLinks = {
    [](int32_t w, int32_t, const WorldVector*, const WorldVector*, uint32_t f, int32_t) {
      check(w >= 0 && w < WP_WEAPON_IDS && ((f >> 5) & 7) < WP_COUNTRIES);
    },
    [](int32_t w, int32_t, const WorldVector*, const WorldVector*, uint32_t f, int32_t, int32_t) {
      check(w >= 0 && w < WP_WEAPON_IDS && ((f >> 5) & 7) < WP_COUNTRIES);
    },
    [](int32_t serial) { check(serial >= 0 && serial <= 0xFFFF); },
    [](int32_t w, int32_t n) { check(w >= 0 && w < WP_WEAPON_IDS && n > 0); },
    [](int32_t slot, int32_t w, const WorldVector*) { check(slot >= 0 && slot < 32 && w >= 0 && w < WP_WEAPON_IDS); },
    [](uint32_t, int32_t slot) { check(slot >= 0 && slot < 32); },
    [](uint32_t id, int32_t* slot, int32_t* connection) {
      if (id != 100 && id != 200) return 0;
      *slot = id == 100 ? 0 : 1;
      *connection = 1;
      return 1;
    },
    [](int32_t slot, const WpHitEntry* e, int32_t n) {
      check(slot == 0 || slot == 1);
      check(n >= 1 && n <= WP_MAX_HITS);
      for (int32_t i = 0; i < n; i++) check(e[i].weapon >= 0 && e[i].weapon < WP_WEAPON_IDS && e[i].part >= 0 &&
                                            e[i].part < WP_PARTS);
      return 0u;
    },
    [](int32_t slot, int32_t w, int32_t part, int32_t distance, int32_t) {
      check(slot == 0 || slot == 1);
      check(w >= 0 && w < WP_WEAPON_IDS && part >= 0 && part < WP_PARTS && distance >= 0);
      return 0u;
    },
    [](int32_t, int32_t slot, uint32_t) { check(slot == 0 || slot == 1); },
    []() { return (int32_t)-1; },
};

bool setUp() {
  nmInit(4);
  wpRegisterMessages();
  wpSetLinks(&kLinks);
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
