// The Plane page's fuel gauge and the preview's turning and nodding.
#include "ui/selector_plane.h"

#include <cmath>

namespace {

constexpr double kDegrees = 3.14159265358979323846 / 180.0;
constexpr double kSweepStart = -220.0, kSweep = 260.0;  // degrees, y down

int32_t roundToInt(double v) { return (int32_t)std::lround(v); }

}  // namespace

int feFuelNeedleEnd(int32_t percent, int32_t* x, int32_t* y) {
  if (percent < 0 || percent > 100) return 0;
  const double a = (kSweep * percent / 100.0 + kSweepStart) * kDegrees;
  *x = FE_GAUGE_X + roundToInt((double)FE_NEEDLE_LENGTH * std::cos(a));
  *y = FE_GAUGE_Y + roundToInt((double)FE_NEEDLE_LENGTH * std::sin(a));
  return 1;
}

int32_t feFuelFromPoint(int32_t x, int32_t y) {
  double a = std::atan2((double)(y - FE_GAUGE_Y), (double)(x - FE_GAUGE_X)) / kDegrees;  // -180..180
  // The sweep runs from -220 (= 140) round through -90 to 40; the gap from 40
  // to 140 is split at straight down (90) between the two ends.
  if (a > 90.0) a -= 360.0;
  double percent = (a - kSweepStart) * 100.0 / kSweep;
  if (!(percent > 0.0)) return 0;
  if (percent >= 100.0) return 100;
  return roundToInt(percent);
}

int feInFuelGauge(int32_t x, int32_t y) {
  return x >= FE_GAUGE_LEFT && x <= FE_GAUGE_RIGHT && y >= FE_GAUGE_TOP && y <= FE_GAUGE_BOTTOM;
}

int feInConvergenceArea(int32_t x, int32_t y) {
  return x >= FE_CONV_LEFT && x <= FE_CONV_RIGHT && y >= FE_CONV_TOP && y <= FE_CONV_BOTTOM;
}

FePreviewAngles fePreviewStart() { return FePreviewAngles{0, 0, FE_PREVIEW_NOD}; }

void fePreviewStep(FePreviewAngles* angles) {
  angles->heading = (int16_t)(uint16_t)((uint16_t)angles->heading + FE_PREVIEW_TURN);
  angles->pitch = (int16_t)(uint16_t)((uint16_t)angles->pitch + (uint16_t)angles->step);
  // Read as 0..65535: from 45 degrees up it turns down, from 45 degrees
  // below the horizon (57,344) it turns up again.
  const uint16_t p = (uint16_t)angles->pitch;
  if (p >= 0x2000 && p <= 0x7FFF) angles->step = -FE_PREVIEW_NOD;
  if (p > 0x4000 && p <= 0xE000) angles->step = FE_PREVIEW_NOD;
}
