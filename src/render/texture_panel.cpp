/*
 * Shows a full-screen 8-bit picture over the 3D view by cutting it into colour-keyed textures and
 * drawing one quad for each. The functions share the single gPanel: loading a palette makes the
 * tiles and sets the key, uploading cuts the picture into them and sets uploaded, and drawing
 * needs both steps done. When rnDisplay2D returns a display, loading and uploading go to it
 * instead and leave gPanel alone.
 */
#include "render/display_2d.h"
#include "render/texture_panel.h"

#include "render/cockpit.h"
#include "render/display_state.h"
#include "render/render_state.h"
#include "render/texture.h"
#include "core/alloc.h"

#include <cstring>

namespace {

// Texture edges follow the part of a tile that is on the screen: the right column shows 128 of 256
// texels, so u ends near 0.5, and the bottom row 224 of 256, so v ends at 0.875.
const PanelTile kTiles640[RN_PANEL_TILES_640] = {
    {-1, {0, 0, 256, 256}, {0, 0, 0.9999f, 1}},     {-1, {256, 0, 512, 256}, {0, 0, 0.9999f, 1}},
    {-1, {512, 0, 640, 256}, {0, 0, 0.4999f, 1}},   {-1, {0, 256, 256, 480}, {0, 0, 1, 0.875f}},
    {-1, {256, 256, 512, 480}, {0, 0, 1, 0.875f}},  {-1, {512, 256, 640, 480}, {0, 0, 0.5f, 0.875f}},
};

struct Panel {
  PanelTile tiles[RN_PANEL_TILES];
  int32_t count;     // 0 while the tiles do not exist
  int32_t uploaded;  // 1 once a panel picture is in the tiles
  ImageBuffer header;  // palette, key index and alpha bits of the art
};
Panel gPanel;

void makeTiles() {
  gPanel = Panel{};
  if (gDisplay.width == 640) {
    gPanel.count = RN_PANEL_TILES_640;
    memcpy(gPanel.tiles, kTiles640, sizeof kTiles640);
  } else {
    gPanel.count = RN_PANEL_TILES;
    for (int32_t i = 0; i < RN_PANEL_TILES; i++) {
      int32_t x = RN_PANEL_TILE * (i % 4), y = RN_PANEL_TILE * (i / 4);
      gPanel.tiles[i] = PanelTile{-1, {x, y, x + RN_PANEL_TILE, y + RN_PANEL_TILE}, {0, 0, 1, 1}};
    }
  }
  for (int32_t i = 0; i < gPanel.count; i++)
    gPanel.tiles[i].slot = rnNewBlankTexture(RN_PANEL_TILE, RN_PANEL_TILE, 8, &gPanel.header.alphaBits, 1);
}

}  // namespace

int rnLoadPanelPalette(const uint8_t palette[256][3]) {
  if (const RnDisplay2D* d = rnDisplay2D()) return d->loadPanelPalette(palette);
  if (!gPanel.count) makeTiles();
  // Just the first tile decides failure; a later one with slot -1 is skipped when uploading and
  // drawing. Freeing sets count back to 0, so the next call tries again.
  if (gPanel.tiles[0].slot < 0) {
    rnFreePanel();
    return -1;
  }
  gPanel.header.keyIndex = -1;
  for (int i = 0; i < 256; i++) {
    memcpy(gPanel.header.palette[i], palette[i], 3);
    if (palette[i][0] == 255 && palette[i][1] == 0 && palette[i][2] == 255) gPanel.header.keyIndex = i;
  }
  for (int32_t i = 0; i < gPanel.count; i++) rnSetTextureColorKey(gPanel.tiles[i].slot, &gPanel.header);
  return 0;
}

int rnUploadPanelPixels(const uint8_t* screen) {
  // The 2D display writes the picture straight into its surface.
  if (const RnDisplay2D* d = rnDisplay2D()) return d->uploadPanel();
  if (!gPanel.count || !screen) return -1;
  ImageBuffer* tile = rnNewImage(RN_PANEL_TILE, RN_PANEL_TILE, 8, gPanel.header.alphaBits, gPanel.header.keyIndex, 0);
  if (!tile) return -1;
  memcpy(tile->palette, gPanel.header.palette, sizeof tile->palette);
  uint8_t* pixels = rnImagePixels(tile);
  for (int32_t i = 0; i < gPanel.count; i++) {
    const PanelTile& t = gPanel.tiles[i];
    if (t.slot < 0) continue;
    int32_t width = t.screen.right - t.screen.left, height = t.screen.bottom - t.screen.top;
    // One image serves the tiles in turn, so it is first filled with the key: a tile 128 pixels
    // wide would otherwise keep the previous tile's pixels in its right half. Without a key the
    // fill is index 0.
    memset(pixels, gPanel.header.keyIndex < 0 ? 0 : gPanel.header.keyIndex, (size_t)tile->stride * tile->height);
    for (int32_t y = 0; y < height; y++)
      memcpy(pixels + (size_t)y * tile->stride, screen + (size_t)(t.screen.top + y) * gDisplay.width + t.screen.left,
             (size_t)width);
    rnUpdateTexture(t.slot, tile, nullptr);
  }
  utFree(tile);
  gPanel.uploaded = 1;
  return 0;
}

void rnDrawPanel() {
  // A hidden panel (the map, the outside and landing views) keeps its tiles
  // for when it shows again, but none is drawn.
  if (!gPanel.count || !gPanel.uploaded || !ckHasPanelImage()) return;
  rnSetRenderState(RN_RS_TEXTUREMAG, RN_FILTER_NEAREST);
  rnSetRenderState(RN_RS_TEXTUREMIN, RN_FILTER_NEAREST);
  rnSetRenderState(RN_RS_COLORKEYENABLE, 1);
  for (int32_t i = 0; i < gPanel.count; i++) {
    const PanelTile& t = gPanel.tiles[i];
    if (t.slot < 0) continue;
    rnBindTexture(t.slot, 0);
    rnDrawQuad(&t.screen, &t.tex, RN_OPAQUE, RN_OPAQUE, RN_OPAQUE, RN_OPAQUE, 0, 0, 0, 0);
  }
  // The states go back to fixed values, linear filtering and no key, not to those found on entry.
  rnSetRenderState(RN_RS_COLORKEYENABLE, 0);
  rnSetRenderState(RN_RS_TEXTUREMAG, RN_FILTER_LINEAR);
  rnSetRenderState(RN_RS_TEXTUREMIN, RN_FILTER_LINEAR);
  rnUnbindTexture();
}

void rnFreePanel() {
  for (int32_t i = 0; i < gPanel.count; i++)
    if (gPanel.tiles[i].slot > 0) rnFreeTexture(gPanel.tiles[i].slot);
  // With count at 0 a second call frees nothing and rnDrawPanel returns at once.
  gPanel = Panel{};
}

const PanelTile* rnPanelTiles(int32_t* count) {
  *count = gPanel.count;
  return gPanel.tiles;
}

int32_t rnPanelKeyIndex() { return gPanel.count ? gPanel.header.keyIndex : -1; }
