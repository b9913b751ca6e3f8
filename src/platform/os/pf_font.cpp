// FreeType faces in a fixed pool; each open font is one face at one size.
#include "platform/os/pf_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstring>

namespace {

const char* const kFacePath[2] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};

enum { kMaxPixelHeight = 512 };

struct FontRec {
  FT_Face face;        // null while the slot is free
  int32_t advance[256];  // per code page 1252 byte, -1 until measured
};

FT_Library g_library;
int g_libraryFailed;
FontRec g_fonts[PF_FONT_MAX];

FT_Library library() {
  if (!g_library && !g_libraryFailed && FT_Init_FreeType(&g_library) != 0) {
    g_library = nullptr;
    g_libraryFailed = 1;
  }
  return g_library;
}

FontRec* fontRecord(int font) {
  if (font < 0 || font >= PF_FONT_MAX || !g_fonts[font].face) return nullptr;
  return &g_fonts[font];
}

int32_t roundPixels(FT_Pos v) { return static_cast<int32_t>((v + 32) >> 6); }
int32_t ceilPixels(FT_Pos v) { return static_cast<int32_t>((v + 63) >> 6); }

}  // namespace

int pfFontOpen(int32_t pixelHeight, int32_t bold) {
  if (pixelHeight <= 0 || pixelHeight > kMaxPixelHeight || !library()) return -1;
  int slot = 0;
  while (slot < PF_FONT_MAX && g_fonts[slot].face) ++slot;
  if (slot == PF_FONT_MAX) return -1;
  FT_Face face = nullptr;
  if (FT_New_Face(g_library, kFacePath[bold ? 1 : 0], 0, &face) != 0) return -1;
  // The cell height is ascent plus descent, as the face's own metrics give them.
  FT_Size_RequestRec req;
  req.type = FT_SIZE_REQUEST_TYPE_REAL_DIM;
  req.width = 0;
  req.height = static_cast<FT_Long>(pixelHeight) * 64;
  req.horiResolution = 0;
  req.vertResolution = 0;
  if (FT_Request_Size(face, &req) != 0) {
    FT_Done_Face(face);
    return -1;
  }
  g_fonts[slot].face = face;
  for (int32_t& a : g_fonts[slot].advance) a = -1;
  return slot;
}

void pfFontClose(int font) {
  FontRec* rec = fontRecord(font);
  if (!rec) return;
  FT_Done_Face(rec->face);
  rec->face = nullptr;
}

int pfFontMetrics(int font, int32_t* ascent, int32_t* descent, int32_t* lineHeight) {
  FontRec* rec = fontRecord(font);
  if (!rec) return -1;
  const FT_Size_Metrics& m = rec->face->size->metrics;
  int32_t a = ceilPixels(m.ascender);
  int32_t d = ceilPixels(-m.descender);
  if (ascent) *ascent = a;
  if (descent) *descent = d;
  if (lineHeight) {
    int32_t h = roundPixels(m.height);
    *lineHeight = h > a + d ? h : a + d;
  }
  return 0;
}

int pfFontGlyph(int font, uint32_t codepoint, PfGlyph* glyph, uint8_t* coverage, int32_t capacity) {
  FontRec* rec = fontRecord(font);
  if (!rec || !glyph) return -1;
  FT_Face face = rec->face;
  if (FT_Load_Char(face, codepoint, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0) return -1;
  const FT_GlyphSlot g = face->glyph;
  const FT_Bitmap& bm = g->bitmap;
  if (bm.rows > 0 && bm.width > 0 && bm.pixel_mode != FT_PIXEL_MODE_GRAY) return -1;
  const int32_t w = static_cast<int32_t>(bm.width);
  const int32_t h = static_cast<int32_t>(bm.rows);
  if (static_cast<int64_t>(w) * h > capacity || (w * h > 0 && !coverage)) return -1;
  for (int32_t y = 0; y < h; ++y) {
    const int32_t pitch = bm.pitch;
    const uint8_t* row = pitch >= 0 ? bm.buffer + static_cast<int64_t>(y) * pitch
                                    : bm.buffer + static_cast<int64_t>(h - 1 - y) * -pitch;
    std::memcpy(coverage + static_cast<int64_t>(y) * w, row, static_cast<size_t>(w));
  }
  glyph->width = w;
  glyph->height = h;
  glyph->left = g->bitmap_left;
  glyph->top = g->bitmap_top;
  glyph->advance = roundPixels(g->advance.x);
  return 0;
}

int32_t pfFontTextWidth(int font, const char* text, int32_t length) {
  FontRec* rec = fontRecord(font);
  if (!rec || !text) return 0;
  if (length < 0) length = static_cast<int32_t>(std::strlen(text));
  int32_t width = 0;
  for (int32_t i = 0; i < length; ++i) {
    const uint8_t c = static_cast<uint8_t>(text[i]);
    if (rec->advance[c] < 0) {
      rec->advance[c] = 0;
      if (FT_Load_Char(rec->face, pfCp1252ToUnicode(c), FT_LOAD_DEFAULT) == 0)
        rec->advance[c] = roundPixels(rec->face->glyph->advance.x);
    }
    width += rec->advance[c];
  }
  return width;
}
