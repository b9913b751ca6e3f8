// The cockpit panel on the 2D display: the art's palette as display pixels,
// and the panel picture written into the surface once, where its ranges
// lie. The main view's sweep leaves those positions alone (rsDrawRun).
#include "display2d/display2d.h"

#include "render/cockpit_internal.h"
#include "render/color.h"
#include "render/display_state.h"

namespace {
uint16_t gPanelPixels[256];
}  // namespace

int rsLoadPanelPalette(const uint8_t palette[256][3]) {
  for (int i = 0; i < 256; i++) {
    const uint32_t packed = (uint32_t)palette[i][0] | (uint32_t)palette[i][1] << 8 | (uint32_t)palette[i][2] << 16;
    gPanelPixels[i] = gCkArt.shade ? coRgbToPixel(packed) : coRgbToPixelDirect(packed);
  }
  return 0;
}

int rsUploadPanel() {
  const PanelImage* image = gCkArt.current;
  const uint8_t* picture = gCkArt.screen;
  if (!image || image == gCkArt.empty || !picture) return 0;
  if (gCkArt.screenWidth != gDisplay.width || gCkArt.screenHeight != gDisplay.height) return -1;
  uint8_t* surface = d2Lock();
  if (!surface) return -1;
  const int32_t width = gDisplay.width, size = width * gDisplay.height;
  int32_t top = gDisplay.height, bottom = 0;
  for (int32_t r = 0; r < image->rangeCount; r++) {
    int32_t first = image->ranges[r][0], last = image->ranges[r][1];
    if (first > last || first < 0 || last >= size) continue;
    for (int32_t p = first; p <= last;) {
      const int32_t y = p / width, x = p % width;
      const int32_t run = last - p + 1 < width - x ? last - p + 1 : width - x;
      uint16_t* row = (uint16_t*)(void*)(surface + (int64_t)y * gDisplay.pitch);
      const uint8_t* in = picture + p;
      for (int32_t k = 0; k < run; k++) row[x + k] = gPanelPixels[in[k]];
      if (y < top) top = y;
      if (y + 1 > bottom) bottom = y + 1;
      p += run;
    }
  }
  d2MarkRows(top, bottom);
  d2Unlock();
  return 0;
}
