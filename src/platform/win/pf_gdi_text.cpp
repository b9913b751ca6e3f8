// Text in device contexts: code page 1252 strings drawn glyph by glyph from
// the selected font's coverage, blended in the text colour, and measured.
#include "platform/os/pf_font.h"
#include "platform/win/pf_gdi_pool.h"

#include <cstring>

namespace {

// Room for one glyph's coverage at a byte a pixel, up to 128 x 128.
enum { GLYPH_BYTES = 128 * 128 };

// The face of the context's font, or of the default font when that one is gone.
int faceOf(const PfDcRec* d) {
  int face = pfGdiFontFace(d->font);
  return face >= 0 ? face : pfGdiFontFace(pfGetStockObject(DEFAULT_FONT));
}

// Mixes each 8-bit channel on its own; adding 127 rounds to the nearest value. Black under white
// at alpha 128 gives (255 * 128 + 127) / 255 = 128 in each channel.
uint32_t blend(uint32_t under, uint32_t over, uint32_t alpha) {
  uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    uint32_t a = (under >> shift) & 0xFF, b = (over >> shift) & 0xFF;
    out |= ((a * (255 - alpha) + b * alpha + 127) / 255) << shift;
  }
  return out;
}

void drawGlyph(const PfPixels& p, const PfGlyph& g, const uint8_t* coverage, int32_t penX, int32_t baseline,
               uint32_t rgb) {
  // Only the rows and columns of the glyph that fall on the surface.
  const int64_t x0 = (int64_t)penX + g.left, y0 = (int64_t)baseline - g.top;
  // With x0 = -3, a glyph 8 wide and a surface 4 wide, gxFirst is 3 and gxEnd is 7, so glyph
  // columns 3 to 6 land on surface columns 0 to 3. A glyph wholly outside leaves an empty range.
  const int32_t gxFirst = x0 < 0 ? (int32_t)(x0 < -g.width ? g.width : -x0) : 0;
  const int32_t gxEnd = p.width - x0 < g.width ? (int32_t)(p.width - x0 < 0 ? 0 : p.width - x0) : g.width;
  const int32_t gyFirst = y0 < 0 ? (int32_t)(y0 < -g.height ? g.height : -y0) : 0;
  const int32_t gyEnd = p.height - y0 < g.height ? (int32_t)(p.height - y0 < 0 ? 0 : p.height - y0) : g.height;
  for (int32_t gy = gyFirst; gy < gyEnd; gy++) {
    uint32_t* row = p.px + (size_t)(y0 + gy) * p.pitch;
    for (int32_t gx = gxFirst; gx < gxEnd; gx++) {
      uint8_t a = coverage[gy * g.width + gx];
      if (a == 0) continue;
      uint32_t* d = row + (x0 + gx);
      *d = a == 255 ? rgb : blend(*d, rgb, a);
    }
  }
}

}  // namespace

// Needs no surface, so it also works in a memory context that still holds the stock bitmap. The
// height comes from the font's metrics, whatever the text.
int pfGetTextExtent(PfDC dc, const char* text, int32_t length, PfSize* size) {
  const PfDcRec* d = pfDcRecord(dc);
  int32_t ascent, descent, line;
  if (!d || !text || !size) return 0;
  int face = faceOf(d);
  if (face < 0 || pfFontMetrics(face, &ascent, &descent, &line) != 0) return 0;
  size->cx = pfFontTextWidth(face, text, length);
  size->cy = ascent + descent;
  return 1;
}

int pfTextOut(PfDC dc, int32_t x, int32_t y, const char* text, int32_t length) {
  const PfDcRec* d = pfDcRecord(dc);
  int32_t ascent, descent, line;
  if (!d || !text) return 0;
  int face = faceOf(d);
  if (face < 0 || pfFontMetrics(face, &ascent, &descent, &line) != 0) return 0;
  // A negative length means the text ends at its zero byte.
  if (length < 0) length = (int32_t)strlen(text);
  PfPixels p;
  if (!pfDcSurface(dc, &p)) return 1;
  int32_t width = pfFontTextWidth(face, text, length);
  // In the Windows API TA_CENTER includes the TA_RIGHT bit, so it is compared in full and first.
  // At x = 100 and width 30, centred text starts at 85 and right-aligned text at 70.
  int32_t left = (d->align & TA_CENTER) == TA_CENTER ? x - width / 2 : (d->align & TA_RIGHT) ? x - width : x;
  int32_t baseline = (d->align & TA_BASELINE) == TA_BASELINE ? y : y + ascent;
  // Painted before the glyphs, because their partly covered pixels blend with what lies beneath.
  if (d->bkMode == OPAQUE) {
    const int32_t top = baseline - ascent > 0 ? baseline - ascent : 0;
    const int32_t bottom = baseline + descent < p.height ? baseline + descent : p.height;
    const int32_t from = left > 0 ? left : 0, to = left + width < p.width ? left + width : p.width;
    for (int32_t row = top; row < bottom; row++)
      for (int32_t col = from; col < to; col++) p.px[(size_t)row * p.pitch + col] = d->bkColor;
  }
  // One buffer shared by all calls and overwritten for each glyph, so two calls must not run at
  // the same time.
  static uint8_t coverage[GLYPH_BYTES];
  int32_t pen = left;
  for (int32_t i = 0; i < length; i++) {
    PfGlyph g;
    if (pfFontGlyph(face, pfCp1252ToUnicode((uint8_t)text[i]), &g, coverage, GLYPH_BYTES) == 0)
      drawGlyph(p, g, coverage, pen, baseline, d->textColor);
    // The pen moves on even when the glyph could not be fetched, leaving a gap of the character's
    // width.
    pen += pfFontTextWidth(face, text + i, 1);
  }
  return 1;
}
