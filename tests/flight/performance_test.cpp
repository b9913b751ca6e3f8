// The generated aircraft flown against the published figures of the types
// they model, measured as a test pilot would with the flight laboratory:
// top speed and climb from the excess power (the rate of gain of energy
// height, h + V^2 / 2g, at full power in level flight), the stall from the
// lowest speed that still carries the weight (V / sqrt(n) at its minimum in
// a slow pull-up), the glide from the rate of loss of energy height with the
// engines stopped, and a 60 degree turn. Nothing here reads the aircraft
// data: the figures below are the published ones.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>

#include "core/statevar.h"
#include "flight/flight_ctrl.h"
#include "flight/fm_state.h"
#include "autopilot.h"
#include "lab.h"
#include "script.h"

namespace {

enum Kind { kFighter, kBiplane, kBomberOrJet };

struct Published {
  const char* plane;
  double topMph, altitude;  // top speed at its altitude
  bool withWep;             // the top speed and climb are with war-emergency power
  double climbFpm;          // initial climb at sea level
  double stallMph;
  bool stallFlapsDown;  // the published stall is flaps down at a landing weight
  bool supercharged;    // faster at the altitude than at sea level
  Kind kind;
  double turnMph;  // a speed for a sustained 60 degree turn
};

const Published kPublished[] = {
    {"F6F5", 380, 23400, false, 2980, 84, false, true, kFighter, 200},
    {"SPIT5", 371, 20000, false, 2665, 75, false, true, kFighter, 180},
    {"BF109E", 348, 14560, false, 3280, 75, false, true, kFighter, 180},
    {"P51", 437, 25000, true, 3200, 100, false, true, kFighter, 220},
    {"ZERO", 331, 14930, false, 3100, 70, false, true, kFighter, 160},
    {"CAMEL", 113, 6500, false, 1000, 48, false, false, kBiplane, 80},
    {"ME262", 540, 19700, false, 3900, 120, false, false, kBomberOrJet, 280},
    {"B17", 287, 25000, false, 900, 74, true, true, kBomberOrJet, 200},
    {"JU88A", 292, 17390, false, 770, 90, true, true, kBomberOrJet, 230},
};

const double kFps = 5280.0 / 3600;  // ft/s per mph

// An air start of the type; false (with a failure) when it cannot start.
bool start(const char* plane, double altitude, double mph, double fuel = 1.0) {
  std::filesystem::current_path(TV_GAME_DIR);
  LabSetup setup;
  setup.plane = plane;
  setup.altitude = altitude;
  setup.speedMph = mph;
  setup.fuel = fuel;
  std::string why;
  bool ok = labStart(setup, &why);
  EXPECT_TRUE(ok) << why;
  return ok;
}

void run(const char* text, Script* script) {
  std::string why;
  ASSERT_TRUE(labParseScript(text, script, &why)) << why;
}

double energyHeight(const LabRow& row) {
  double v = row.tas * kFps;
  return row.altitude + v * v / (2 * 32.174);
}

// Excess power in ft/min of energy height: full power (with WEP when asked)
// in level flight with the ball centred, 3 s to settle, then 3 s measured. The autopilot's gains
// are for the reference indicated speed.
double excessPower(const char* plane, double altitude, double mph, bool wep, double reference) {
  if (!start(plane, altitude, mph)) return 0;
  Script s;
  run(wep ? "0 throttle 1000\n0 wep on\n" : "0 throttle 1000\n", &s);
  Autopilot pilot;
  pilot.engage(reference);
  pilot.centreBall = true;
  LabRow row{};
  double e0 = 0;
  for (int n = 1; n <= 150; n++) {
    labApplyDue(&s, (n - 1) * 0.04);
    labStep(n * 0.04, &row);
    pilot.steer(row);
    if (n == 75) e0 = energyHeight(row);
  }
  if (wep) {
    EXPECT_NE(strchr(row.flags, 'W'), nullptr) << plane << ": WEP stays on";
  }
  return (energyHeight(row) - e0) / 3.0 * 60;
}

// The speed where the excess power at full power crosses zero, found from
// the guess in steps of 2 %, between the two speeds around the crossing.
double topSpeed(const Published& t, double altitude, double guess) {
  const char* plane = t.plane;
  bool wep = t.withWep;
  double reference = 2 * t.stallMph;
  double v = guess, p = excessPower(plane, altitude, v, wep, reference);
  double step = p > 0 ? 1.02 : 1 / 1.02;
  for (int i = 0; i < 40; i++) {
    double v2 = v * step, p2 = excessPower(plane, altitude, v2, wep, reference);
    if ((p > 0) != (p2 > 0)) return v + (v2 - v) * p / (p - p2);
    v = v2, p = p2;
  }
  return 0;
}

// The best rate of climb at sea level: the largest excess power over speeds
// from 1.2 to 3 times the stall, 1,000 ft up (above any ground effect).
double bestClimb(const Published& t) {
  double best = -1e9;
  for (double f = 1.2; f <= 3.0; f += 0.1) best = fmax(best, excessPower(t.plane, 1000, t.stallMph * f, t.withWep, 2 * t.stallMph));
  return best;
}

// The 1 g stall speed (indicated): engines at idle, the stick eased back by
// 10 units a second from 1.3 times the published stall; the lowest
// V / sqrt(load) before the wing's angle of attack passes 20 degrees.
double stallSpeed(const Published& t) {
  double fuel = t.stallFlapsDown ? 0.2 : 1.0;
  if (!start(t.plane, 12000, t.stallMph * 1.3, fuel)) return 0;
  std::string text = "0 throttle 0\n0 auto off\n";
  if (t.stallFlapsDown) text += "0 flaps 4\n";
  for (int s = 0; s <= 100; s++) text += std::to_string(s) + " elevator " + std::to_string(s * 10) + "\n";
  Script s;
  run(text.c_str(), &s);
  LabRow row{};
  double lowest = 1e9;
  for (int n = 1; n <= 2500; n++) {
    labApplyDue(&s, (n - 1) * 0.04);
    labStep(n * 0.04, &row);
    if (row.aoa > 20 || row.endReason) break;
    if (n > 25 && row.load > 0.5) lowest = fmin(lowest, row.ias / sqrt(row.load));
  }
  return lowest;
}

// Glide ratio at a speed: engines switched off, level flight; after 4.8 s
// (the propellers have stopped driving) lift over drag from 2 s: the mean
// load (lift / weight) times the distance flown over the energy height lost
// (drag / weight).
double glideRatio(const Published& t, double mph) {
  if (!start(t.plane, 10000, mph)) return 0;
  Script s;
  run("0 engine all off\n", &s);
  Autopilot pilot;
  pilot.engage(2 * t.stallMph);
  LabRow row{};
  double e0 = 0, x0 = 0, y0 = 0, load = 0;
  for (int n = 1; n <= 170; n++) {
    labApplyDue(&s, (n - 1) * 0.04);
    labStep(n * 0.04, &row);
    pilot.steer(row);
    if (n == 120) e0 = energyHeight(row), x0 = row.x, y0 = row.y;
    if (n > 120) load += row.load / 50;
  }
  double lost = e0 - energyHeight(row);
  return lost > 0 ? load * hypot(row.x - x0, row.y - y0) / lost : 1e9;
}

double bestGlide(const Published& t) {
  double best = 0;
  for (double f = 1.3; f <= 3.0; f += 0.1) best = fmax(best, glideRatio(t, t.stallMph * f));
  return best;
}

const char* wepNote(const Published& t) { return t.withWep ? " with WEP" : ""; }

void PrintTo(const Published& t, std::ostream* out) { *out << t.plane; }

class Performance : public ::testing::TestWithParam<Published> {};

TEST_P(Performance, TopSpeedAtTheRatedAltitudeIsThePublishedOne) {
  const Published& t = GetParam();
  double v = topSpeed(t, t.altitude, t.topMph);
  printf("%-7s top speed at %5.0f ft%s: %.0f mph (published %.0f, %+.1f %%)\n", t.plane, t.altitude, wepNote(t), v,
         t.topMph, (v / t.topMph - 1) * 100);
  EXPECT_NEAR(v, t.topMph, t.topMph * 0.03);
}

TEST_P(Performance, AtSeaLevelASuperchargedTypeIsSlower) {
  const Published& t = GetParam();
  double high = topSpeed(t, t.altitude, t.topMph);
  double low = topSpeed(t, 1000, t.topMph * 0.85);
  printf("%-7s top speed at 1,000 ft: %.0f mph, %.0f %% of the speed at %.0f ft\n", t.plane, low, low / high * 100,
         t.altitude);
  if (t.supercharged) {
    EXPECT_LT(low, high * 0.95);
    EXPECT_GT(low, high * 0.70);
  } else {
    EXPECT_GT(low, high * 0.90);
  }
}

TEST_P(Performance, InitialClimbIsThePublishedOne) {
  const Published& t = GetParam();
  double fpm = bestClimb(t);
  printf("%-7s initial climb%s: %.0f ft/min (published %.0f, %+.1f %%)\n", t.plane, wepNote(t), fpm, t.climbFpm,
         (fpm / t.climbFpm - 1) * 100);
  EXPECT_NEAR(fpm, t.climbFpm, t.climbFpm * 0.15);
}

TEST_P(Performance, PowerOffStallIsThePublishedOne) {
  const Published& t = GetParam();
  double mph = stallSpeed(t);
  printf("%-7s power-off stall%s: %.0f mph (published %.0f, %+.1f %%)\n", t.plane,
         t.stallFlapsDown ? ", full flaps at a fifth of the fuel" : "", mph, t.stallMph, (mph / t.stallMph - 1) * 100);
  EXPECT_NEAR(mph, t.stallMph, t.stallMph * 0.10);
}

TEST_P(Performance, BestGlideIsInTheBandOfItsKind) {
  const Published& t = GetParam();
  static const double lo[] = {8, 5, 9}, hi[] = {14, 9, 16};
  double ratio = bestGlide(t);
  printf("%-7s best glide, engines off: %.1f (band %.0f..%.0f)\n", t.plane, ratio, lo[t.kind], hi[t.kind]);
  EXPECT_GE(ratio, lo[t.kind]);
  EXPECT_LE(ratio, hi[t.kind]);
}

// A level turn at 60 degrees of bank, flown by a simple autopilot on the
// ailerons and the elevator with the throttle full; the rudder central, or
// the ball centred by the autopilot. Means over the last 4 of 16 s.
struct Turn {
  double sideLoad = 0, load = 0, bank = 0, climb = 0;
};

Turn turn60(const Published& t, bool ballCentred) {
  Turn r;
  if (!start(t.plane, 5000, t.turnMph)) return r;
  Autopilot pilot;
  pilot.engage(2 * t.stallMph);
  pilot.bank = 60;
  pilot.centreBall = ballCentred;
  svSet(&gFlightCtrl.throttle, 1000);
  svSet(&gFlightCtrl.rudder, 0);
  LabRow row{};
  const int steps = 400, measured = 100;
  for (int n = 1; n <= steps; n++) {
    labStep(n * 0.04, &row);
    pilot.steer(row);
    if (n > steps - measured) {
      r.sideLoad += row.sideLoad / measured;
      r.load += row.load / measured;
      r.bank += row.roll / measured;
      r.climb += row.climb / measured;
    }
  }
  return r;
}

TEST_P(Performance, ALevelTurnWithTheRudderCentralHardlySlips) {
  const Published& t = GetParam();
  Turn r = turn60(t, false);
  printf("%-7s 60 degree turn, rudder central: sideways %.3f g, load %.2f g, bank %.1f, climb %.0f ft/min\n", t.plane,
         r.sideLoad, r.load, r.bank, r.climb);
  EXPECT_LT(fabs(r.sideLoad), 0.1);
  EXPECT_NEAR(r.bank, 60, 3);
  EXPECT_NEAR(r.climb, 0, 300);
}

TEST_P(Performance, ALevelTurnWithTheBallCentredPullsTwoG) {
  const Published& t = GetParam();
  Turn r = turn60(t, true);
  printf("%-7s 60 degree turn, ball centred: sideways %.3f g, load %.2f g, bank %.1f, climb %.0f ft/min\n", t.plane,
         r.sideLoad, r.load, r.bank, r.climb);
  EXPECT_NEAR(r.load, 1 / cos(60 * 3.14159265 / 180), 0.1);
  EXPECT_LT(fabs(r.sideLoad), 0.05);
}

INSTANTIATE_TEST_SUITE_P(Types, Performance, ::testing::ValuesIn(kPublished),
                         [](const ::testing::TestParamInfo<Published>& info) { return std::string(info.param.plane); });

}  // namespace

namespace {

// War-emergency power adds speed at the rated altitude and above it, and
// where the published top speed is without it, the speed with it is the
// published one with WEP.
TEST(WarEmergencyPower, AddsSpeedAtAndAboveTheRatedAltitude) {
  struct Case {
    const Published* type;
    double wepMph;  // published top speed with WEP at the rated altitude, 0: not given
  } cases[] = {{&kPublished[0], 391}, {&kPublished[3], 0}};
  for (const Case& c : cases) {
    Published with = *c.type, without = *c.type;
    with.withWep = true, without.withWep = false;
    SCOPED_TRACE(with.plane);
    for (double altitude : {with.altitude, with.altitude + 6000}) {
      double faster = topSpeed(with, altitude, with.topMph), slower = topSpeed(without, altitude, with.topMph);
      printf("%-7s at %5.0f ft: %.0f mph with WEP, %.0f without\n", with.plane, altitude, faster, slower);
      EXPECT_GT(faster, slower * 1.02);
      if (altitude == with.altitude && c.wepMph > 0) {
        EXPECT_NEAR(faster, c.wepMph, c.wepMph * 0.03);
      }
    }
  }
}

}  // namespace
