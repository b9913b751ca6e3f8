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

namespace {

TEST_F(DemoLoadouts, ArmingNamesAStationItCannotLoad) {
  // The Spitfire's guns with one belt cut into 600 one-round records: more
  // than the pool holds. The station flies empty, the others load, and the
  // player and the log are told which station.
  const int plane = 1;
  ASSERT_STREQ(std::string(gPlaneTypes[plane].name, 5).c_str(), "SPIT5");
  PlaneParams* block = pdGetPlaneBlock(gPlaneTypes, plane);
  ASSERT_NE(block, nullptr);
  LoadoutEntry& gun = block->loadouts[0].entries[3];
  ASSERT_EQ(gun.weaponId, 7);
  const LoadoutEntry kept = gun;
  gun.rounds = 600;
  gun.roundsPerRecord = 1;
  testing::internal::CaptureStderr();
  fmArmLoadout(block, 0);
  const std::string log = testing::internal::GetCapturedStderr();
  gun = kept;
  EXPECT_EQ(wpStation(3)->weaponId, -1);
  EXPECT_EQ(wpStation(2)->rounds, 350);
  EXPECT_EQ(wpStation(4)->rounds, 350);
  ASSERT_EQ(gPrinted.size(), 1u);
  EXPECT_EQ(gPrinted[0], "\nStation 3 cannot be loaded with 600 x 303 Cal Mk II");
  EXPECT_NE(log.find("ERROR"), std::string::npos) << log;
  EXPECT_NE(log.find("station 3 refused 600 record(s) of weapon 7 (303 Cal Mk II)"), std::string::npos) << log;
}

}  // namespace
