/*
 * Pins three flight model conversions to fixed numbers: feet to integer world units, radians to
 * 16-bit angles, and altitude to a density ratio with its square root. The first two reorder axes,
 * so inputs and outputs in their tables do not line up by index.
 */
#include "flight/coords.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(FeetToWorld, ExchangesAxesAndTruncatesTowardZero) {
  // One foot is 120 units, and world x is the negated feet x. {1, 2, 3} gives -120, then 3 x 120 =
  // 360, then 2 x 120 = 240.
  struct Case {
    double in[3];
    int32_t out[3];
  } cases[] = {
      {{1.0, 2.0, 3.0}, {-120, 360, 240}},
      {{-0.009, 0, 0}, {1, 0, 0}},                      // 1.08 truncated
      {{0.009, 0, 0}, {-1, 0, 0}},                      // -1.08 toward zero
      {{0, 0, -0.004}, {0, 0, 0}},                      // -0.48 toward zero
      {{-1e12, 1e12, NAN}, {INT32_MAX, 0, INT32_MAX}},  // saturated, NaN 0
  };
  for (const Case& c : cases) {
    int32_t out[3];
    fmFeetToWorld(c.in, out);
    EXPECT_EQ(out[0], c.out[0]) << c.in[0];
    EXPECT_EQ(out[1], c.out[1]) << c.in[2];
    EXPECT_EQ(out[2], c.out[2]) << c.in[1];
  }
}

TEST(RadiansToAngles, ExchangesFirstTwoAndKeepsSixteenBits) {
  // Half a turn is 32768, so 0.5 rad is 0.5 / 3.14159 x 32768 = 5215.2, cut to 5215.
  struct Case {
    double in[3];
    int16_t out[3];
  } cases[] = {
      {{0.5, 0, 0}, {0, 5215, 0}},
      {{0, 0.5, -0.5}, {5215, 0, -5215}},
      {{0, 0, 3.14159}, {0, 0, -32768}},  // 32768 wraps to the low 16 bits
      {{0, 0, 2 * 3.14159}, {0, 0, 0}},   // a whole turn
      {{0, 0, 2 * 3.14159 + 0.5}, {0, 0, 5215}},
  };
  for (const Case& c : cases) {
    int16_t out[3];
    fmRadiansToAngles(c.in, out);
    for (int i = 0; i < 3; i++) EXPECT_EQ(out[i], c.out[i]) << i;
  }
}

TEST(Atmosphere, TableInterpolationAndLimits) {
  double d, r;
  EXPECT_EQ(fmAtmosphere(&d, &r, 0.0), 0);
  EXPECT_DOUBLE_EQ(d, 1.0);
  EXPECT_DOUBLE_EQ(r, 1.0);

  fmAtmosphere(&d, &r, 250.0);
  // 250 ft lies midway between two table entries, so the result is their mean, 0.9927255.
  EXPECT_DOUBLE_EQ(d, (1.0 + 0.985451) / 2);
  EXPECT_DOUBLE_EQ(r, std::sqrt(d));

  fmAtmosphere(&d, &r, 5000.0);
  EXPECT_DOUBLE_EQ(d, 0.861668);

  fmAtmosphere(&d, &r, 49499.0);
  EXPECT_GT(d, 0.17023);
  EXPECT_LT(d, 0.174038);

  for (double alt : {49500.0, 60000.0, 1e300, (double)NAN}) {
    fmAtmosphere(&d, &r, alt);
    EXPECT_EQ(d, 0.0) << alt;
    EXPECT_EQ(r, 0.0) << alt;
  }

  fmAtmosphere(&d, &r, -100.0);
  EXPECT_GT(d, 1.0);
  fmAtmosphere(&d, &r, -1e300);  // far below: extrapolated, never an invalid index
  EXPECT_GT(d, 1.0);
}

TEST(Atmosphere, DecreasesWithAltitude) {
  double prev = 2.0, d, r;
  for (double alt = 0; alt < 49500; alt += 137) {
    fmAtmosphere(&d, &r, alt);
    EXPECT_LT(d, prev) << alt;
    prev = d;
  }
}
