/*
 * Draws line and text overlays on the main view. One shared metrics record holds the render port,
 * tick lengths and colours; aiDebugBegin fills it and has to run before the drawing calls, which
 * draw nothing while its port is null. Boxes first pass through the projection, which reads the
 * camera anew and rejects points that are not far enough in front.
 */
#include "ai/ai_debug.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "core/matab.h"
#include "render/color.h"
#include "render/render_port.h"
#include "scene/camera.h"
#include "scene/transform.h"
#include "scene/views.h"

namespace {

AiDebugMetrics gDebug;

constexpr int32_t kRungStep = 1820;  // 10 degrees
constexpr int32_t kQuarterTurn = 16384;
constexpr int32_t kLeastDepth = 0x7FFF;

// A line from (x0, y0) to (x1, y1) about the centre, turned by the roll.
void turned(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int16_t roll) {
  // The sine and cosine are fixed point with 0x4000 as one, so the products are divided back by
  // it.
  int32_t c = maCos(roll), s = maSin(roll);
  auto rx = [&](int32_t x, int32_t y) { return (x * c - y * s) / 0x4000; };
  auto ry = [&](int32_t x, int32_t y) { return (x * s + y * c) / 0x4000; };
  rnPortLine(gDebug.port, rx(x0, y0), ry(x0, y0), rx(x1, y1), ry(x1, y1), gDebug.colour1);
}

}  // namespace

void aiDebugBegin() {
  // Clearing first means that a view without a port leaves a null port behind, not the one from an
  // earlier call.
  gDebug = AiDebugMetrics{};
  gDebug.port = vwGetViewport(0);
  if (!gDebug.port) return;
  gDebug.tickX = gDebug.port->width / 100;
  gDebug.tickY = gDebug.port->height / 70;
  gDebug.box = 4;
  gDebug.colour1 = coGetPixel(9);
  gDebug.colour2 = coGetPixel(11);
}

const AiDebugMetrics& aiDebugMetrics() { return gDebug; }

void aiDebugCross() {
  if (!gDebug.port) return;
  const int32_t x = gDebug.tickX, y = gDebug.tickY;
  rnPortLine(gDebug.port, -3 * x, 0, -x, 0, gDebug.colour1);
  rnPortLine(gDebug.port, x, 0, 3 * x, 0, gDebug.colour1);
  rnPortLine(gDebug.port, 0, -3 * y, 0, -y, gDebug.colour1);
  rnPortLine(gDebug.port, 0, y, 0, 3 * y, gDebug.colour1);
}

void aiDebugPitchLadder(int16_t pitch, int16_t roll) {
  if (!gDebug.port) return;
  // The rung at or below the pitch, and the ones above and below it.
  int32_t base = (int32_t)std::floor((double)pitch / kRungStep) * kRungStep;
  const int32_t spacing = 4 * gDebug.tickY;
  for (int k = -1; k <= 1; k++) {
    // With pitch 2000 the base is 1820 and the rungs are 0, 1820 and 3640. The floor matters below
    // zero: pitch -100 gives base -1820, where integer division would give 0.
    int32_t rung = base + k * kRungStep;
    int32_t y = (rung - pitch) * spacing / kRungStep;
    // Nine steps make 16380, not 16384, so the test for the longer rung allows half a step either
    // way.
    bool end = std::abs(std::abs(rung) - kQuarterTurn) < kRungStep / 2;
    int32_t half = (end ? 8 : 4) * gDebug.tickX;
    turned(-half, y, -gDebug.tickX, y, roll);
    turned(gDebug.tickX, y, half, y, roll);
  }
}

void aiDebugText(int32_t x, int32_t y, const char* format, ...) {
  if (!gDebug.port) return;
  char text[512];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof text, format, args);
  va_end(args);
  rnPortText(gDebug.port, x, y, text, gDebug.colour1, RN_PORT_TEXT_SIZE);
}

int aiDebugProject(const WorldVector& world, int32_t* x, int32_t* y) {
  Camera* c = vwGetCamera(0);
  if (!c) return 0;
  const WorldVector relative = {world.x - c->position.x, world.y - c->position.y, world.z - c->position.z};
  // On failure the outputs stay unwritten, so callers must test the result before using them.
  if (obDepthAlong(&relative, c->matrix, 0) <= kLeastDepth) return 0;
  WorldVector projected;
  if (!obProjectPoint(&projected, &relative, c->matrix, c->focal)) return 0;
  *x = projected.x;
  *y = projected.y;
  return 1;
}

void aiDebugBox(const WorldVector& world, uint16_t colour) {
  int32_t x, y;
  if (!gDebug.port || !aiDebugProject(world, &x, &y)) return;
  const int32_t b = gDebug.box;
  rnPortLine(gDebug.port, x - b, y - b, x + b, y - b, colour);
  rnPortLine(gDebug.port, x + b, y - b, x + b, y + b, colour);
  rnPortLine(gDebug.port, x + b, y + b, x - b, y + b, colour);
  rnPortLine(gDebug.port, x - b, y + b, x - b, y - b, colour);
}
