// The damage model: the damage of a hit, parts spent along their links, the
// dependent parts, and the plain-text damage table.
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/os/pf_rand.h"
#include "support/scratch_dir.h"
#include "weapons/damage_model.h"
#include "weapons/damage_table.h"

namespace {

// A fresh table entry for weapon 5 and the row of one aircraft.
class DamageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = gDamageTable[5];
    set(5, 8.0, 100, 2.0, 0);
    for (int i = 0; i < kDamageParts; i++) {
      strength_[i] = 10.0;
      next_[i] = -1;
    }
    row_ = {strength_, next_, 0};
  }
  void TearDown() override { gDamageTable[5] = saved_; }
  static void set(int id, double damage, int radius, double weight, int flags) {
    WeaponDamageEntry& e = gDamageTable[id];
    e.damage = damage;
    e.blastRadius = radius;
    e.radiusSquared = (double)radius * radius;
    e.weight = weight;
    e.flags = flags;
  }
  WeaponDamageEntry saved_{};
  double strength_[kDamageParts]{};
  int32_t next_[kDamageParts]{};
  DamageRow row_{};
};

}  // namespace

TEST_F(DamageTest, DamageOfAHitByDistanceAndSpeed) {
  struct Case {
    int flags, distance, speed;
    double damage;
  };
  const Case cases[] = {
      {0, 0, 1000, 8.0},                                          // direct hit, no kinetic term
      {kDamageKinetic, 0, 1000, 8.0 + 2.0 / 32.2 * 1e6 / 12400},  // plus about 5.009
      {kDamageKinetic, 50, 1000, 2.0},                            // splash: no kinetic term
      {0, 50, 0, 2.0},                                            // (100 - 50)^2 x 8 / 10,000
      {0, 99, 0, 8.0 / 10000},
      {0, 100, 0, 0.0},
      {0, 101, 0, 0.0},
      {0, -50, 0, 0.0},  // a negative distance from a peer does nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "flags " << c.flags << " distance " << c.distance);
    gDamageTable[5].flags = c.flags;
    EXPECT_NEAR(dmWeaponDamage(5, c.distance, c.speed), c.damage, 1e-12);
  }
  EXPECT_NEAR(dmWeaponDamage(5, 0, 1000) - 8.0, 0.0, 1e-12);
  // Weapon ids from a peer outside the table; a zero radius squared.
  EXPECT_EQ(dmWeaponDamage(-1, 0, 0), 0.0);
  EXPECT_EQ(dmWeaponDamage(200, 0, 0), 0.0);
  EXPECT_EQ(dmWeaponDamage(255, 10, 0), 0.0);
  gDamageTable[5].radiusSquared = 0.0;
  EXPECT_EQ(dmWeaponDamage(5, 50, 0), 0.0);
}

TEST_F(DamageTest, DamageRunsAlongTheLinks) {
  // 3 -> 4 -> -1: 25 points destroy 3 (10) and 4 (10); 5 fall off the end.
  next_[3] = 4;
  EXPECT_EQ(dmDamagePart(&row_, 3, 25.0, 0), (1u << 3) | (1u << 4));
  EXPECT_EQ(strength_[3], 0.0);
  EXPECT_EQ(strength_[4], 0.0);
  // A hit on a destroyed part goes straight to its link's end: nothing left.
  EXPECT_EQ(dmDamagePart(&row_, 3, 5.0, 0), 0u);
  // Less than the strength: subtracted.
  EXPECT_EQ(dmDamagePart(&row_, 6, 4.0, 0), 0u);
  EXPECT_EQ(strength_[6], 6.0);
  // A part outside the row and no damage change nothing.
  EXPECT_EQ(dmDamagePart(&row_, 32, 100.0, 0), 0u);
  EXPECT_EQ(dmDamagePart(&row_, -1, 100.0, 0), 0u);
  EXPECT_EQ(dmDamagePart(&row_, 7, 0.0, 0), 0u);
  EXPECT_EQ(dmDamagePart(&row_, 7, -3.0, 0), 0u);
  EXPECT_EQ(strength_[7], 10.0);
}

TEST_F(DamageTest, ACycleOfDestroyedPartsStops) {
  next_[1] = 2;
  next_[2] = 1;
  EXPECT_EQ(dmDamagePart(&row_, 1, 1000.0, 0), (1u << 1) | (1u << 2));
  // Both destroyed: the walk goes round the cycle until its link limit.
  EXPECT_EQ(dmDamagePart(&row_, 1, 1000.0, 0), 0u);
  // A link outside the row ends the walk as -1 does.
  next_[9] = 77;
  EXPECT_EQ(dmDamagePart(&row_, 9, 1000.0, 0), 1u << 9);
}

TEST_F(DamageTest, OuterWingHitsOfKindTwoRowsMoveInwardsWithTheSeededBonus) {
  for (uint32_t seed = 1; seed <= 12; seed++) {
    SCOPED_TRACE(seed);
    pfSrand(seed);
    bool bonus = pfRand() % 5 == 2;
    SetUp();
    row_.kind = kDamageRowKindBomber;
    pfSrand(seed);
    uint32_t mask = dmDamagePart(&row_, 8, 2.0, kDamageRedirect);
    EXPECT_EQ(strength_[8], 10.0);
    EXPECT_EQ(strength_[14], bonus ? 0.0 : 8.0);
    EXPECT_EQ(mask, bonus ? 1u << 14 : 0u);
  }
  // Without the flag, or on another kind of row, the hit stays on part 8.
  SetUp();
  row_.kind = kDamageRowKindBomber;
  dmDamagePart(&row_, 8, 2.0, 0);
  EXPECT_EQ(strength_[8], 8.0);
  row_.kind = 0;
  dmDamagePart(&row_, 8, 2.0, kDamageRedirect);
  EXPECT_EQ(strength_[8], 6.0);
  EXPECT_EQ(strength_[14], 10.0);
}

TEST_F(DamageTest, PartTwentyMovesToEighteenOnAnOddDraw) {
  for (uint32_t seed = 1; seed <= 6; seed++) {
    pfSrand(seed);
    bool odd = pfRand() & 1;
    SetUp();
    pfSrand(seed);
    dmDamagePart(&row_, 20, 1.0, 0);
    EXPECT_EQ(strength_[odd ? 18 : 20], 9.0) << seed;
  }
}

TEST_F(DamageTest, DependentPartsCascadeInRuleOrder) {
  struct Case {
    int kind;
    int destroyed;
    uint32_t mask;
  };
  const Case cases[] = {
      {2, 15, (1u << 28) | (1u << 22) | (1u << 0)},  // 15 -> 28, then 28 -> 22, 0
      {2, 16, (1u << 23) | (1u << 24) | (1u << 2) | (1u << 3)},
      {2, 29, (1u << 26) | (1u << 1) | (1u << 2) | (1u << 3)},
      {0, 17, (1u << 9) | (1u << 11) | (1u << 8) | (1u << 10)},  // 17 -> 9, 11, then 9 -> 8, 11 -> 10
      {0, 27, (1u << 12) | (1u << 31) | (1u << 30)},
      {0, 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " part " << c.destroyed);
    SetUp();
    row_.kind = c.kind;
    strength_[c.destroyed] = 0.0;
    EXPECT_EQ(dmPartsToSystemFlags(&row_), c.mask);
    for (int p = 0; p < kDamageParts; p++)
      if (c.mask & (1u << p)) {
        EXPECT_EQ(strength_[p], 0.0);
      }
    EXPECT_EQ(dmPartsToSystemFlags(&row_), c.mask);  // the rule fires again on every call
  }
  EXPECT_EQ(dmPartsToSystemFlags(nullptr), 0u);
}

TEST_F(DamageTest, HitListsAndWeaponHits) {
  const int32_t weapons[] = {5, 5, 300};
  const int32_t parts[] = {3, 4, 3};
  const int32_t speeds[] = {0, 0, 0};
  EXPECT_EQ(dmApplyHitList(&row_, 3, weapons, parts, speeds), 0u);
  EXPECT_EQ(strength_[3], 2.0);
  EXPECT_EQ(strength_[4], 2.0);
  EXPECT_EQ(dmApplyHitList(&row_, 0, weapons, parts, speeds), 0u);
  EXPECT_EQ(dmApplyWeaponHit(&row_, 5, 3, 0, 0), 1u << 3);
  EXPECT_EQ(dmApplyWeaponHit(&row_, 5, 4, 50, 0), 1u << 4);  // splash of 2
  EXPECT_EQ(dmApplyWeaponHit(&row_, 199, 5, 0, 0) | dmApplyWeaponHit(&row_, 200, 5, 0, 0), 0u);
}

namespace {

class WeaponsTxtTest : public ::testing::Test {
 protected:
  void SetUp() override { memcpy(saved_, gDamageTable, sizeof saved_); }
  void TearDown() override {
    memcpy(gDamageTable, saved_, sizeof saved_);
    setlocale(LC_ALL, "C");
  }
  static void write(const std::string& text) { std::ofstream("weapons.txt", std::ios::binary) << text; }
  WeaponDamageEntry saved_[kDamageTableEntries]{};
  ScratchDir dir_;
};

}  // namespace

TEST_F(WeaponsTxtTest, LinesFillEntriesInOrder) {
  gDamageTable[0].weight = 9.0;
  gDamageTable[3].damage = 77.0;
  write("A very long weapon name indeed,1.5,0,2,7\n"
        "Cannon, 7 ,40,2,dmgWC_CANNONS,1.46\r\n"
        "Lower,3,10,0,dmgwc_bombs\n"
        "Short,1,2\n"
        "After,9,9,9,9\n");
  EXPECT_EQ(dmLoadWeaponsTxt("."), 0);
  EXPECT_STREQ(gDamageTable[0].name, "A very long weapon ");  // cut at 19 characters
  EXPECT_EQ(gDamageTable[0].damage, 1.5);
  EXPECT_EQ(gDamageTable[0].blastRadius, 1);  // below 1 becomes 1
  EXPECT_EQ(gDamageTable[0].radiusSquared, 1.0);
  EXPECT_EQ(gDamageTable[0].damageClass, 7);
  EXPECT_EQ(gDamageTable[0].weight, 9.0);  // five fields keep the weight
  EXPECT_EQ(gDamageTable[1].damage, 7.0);
  EXPECT_EQ(gDamageTable[1].radiusSquared, 1600.0);
  EXPECT_EQ(gDamageTable[1].damageClass, kDamageClassCannons);
  EXPECT_EQ(gDamageTable[1].weight, 1.46);  // the CRLF line reads as the LF line
  EXPECT_EQ(gDamageTable[2].damageClass, 0);  // class names are case-sensitive
  EXPECT_EQ(gDamageTable[3].damage, 77.0);    // the short line ended the reading
}

TEST_F(WeaponsTxtTest, ADecimalCommaLocaleReadsTheSame) {
  if (!setlocale(LC_ALL, "de_DE.UTF-8") && !setlocale(LC_ALL, "fr_FR.UTF-8")) GTEST_SKIP() << "no such locale";
  write("Gun,2.5,100,0,0,0.62\n");
  dmLoadWeaponsTxt(".");
  EXPECT_EQ(gDamageTable[0].damage, 2.5);
  EXPECT_EQ(gDamageTable[0].weight, 0.62);
}

TEST_F(WeaponsTxtTest, LinesPastTheTableAreIgnoredAndAMissingFileGivesTheDefaults) {
  std::string text;
  for (int i = 0; i < 260; i++) text += "W" + std::to_string(i) + "," + std::to_string(i) + ",5,0,0\n";
  write(text);
  dmLoadWeaponsTxt(".");
  EXPECT_EQ(gDamageTable[199].damage, 199.0);
  EXPECT_STREQ(gDamageTable[199].name, "W199");
  gDamageTable[7].weight = 3.0;
  EXPECT_EQ(dmLoadWeaponsTxt("missing-folder"), 0);
  for (const WeaponDamageEntry& e : gDamageTable) {
    EXPECT_EQ(e.damage, 2.0);
    EXPECT_EQ(e.blastRadius, 100);
    EXPECT_EQ(e.radiusSquared, 10000.0);
  }
  EXPECT_EQ(gDamageTable[7].weight, 3.0);
}

TEST_F(WeaponsTxtTest, ACutDamageBlockIsRefusedAndTheTableKept) {
  gDamageTable[0].damage = 42.0;
  std::vector<uint8_t> block(kDamageTableEntries * kDamageEntryBytes - 1);
  EXPECT_EQ(dmLoadDamageTable(block.data(), (int32_t)block.size()), -1);
  EXPECT_EQ(dmLoadDamageTable(nullptr, kDamageTableEntries * kDamageEntryBytes), -1);
  EXPECT_EQ(gDamageTable[0].damage, 42.0);
}

// The data kit's table ranks the historical weapons sensibly.
TEST_F(WeaponsTxtTest, TheDataKitsTableRanksTheWeapons) {
  const char* root = getenv("TV_SOURCE_DIR");
  ASSERT_NE(root, nullptr);
  dmLoadWeaponsTxt((std::string(root) + "/tools/miscgen/aircraft").c_str());
  const int speed = 2500;
  EXPECT_GT(dmWeaponDamage(36, 0, speed), dmWeaponDamage(21, 0, speed));  // 20 mm Hispano over .50
  EXPECT_GT(dmWeaponDamage(21, 0, speed), dmWeaponDamage(4, 0, speed));   // .50 over .30
  EXPECT_GT(dmWeaponDamage(47, 0, speed), dmWeaponDamage(36, 0, speed));  // 30 mm over 20 mm
  EXPECT_GT(gDamageTable[67].blastRadius, gDamageTable[65].blastRadius);  // 500 lb over 100 lb
  EXPECT_GT(gDamageTable[70].blastRadius, gDamageTable[67].blastRadius);
  EXPECT_GT(dmWeaponDamage(67, 0, 0), dmWeaponDamage(65, 0, 0));
}
