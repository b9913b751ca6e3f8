/*
 * Converts big-endian stroke fonts to host order and answers for their strokes and cell sizes.
 * rnInit fills both slots through rnLoadScreenFont, which passes the raw block to
 * rnParseScreenFont; the block itself becomes the font. Offsets and stroke counts are checked
 * during parsing, and the readers do not check them again. Before rnInit and after rnShutdown the
 * slots are null and the cell sizes are 0.
 */
#include "render/stroke_font.h"

#include "render/display_state.h"
#include "core/alloc.h"
#include "core/byteorder.h"
#include "core/pack.h"

#include <algorithm>
#include <cstring>

namespace {

// Each slot owns its block; rnInit and rnShutdown release it with utFree.
ScreenFont* gScreenFonts[2];

struct Span {
  uint32_t start, end;
};

// Every glyph lies inside the member after the header, and no two glyphs
// overlap (one glyph may serve several codes), so each is converted once.
bool glyphsSound(const uint8_t* bytes, uint32_t size) {
  Span spans[RN_SCREEN_FONT_CHARS];
  int32_t count = 0;
  for (int32_t c = 0; c < RN_SCREEN_FONT_CHARS; c++) {
    uint32_t offset = utGetBE32(bytes + 8 + 4 * c);
    if (offset == 0) continue;
    // The stroke count needs two readable bytes. size - 2 cannot wrap, because the caller has
    // already required a whole header.
    if (offset < RN_SCREEN_FONT_HEADER || offset > size - 2) return false;
    int32_t strokes = (int16_t)utGetBE16(bytes + offset);
    // Summed in 64 bits so that a large offset cannot wrap. Three strokes at offset 516 end at 516
    // + 2 + 60 = 578, so size must be at least 578.
    if (strokes < 0 || (uint64_t)offset + 2 + (uint64_t)strokes * RN_SCREEN_STROKE_BYTES > size) return false;
    spans[count++] = {offset, offset + 2 + (uint32_t)strokes * RN_SCREEN_STROKE_BYTES};
  }
  // Once sorted by start, an overlap shows up between neighbours, so one pass finds it.
  std::sort(spans, spans + count, [](const Span& a, const Span& b) { return a.start < b.start; });
  for (int32_t i = 1; i < count; i++) {
    if (spans[i].start == spans[i - 1].start) continue;
    if (spans[i].start < spans[i - 1].end) return false;
  }
  return true;
}

// Host-order stroke with its fixed-point fields shifted as the program uses them.
ScreenStroke convertStroke(const uint8_t* p) {
  ScreenStroke s;
  s.x = (int32_t)utGetBE32(p) >> 4;
  s.first = (int32_t)utGetBE32(p + 4);
  s.unused = (int32_t)utGetBE32(p + 8);
  s.end = (int32_t)utGetBE32(p + 12);
  // Drops eight low bits and restores four, so the result's low four bits are 0: 0x123456 becomes
  // 0x12340, where a plain shift by 4 would give 0x12345.
  s.slope = ((int32_t)utGetBE32(p + 16) >> 8) * 16;
  return s;
}

bool strokeSound(const ScreenStroke& s, int32_t cellHeight) {
  // With a cell height of 16, lines from -32 up to an end of 32 are accepted.
  const int32_t reach = 2 * cellHeight;
  return s.first < s.end && s.first >= -reach && s.end <= reach;
}

}  // namespace

ScreenFont* rnParseScreenFont(void* block, uint32_t size) {
  uint8_t* bytes = (uint8_t*)block;
  if (!bytes || size < RN_SCREEN_FONT_HEADER) return nullptr;
  const int32_t advance = (int32_t)utGetBE32(bytes) >> 4;
  const int32_t cellHeight = (int32_t)utGetBE32(bytes + 4);
  if (advance <= 0 || cellHeight <= 0 || cellHeight > RN_SCREEN_FONT_MAX_HEIGHT) return nullptr;
  // Must pass before the first write below, which relies on these bounds.
  if (!glyphsSound(bytes, size)) return nullptr;
  ScreenFont* font = (ScreenFont*)block;
  uint32_t offsets[RN_SCREEN_FONT_CHARS];
  for (int32_t c = 0; c < RN_SCREEN_FONT_CHARS; c++) offsets[c] = utGetBE32(bytes + 8 + 4 * c);
  for (int32_t c = 0; c < RN_SCREEN_FONT_CHARS; c++) {
    const uint32_t offset = offsets[c];
    bool seen = false;
    // A glyph shared by several codes is converted at its first code only; a second pass would
    // swap its bytes back.
    for (int32_t k = 0; k < c && !seen; k++) seen = offsets[k] == offset;
    if (offset == 0 || seen) continue;
    const int16_t strokes = (int16_t)utGetBE16(bytes + offset);
    std::memcpy(bytes + offset, &strokes, 2);
    for (int32_t i = 0; i < strokes; i++) {
      uint8_t* p = bytes + offset + 2 + i * RN_SCREEN_STROKE_BYTES;
      ScreenStroke s = convertStroke(p);
      if (!strokeSound(s, cellHeight)) return nullptr;
      std::memcpy(p, &s, sizeof s);
    }
  }
  // The header is written last, over the big-endian fields it replaces.
  font->advance = advance;
  font->cellHeight = cellHeight;
  for (int32_t c = 0; c < RN_SCREEN_FONT_CHARS; c++) font->glyphOffset[c] = (int32_t)offsets[c];
  return font;
}

ScreenFont* rnLoadScreenFont(const char* name) {
  uint32_t size = pkMainMemberSize(name);
  void* block = pkLoadMainMember(name);
  if (!block) return nullptr;
  ScreenFont* font = rnParseScreenFont(block, size);
  if (!font) utFree(block);
  return font;
}

int32_t rnScreenGlyphStrokes(const ScreenFont* font, int32_t code) {
  if (!font || code < 0 || code >= RN_SCREEN_FONT_CHARS || font->glyphOffset[code] == 0) return 0;
  int16_t strokes;
  std::memcpy(&strokes, (const uint8_t*)font + font->glyphOffset[code], 2);
  return strokes;
}

ScreenStroke rnScreenStroke(const ScreenFont* font, int32_t code, int32_t index) {
  ScreenStroke s = {};
  // The count is 0 for a null font or a bad code, so this one test covers those too. The zeroed
  // stroke has first equal to end and spans no lines.
  if (index < 0 || index >= rnScreenGlyphStrokes(font, code)) return s;
  std::memcpy(&s, (const uint8_t*)font + font->glyphOffset[code] + 2 + index * RN_SCREEN_STROKE_BYTES, sizeof s);
  return s;
}

int rnInit() {
  const char* name = gDisplay.width <= 640 ? "FONT098" : "FONT148";
  // The slot matching the screen size loads first, but both slots get their own block of the same
  // member. If the second load fails, the first font stays loaded.
  const int32_t order[2] = {gDisplay.width <= 640 ? 0 : 1, gDisplay.width <= 640 ? 1 : 0};
  for (int32_t slot : order) {
    utFree(gScreenFonts[slot]);
    gScreenFonts[slot] = rnLoadScreenFont(name);
    if (!gScreenFonts[slot]) return 0;
  }
  return 1;
}

int rnShutdown() {
  for (ScreenFont*& font : gScreenFonts) {
    utFree(font);
    font = nullptr;
  }
  return 1;
}

const ScreenFont* rnScreenFont(int32_t font) { return gScreenFonts[font < 0 ? 0 : font > 1 ? 1 : font]; }

int32_t rnFontCellWidth(int32_t font) {
  const ScreenFont* f = rnScreenFont(font);
  // Drops the fraction: an advance of 0x98000 (9.5 pixels) gives 9.
  return f ? f->advance >> 16 : 0;
}

int32_t rnFontCellHeight(int32_t font) {
  const ScreenFont* f = rnScreenFont(font);
  return f ? f->cellHeight : 0;
}
