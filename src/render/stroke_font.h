// The two screen fonts (archive members "FONT098" and "FONT148"): glyphs as
// straight outline edges filled by the even-odd rule. The 3D display takes
// only their metrics; the 2D display draws the edges. Members are big-endian
// and are converted to host order in place when loaded.
#pragma once
#include <cstdint>

enum {
  RN_SCREEN_FONT_CHARS = 127,   // glyphs for codes 0..126
  RN_SCREEN_FONT_HEADER = 516,  // advance, cell height, 127 glyph offsets
  RN_SCREEN_STROKE_BYTES = 20,
  RN_SCREEN_FONT_MAX_HEIGHT = 256,
};

// The member's header after loading. Glyph offsets are byte offsets from
// the member's start (0: no glyph); a glyph is a 16-bit stroke count and the
// strokes (ScreenStroke, 20 bytes each, not aligned: read with rnScreenStroke).
struct ScreenFont {
  int32_t advance;     // 16.16 fixed point pixels
  int32_t cellHeight;  // pixels
  int32_t glyphOffset[RN_SCREEN_FONT_CHARS];
};
static_assert(sizeof(ScreenFont) == RN_SCREEN_FONT_HEADER, "screen font headers are 516 bytes");

// One edge of a glyph; lines count down from the baseline line.
struct ScreenStroke {
  int32_t x;      // 16.16 at the first line, from the pen
  int32_t first;  // first line
  int32_t unused;
  int32_t end;    // end line (exclusive)
  int32_t slope;  // 16.16 x change a line
};

// Checks a member's bytes and converts them in place (the shifts of the
// advance, x and slope included): the font, or null when the bytes are not
// a sound font (then the block may have been partly converted).
ScreenFont* rnParseScreenFont(void* block, uint32_t size);
// Reads and converts a member of the current archive: a new block (utAlloc)
// or null when it is missing or damaged.
ScreenFont* rnLoadScreenFont(const char* name);
// The stroke count of a character's glyph (0 for none or a code outside
// 0..126), and one stroke of it.
int32_t rnScreenGlyphStrokes(const ScreenFont* font, int32_t code);
ScreenStroke rnScreenStroke(const ScreenFont* font, int32_t code, int32_t index);

// Module start: loads both font slots ("FONT098" when the screen is at most
// 640 wide, else "FONT148"): 1, or 0 as soon as one fails.
int rnInit();
// Frees both fonts: 1 (a second call does nothing).
int rnShutdown();
// The font of slot 0..1 (a negative slot is 0, above 1 is 1), or null.
const ScreenFont* rnScreenFont(int32_t font);
// Cell advance in whole pixels and cell height; 0 without a font.
int32_t rnFontCellWidth(int32_t font);
int32_t rnFontCellHeight(int32_t font);
