// FreeType faces; the library is opened by name on the first face.
#include "platform/os/pf_font_face.h"
#include "platform/os/pf_library.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdlib>
#include <cstring>

namespace {

const char* const kFacePath[2] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};

// The library's functions, looked up once.
struct FreeType {
  decltype(&FT_Init_FreeType) init;
  decltype(&FT_New_Face) newFace;
  decltype(&FT_Request_Size) requestSize;
  decltype(&FT_Done_Face) doneFace;
  decltype(&FT_Load_Char) loadChar;
  FT_Library library;
};

// All or nothing: one missing function or a failed init gives an empty record, so a non-null
// library means every pointer can be called.
FreeType load() {
  void* so = pfLibraryOpen(TV_FREETYPE_LIBRARY);
  FreeType f = {(decltype(&FT_Init_FreeType))pfLibrarySymbol(so, "FT_Init_FreeType"),
                (decltype(&FT_New_Face))pfLibrarySymbol(so, "FT_New_Face"),
                (decltype(&FT_Request_Size))pfLibrarySymbol(so, "FT_Request_Size"),
                (decltype(&FT_Done_Face))pfLibrarySymbol(so, "FT_Done_Face"),
                (decltype(&FT_Load_Char))pfLibrarySymbol(so, "FT_Load_Char"), nullptr};
  if (!f.init || !f.newFace || !f.requestSize || !f.doneFace || !f.loadChar || f.init(&f.library) != 0)
    return FreeType{};
  return f;
}

// FreeType, loaded once; null when it cannot be.
const FreeType* freeType() {
  // The static is initialised on the first call only, so a failed load is not tried again either.
  static const FreeType loaded = load();
  return loaded.library ? &loaded : nullptr;
}

// FreeType positions count 64 units to a pixel. For 65 units, roundPixels gives 97 >> 6 = 1 and
// ceilPixels gives 128 >> 6 = 2.
int32_t roundPixels(FT_Pos v) { return static_cast<int32_t>((v + 32) >> 6); }
int32_t ceilPixels(FT_Pos v) { return static_cast<int32_t>((v + 63) >> 6); }

}  // namespace

struct PfFace {
  FT_Face ft;
};

PfFace* pfFaceOpen(int32_t pixelHeight, int32_t bold) {
  const FreeType* f = freeType();
  if (!f) return nullptr;
  FT_Face ft = nullptr;
  if (f->newFace(f->library, kFacePath[bold ? 1 : 0], 0, &ft) != 0) return nullptr;
  // The cell height is ascent plus descent, as the face's own metrics give them.
  FT_Size_RequestRec req;
  req.type = FT_SIZE_REQUEST_TYPE_REAL_DIM;
  req.width = 0;
  // In 64ths of a pixel, so 16 pixels is 1024. The zero resolutions make FreeType read it as
  // pixels, not points, and the zero width takes the height's scale.
  req.height = static_cast<FT_Long>(pixelHeight) * 64;
  req.horiResolution = 0;
  req.vertResolution = 0;
  // If sizing or the allocation fails, face is null and the FreeType face is released below.
  PfFace* face = f->requestSize(ft, &req) == 0 ? static_cast<PfFace*>(malloc(sizeof(PfFace))) : nullptr;
  if (!face) {
    f->doneFace(ft);
    return nullptr;
  }
  face->ft = ft;
  return face;
}

void pfFaceClose(PfFace* face) {
  if (!face) return;
  // A non-null face proves that the library loaded, so freeType() cannot be null here.
  freeType()->doneFace(face->ft);
  free(face);
}

void pfFaceMetrics(PfFace* face, int32_t* ascent, int32_t* descent, int32_t* lineHeight) {
  const FT_Size_Metrics& m = face->ft->size->metrics;
  // FreeType's descender is negative below the baseline, hence the sign change. With 950, -200 and
  // 1100 units, a = 15, d = 4 and h = 17; the line height is then raised to 19 so that lines do
  // not overlap.
  const int32_t a = ceilPixels(m.ascender), d = ceilPixels(-m.descender), h = roundPixels(m.height);
  *ascent = a;
  *descent = d;
  *lineHeight = h > a + d ? h : a + d;
}

int pfFaceGlyph(PfFace* face, uint32_t codepoint, PfGlyph* glyph, uint8_t* coverage, int32_t capacity) {
  // Loading replaces the face's single glyph slot, so the bitmap must be copied out before the
  // next load.
  if (freeType()->loadChar(face->ft, codepoint, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0) return -1;
  const FT_GlyphSlot g = face->ft->glyph;
  const FT_Bitmap& bm = g->bitmap;
  // The copy below assumes one byte per pixel; an empty bitmap has nothing to copy, so its mode
  // does not matter.
  if (bm.rows > 0 && bm.width > 0 && bm.pixel_mode != FT_PIXEL_MODE_GRAY) return -1;
  const int32_t w = static_cast<int32_t>(bm.width);
  const int32_t h = static_cast<int32_t>(bm.rows);
  // The product is taken in 64 bits before w * h is used as a 32-bit value.
  if (static_cast<int64_t>(w) * h > capacity || (w * h > 0 && !coverage)) return -1;
  for (int32_t y = 0; y < h; ++y) {
    const int32_t pitch = bm.pitch;
    // Rows may be padded, so they are copied one by one and packed to w bytes. With a negative
    // pitch the top row is last in memory: for pitch -8 and 3 rows, y = 0 reads from offset 16.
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

int32_t pfFaceAdvance(PfFace* face, uint32_t codepoint) {
  // No bitmap is rendered, as only the advance is wanted.
  if (freeType()->loadChar(face->ft, codepoint, FT_LOAD_DEFAULT) != 0) return 0;
  return roundPixels(face->ft->glyph->advance.x);
}
