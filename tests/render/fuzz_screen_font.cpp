// Screen font members from outside bytes: converted whole or refused.
#include "render/stroke_font.h"
#include "core/alloc.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

// Parses a writable copy of the input as a screen font and walks the strokes of each character. An
// accepted font must have a positive advance and cell height and no empty stroke; the copy is
// freed after the last look-up.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 1 << 20) return 0;
  void* block = utAlloc((int32_t)size);
  if (!block) return 0;
  memcpy(block, data, size);
  if (const ScreenFont* font = rnParseScreenFont(block, (uint32_t)size)) {
    if (font->advance <= 0 || font->cellHeight <= 0) abort();
    for (int32_t code = 0; code < RN_SCREEN_FONT_CHARS; code++)
      for (int32_t i = 0; i < rnScreenGlyphStrokes(font, code); i++)
        if (rnScreenStroke(font, code, i).first >= rnScreenStroke(font, code, i).end) abort();
  }
  utFree(block);
  return 0;
}
