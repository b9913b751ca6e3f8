// The coloured top-down map of the terrain under a map-mode camera: the
// sea's colour over the whole port, then every land cell as a square of its
// terrain colour. Runs of cells of one colour along a row are filled as one
// rectangle (the same pixels, far fewer draws). The 3D views draw it on the
// screen every frame; the span drawing paints it into the port's own picture
// when the map asks for it or the camera moved, and the port's spans of
// colour 2 show that picture.
#include "render/color.h"
#include "render/render_port.h"
#include "render/screen_rect.h"
#include "scene/camera.h"
#include "scene/terrain_load.h"
#include "scene/terrain_map.h"
#include "scene/terrain_tiles.h"
#include "scene/draw_2d.h"

#include <algorithm>

namespace {

constexpr uint32_t kSeaColor = 0x00693C0E;
constexpr int32_t kLowestLandCode = 19;  // corner codes up to this lie below the sea

// A rectangle of port pixels [left, right) x [top, bottom): on the screen, or
// into the port's picture.
struct MapFill {
  RenderPort* port;
  bool picture;
  void operator()(int64_t left, int64_t top, int64_t right, int64_t bottom, uint32_t color) const {
    if (!picture) {
      const RnRect r = {port->x + (int32_t)left, port->y + (int32_t)top, port->x + (int32_t)right,
                        port->y + (int32_t)bottom};
      rnFillRect(&r, color);
      return;
    }
    const uint16_t pixel = coRgbToPixel(color);
    left = std::max<int64_t>(left, 0), top = std::max<int64_t>(top, 0);
    right = std::min<int64_t>(right, port->width), bottom = std::min<int64_t>(bottom, port->height);
    for (int64_t y = top; y < bottom; y++)
      for (int64_t x = left; x < right; x++) port->pixels[y * port->width + x] = pixel;
  }
};

// Where the span drawing last painted the picture.
struct PictureState {
  WorldVector at;
  const RenderPort* port;
} gPicture;

}  // namespace

void trDrawHeightMap(Camera* camera) {
  if (!camera || !trHasMaps() || !gTerrainColors) return;
  RenderPort* port = camera->port;
  if (!port) return;
  MapFill fill = {port, vwSpanDrawing() != 0};
  if (fill.picture) {
    if (!port->pixels) rnAllocPortBuffer(port);
    if (!port->pixels) return;
    const bool moved = gPicture.port != port || gPicture.at.x != camera->position.x ||
                       gPicture.at.y != camera->position.y || gPicture.at.z != camera->position.z;
    if (!moved && !(camera->flags & CAM_MAP_REDRAW)) return;
    camera->flags &= ~CAM_MAP_REDRAW;
    gPicture = PictureState{camera->position, port};
    // Every span of the picture's colour is copied again at this sweep.
    rnResetPortSpans(port, 0);
  }
  const int64_t w = port->width, h = port->height;
  const int64_t x0 = port->clipX, y0 = port->clipY, x1 = port->clipX + port->clipWidth,
                y1 = port->clipY + port->clipHeight;
  const int64_t xc = x0 + w / 2, yc = y0 + h / 2;
  const int64_t d = std::max<int64_t>(2LL * camera->position.y, 1);
  fill(x0, y0, x1, y1, kSeaColor);
  const int64_t s = std::max<int64_t>(1 + (int64_t)TR_CELL_SIZE * w / d, 1);
  for (int32_t cz = -128; cz < 128; cz++) {
    const int64_t sy = yc - (((int64_t)cz * TR_CELL_SIZE + TR_CELL_SIZE - camera->position.z) * w / d);
    if (sy < y0 || sy >= y1 - s) continue;
    int64_t runStart = 0, runEnd = -1;
    uint32_t runColor = 0;
    auto flush = [&]() {
      if (runEnd < runStart) return;
      fill(runStart, sy, runEnd + s, sy + s, runColor);
      runEnd = runStart - 1;
    };
    for (int32_t cx = -128; cx < 128; cx++) {
      const uint8_t* cell = gTerrainMap + 4 * trCellIndex(cx * TR_CELL_SIZE, cz * TR_CELL_SIZE);
      const int64_t sx = w * ((int64_t)cx * TR_CELL_SIZE - camera->position.x) / d + xc;
      if (cell[0] <= kLowestLandCode || sx < x0 || sx >= x1 - s) {
        flush();
        continue;
      }
      const uint32_t color = gTerrainColors[cell[2]];
      if (runEnd >= runStart && color == runColor && sx <= runEnd + s) {
        runEnd = sx;
        continue;
      }
      flush();
      runStart = runEnd = sx;
      runColor = color;
    }
    flush();
  }
}
