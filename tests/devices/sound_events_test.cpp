// Sound events and the per-frame step, checked on the mixed output: engine
// pitch follows the engine level, guns, the stall warning, gear and flaps,
// hits, flak and wind.
#include <gtest/gtest.h>

#include <cmath>

#include "devices/sound.h"
#include "devices/sound_channels.h"
#include "devices/sound_engine.h"
#include "devices/sound_inputs.h"
#include "core/clock.h"
#include "sound_fixture.h"

namespace {

// The flight as the sound step sees it. Tests change this between frames, and scripted() hands
// over the whole of it whenever the inputs are asked for.
SoundFlightInputs gScripted;
void scripted(SoundFlightInputs* out) { *out = gScripted; }

class SoundEvents : public SoundSession {
 protected:
  void SetUp() override {
    // The base has to come first: it clears the input source, so one installed before it would be
    // lost.
    SoundSession::SetUp();
    // The variable outlives a test, so it is reset to one flying engine with fuel; no engine runs
    // until a test sets running.
    gScripted = SoundFlightInputs{};
    gScripted.flying = 1;
    gScripted.engineCount = 1;
    gScripted.power[0] = 1000;
    gScripted.fuel = 1;
    sdSetFlightInputSource(scripted);
    // The defaults would leave every channel at 37; at 100 the levels measured depend on the
    // events alone.
    for (int ch = 0; ch < SD_CHANNELS; ch++) gSoundNodes[ch].volume = gSoundNodes[ch].baseVolume = 100;
    sdEnginesStop();
  }
  // One 40 ms frame: the sound step, then its output.
  Mixed frame() {
    // The clock and the pulled output move by the same 40 ms, four ticks of 10 ms, so what is
    // heard lines up with the frames stepped.
    gClock.nowMs += 40;
    gClock.ticks10 = 4;
    sdFrame();
    return pullMixed(seconds(0.04));
  }
  Mixed frames(int n) {
    Mixed all;
    for (int i = 0; i < n; i++) {
      Mixed m = frame();
      all.lr.insert(all.lr.end(), m.lr.begin(), m.lr.end());
    }
    return all;
  }
};

TEST_F(SoundEvents, EngineFrequencyFollowsLevelAndLoad) {
  const struct {
    int engines;
    int level[2];
    double load;  // airframe load; with power 1000 a share s gives load trunc(45 sqrt(s / 1000) + 100)
    // A full turn is 65536 units, so 16380 is the nose almost straight up, which lightens the
    // load, and -32000 is about 175 degrees down.
    int16_t pitch;
    int32_t hz[2];
  } cases[] = {
      {2, {100, 100}, 0, 0, {22050, 22350}},  // load 100: (6000 + 16050) x 100 / 100, the second 300 Hz up
      {1, {0, 0}, 0, 16380, {6000, 0}},       // load 100 - 9 = 91: 5460 is raised to 6000
      {1, {50, 0}, 4000, 0, {26647, 0}},      // load 45 x 2 + 100 = 190: 14025 x 190 / 100
      {1, {100, 0}, 200000, 0, {44100, 0}},   // load capped at 200: 22050 x 2
      {1, {150, 0}, 0, 0, {26000, 0}},        // 30075 is held to 100 x 260
      {1, {0, 0}, 0, -32000, {7020, 0}},      // nose down 175 degrees: load 100 + 17 = 117
  };
  for (const auto& c : cases) {
    // Stopping the engines makes the case start them afresh instead of carrying on from the
    // frequency of the case before.
    sdEnginesStop();
    gScripted.engineCount = c.engines;
    for (int i = 0; i < c.engines; i++) {
      gScripted.power[i] = 1000;
      gScripted.level[i] = c.level[i];
      gScripted.running[i] = 1;
    }
    gScripted.airframeLoad = c.load;
    gScripted.pitch = c.pitch;
    frame();
    for (int i = 0; i < c.engines; i++) {
      // Engine i plays on channel i, so the engine's number serves directly as the index.
      EXPECT_EQ(gSoundNodes[i].frequency, c.hz[i]) << "engine " << i << " level " << c.level[i];
      EXPECT_EQ(sdIsPlaying(i), 1);
    }
  }
}

// The engine sound's fundamental is 60 Hz at 22050 Hz: it is heard at
// 60 x f / 22050 for the engine frequency f.
TEST_F(SoundEvents, EnginePitchRisesWithTheEngineLevelOnTheOutput) {
  gScripted.running[0] = 1;
  double last = 0;
  for (int level : {0, 30, 60, 100}) {
    gScripted.level[0] = level;
    Mixed m = frames(10);
    // At level 0 this is 60 x 6000 / 22050 = 16.3 Hz and at level 100 it is 60 Hz, both inside the
    // band searched below.
    double expected = 60.0 * (6000 + 160.5 * level) / 22050;
    double heard = m.dominant(10, 200);
    EXPECT_NEAR(heard, expected, 1.5) << "level " << level;
    EXPECT_GT(heard, last);
    last = heard;
    EXPECT_GT(m.rms(), 0.05);
  }
  gScripted.running[0] = 0;
  frame();
  EXPECT_LT(frames(2).rms(), 1e-4) << "a stopped engine is silent";
}

TEST_F(SoundEvents, EnginesFallSilentWhenTheFuelRunsOutAndComeBackWithIt) {
  gScripted.running[0] = 1;
  gScripted.level[0] = 80;
  gScripted.fuelThreshold = 0.1;
  EXPECT_GT(frames(3).rms(), 0.05);
  // running stays 1 throughout: the fuel falling below the threshold of 0.1 silences the engine,
  // and raising it again brings the sound back without any start call.
  gScripted.fuel = 0.05;
  frame();
  EXPECT_LT(frames(2).rms(), 1e-4);
  gScripted.fuel = 0.5;
  frame();
  EXPECT_GT(frames(3).rms(), 0.05);
}

TEST_F(SoundEvents, GunsSoundWhileFiring) {
  EXPECT_EQ(frames(3).rms(), 0.0);
  EXPECT_EQ(sdGunStart(), 1);
  EXPECT_EQ(sdGunStart(), 1) << "already playing: not restarted";
  Mixed firing = frames(25);  // one second
  EXPECT_GT(firing.rms(), 0.05);
  // Bursts: the loudness of 10 ms pieces rises twelve times a second.
  int rises = 0;
  double before = 0;
  // A piece is 441 frames, 882 interleaved values. One second gives 100 pieces, and the bound
  // leaves out the last.
  for (int piece = 0; piece + 1 < firing.frames() / 441; piece++) {
    Mixed p;
    p.lr.assign(firing.lr.begin() + piece * 882, firing.lr.begin() + (piece + 1) * 882);
    double level = p.rms();
    // A rise needs more than twice the level of the piece before plus 0.02. The fixed part keeps
    // small changes near silence from counting as bursts.
    rises += level > 2 * before + 0.02;
    before = level;
  }
  EXPECT_NEAR(rises, 12, 2);
  sdGunStop();
  EXPECT_EQ(frames(2).rms(), 0.0);
  sdCannonStart();
  EXPECT_GT(frames(10).rms(), 0.05);
  sdCannonStop();
  EXPECT_EQ(frames(2).rms(), 0.0);
}

TEST_F(SoundEvents, StallWarningLevelSetsItsLoudness) {
  gSoundNodes[SC_STALL].baseVolume = 100;
  // 150 is held to 100: the first case below asks for 100 and expects the same loudness.
  sdStallLevel(150);
  Mixed full = frames(5);
  EXPECT_NEAR(full.dominant(300, 500), 400, 2);
  const struct {
    int level;
    double ratio;
  } cases[] = {{100, 1.0}, {50, 0.3162}, {25, 0.1}, {-5, 0.0}};
  for (auto c : cases) {
    sdStallLevel(c.level);
    EXPECT_NEAR(frames(5).rms() / full.rms(), c.ratio, 0.01 + 0.02 * c.ratio) << c.level;
  }
  sdStallStop();
  EXPECT_EQ(frames(2).rms(), 0.0);
}

TEST_F(SoundEvents, GearAndFlapsSoundWhileTheyMove) {
  sdPlayGear();
  Mixed gear = frames(10);
  EXPECT_GT(gear.rms(), 0.05);
  EXPECT_NEAR(gear.dominant(100, 500), 220, 3);
  // With the ten frames before, a full second has passed, more than the 0.8 s the gear motor runs.
  frames(15);
  EXPECT_EQ(frames(2).rms(), 0.0) << "the gear sound plays once";
  sdFlapsStart();
  Mixed flaps = frames(30);
  EXPECT_NEAR(flaps.dominant(100, 500), 300, 3);
  EXPECT_GT(frames(5).rms(), 0.05) << "the flap motor loops while the flaps move";
  sdFlapsStop();
  EXPECT_EQ(frames(2).rms(), 0.0);
  gSoundNodes[SC_FLAPS].volume = 0;
  sdFlapsStart();
  EXPECT_EQ(sdIsPlaying(SC_FLAPS), 0) << "not played at volume 0";
}

TEST_F(SoundEvents, HitQueuePlaysOnePerFrameAndAtMostSixty) {
  for (int i = 0; i < 100; i++) sdQueueHit(0);
  int played = 0;
  for (int f = 0; f < 80; f++) {
    // Stopping the channel first means that sdIsPlaying after the frame shows a hit started by
    // this very frame, not the rest of an earlier one. The 80 frames go beyond the 60 hits kept of
    // 100, so the queue is also seen to run dry.
    sdStop(SC_PING);
    frame();
    played += sdIsPlaying(SC_PING);
  }
  EXPECT_EQ(played, 60);
  sdQueueHit(1);
  gClock.ticks10 = 0;
  gClock.nowMs += 1;
  sdFrame();
  EXPECT_EQ(sdIsPlaying(SC_PING2), 0) << "no 10 ms boundary passed: nothing plays";
  // The hit queued above is still waiting. A frame without flight throws it away; otherwise the
  // next flying frame would play it.
  gScripted.flying = 0;
  frame();
  gScripted.flying = 1;
  frame();
  EXPECT_EQ(sdIsPlaying(SC_PING2), 0) << "not flying empties the queues";
}

TEST_F(SoundEvents, FlakRotatesOverThreeChannelsAndCutsTheOldest) {
  const int32_t left[3] = {-100, 0, 0};
  for (int i = 0; i < 3; i++) sdPlayFlakAt(left);
  for (int ch = SC_FLAK1; ch <= SC_FLAK3; ch++) EXPECT_EQ(sdIsPlaying(ch), 1);
  EXPECT_EQ(gSoundNodes[SC_FLAK1].pan, -640);
  Mixed m = pullMixed(seconds(0.1));
  // The far side is at 0.4786 of the near one, a ratio of about 2.1, so 1.8 leaves some margin.
  EXPECT_GT(m.rms(0), 1.8 * m.rms(1)) << "a burst on the left is louder on the left";
  const int32_t right[3] = {100, 0, 0};
  // All three channels are still sounding, so the fourth burst has to cut one off; the new pan
  // shows that it was the first.
  sdPlayFlakAt(right);
  EXPECT_EQ(gSoundNodes[SC_FLAK1].pan, 640) << "the fourth burst takes the first channel";
}

TEST_F(SoundEvents, WindFollowsTheAirspeedInSteps) {
  gScripted.windLevel = 300;
  frame();
  EXPECT_EQ(sdIsPlaying(SC_WIND), 1);
  // The wind level is divided by 5 before the engine's formula is used: 300 gives 60, and 6000 +
  // 160.5 x 60 = 15630 Hz.
  EXPECT_EQ(gSoundNodes[SC_WIND].frequency, (int32_t)(6000 + 160.5 * 60));
  gScripted.windLevel = 304;
  frame();
  EXPECT_EQ(gSoundNodes[SC_WIND].frequency, (int32_t)(6000 + 160.5 * 60)) << "a change of 5 or less: nothing";
  gScripted.windLevel = 10;
  frame();
  EXPECT_EQ(sdIsPlaying(SC_WIND), 1) << "exactly 10 changes nothing";
  // Below 10 the wind stops; the value 10 itself belongs to neither side.
  gScripted.windLevel = 9;
  frame();
  EXPECT_EQ(sdIsPlaying(SC_WIND), 0);
}

TEST_F(SoundEvents, WithSoundOffNothingPlaysAndNoQueueGrows) {
  gSoundOn = 0;
  for (int i = 0; i < 10; i++) sdQueueHit(2);
  sdGunStart();
  sdStallLevel(100);
  sdPlayGear();
  gScripted.running[0] = 1;
  frame();
  // Anything remembered while the sound was off would come out in the next frame, so the checks
  // are made after that frame has run.
  gSoundOn = 1;
  frame();
  EXPECT_EQ(sdIsPlaying(SC_PING3), 0);
  EXPECT_EQ(sdIsPlaying(SC_GUN), 0);
  EXPECT_EQ(sdIsPlaying(SC_STALL), 0);
}

}  // namespace
