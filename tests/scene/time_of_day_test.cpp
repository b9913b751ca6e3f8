// The arena clock and the daylight it gives: brightness, sun and the sky,
// light and fog colours at dawn, noon, dusk and night.
#include "render/color.h"
#include "scene/time_of_day.h"
#include "trig_fixture.h"

#include <gtest/gtest.h>

namespace {

class Daylight : public TrigTables {
 protected:
  void SetUp() override {
    ASSERT_EQ(coInit(), 1);
    vwSetSkyFlags(96);
    vwSetTimeScale(1);
  }
  void TearDown() override {
    vwSetClock(14, 0, 0);
    coShutdown();
  }
};

uint8_t red(uint32_t c) { return c & 0xFF; }
uint8_t blue(uint32_t c) { return c >> 16 & 0xFF; }
int sum(uint32_t c) { return (c & 0xFF) + (c >> 8 & 0xFF) + (c >> 16 & 0xFF); }

TEST(Clock, TicksCarryIntoSecondsMinutesHoursAndDays) {
  struct Case {
    int h, m, s, scale, ticks;
    int wantH, wantM, wantS;
  } kCases[] = {
      {10, 0, 0, 1, 20, 10, 0, 1},    // twenty 50 ms ticks: one second
      {10, 0, 0, 4, 20, 10, 0, 4},    // four times as fast
      {23, 59, 59, 1, 20, 0, 0, 0},   // midnight
      {12, 59, 59, 1, 20, 13, 0, 0},
  };
  for (const Case& c : kCases) {
    vwSetClock(c.h, c.m, c.s);
    vwSetTimeScale(c.scale);
    for (int i = 0; i < c.ticks; i++) vwAdvanceClock();
    EXPECT_EQ(gTimeOfDay.hour, c.wantH);
    EXPECT_EQ(gTimeOfDay.minute, c.wantM);
    EXPECT_EQ(gTimeOfDay.second, c.wantS);
    EXPECT_EQ(gTimeOfDay.minuteOfDay, c.wantH * 60 + c.wantM);
  }
  vwSetTimeScale(1);
  vwSetClock(25, 61, 61);  // taken modulo
  EXPECT_EQ(gTimeOfDay.hour, 1);
  EXPECT_EQ(gTimeOfDay.minute, 1);
  EXPECT_EQ(gTimeOfDay.second, 1);
  vwSetClock(14, 0, 0);
}

TEST(Clock, BrightnessThroughTheDay) {
  const struct {
    int second, brightness;
  } kCases[] = {{0, 32}, {19799, 32}, {19800, 32}, {20700, 144}, {21600, 255}, {43200, 255},
                {64799, 255}, {65700, 144}, {66600, 32}, {86399, 32}};
  for (const auto& c : kCases) EXPECT_EQ(vwBrightnessAt(c.second), c.brightness) << c.second;
}

TEST_F(Daylight, DawnNoonDuskAndNight) {
  struct Sky {
    int32_t brightness;
    ShortVector sun;
    uint32_t sky, fog, light;
  };
  auto at = [](int h, int m) {
    vwSetClock(h, m, 0);
    vwUpdateSun();
    vwUpdateSkyColors();
    return Sky{gSky.brightness, gSky.sun, gSky.skyColor, gSky.fogColor, gSky.lightColor};
  };
  Sky dawn = at(5, 45), noon = at(12, 0), dusk = at(18, 15), night = at(0, 30);
  EXPECT_EQ(noon.brightness, 255);
  EXPECT_EQ(dawn.brightness, 144);
  EXPECT_EQ(dusk.brightness, 144);
  EXPECT_EQ(night.brightness, 32);
  // The sun stands overhead at noon and below the horizon at midnight.
  EXPECT_GT(noon.sun.y, 16000);
  EXPECT_LT(night.sun.y, -12000);
  EXPECT_LT(std::abs((int)dawn.sun.y), 4096);
  // A blue noon sky, darker skies at dawn and dusk, a dark night.
  EXPECT_GT(blue(noon.sky), red(noon.sky));
  EXPECT_LT(sum(dawn.sky), sum(noon.sky));
  EXPECT_LT(sum(dusk.sky), sum(noon.sky));
  EXPECT_LT(sum(night.sky), sum(dusk.sky));
  EXPECT_LT(sum(night.sky), 60);
  EXPECT_LT(sum(night.fog), sum(noon.fog));
  // The low sun's light is redder than the noon light.
  EXPECT_GT(red(dusk.light) * 1.0 / (blue(dusk.light) + 1), red(noon.light) * 1.0 / (blue(noon.light) + 1));
}

}  // namespace
