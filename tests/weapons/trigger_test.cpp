// Firing: tracers, the ammunition multiplier, salvoes, bay doors, a volley
// per press, and a rate of fire that does not depend on the frame rate.
#include <gtest/gtest.h>

#include <cmath>

#include "ordnance_fixture.h"
#include "scene/nodes.h"
#include "scene/place.h"
#include "weapons/weapon_table.h"

namespace {

// Tests of the firing code, driven by a clock that is moved by hand. Stations are loaded on the
// node of one model; then a test either fires a station directly with wpFireStation or sets a
// trigger variable and runs flightFrame, which passes the time to the trigger step and the
// ordnance update. Outcomes are read from the projectile lists, the shot counter and the gauges.
// Tests that use the selected ordnance call wpRecountStations after loading and before they rely
// on the selection.
class Trigger : public OrdnanceTest {
 protected:
  void SetUp() override {
    OrdnanceTest::SetUp();
    gun_ = obLoadObject("TRACKER");
    ASSERT_NE(gun_, nullptr);
    gOwnNode = obFirstNode(gun_);
    WorldVector at = {0, 600000, 0};
    AngleTriple level = {0, 0, 0};
    obSetPosition(gOwnNode, &at);
    obSetOrientation(gOwnNode, &level);
  }
  void TearDown() override {
    obFreeObject(gun_);
    OrdnanceTest::TearDown();
  }
  SceneModel* gun_ = nullptr;
  // The station comes first here but fifth in wpLoadStation. The mount is the node's origin, and
  // the callers take a result of 0 as success.
  static int load(int station, int weapon, int count, int rounds, uint32_t flags, int tracerEvery = 0) {
    WorldVector mount = {0, 0, 0};
    return wpLoadStation(gOwnNode, weapon, count, rounds, station, flags, &mount, 0, tracerEvery);
  }
  // A frame of the flight: the trigger step, then the ordnance update.
  static void flightFrame(int32_t ms) {
    // The clock moves first, so the trigger step and the update both see the new time and the same
    // frame length.
    gClock.nowMs += ms;
    gClock.frameMs = ms;
    wpTriggerStep();
    wpUpdate();
  }
  static int bombsAway() {
    int n = 0;
    for (Projectile* p = wpListFirst(kListFlying); p; p = wpListNext(p)) n += p->weapon->ordnanceKind == kOrdBombs;
    return n;
  }
};

}  // namespace

TEST_F(Trigger, TracersEveryNRounds) {
  ASSERT_EQ(load(7, 4, 1, 100, kStationTrigger1, 5), 0);
  std::vector<int> tracers;
  for (int round = 1; round <= 13; round++) {
    // Weapon 4 needs 125 ms between rounds, so a step of 200 ms lets each call fire.
    gClock.nowMs += 200;
    ASSERT_EQ(wpFireStation(7), 0);
    // Reads the head of the list, so it relies on the newest round being put in front.
    if (!(wpListFirst(kListFlying)->flags & kLaunchPlainRound)) tracers.push_back(round);
  }
  EXPECT_EQ(tracers, (std::vector<int>{3, 8, 13}));  // countdown 7 mod 5 + 1 = 3
  // A station without a tracer count fires tracers only.
  ASSERT_EQ(load(2, 4, 1, 10, kStationTrigger1, 0), 0);
  ASSERT_EQ(wpFireStation(2), 0);
  EXPECT_FALSE(wpListFirst(kListFlying)->flags & kLaunchPlainRound);
}

TEST_F(Trigger, TheAmmunitionMultiplier) {
  wpSetAmmoMultiplier(1.5);
  ASSERT_EQ(load(0, 4, 2, 300, kStationTrigger1), 0);
  EXPECT_EQ(wpListFirst(kListLoaded)->rounds, 450);
  // Two guns of 300 * 1.5 = 450 rounds hold 900; wpStationRounds divides the multiplier out again,
  // 900 / 1.5 = 600.
  EXPECT_EQ(wpStation(0)->rounds, 900);
  EXPECT_EQ(wpStationRounds(0), 600);
  // Stores are not multiplied.
  ASSERT_EQ(load(1, 65, 2, 0, 0), 0);
  EXPECT_EQ(wpStation(1)->rounds, 2);
  // A multiplier of 0 (or worse) from the server is taken as 1.
  for (double bad : {0.0, -2.0, std::nan("")}) {
    // NaN fails every ordered comparison, so a plain test for "0 or less" would let it through.
    wpSetAmmoMultiplier(bad);
    EXPECT_EQ(wpGetAmmoMultiplier(), 1.0);
  }
  // Rounds already loaded are not rescaled: the same 900 divided by 1 now reads 900.
  EXPECT_EQ(wpStationRounds(0), 900);
}

TEST_F(Trigger, OneVolleyPerPressWithoutRepeat) {
  ASSERT_EQ(load(0, 4, 1, 100, kStationTrigger1), 0);
  ASSERT_EQ(load(1, 4, 1, 100, kStationTrigger1), 0);
  svSet(&gTrigger1, 1);
  // One second of holding the trigger, in which a repeating gun at 125 ms would fire about eight
  // times.
  for (int f = 0; f < 50; f++) flightFrame(20);
  EXPECT_EQ(wpShotsFired(), 2);
  svSet(&gTrigger1, 0);
  // The trigger step has to run once with the trigger up, or the next 1 would not count as a new
  // press.
  flightFrame(20);
  svSet(&gTrigger1, 1);
  flightFrame(20);
  EXPECT_EQ(wpShotsFired(), 4);
}

TEST_F(Trigger, RateOfFireDoesNotDependOnTheFrameRate) {
  struct Case {
    int weapon;
    double perSecond;
  };
  // 125 ms (8 a second), and 33 ms, shorter than a frame at 20 frames a second.
  for (Case c : {Case{4, 8.0}, Case{9, 1000.0 / 33}}) {
    std::vector<double> rates;
    for (int fpsRate : {20, 60, 144}) {
      SCOPED_TRACE(testing::Message() << "weapon " << c.weapon << " at " << fpsRate);
      wpResetOrdnance();
      ASSERT_EQ(load(0, c.weapon, 1, 5000, kStationTrigger1 | kStationRepeat), 0);
      svSet(&gTrigger1, 1);
      int32_t start = gClock.nowMs, shots0 = wpShotsFired();
      int32_t accumulated = 0;
      while (gClock.nowMs - start < 10000) {
        // The remainder is carried over so the frames add up to real time: at 60 a second they
        // last 16, 17 and 17 ms, which is 50 ms for three.
        int32_t ms = (1000 + accumulated) / fpsRate;
        accumulated = (1000 + accumulated) % fpsRate;
        flightFrame(ms);
      }
      svSet(&gTrigger1, 0);
      flightFrame(10);
      rates.push_back((wpShotsFired() - shots0) / 10.0);
      // At 20 frames a second the 33 ms weapon must fire about 1.5 rounds a frame; one round a
      // frame at most would give 20 a second and fail.
      EXPECT_NEAR(rates.back(), c.perSecond, 1.0);
    }
    EXPECT_NEAR(rates[0], rates[2], 1.0);
  }
}

TEST_F(Trigger, ASalvoReleasesAtItsInterval) {
  for (int s = 0; s < 4; s++) ASSERT_EQ(load(s, 67, 1, 0, 0), 0);
  wpRecountStations();
  ASSERT_EQ(wpOrdnanceReady(), 1);
  EXPECT_EQ(gSelectedOrdnance.value, 67);
  gSalvoEnabled = 1;
  wpSetSalvo(4);
  wpSetDelay(50);
  std::vector<int32_t> releases;
  // The first frame ends 20 ms from now, so a release in it counts as time 0.
  int32_t start = gClock.nowMs + 20;
  svSet(&gTrigger2, 1);
  for (int f = 0; f < 50; f++) {
    int before = bombsAway();
    flightFrame(20);
    if (f == 2) svSet(&gTrigger2, 0);  // the salvo runs on without the trigger
    // Counts bombs in flight, which works because the start height keeps them falling for the
    // whole second.
    if (bombsAway() > before) releases.push_back(gClock.nowMs - start);
  }
  EXPECT_EQ(releases, (std::vector<int32_t>{0, 200, 400, 600}));
  EXPECT_EQ(wpLoadedOfKind(kOrdBombs), 0);
}

TEST_F(Trigger, ShutBayDoorsReleaseNothing) {
  for (int s = 0; s < 3; s++) ASSERT_EQ(load(s, 67, 1, 0, kStationBayDoors), 0);
  wpRecountStations();
  gBayDoorsOpen = 0;
  svSet(&gTrigger2, 1);
  flightFrame(20);
  EXPECT_EQ(bombsAway(), 0);
  ASSERT_FALSE(gConsoleLines.empty());
  EXPECT_EQ(gConsoleLines.back(), "\nBay doors are closed");
  // Letting go for a frame makes the press after the doors open a new one.
  svSet(&gTrigger2, 0);
  flightFrame(20);
  // Open: one store per press; a salvo ends when the doors shut.
  gBayDoorsOpen = 1;
  gSalvoEnabled = 1;
  wpSetSalvo(3);
  svSet(&gTrigger2, 1);
  flightFrame(20);
  EXPECT_EQ(bombsAway(), 1);
  gBayDoorsOpen = 0;
  // The trigger stays down for these 800 ms, so neither the held press nor the rest of the salvo
  // may release a store.
  for (int f = 0; f < 40; f++) flightFrame(20);
  EXPECT_EQ(bombsAway(), 1);
  EXPECT_EQ(wpLoadedOfKind(kOrdBombs), 2);
}

TEST_F(Trigger, StationsOutOfActionAndSelections) {
  ASSERT_EQ(load(0, 4, 1, 100, kStationTrigger1), 0);
  ASSERT_EQ(load(3, 65, 1, 0, 0), 0);
  ASSERT_EQ(load(5, 57, 2, 0, 0), 0);
  wpRecountStations();
  EXPECT_EQ(wpSelectedOrdnanceStation(), 3);
  wpStepOrdnanceSelection();
  EXPECT_EQ(wpSelectedOrdnanceStation(), 5);
  EXPECT_EQ(gSelectedOrdnance.value, 57);
  EXPECT_STREQ(gWeaponGauges.kindCode, "RCK");
  EXPECT_EQ(gWeaponGauges.ordnance, 2);
  EXPECT_EQ(gWeaponGauges.gunPercent, 100);
  wpMarkStationDirty(0);
  // A second is well past the 125 ms interval, so the refusal comes from the station's state and
  // not from its rate of fire.
  gClock.nowMs += 1000;
  EXPECT_EQ(wpFireStation(0), -1);
  wpSetConvergence(299);
  EXPECT_EQ(wpGetConvergence(), 900);
  wpSetConvergence(3000);
  EXPECT_EQ(wpGetConvergence(), 3000);
  wpSetConvergence(900);
  EXPECT_EQ(wpSetSalvo(0), 0);
  EXPECT_EQ(gSalvo.value, 1);
  wpSetDelay(40);
  EXPECT_EQ(gFuseDelay.value, 250);
}

TEST_F(Trigger, TheStoresWeighOnTheAircraft) {
  WorldVector mount = {-1200, 0, 0};  // 10 ft out on the right wing (x is negated)
  ASSERT_EQ(wpLoadStation(gOwnNode, 67, 1, 0, 0, 0, &mount, 0, 0), 0);
  const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, zero[3] = {0, 0, 0};
  double moment[3], force[3];
  // The moment is the first output and the force the second; element 2 of the force is vertical,
  // with down negative.
  wpLoadMass(moment, force, identity, identity, zero, zero);
  // Standing still: its weight, 500 lb down, 10 ft from the centre.
  EXPECT_NEAR(force[2], -500.0, 1e-9);
  EXPECT_NEAR(force[0], 0.0, 1e-9);
  EXPECT_NEAR(moment[0], 10.0 * -500.0, 1e-9);
  wpResetOrdnance();
  // Both arrays still hold the last result, so this also shows that the force is written when
  // nothing is loaded.
  wpLoadMass(moment, force, identity, identity, zero, zero);
  EXPECT_EQ(force[2], 0.0);
}
