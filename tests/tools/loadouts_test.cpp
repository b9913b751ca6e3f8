// The demo data's loadouts in the weapons' real pools: every loadout of every
// type in the shipped MISC.BIN, read by the program's reader and armed as a
// flight is armed, loads every station whole, its guns firing while the
// trigger is held, with room left in the pool for what is in flight.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/console.h"
#include "core/matab.h"
#include "core/session_flags.h"
#include "flight/arming.h"
#include "flight/misc_file.h"
#include "flight/plane_data.h"
#include "scene/archives.h"
#include "scene/model.h"
#include "support/scratch_dir.h"
#include "weapons/projectile.h"
#include "weapons/projectile_pools.h"
#include "weapons/trigger.h"
#include "weapons/weapon_table.h"
#include "weapons/weapons.h"

namespace {

std::vector<std::string> gPrinted;

class DemoLoadouts : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::copy_file(std::string(TV_GAME_DIR) + "/MISC.BIN", "MISC.BIN");
    ASSERT_EQ(obOpenArchives(TV_GAME_DIR "/def3d.trn", nullptr), 1);
    ASSERT_EQ(maInit(2000), 1);
    ASSERT_EQ(obInit(), 1);
    gNetworkActive = 0;
    wpSetAmmoMultiplier(1.0);
    wpInit();
    gPrinted.clear();
    apSetPrintSink([](int, const char* text) { gPrinted.push_back(text); });
    ASSERT_GT(pdLoadMisc(), 0);
  }
  void TearDown() override {
    wpResetOrdnance();
    apSetPrintSink(nullptr);
    wpShutdown();
    obShutdown();
    obCloseArchives();
    maFree();
  }
  ScratchDir scratch_;
};

constexpr int32_t kTurret = 0x10, kTriggers = 0x3;

TEST_F(DemoLoadouts, EveryStationOfEveryLoadoutLoadsWhole) {
  int types = 0, loadouts = 0;
  for (int plane = 0; plane < kMaxPlaneTypes; plane++) {
    if (!gPlaneTypes[plane].present) continue;
    const PlaneParams* block = pdGetPlaneBlock(gPlaneTypes, plane);
    ASSERT_NE(block, nullptr) << gPlaneTypes[plane].name;
    types++;
    for (int l = 0; l < block->loadoutCount; l++) {
      SCOPED_TRACE(std::string(gPlaneTypes[plane].name, strnlen(gPlaneTypes[plane].name, 8)) + " loadout " +
                   std::to_string(l));
      loadouts++;
      gPrinted.clear();
      fmArmLoadout(block, l);
      EXPECT_TRUE(gPrinted.empty()) << gPrinted.front();
      const Loadout& loadout = block->loadouts[l];
      int records = 0;
      for (int i = 0; i < loadout.entryCount; i++) {
        const LoadoutEntry& e = loadout.entries[i];
        if (e.flags & kTurret) {
          EXPECT_GT(e.roundsPerRecord, 0) << "a turret without rounds, station " << i;
          continue;
        }
        const WeaponStation* s = wpStation(i);
        ASSERT_NE(s, nullptr);
        SCOPED_TRACE("station " + std::to_string(i));
        EXPECT_EQ(s->weaponId, e.weaponId) << "not loaded";
        const int32_t expected = e.roundsPerRecord == 0 ? e.rounds : e.rounds * e.roundsPerRecord;
        EXPECT_EQ(s->rounds, expected);
        EXPECT_GT(s->rounds, 0);
        records += e.rounds;
        // Guns and cannons fire for as long as their trigger is held.
        if (wpOrdnanceKind(e.weaponId) == kOrdGuns && (e.flags & kTriggers)) {
          EXPECT_TRUE(s->flags & kStationRepeat) << "a gun that fires one round a press";
        }
      }
      // What stays in the pool carries the rounds in flight: every gun's
      // rounds for their whole life at the gun's rate, with room to spare.
      int32_t inFlight = 0;
      for (int i = 0; i < loadout.entryCount; i++) {
        const LoadoutEntry& e = loadout.entries[i];
        const WeaponRecord* w = wpWeapon(e.weaponId);
        if ((e.flags & kTurret) || !w || w->ordnanceKind != kOrdGuns || w->fireInterval <= 0) continue;
        inFlight += (int32_t)(w->lifetime / w->fireInterval) + 1;
      }
      EXPECT_EQ(wpListCount(kListLoaded), records);
      EXPECT_GE(wpListCount(kListLocalFree), inFlight + kPlayerReserve);
    }
  }
  EXPECT_GE(types, 10);
  EXPECT_GE(loadouts, 15);
}

}  // namespace
