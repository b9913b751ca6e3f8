#include "render/font_atlas.h"

#include "platform/os/pf_font.h"
#include "render/texture_font.h"
#include "core/alloc.h"

#include <cstring>

namespace {

// The dialog fonts: the cell height each is to have (0 for none) and the
// font once made. A font is made at its first use, not when it is named:
// the front end draws none of them.
struct DialogFonts {
  int32_t heights[UI_FONTS];
  int32_t fonts[UI_FONTS];
};
DialogFonts gDialog = {{0, 0, 0}, {-1, -1, -1}};

enum {
  kMaxAtlasSide = 4096,   // a font that needs more is refused
  kGlyphRoom = 128 * 128, // coverage bytes of the largest glyph rasterised
  kInk = 96,              // coverage from which a pixel is part of the glyph
};

// Advances and text height of one font, measured once per atlas.
struct Measures {
  int32_t advance[RN_FONT_GLYPHS];
  int32_t ascent, descent, textHeight;
};

bool measure(int32_t font, Measures* m) {
  if (pfFontMetrics(font, &m->ascent, &m->descent, nullptr) != 0) return false;
  m->textHeight = m->ascent + m->descent;
  for (int32_t i = 0; i < RN_FONT_GLYPHS; i++) {
    char c = (char)(RN_FONT_FIRST_CHAR + i);
    m->advance[i] = pfFontTextWidth(font, &c, 1);
  }
  return m->textHeight > 0;
}

// Places every glyph in a width x height image: its x and last row. False
// when the rows run past the bottom.
bool layout(const Measures& m, int32_t width, int32_t height, FontGlyph* glyphs) {
  int32_t x = 0, bottom = m.textHeight - 1;
  for (int32_t i = 0; i < RN_FONT_GLYPHS; i++) {
    if (x + m.advance[i] >= width) {
      x = 0;
      bottom += m.textHeight;
    }
    if (bottom >= height || m.advance[i] >= width) return false;
    glyphs[i].x = x;
    glyphs[i].bottom = bottom;
    glyphs[i].advance = m.advance[i];
    x += m.advance[i] + 1;
  }
  return true;
}

// Draws one glyph into its cell of the bottom-up image, clipped to the cell.
void drawGlyph(int32_t font, uint32_t codepoint, const FontGlyph& g, const Measures& m, uint8_t* image,
               int32_t width, int32_t height) {
  static uint8_t coverage[kGlyphRoom];
  PfGlyph shape;
  if (pfFontGlyph(font, codepoint, &shape, coverage, kGlyphRoom) != 0) return;
  const int32_t baseRow = g.bottom - m.descent;  // last row above the baseline
  const int32_t cellTop = g.bottom - m.textHeight + 1;
  for (int32_t gy = 0; gy < shape.height; gy++) {
    int32_t row = baseRow - shape.top + 1 + gy;
    if (row < cellTop || row > g.bottom || row < 0 || row >= height) continue;
    uint8_t* line = image + (int64_t)(height - 1 - row) * width;
    for (int32_t gx = 0; gx < shape.width; gx++) {
      int32_t col = g.x + shape.left + gx;
      if (col < g.x || col >= g.x + g.advance || col >= width) continue;
      if (coverage[gy * shape.width + gx] >= kInk) line[col] = 255;
    }
  }
}

}  // namespace

int32_t uiCreateFont(int32_t height) { return pfFontOpen(height, 0); }

void uiCreateDialogFonts(int32_t screenWidth) {
  static const int32_t kLarge[UI_FONTS] = {18, 15, 12}, kSmall[UI_FONTS] = {16, 13, 10};
  uiDeleteFonts();
  for (int32_t i = 0; i < UI_FONTS; i++) gDialog.heights[i] = screenWidth == 1024 ? kLarge[i] : kSmall[i];
}

void uiDeleteFonts() {
  for (int32_t i = 0; i < UI_FONTS; i++) {
    if (gDialog.fonts[i] >= 0) pfFontClose(gDialog.fonts[i]);
    gDialog.fonts[i] = -1;
    gDialog.heights[i] = 0;
  }
}

int32_t uiFont(int32_t index) {
  if (index < 0 || index >= UI_FONTS) return -1;
  if (gDialog.fonts[index] < 0 && gDialog.heights[index] > 0) {
    gDialog.fonts[index] = uiCreateFont(gDialog.heights[index]);
    gDialog.heights[index] = 0;  // made, or asked for once and refused
  }
  return gDialog.fonts[index];
}

int32_t uiFontForSize(int32_t size) { return uiFont(rnPickFontIndex(size)); }

int32_t uiBuildFontAtlas(uint8_t** pixels, int32_t* height, int32_t* width, TextureFont* record, int32_t font) {
  if (!pixels || !height || !width || !record) return 0;
  *pixels = nullptr;
  Measures m;
  if (!measure(font, &m)) return 0;
  int32_t w = *width > 0 ? *width : UI_ATLAS_START, h = *height > 0 ? *height : UI_ATLAS_START;
  while (!layout(m, w, h, record->glyphs)) {
    if (w == h) h += UI_ATLAS_GROWTH;
    else w += UI_ATLAS_GROWTH;
    if (w > kMaxAtlasSide || h > kMaxAtlasSide) return 0;
  }
  uint8_t* image = (uint8_t*)utAlloc(w * h);
  if (!image) return 0;
  int32_t total = 0, widest = 0;
  for (int32_t i = 0; i < RN_FONT_GLYPHS; i++) {
    FontGlyph& g = record->glyphs[i];
    drawGlyph(font, pfCp1252ToUnicode((uint8_t)(RN_FONT_FIRST_CHAR + i)), g, m, image, w, h);
    total += g.advance;
    if (g.advance > widest) widest = g.advance;
    const int32_t top = g.bottom - m.textHeight + 1;
    g.u0 = (float)g.x / w + 0.25f / w;
    g.v0 = (float)(h - 1 - top) / h;
    g.u1 = (float)(g.x + g.advance) / w;
    g.v1 = (float)(h - 1 - g.bottom) / h - 0.45f / h;
  }
  record->totalAdvance = total;
  record->height = m.textHeight;
  record->cellHeight = m.textHeight;
  record->textureSlot = 0;
  record->cellWidth = widest - 3;
  record->reserved = 0;
  record->invWidth = 1.0f / w;
  record->invHeight = 1.0f / h;
  *pixels = image;
  *width = w;
  *height = h;
  return w * h;
}
