// The built-in glyph tables: the packaged face rasterised ahead, at the cell
// heights the front end draws with, for every code page 1252 byte. The data
// kit writes them at build time through the same FreeType path as the fonts
// opened at run time (tvglyphs), so a font open at one of these heights
// draws without FreeType being loaded.
#pragma once
#include <cstdint>

struct PfBuiltinGlyph {
  int16_t width, height;  // coverage rows; width -1: the face had no bitmap for it
  int16_t left, top;      // from the pen
  int16_t advance;        // pen advance as the glyph is drawn
  int16_t measured;       // advance as text is measured
  uint32_t offset;        // first coverage byte in the table's coverage
};

struct PfBuiltinFont {
  int32_t pixelHeight, bold;
  int32_t ascent, descent, lineHeight;
  const PfBuiltinGlyph* glyphs;  // 256, by code page 1252 byte
  const uint8_t* coverage;
};

extern const PfBuiltinFont kPfBuiltinFonts[];
extern const int kPfBuiltinFontCount;
