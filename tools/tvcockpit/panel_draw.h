// The pictures of the cockpit art: each section's panel over a screen (one
// palette index a pixel, the key index where the 3D view shows through) and
// the small images the instruments use.
#pragma once
#include "art_text.h"

#include <cstdint>
#include <vector>

enum { ART_KEY_INDEX = 255 };

struct ArtPalette {
  uint8_t rgb[256][3];
  int32_t used;
};

struct ArtPicture {
  int32_t width, height;
  std::vector<uint8_t> pixels;  // rows top-down
};

// The palette shared by the panels (entry 255 is (255, 0, 255), the key).
void artInitPalette(ArtPalette* palette);
// The panel of a section at the width (640 x 480 or 1024 x 768).
ArtPicture artDrawPanel(const ArtDescription& d, const ArtSection& s, int32_t width, ArtPalette* palette);
// An image (index 0 transparent) with its pivot, palette and pixels.
struct ArtImagePixels {
  int32_t width, height, pivotX, pivotY;
  uint8_t palette[256][3];
  std::vector<uint8_t> pixels;
};
ArtImagePixels artDrawImage(const ArtImage& im);
