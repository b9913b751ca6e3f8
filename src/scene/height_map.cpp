// The coloured top-down map of the terrain under a map-mode camera: the
// sea's colour over the whole port, then every land cell as a square of its
// terrain colour. Runs of cells of one colour along a row are filled as one
// rectangle (the same pixels, far fewer draws).
#include "render/render_port.h"
#include "render/screen_rect.h"
#include "scene/camera.h"
#include "scene/terrain_load.h"
#include "scene/terrain_map.h"
#include "scene/terrain_tiles.h"

#include <algorithm>

namespace {

constexpr uint32_t kSeaColor = 0x00693C0E;
constexpr int32_t kLowestLandCode = 19;  // corner codes up to this lie below the sea

}  // namespace

void trDrawHeightMap(Camera* camera) {
  if (!camera || !trHasMaps() || !gTerrainColors) return;
  RenderPort* port = camera->port;
  if (!port) return;
  const int64_t w = port->width, h = port->height;
  const int64_t x0 = port->clipX, y0 = port->clipY, x1 = port->clipX + port->clipWidth,
                y1 = port->clipY + port->clipHeight;
  const int64_t xc = x0 + w / 2, yc = y0 + h / 2;
  const int64_t d = std::max<int64_t>(2LL * camera->position.y, 1);
  const RnRect all = {port->x + (int32_t)x0, port->y + (int32_t)y0, port->x + (int32_t)x1, port->y + (int32_t)y1};
  rnFillRect(&all, kSeaColor);
  const int64_t s = std::max<int64_t>(1 + (int64_t)TR_CELL_SIZE * w / d, 1);
  for (int32_t cz = -128; cz < 128; cz++) {
    const int64_t sy = yc - (((int64_t)cz * TR_CELL_SIZE + TR_CELL_SIZE - camera->position.z) * w / d);
    if (sy < y0 || sy >= y1 - s) continue;
    int64_t runStart = 0, runEnd = -1;
    uint32_t runColor = 0;
    auto flush = [&]() {
      if (runEnd < runStart) return;
      const RnRect r = {port->x + (int32_t)runStart, port->y + (int32_t)sy, port->x + (int32_t)(runEnd + s),
                        port->y + (int32_t)(sy + s)};
      rnFillRect(&r, runColor);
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
