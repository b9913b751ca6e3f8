// A scripted flight of the demo data's Spitfire with its sounds: the flight
// model drives the engines, the gear and the flaps, and the mixed output is
// checked for the engine's pitch and the gear and flap motors.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "devices/sound.h"
#include "devices/sound_channels.h"
#include "devices/sound_engine.h"
#include "flight/fm_state.h"
#include "flight/engines.h"
#include "flight/flight_start.h"
#include "flight/misc_file.h"
#include "lab.h"
#include "script.h"
#include "core/clock.h"
#include "core/session_flags.h"
#include "sound_fixture.h"

namespace {

class SoundFlight : public SoundSession {
 protected:
  void SetUp() override {
    for (const char* f : {"MISC.BIN", "def3d.trn"})
      std::filesystem::create_symlink(std::string(TV_GAME_DIR) + "/" + f, f);
    SoundSession::SetUp();
  }
  void TearDown() override {
    gFlying = 0;
    SoundSession::TearDown();
  }
};

struct Window {
  Window(double f, double t) : from(f), to(t) {}
  double from, to;
  Mixed out;
  int level = 0;
};

TEST_F(SoundFlight, EnginePitchRisesWithThrottleAndGearAndFlapsAreHeard) {
  LabSetup setup;
  setup.plane = "SPIT5";
  setup.altitude = 5000;
  setup.speedMph = 220;
  std::string why;
  ASSERT_TRUE(labStart(setup, &why)) << why;
  Script script;
  ASSERT_TRUE(labParseScript("0 throttle 250\n3 throttle 1000\n7 gear down\n8.5 flaps 2\n", &script, &why)) << why;
  int type = fcFindPlaneType("SPIT5");
  ASSERT_GE(type, 0);
  sdLoadPlaneSounds(type);
  for (int ch = 0; ch < SD_CHANNELS; ch++) gSoundNodes[ch].volume = gSoundNodes[ch].baseVolume = 100;
  gSoundNodes[SC_WIND].baseVolume = 0;  // keep the wind out of the measurements
  gFlying = 1;
  Window low{2.2, 3.0}, high{6.2, 7.0}, beforeGear{6.2, 7.0}, gear{7.0, 7.6}, beforeFlaps{7.8, 8.5}, flaps{8.6, 9.2};
  Window* windows[] = {&low, &high, &beforeGear, &gear, &beforeFlaps, &flaps};
  LabRow row;
  for (int n = 1; n <= 240; n++) {
    double t = (n - 1) * 0.04;
    labApplyDue(&script, t);
    labStep(n * 0.04, &row);
    ASSERT_EQ(row.endReason, 0);
    gClock.nowMs += 40;
    gClock.ticks10 = 4;
    sdFrame();
    Mixed m = pullMixed(seconds(0.04));
    for (Window* w : windows)
      if (t >= w->from && t < w->to) {
        w->out.lr.insert(w->out.lr.end(), m.lr.begin(), m.lr.end());
        w->level = gFmStep.enginePercent[0];
      }
  }
  ASSERT_GT(high.level, low.level + 20) << "the throttle moved the engine";
  // The Spitfire's engine is the 72 Hz "INLINE1" by its library's alias;
  // the engine channel plays it at (6000 + 160.5 x level) x load / 100 Hz.
  double lowHz = low.out.dominant(20, 200), highHz = high.out.dominant(20, 200);
  EXPECT_GT(highHz, lowHz * 1.3) << "levels " << low.level << " and " << high.level;
  double f = gSoundNodes[SC_ENGINE1].frequency;
  EXPECT_NEAR(highHz, 72.0 * f / 22050, 3.0);
  EXPECT_GT(gear.out.powerAt(220), 20 * beforeGear.out.powerAt(220)) << "the gear motor";
  EXPECT_GT(flaps.out.powerAt(300), 20 * beforeFlaps.out.powerAt(300)) << "the flap motor";
}

TEST_F(SoundFlight, EachFlightLoadsItsAircraftsSoundsOnce) {
  pdLoadMisc();
  int camel = fcFindPlaneType("CAMEL"), zepp = fcFindPlaneType("ZEPP");
  ASSERT_GE(camel, 0);
  ASSERT_GE(zepp, 0);
  sdLoadPlaneSounds(camel);
  const SoundNode& engine = gSoundNodes[SC_ENGINE1];
  EXPECT_NE(engine.source, (int32_t)sdDefaultLibrary()) << "the Camel's own rotary engine";
  EXPECT_EQ(engine.frequency, 6000);
  EXPECT_EQ(gSoundNodes[SC_ENGINE4].duplicate, 1);
  EXPECT_EQ(gSoundNodes[SC_ENGINE4].frequency, 6000);
  EXPECT_EQ(gSoundNodes[SC_GUN].baseVolume, 37) << "the volumes are applied again";
  PfSound buffer = engine.buffer;
  sdLoadPlaneSounds(camel);
  EXPECT_EQ(engine.buffer, buffer) << "the same type again reloads nothing";
  sdLoadPlaneSounds(zepp);  // no library of its own: the default one
  EXPECT_EQ(engine.source, (int32_t)sdDefaultLibrary());
  EXPECT_NE(engine.buffer, 0);
}

}  // namespace
