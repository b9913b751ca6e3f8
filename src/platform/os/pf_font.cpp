// Open fonts in a fixed pool; each is one face at one size. A size that has a
// built-in glyph table draws from it, and opens a FreeType face only for a
// code point outside code page 1252.
#include "platform/os/pf_font.h"
#include "platform/os/pf_font_builtin.h"
#include "platform/os/pf_font_face.h"

#include <cstring>

namespace {

enum { kMaxPixelHeight = 512 };

// A zeroed record is a closed slot. The record owns its face, while the built-in table is shared
// and not released.
struct FontRec {
  int32_t open;
  int32_t pixelHeight, bold;
  const PfBuiltinFont* builtin;  // null: FreeType only
  PfFace* face;                  // opened on first need
  int32_t faceFailed;
  int32_t advance[256];  // per code page 1252 byte, -1 until measured
};

FontRec g_fonts[PF_FONT_MAX];

// Turns a handle into its record; null for one out of range or closed.
FontRec* fontRecord(int font) {
  if (font < 0 || font >= PF_FONT_MAX || !g_fonts[font].open) return nullptr;
  return &g_fonts[font];
}

const PfBuiltinFont* builtinFor(int32_t pixelHeight, int32_t bold) {
  for (int i = 0; i < kPfBuiltinFontCount; i++)
    if (kPfBuiltinFonts[i].pixelHeight == pixelHeight && kPfBuiltinFonts[i].bold == bold) return &kPfBuiltinFonts[i];
  return nullptr;
}

// Opens the face at most once per record: a failure is remembered in faceFailed, so later
// characters do not repeat the attempt.
PfFace* faceOf(FontRec* rec) {
  if (!rec->face && !rec->faceFailed) {
    rec->face = pfFaceOpen(rec->pixelHeight, rec->bold);
    rec->faceFailed = rec->face ? 0 : 1;
  }
  return rec->face;
}

// The code page 1252 byte that shows the code point, or -1.
int byteFor(uint32_t codepoint) {
  // These ranges have the same number in both encodings. The rest is searched backwards through
  // the mapping: U+20AC comes back as 0x80.
  if (codepoint < 0x80 || (codepoint >= 0xA0 && codepoint <= 0xFF)) return (int)codepoint;
  for (int b = 0x80; b < 0xA0; b++)
    if (pfCp1252ToUnicode((uint8_t)b) == codepoint) return b;
  return -1;
}

// The built-in glyph of the code point, or null.
const PfBuiltinGlyph* builtinGlyph(const FontRec* rec, uint32_t codepoint) {
  const int b = rec->builtin ? byteFor(codepoint) : -1;
  // Only a negative width means there is no glyph; a width of 0 is an empty glyph and still
  // counts.
  if (b < 0 || rec->builtin->glyphs[b].width < 0) return nullptr;
  return &rec->builtin->glyphs[b];
}

}  // namespace

int pfFontOpen(int32_t pixelHeight, int32_t bold) {
  if (pixelHeight <= 0 || pixelHeight > kMaxPixelHeight) return -1;
  // builtinFor compares this value and pfFaceOpen takes it, so every nonzero input becomes 1.
  bold = bold ? 1 : 0;
  int slot = 0;
  while (slot < PF_FONT_MAX && g_fonts[slot].open) ++slot;
  if (slot == PF_FONT_MAX) return -1;
  FontRec rec = {1, pixelHeight, bold, builtinFor(pixelHeight, bold), nullptr, 0, {}};
  // Without a table the face must open now. This keeps a rule pfFontMetrics relies on: an open
  // record has a table or a face. The slot is not yet written, so it stays free on failure.
  if (!rec.builtin && !faceOf(&rec)) return -1;
  // 0 is a valid advance, so -1 marks the bytes not yet measured.
  for (int32_t& a : rec.advance) a = -1;
  g_fonts[slot] = rec;
  return slot;
}

void pfFontClose(int font) {
  FontRec* rec = fontRecord(font);
  if (!rec) return;
  pfFaceClose(rec->face);
  *rec = FontRec{};
}

int pfFontMetrics(int font, int32_t* ascent, int32_t* descent, int32_t* lineHeight) {
  FontRec* rec = fontRecord(font);
  if (!rec) return -1;
  int32_t a = 0, d = 0, h = 0;
  if (rec->builtin) a = rec->builtin->ascent, d = rec->builtin->descent, h = rec->builtin->lineHeight;
  else pfFaceMetrics(rec->face, &a, &d, &h);
  if (ascent) *ascent = a;
  if (descent) *descent = d;
  if (lineHeight) *lineHeight = h;
  return 0;
}

int pfFontGlyph(int font, uint32_t codepoint, PfGlyph* glyph, uint8_t* coverage, int32_t capacity) {
  FontRec* rec = fontRecord(font);
  if (!rec || !glyph) return -1;
  if (const PfBuiltinGlyph* g = builtinGlyph(rec, codepoint)) {
    const int32_t bytes = (int32_t)g->width * g->height;
    // An empty glyph needs no buffer, so coverage may then be null.
    if (bytes > capacity || (bytes > 0 && !coverage)) return -1;
    if (bytes > 0) memcpy(coverage, rec->builtin->coverage + g->offset, (size_t)bytes);
    *glyph = PfGlyph{g->width, g->height, g->left, g->top, g->advance};
    return 0;
  }
  // Reached when the font has no table or the table lacks this character.
  PfFace* face = faceOf(rec);
  return face ? pfFaceGlyph(face, codepoint, glyph, coverage, capacity) : -1;
}

int32_t pfFontTextWidth(int font, const char* text, int32_t length) {
  FontRec* rec = fontRecord(font);
  if (!rec || !text) return 0;
  if (length < 0) length = static_cast<int32_t>(std::strlen(text));
  int32_t width = 0;
  for (int32_t i = 0; i < length; ++i) {
    const uint8_t c = static_cast<uint8_t>(text[i]);
    // Each byte value is measured once per open font; a 0 from a face that cannot open is kept
    // too.
    if (rec->advance[c] < 0) {
      const PfBuiltinGlyph* g = builtinGlyph(rec, pfCp1252ToUnicode(c));
      PfFace* face = g ? nullptr : faceOf(rec);
      // Uses measured, not advance: the table holds the drawn and the measured step separately.
      rec->advance[c] = g ? g->measured : face ? pfFaceAdvance(face, pfCp1252ToUnicode(c)) : 0;
    }
    width += rec->advance[c];
  }
  return width;
}
