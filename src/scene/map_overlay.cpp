// The map's overlay over a view in map mode: the viewer's marker, radar
// contacts (dots or counts per square), the arena's heading arrows, field
// numbers, the 20-mile grid with its square numbers and radar range circles.
#include "core/matab.h"
#include "core/session_flags.h"
#include "render/color.h"
#include "render/render_port.h"
#include "scene/ground_objects.h"
#include "scene/height.h"
#include "scene/map_internal.h"
#include "scene/scene.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

enum {
  COLOR_MARKER = 5,
  COLOR_SECOND_ARROW = 9,
  COLOR_GRID = 4,
  MARKER_MIN_DEPTH = 11,
  CONTACT_MARGIN = 12000,
  FIELD_NUMBER_SIZE = 14,
  GRID_LABEL_SIZE = 12,
  COUNT_SIZE = 10,
  RANGE_SEGMENTS = 32,
  NODE_HIDDEN = 0x4,
};

const MapPainter kPortPainter = {rnPortLine, rnPortText};
MapPainter gPainter = kPortPainter;

// Holds a 64-bit projection result within a million either way, so the cast cannot wrap and
// callers can still add small pixel offsets.
int32_t clamp32(int64_t v) { return (int32_t)std::clamp<int64_t>(v, -1000000, 1000000); }

// The map height in 1,024ths, never 0 (a camera node below 1,024 units
// would divide by zero).
int64_t heightUnits(int32_t height) { return std::max<int64_t>(height >> 10, 1); }

uint16_t countryPixel(int32_t country) {
  return coGetPixel(gCountryColor[country >= 0 && country < CO_COUNTRIES ? country : 0]);
}

// The viewer's position relative to the camera, projected; 1 when it lies
// in front at the marker's depth.
int projectRelative(const Camera* camera, WorldVector v, int32_t margin, int32_t* x, int32_t* y) {
  // The shift found for this vector and margin goes into the same projection. Afterwards v holds
  // screen x and y, and its z is the depth tested here.
  const int32_t shift = obVectorShift(&v, margin);
  if (!obProjectToScreen(&v, camera->matrix, camera->focal, shift) || v.z < MARKER_MIN_DEPTH) return 0;
  *x = v.x, *y = v.y;
  return 1;
}

// Subtracts in 64 bits and limits the result to half the 32-bit range: 2,000,000,000 -
// (-2,000,000,000) gives 1,073,741,823 instead of wrapping to a negative number.
int32_t difference(int32_t a, int32_t b) {
  return (int32_t)std::clamp<int64_t>((int64_t)a - b, INT32_MIN / 2, INT32_MAX / 2);
}

WorldVector relativeTo(const Camera* camera, int32_t x, int32_t y, int32_t z) {
  return WorldVector{difference(x, camera->position.x), difference(y, camera->position.y),
                     difference(z, camera->position.z)};
}

void drawMarker(RenderPort* port, const Camera* camera) {
  SceneNode* viewer = mpViewerNode();
  if (!viewer) return;
  WorldVector ground = viewer->position;
  // The marker stands on the ground, not at the viewer's altitude. The answer comes back in the
  // shared gHitState, so it is read at once; with no height found, the viewer's own y stays.
  obSurfaceHeightEx(&ground, nullptr, 0);
  if (gHitState.height != OB_NO_HEIGHT) ground.y = gHitState.height;
  int32_t x, y;
  if (!projectRelative(camera, relativeTo(camera, ground.x, ground.y, ground.z), viewer->radius, &x, &y)) return;
  static const int8_t kLines[8][4] = {{0, -4, 0, -12}, {0, 5, 0, 13},  {-3, 0, -11, 0}, {4, 0, 12, 0},
                                      {5, 7, 7, 5},    {-5, 7, -7, 5}, {4, -6, 6, -4},  {-4, -6, -6, -4}};
  const uint16_t pixel = coGetPixel(COLOR_MARKER);
  for (const auto& l : kLines) gPainter.line(port, x + l[0], y + l[1], x + l[2], y + l[3], pixel);
  gPainter.line(port, x, y, x + 1, y, pixel);
  gMap.markerX = x, gMap.markerY = y;
}

void drawArrow(RenderPort* port, int32_t degrees, int32_t length, uint16_t pixel) {
  // With 65,536 units to a turn, a degree is about 182: 90 degrees gives 16,380, four short of an
  // exact quarter.
  const int32_t angle = degrees * 182;
  const int64_t c = maCos(angle), s = maSin(angle);
  const int32_t k = port->width <= 640 ? 5 : 8;
  // Turns the offset (a, b) by the angle and adds the marker's position. Sine and cosine carry 14
  // fraction bits, which the shift removes.
  auto rot = [&](int64_t a, int64_t b, int32_t* x, int32_t* y) {
    *x = gMap.markerX + (int32_t)((c * a - s * b) >> 14);
    *y = gMap.markerY + (int32_t)((s * a + c * b) >> 14);
  };
  int32_t tx, ty, lx, ly, rx, ry;
  rot(length, 0, &tx, &ty);
  rot(length - k, -k, &lx, &ly);
  rot(length - k, k, &rx, &ry);
  gPainter.line(port, gMap.markerX, gMap.markerY, tx, ty, pixel);
  gPainter.line(port, tx, ty, lx, ly, pixel);
  gPainter.line(port, lx, ly, rx, ry, pixel);
  gPainter.line(port, rx, ry, tx, ty, pixel);
}

void drawArrows(RenderPort* port) {
  const int32_t length = port->width / 8;
  // A negative heading means no arrow. This one is 20 pixels longer, so its tip still shows when
  // both headings agree: a port 640 wide gives 80 and 60.
  if (gMapVector[1] >= 0) drawArrow(port, gMapVector[1], length, coGetPixel(COLOR_SECOND_ARROW));
  if (gMapVector[0] >= 0) drawArrow(port, gMapVector[0], length - 20, coGetPixel(COLOR_MARKER));
}

void drawFieldNumbers(RenderPort* port, const Camera* camera, int32_t height) {
  if (!gGroundObjectNodes) return;
  for (int32_t i = 0; i < gGroundObjectCount; i++) {
    const SceneNode* n = gGroundObjectNodes[i];
    // Seven characters are needed because the tests below read name[3] to name[6].
    if (!n || strnlen(n->name, sizeof n->name) < 7) continue;
    const int32_t country = gGroundObjects ? gGroundObjects[i].country : 0;
    const bool tower = strncmp(n->name + 3, "TW00", 4) == 0;
    // Towers are numbered whatever their country, "CB00" objects only for gOwnCountry. "F07TW00"
    // yields the digits 07 and the label 7.
    const bool ownHq = strncmp(n->name + 3, "CB00", 4) == 0 && country == gOwnCountry;
    if (!tower && !ownHq) continue;
    char digits[3] = {n->name[1], n->name[2], 0};
    int number = 0;
    if (sscanf(digits, "%d", &number) != 1) continue;
    char text[16];
    snprintf(text, sizeof text, "%d", number);
    int32_t x, y;
    mpProjectMapPoint(camera, height, n->position.x, n->position.z, &x, &y);
    gPainter.text(port, x, y, text, countryPixel(country), FIELD_NUMBER_SIZE);
  }
}

// The grid's first corner along one axis: the camera's square less 2a squares.
int64_t gridStart(int32_t centre, int32_t a) { return (int64_t)(centre / MP_SQUARE) * MP_SQUARE - 2LL * a * MP_SQUARE; }

void drawGrid(RenderPort* port, const Camera* camera, int32_t height) {
  const int32_t a = height / MP_SQUARE;
  // The height in whole squares sets the extent: 2 squares up draws 8 by 8, starting 4 before the
  // camera's. The upper limit keeps the loops to 400 squares.
  if (a == 0 || a > 5) return;
  const int32_t n = 4 * a;
  const uint16_t pixel = coGetPixel(COLOR_GRID);
  const int64_t x0 = gridStart(camera->position.x, a), z0 = gridStart(camera->position.z, a);
  for (int32_t i = 0; i < n; i++)
    for (int32_t j = 0; j < n; j++) {
      const int64_t x = x0 + (int64_t)i * MP_SQUARE, z = z0 + (int64_t)j * MP_SQUARE;
      int32_t sx, sy, ex, ey, nx, ny;
      mpProjectMapPoint(camera, height, (int32_t)x, (int32_t)z, &sx, &sy);
      mpProjectMapPoint(camera, height, (int32_t)(x + MP_SQUARE), (int32_t)z, &ex, &ey);
      mpProjectMapPoint(camera, height, (int32_t)x, (int32_t)(z + MP_SQUARE), &nx, &ny);
      // Each square draws just the two edges at its low corner; the neighbours supply the others,
      // so no shared edge is drawn twice.
      gPainter.line(port, sx, sy, ex, ey, pixel);
      gPainter.line(port, sx, sy, nx, ny, pixel);
      char label[24];
      // x and z are whole multiples of MP_SQUARE, so the division is exact. The corner at the
      // world's origin reads 6,6; two squares lower on x reads 4,6.
      snprintf(label, sizeof label, "%d,%d", (int)(x / MP_SQUARE + 6), (int)(z / MP_SQUARE + 6));
      gPainter.text(port, sx + 2, sy + 2, label, pixel, GRID_LABEL_SIZE);
    }
}

// The count options of the current state: own country and others.
uint32_t ownCountOption() { return gFlying ? MP_COUNT_OWN_FLIGHT : MP_COUNT_OWN_GROUND; }
uint32_t otherCountOption() { return gFlying ? MP_COUNT_OTHER_FLIGHT : MP_COUNT_OTHER_GROUND; }
// Decides between the two forms of a contact: drawCounts takes countries where this is true,
// drawDots those where it is false.
bool countsCountry(int32_t country) {
  return (gMap.options & (country == gOwnCountry ? ownCountOption() : otherCountOption())) != 0;
}

void drawCounts(RenderPort* port, const Camera* camera, int32_t height) {
  if (!(gMap.options & (ownCountOption() | otherCountOption()))) return;
  const int32_t a = height / MP_SQUARE;
  // The same limits and start as in drawGrid, so the numbers fall into the drawn squares.
  if (a == 0 || a > 5) return;
  static int32_t counts[4][MP_SQUARES][MP_SQUARES];
  mpCountContacts(counts);
  const int32_t n = 4 * a;
  const int64_t x0 = gridStart(camera->position.x, a), z0 = gridStart(camera->position.z, a);
  for (int32_t i = 0; i < n; i++)
    for (int32_t j = 0; j < n; j++) {
      const int64_t x = x0 + (int64_t)i * MP_SQUARE, z = z0 + (int64_t)j * MP_SQUARE;
      // The square's own counters: the column and row its lowest corner falls in.
      const int32_t col = mpSquareIndex((int32_t)x), row = mpSquareIndex((int32_t)z);
      // The grid can reach past the counted area; a negative index must not get to counts.
      if (col < 0 || row < 0) continue;
      int32_t sx, sy, tx, ty;
      mpProjectMapPoint(camera, height, (int32_t)x, (int32_t)z, &sx, &sy);
      mpProjectMapPoint(camera, height, (int32_t)x, (int32_t)(z + MP_SQUARE), &tx, &ty);
      for (int32_t country = 1; country <= 4; country++) {
        const int32_t count = counts[country - 1][col][row];
        if (!count || !countsCountry(country)) continue;
        char text[16];
        snprintf(text, sizeof text, "%3d", (int)count);
        // Countries stand 20 pixels apart: country 3 starts at sx + 42. Measuring from the far z
        // edge keeps them away from the square number at the near corner.
        gPainter.text(port, sx + 2 + 20 * (country - 1), ty - 12, text, countryPixel(country), COUNT_SIZE);
      }
    }
}

void drawDots(RenderPort* port, const Camera* camera) {
  if ((gMap.options & ownCountOption()) && (gMap.options & otherCountOption())) return;
  const int32_t w = port->width <= 640 ? 3 : 4, h = port->width <= 640 ? 2 : 3;
  for (int32_t i = 0; i < MP_CONTACTS; i++) {
    const RadarContact* c = mpContact(i);
    if (!c || countsCountry(c->country)) continue;
    int32_t x, y;
    // Uses the contact's real altitude and the camera's matrix, unlike mpProjectMapPoint, which
    // treats its points as lying on one plane.
    if (!projectRelative(camera, relativeTo(camera, c->x, c->y, c->z), CONTACT_MARGIN, &x, &y)) continue;
    const uint16_t pixel = countryPixel(c->country);
    for (int32_t r = 0; r < h; r++) gPainter.line(port, x, y - r, x + w - 1, y - r, pixel);
  }
}

void drawRanges(RenderPort* port, const Camera* camera, int32_t height) {
  if (!(gMap.options & (gFlying ? MP_RANGES_FLIGHT : MP_RANGES_GROUND)) || !gRadarStations) return;
  for (int32_t i = 0; i < gRadarStationCount; i++) {
    const SceneNode* n = gRadarStations[i];
    if (!n) continue;
    const int32_t index = wdGroundObjectIndex(n);
    const int32_t country = index >= 0 && gGroundObjects ? gGroundObjects[index].country : 0;
    const int32_t feet = mpGetRadarRange(country);
    if (feet < 0) continue;
    if (!(gMap.options & (country == gOwnCountry ? MP_RANGES_OWN : MP_RANGES_OTHER))) continue;
    int32_t cx, cy;
    mpProjectMapPoint(camera, height, n->position.x, n->position.z, &cx, &cy);
    const int64_t r = mpProjectMapLength(camera, height, feet);
    // Skips circles out of view, taking the focal length as the half extent: for focal 320 and r
    // 100, a centre at x 421 is left out.
    if (std::abs(cx) > camera->focal + r || std::abs(cy) > camera->focal + r) continue;
    const uint16_t pixel = (n->flags & NODE_HIDDEN) ? coGetPixel(COLOR_GRID) : countryPixel(country);
    int32_t px = 0, py = 0;
    // Step 0 only sets the start, and step 32 returns to it: 32 * 2,048 = 65,536, a full turn.
    // Changing the segment count or the angle step alone would break the closed circle.
    for (int32_t j = 0; j <= RANGE_SEGMENTS; j++) {
      const int32_t angle = j * 2048;
      const int32_t x = cx + (int32_t)((r * maCos(angle) + 7) >> 14), y = cy + (int32_t)((r * maSin(angle) + 7) >> 14);
      if (j > 0) gPainter.line(port, px, py, x, y, pixel);
      px = x, py = y;
    }
  }
}

}  // namespace

// The struct is copied, so the caller's need not outlive the call; null brings back the port's own
// functions.
void mpSetPainter(const MapPainter* painter) { gPainter = painter ? *painter : kPortPainter; }

// The offset from the view's centre is focal * distance / height. With focal 320, a point 102,400
// units from the camera at height 204,800 lands at 320 * 100 / 200 = 160.
void mpProjectMapPoint(const Camera* camera, int32_t height, int32_t x, int32_t z, int32_t* sx, int32_t* sy) {
  const int64_t h = heightUnits(height);
  *sx = clamp32(camera->focal * (((int64_t)x - camera->position.x) >> 10) / h);
  *sy = clamp32(camera->focal * (((int64_t)z - camera->position.z) >> 10) / h);
}

// A foot is 120 world units. With focal 320 and height 2,048,000, 10,000 feet become 1,171 after
// the shift, then 320 * 1,171 / 2,000 = 187 pixels.
int32_t mpProjectMapLength(const Camera* camera, int32_t height, int32_t feet) {
  return clamp32(camera->focal * ((120LL * feet) >> 10) / heightUnits(height));
}

int mpDrawLine(RenderPort* port, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t pixel) {
  rnPortLine(port, x0, y0, x1, y1, pixel);
  return 0;
}

void mpDrawOverlay(Camera* camera) {
  if (!camera || !(camera->flags & CAM_MAP_MODE)) return;
  RenderPort* port = camera->port;
  if (!port) return;
  const int32_t view = camera->viewIndex >= 0 && camera->viewIndex < MP_VIEWS ? camera->viewIndex : 0;
  const int32_t height = mpViewHeight(view);
  // The marker has to come before drawArrows, which turns its arrows about the markerX and markerY
  // stored here.
  drawMarker(port, camera);
  drawCounts(port, camera, height);
  drawDots(port, camera);
  drawArrows(port);
  drawFieldNumbers(port, camera, height);
  if (camera->flags & CAM_MAP_GRID) drawGrid(port, camera, height);
  drawRanges(port, camera, height);
}
