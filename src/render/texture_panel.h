// The cockpit panel over the main view: the panel picture of the cockpit art
// cut into 256 x 256 colour-keyed tiles (6 at 640 x 480, 12 at 1024 x 768),
// drawn every frame after the main view. Without panel art there are no
// tiles and nothing is drawn.
#pragma once
#include "render/screen_rect.h"

#include <cstdint>

enum { RN_PANEL_TILE = 256, RN_PANEL_TILES_640 = 6, RN_PANEL_TILES = 12 };

struct PanelTile {
  int32_t slot;  // -1 when the tile could not be made
  RnRect screen;
  RnTexRect tex;
};

// Makes the tiles when they do not exist yet, takes the art's palette (256
// entries red, green, blue) with its last (255, 0, 255) entry as the key,
// and keys every tile with it. 0, or -1 when the first tile could not be made.
int rnLoadPanelPalette(const uint8_t palette[256][3]);
// Updates every tile from the decoded panel picture: one palette index a
// pixel, the screen's width and height, rows top-down. 0, or -1 before the
// palette is loaded.
int rnUploadPanelPixels(const uint8_t* screen);
// The tiles over the main view, point-filtered with the colour key on;
// nothing until a panel picture was uploaded, nor while the cockpit shows
// no panel picture (ckHasPanelImage).
void rnDrawPanel();
// Frees the tiles; the panel is gone until its palette is loaded again.
void rnFreePanel();

// The tiles and their count (0 while they do not exist).
const PanelTile* rnPanelTiles(int32_t* count);
// The palette index taken as the key (-1: none).
int32_t rnPanelKeyIndex();
