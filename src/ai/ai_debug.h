// The AI's debug overlay: what a pilot's debug drawing puts over the main
// view — a centre cross, a pitch ladder, text and boxes round aircraft and
// points — through the main view's render port. Port coordinates are
// relative to the port's drawing origin, y up.
#pragma once
#include <cstdint>

struct RenderPort;
struct WorldVector;

struct AiDebugMetrics {
  RenderPort* port;
  int32_t tickX, tickY;  // tick lengths: the port's width / 100, height / 70
  int32_t box;           // a box's half size, pixels
  uint16_t colour1, colour2;  // the two box colours (table colours 9 and 11)
};

// Takes the metrics from the main view's port (nothing without one).
void aiDebugBegin();
const AiDebugMetrics& aiDebugMetrics();
// A cross at the centre: four lines from one to three tick lengths out.
void aiDebugCross();
// Three rungs at the 10-degree steps (1,820 angle units) round the pitch,
// turned by the roll; the rungs at +-90 degrees are longer. 16-bit angles.
void aiDebugPitchLadder(int16_t pitch, int16_t roll);
// Formatted text (at most 511 characters) at a port position.
void aiDebugText(int32_t x, int32_t y, const char* format, ...) __attribute__((format(printf, 3, 4)));
// A world point (world units) in port coordinates: 1 when it lies in front
// of the main view's camera (depth above 0x7FFF units), else 0.
int aiDebugProject(const WorldVector& world, int32_t* x, int32_t* y);
// A box round a world point, when it lies in front of the camera.
void aiDebugBox(const WorldVector& world, uint16_t colour);
