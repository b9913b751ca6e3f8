// Glyph outlines of the screen fonts: a text of glyphs drawn on a 5 x 9
// grid, and the big-endian font member made from it at a cell size.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum { SF_COLUMNS = 5, SF_ROWS = 9, SF_ABOVE = 7, SF_CHARS = 127 };

// An ink rectangle in grid cells: columns x0..x1-1, rows y0..y1-1 (row 0 at the top).
struct GridRect {
  int x0, y0, x1, y1;
};

struct GlyphSet {
  std::vector<GridRect> glyphs[SF_CHARS];  // by character code; empty: no glyph
};

// Reads the glyph text ('[c]' headers, rows of 5 '#' and '.', comments
// starting with '# '); false with a message naming the line on a fault.
bool sfParseGlyphs(const std::string& text, GlyphSet* out, std::string* error);
// The member for a cell of advance x height pixels (the grid's 6 columns of
// advance and 9 rows scaled to it); ink rows 1..7 end on the baseline line.
std::vector<uint8_t> sfBuildFont(const GlyphSet& glyphs, double advance, int height);
