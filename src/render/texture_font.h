// Texture fonts: all text of the 3D display is drawn as one textured quad a
// character from three fonts made at session start from the dialog fonts'
// atlases (render/font_atlas.h). Callers ask for text by a size in pixels; the
// size picks the font.
#pragma once
#include <cstdint>

struct ImageBuffer;

enum {
  RN_TEXT_FONTS = 3,
  RN_FONT_FIRST_CHAR = 32,
  RN_FONT_GLYPHS = 224,  // characters 32..255
};

struct FontGlyph {
  int32_t x, bottom;  // atlas column and last row of the glyph's cell
  int32_t advance;    // pixels
  float u0, v0, u1, v1;  // v counted in the bottom-up atlas: v0 is the top
};

// The atlas builder fills the record; the renderer keeps one per font.
struct TextureFont {
  int32_t totalAdvance;  // sum of every glyph's advance
  int32_t height;        // the dialog font's character height; the size-class limit
  int32_t cellHeight;    // height of every glyph quad
  int32_t textureSlot;   // -1 without a texture
  int32_t cellWidth;     // widest advance - 3: the step of text mode 1
  int32_t reserved;
  float invWidth, invHeight;  // 1 / atlas width and height
  FontGlyph glyphs[RN_FONT_GLYPHS];
};
static_assert(sizeof(TextureFont) == 6304, "font records are 6,304 bytes");

enum { RN_TEXT_NORMAL = 0, RN_TEXT_CELLS = 1 };

// The font images: width x height, 8 bits with a one-bit key (index 0),
// palette black but for entry 255, opaque white. Null when memory fails.
ImageBuffer* rnNewFontImage(int32_t width, int32_t height);
// Makes each font the dialog toolkit has into a texture font.
void rnLoadTextFonts();
// The texture of a font from its image (the glyph rectangles are scaled to
// the padded texture); the slot, or -1.
int32_t rnSetFontTexture(int32_t font, const ImageBuffer* image);
void rnFreeFontTexture(int32_t font);
void rnFreeTextFonts();

// The font of the lowest height not below the size, else the highest one
// (the first of equals).
int32_t rnPickFontIndex(int32_t size);
TextureFont* rnPickFont(int32_t size);
// Font 0..2's record (clamped).
TextureFont* rnTextFont(int32_t font);

// Text whose cell's last line is y and whose pen starts at x, in a packed
// 0x00BBGGRR colour: 0.
int rnText(const char* text, int32_t x, int32_t y, int32_t size, uint32_t color);
int rnDrawFontText(const char* text, int32_t x, int32_t y, int32_t font, uint32_t color);
// Advances of the first n characters; 0 when n is negative or beyond the text.
int32_t rnTextWidth(const char* text, int32_t n, int32_t size);
int32_t rnFontHeight(int32_t size);
// The height of texture font 0..2.
int32_t rnGetFontSize(int32_t font);
int32_t rnFontFirstMetric(int32_t size);
// RN_TEXT_NORMAL or RN_TEXT_CELLS: 0.
int rnSetTextMode(int32_t mode);
