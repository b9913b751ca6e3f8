// The sound engine measured on the mixed output: volume, pan and frequency,
// holding for voice, and giving up and rebuilding the device.
#include <gtest/gtest.h>

#include <cmath>

#include "devices/sound.h"
#include "devices/sound_channels.h"
#include "devices/sound_engine.h"
#include "platform/os/pf_audio.h"
#include "sound_fixture.h"

namespace {

// Volumes follow 1000 x log2(v / 100), cut toward zero: 25 gives -2000 and 37 gives -1434. Zero
// and negative values go to the floor of -10000, and values above 100 count as 100.
TEST(SoundConversions, VolumeAndPan) {
  const struct {
    int32_t percent, db;
  } volumes[] = {{0, -10000}, {-5, -10000}, {1, -6643}, {25, -2000}, {50, -1000}, {37, -1434}, {100, 0}, {150, 0}};
  for (auto v : volumes) EXPECT_EQ(sdVolumeToDb(v.percent), v.db) << v.percent;
  // The pan is 640 times the sideways share of the distance: (3, 4, 0) gives 640 x 3 / 5 = 384. A
  // position at the origin gives 0 instead of a division by zero. (1, 1, 0) gives the full 640,
  // which fits a length of 1.41 cut to 1, and the last case has a square too large for 32 bits.
  const struct {
    int32_t p[3];
    int32_t pan;
  } pans[] = {{{0, 0, 0}, 0}, {{0, 100, 0}, 0}, {{0, -100, 7}, 0}, {{1, 0, 0}, 640}, {{-1, 0, 0}, -640},
              {{3, 4, 0}, 384}, {{-3, 0, 4}, -384}, {{1, 1, 0}, 640}, {{2147483647, 0, 0}, 640}};
  for (auto c : pans) EXPECT_EQ(sdPanFromPosition(c.p), c.pan) << c.p[0] << "," << c.p[1] << "," << c.p[2];
}

class SoundEngine : public SoundSession {};

// The stall buzzer is a steady tone: its level on the output follows the
// channel's volume as attenuation 1000 x log2(v / 100) hundredths of a dB.
TEST_F(SoundEngine, VolumeGivesTheAttenuationOnTheOutput) {
  const struct {
    int32_t percent;
    double ratio;
  } cases[] = {{0, 0.0}, {1, 0.000475}, {25, 0.1}, {50, 0.3162}, {100, 1.0}, {150, 1.0}};
  SoundNode& n = gSoundNodes[SC_STALL];
  n.volume = 100;
  ASSERT_EQ(sdPlay(SC_STALL), 1);
  // The level at full volume is the yardstick, so the ratios do not depend on how loud the
  // recording is. For 50 % the attenuation is 10 dB, a ratio of 0.3162.
  double full = pullMixed(seconds(0.2)).rms(0);
  ASSERT_GT(full, 0.3);
  for (auto c : cases) {
    // Writing the field alone is not enough: sdUpdate carries the node's volume to the playing
    // buffer.
    n.volume = c.percent;
    sdUpdate(SC_STALL);
    double level = pullMixed(seconds(0.2)).rms(0);
    EXPECT_NEAR(level / full, c.ratio, 0.0002 + c.ratio * 0.02) << c.percent << " %";
  }
}

TEST_F(SoundEngine, PanFromAPositionQuietensTheFarSide) {
  const struct {
    int32_t p[3];
    double left, right;
  } cases[] = {{{0, 10, 0}, 1, 1}, {{1, 0, 0}, 0.4786, 1}, {{-1, 0, 0}, 1, 0.4786}, {{3, 4, 0}, 0.6427, 1}};
  // A pan of 640 takes 6.4 dB off the far side, a ratio of 0.4786, and 384 takes off 3.84 dB, a
  // ratio of 0.6427. The near side keeps its full level.
  gSoundNodes[SC_STALL].volume = 100;
  sdPlay(SC_STALL);
  double full = pullMixed(seconds(0.2)).rms(0);
  for (auto c : cases) {
    sdSetPan(c.p, SC_STALL);
    Mixed m = pullMixed(seconds(0.2));
    EXPECT_NEAR(m.rms(0) / full, c.left, 0.01) << c.p[0];
    EXPECT_NEAR(m.rms(1) / full, c.right, 0.01) << c.p[0];
  }
}

TEST_F(SoundEngine, HalfTheFrequencyDoublesTheDuration) {
  gSoundNodes[SC_GEAR].volume = 100;
  gSoundNodes[SC_GEAR].frequency = 22050;
  sdUpdate(SC_GEAR);
  sdPlay(SC_GEAR);
  // Three seconds leave room for the slowed sound, about 1.6 s, and let the first run end before
  // the second starts.
  int own = pullMixed(seconds(3)).soundingFrames();
  EXPECT_NEAR(own, seconds(0.8), seconds(0.02));  // the gear motor runs 0.8 s
  gSoundNodes[SC_GEAR].frequency = 11025;
  sdUpdate(SC_GEAR);
  sdPlay(SC_GEAR);
  int half = pullMixed(seconds(3)).soundingFrames();
  EXPECT_NEAR(half, 2 * own, seconds(0.04));
}

TEST_F(SoundEngine, OneShotEndsAndIsNoLongerPlaying) {
  sdPlay(SC_PING);
  EXPECT_EQ(sdIsPlaying(SC_PING), 1);
  // The mixer advances by what the test pulls, so this is what brings the one-shot to its end.
  pullMixed(seconds(0.5));
  EXPECT_EQ(sdIsPlaying(SC_PING), 0);
  EXPECT_EQ(gSoundNodes[SC_PING].playing, 0);
}

TEST_F(SoundEngine, HoldSilencesAndReleaseBringsBackOnlyLoops) {
  gSoundNodes[SC_STALL].volume = 100;
  sdPlay(SC_STALL);  // loops
  sdPlay(SC_EXP3);   // once, 1.2 s long
  pullMixed(seconds(0.1));
  sdHoldForVoice();
  EXPECT_EQ(pullMixed(seconds(0.2)).rms(), 0.0);
  EXPECT_EQ(sdPlay(SC_WIND), 0) << "a held channel only remembers";
  EXPECT_EQ(gSoundNodes[SC_WIND].playing, 1);
  EXPECT_EQ(gSoundNodes[SC_EXP3].playing, 0);
  sdResumeAfterVoice();
  Mixed m = pullMixed(seconds(0.3));
  EXPECT_GT(m.rms(), 0.05);
  // The wind sounds as well by now, so the search is kept to a narrow band around the buzzer's 400
  // Hz.
  EXPECT_NEAR(m.dominant(390, 410), 400, 2) << "the buzzer is back";
  EXPECT_EQ(sdIsPlaying(SC_EXP3), 0) << "the explosion does not come back";
  EXPECT_EQ(sdIsPlaying(SC_WIND), 1);
}

TEST_F(SoundEngine, ReleasedDeviceRemembersLoopsAndTheRebuildPlaysThem) {
  gSoundNodes[SC_STALL].volume = 100;
  sdPlay(SC_STALL);
  sdPlay(SC_PING);
  sdReleaseDevice();
  EXPECT_EQ(sdHasDevice(), 0);
  // The playing flag outlives the device for loops and is the memory the rebuild works from.
  // sdIsPlaying reports actual sound, so it says 0 below while the flag is still 1.
  EXPECT_EQ(gSoundNodes[SC_STALL].playing, 1);
  EXPECT_EQ(gSoundNodes[SC_PING].playing, 0);
  EXPECT_EQ(sdPlay(SC_GUN), 0);  // a loop without device: remembered
  EXPECT_EQ(sdPlay(SC_PING), 0);  // a one-shot without device: nothing
  EXPECT_EQ(sdIsPlaying(SC_STALL), 0);
  EXPECT_EQ(sdRecreateDevice(), 0);
  EXPECT_EQ(sdRecreateDevice(), -1) << "a device exists";
  EXPECT_EQ(sdIsPlaying(SC_STALL), 1);
  EXPECT_EQ(sdIsPlaying(SC_GUN), 1);
  EXPECT_EQ(sdIsPlaying(SC_PING), 0);
  // The gun came back with the rebuild; it is muted so that the buzzer can be measured alone.
  gSoundNodes[SC_GUN].volume = 0;
  sdUpdate(SC_GUN);
  Mixed m = pullMixed(seconds(0.3));
  EXPECT_NEAR(m.dominant(390, 410), 400, 2);
  EXPECT_GT(m.rms(), 0.05);
}

TEST_F(SoundEngine, DuplicatedEnginesShareTheSoundAndFreeingOneKeepsTheOther) {
  EXPECT_EQ(gSoundNodes[SC_ENGINE2].duplicate, 1);
  // Both nodes point to one image. Freeing the duplicate must leave that image alone, which the
  // first engine proves by still being heard at the end.
  EXPECT_EQ(gSoundNodes[SC_ENGINE2].image, gSoundNodes[SC_ENGINE1].image);
  sdFreeNode(SC_ENGINE2);
  EXPECT_EQ(gSoundNodes[SC_ENGINE2].resourceId, 0);
  EXPECT_EQ(gSoundNodes[SC_ENGINE1].resourceId, SD_FIRST_ID);
  gSoundNodes[SC_ENGINE1].volume = 100;
  sdPlay(SC_ENGINE1);
  EXPECT_GT(pullMixed(seconds(0.2)).rms(), 0.05);
}

TEST_F(SoundEngine, AChannelWithoutSoundStaysSilent) {
  sdFreeNode(SC_GUN);
  // Neither a library nor the file is there: the load answers 1 and leaves buffer at 0, and
  // playing such a channel has to do nothing.
  EXPECT_EQ(sdLoadNode(SC_GUN, 0, SD_FIRST_ID + 1, "sounds\\missing.wav"), 1);
  EXPECT_EQ(gSoundNodes[SC_GUN].buffer, 0);
  EXPECT_EQ(sdPlay(SC_GUN), 0);
  EXPECT_EQ(pullMixed(seconds(0.1)).rms(), 0.0);
}

}  // namespace
