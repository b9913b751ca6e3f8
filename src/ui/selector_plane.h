// What the Plane page draws and takes from the mouse: the fuel gauge's
// needle and the percentage a click on the gauge gives, the areas of the page
// a click answers, and the turning, nodding aircraft preview.
#pragma once
#include <cstdint>

// Page pixels: the gauge's centre and needle, the gauge and convergence areas
// (both corners included).
enum {
  FE_GAUGE_X = 406, FE_GAUGE_Y = 46, FE_NEEDLE_LENGTH = 32,
  FE_GAUGE_LEFT = 375, FE_GAUGE_TOP = 15, FE_GAUGE_RIGHT = 437, FE_GAUGE_BOTTOM = 66,
  FE_CONV_LEFT = 249, FE_CONV_TOP = 11, FE_CONV_RIGHT = 358, FE_CONV_BOTTOM = 79,
};

// The needle's end for a fuel percentage (y down): 0 points down-left, 50
// up, 100 down-right. 1, or 0 when nothing is drawn (outside 0..100).
int feFuelNeedleEnd(int32_t percent, int32_t* x, int32_t* y);
// The percentage whose needle points towards the page point; a point in the
// gap below the sweep gives the nearer end.
int32_t feFuelFromPoint(int32_t x, int32_t y);
int feInFuelGauge(int32_t x, int32_t y);
int feInConvergenceArea(int32_t x, int32_t y);

// The preview's angles: every tick the aircraft turns by FE_PREVIEW_TURN and
// its pitch moves by the step, which turns round near 45 degrees up and down.
enum { FE_PREVIEW_TURN = 910, FE_PREVIEW_NOD = 364, FE_PREVIEW_DISTANCE = 6000 };
struct FePreviewAngles {
  int16_t heading, pitch, step;
};
FePreviewAngles fePreviewStart();
void fePreviewStep(FePreviewAngles* angles);

// The preview in view 1: the aircraft's model in a port of width x height,
// seen from a chase camera FE_PREVIEW_DISTANCE away. 1, or 0 when it cannot
// be shown (no display, no view, no model of the aircraft).
int fePreviewOpen(int32_t plane, int32_t width, int32_t height);
// Another aircraft in the open preview (its angles go on).
int fePreviewSetPlane(int32_t plane);
// One tick: the next angles, and the view drawn again; 1 when drawn.
int fePreviewTick();
void fePreviewClose();
int fePreviewIsOpen();
// The current angles (also while closed: those the next opening goes on from
// are the start's).
FePreviewAngles fePreviewAngles();
