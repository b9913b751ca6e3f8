// Every mission type at every level flown for three simulated minutes in the
// mission laboratory, with the figures a player would notice: no position
// that is not a number, no live drone below the ground, a kill line only for
// a drone that died, the player's kill lines counted; the same seed flies
// the same mission.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "ai/offline.h"
#include "mission_lab.h"

namespace {

class Missions : public testing::TestWithParam<int32_t> {
 protected:
  static void SetUpTestSuite() {
    std::string why;
    ASSERT_TRUE(MissionLab::Open(TV_GAME_DIR, &why)) << why;
  }
  static MissionFigures fly(int32_t type, int32_t level, uint32_t seed, double minutes,
                            std::vector<std::string>* trace = nullptr) {
    MissionSettings s;
    s.type = type;
    s.level = level;
    s.seed = seed;
    s.protect = true;
    MissionLab lab;
    std::string why;
    EXPECT_TRUE(lab.Start(s, &why)) << why;
    lab.Run(minutes, nullptr);
    if (trace) *trace = lab.Trace();
    return lab.Figures();
  }
};

TEST_P(Missions, EveryLevelFliesThreeMinutesSoundly) {
  const int32_t type = GetParam();
  for (int32_t level = 0; level < 3; level++) {
    SCOPED_TRACE("level " + std::to_string(level));
    MissionFigures f = fly(type, level, 11 + level, 3);
    printf("mission %d level %d: %.0f s, %d drones at most, %d down (%d credited), kill lines %d, "
           "the player's kills %d\n",
           (int)type, (int)level, f.seconds, (int)f.mostDrones, (int)f.droneDeaths, (int)f.dronesKilled,
           (int)f.killLines, (int)f.playerKills);
    EXPECT_EQ(f.endReason, 0);
    EXPECT_NEAR(f.seconds, 180, 0.05);
    EXPECT_EQ(f.nanSeen, 0);
    EXPECT_EQ(f.belowGround, 0);
    EXPECT_EQ(f.killLines, f.dronesKilled);
    EXPECT_EQ(f.playerKillLines, type == 0 ? 0 : f.playerKills);
    // Drone pilots fly the manager's missions; types 2 and 4 have none.
    if (type == 1 || type == 3) {
      EXPECT_GE(f.mostDrones, 4);
    } else {
      EXPECT_EQ(f.mostDrones, 0);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Type, Missions, testing::Values(0, 1, 2, 3, 4));

TEST_F(Missions, TheSameSeedFliesTheSameMissionAndAnotherSeedAnother) {
  for (int32_t type : {0, 1, 3}) {
    SCOPED_TRACE(type);
    std::vector<std::string> a, b, c;
    fly(type, 1, 7, 0.75, &a);
    fly(type, 1, 7, 0.75, &b);
    fly(type, 1, 8, 0.75, &c);
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size() && i < b.size(); i++)
      if (a[i] != b[i]) {
        ADD_FAILURE() << "first difference at line " << i << ":\n" << a[i] << "\n" << b[i];
        break;
      }
    EXPECT_FALSE(a == c);
  }
}

}  // namespace

// What a player would notice over many seeds (the figures are in the
// laboratory's summary too): one enemy fighter met by a friendly flight of
// two drones at the third level is shot down within five minutes in most
// runs; a dogfight the player sits out ends at its time limit, or earlier
// when the enemy shoots him down.
TEST(MissionOutcomes, OneEnemyFallsToTwoFriendsInMostRunsAndAnIdlePlayersFlightEnds) {
  std::string why;
  ASSERT_TRUE(MissionLab::Open(TV_GAME_DIR, &why)) << why;
  int32_t down = 0;
  const int32_t seeds = 20;
  for (uint32_t seed = 1; seed <= (uint32_t)seeds; seed++) {
    MissionSettings s;
    s.type = 1, s.level = 2, s.seed = seed, s.wingmen = 0, s.protect = true;
    s.friendlyGroups = 1, s.friendlyMembers = 2, s.enemyGroups = 1, s.enemyMembers = 1;
    MissionLab lab;
    ASSERT_TRUE(lab.Start(s, &why)) << why;
    lab.Run(5, nullptr);
    down += lab.Figures().firstEnemyDown >= 0;
  }
  printf("the enemy down within 5 minutes in %d of %d runs\n", (int)down, (int)seeds);
  EXPECT_GT(down, seeds / 2);

  for (uint32_t seed = 1; seed <= 4; seed++) {
    SCOPED_TRACE(seed);
    MissionSettings s;
    s.type = 1, s.level = 2, s.seed = seed, s.timeLimit = 2;
    MissionLab lab;
    ASSERT_TRUE(lab.Start(s, &why)) << why;
    lab.Run(3, nullptr);
    const MissionFigures& f = lab.Figures();
    ASSERT_NE(f.endReason, 0) << "still flying after the limit";
    if (f.endReason == OF_TIME_UP_REASON) {
      EXPECT_NEAR(f.endTime, 120, 0.05);
    } else {
      EXPECT_LT(f.endTime, 120);
      EXPECT_GT(f.hitsTaken, 0) << "ended by " << f.endReason << " without a hit";
    }
  }
}
