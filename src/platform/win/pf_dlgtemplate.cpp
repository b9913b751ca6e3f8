/*
 * Decodes a binary dialog template held in memory into fixed-size structs without reading past its
 * end. A cursor moves through the bytes one 16-bit word at a time, and larger fields, texts and
 * names are built on that. A read that runs out yields 0 and raises a flag, so the two entry
 * points read their fields in layout order and test the flag once near the end. The offset
 * returned for the header starts the first item read, and each item's result starts the next.
 */
#include "platform/win/pf_dlgtemplate.h"

#include <cstdint>
#include <cstring>

namespace {

struct Reader {
  const uint8_t* p;
  uint32_t size, at;
  int cut;
};

uint16_t word(Reader* r) {
  // The subtraction wraps when at is beyond size, so the second test catches that case.
  if (r->size - r->at < 2 || r->at > r->size) {
    r->cut = 1;
    r->at = r->size;
    return 0;
  }
  uint16_t v = (uint16_t)(r->p[r->at] | (r->p[r->at + 1] << 8));
  r->at += 2;
  return v;
}

uint32_t dword(Reader* r) {
  uint32_t lo = word(r);
  return lo | ((uint32_t)word(r) << 16);
}

void put(char* out, int size, int* n, uint32_t c) {
  uint8_t bytes[4];
  int len;
  if (c < 0x80) bytes[0] = (uint8_t)c, len = 1;
  else if (c < 0x800) bytes[0] = (uint8_t)(0xC0 | c >> 6), bytes[1] = (uint8_t)(0x80 | (c & 0x3F)), len = 2;
  else if (c < 0x10000)
    bytes[0] = (uint8_t)(0xE0 | c >> 12), bytes[1] = (uint8_t)(0x80 | ((c >> 6) & 0x3F)),
    bytes[2] = (uint8_t)(0x80 | (c & 0x3F)), len = 3;
  else
    bytes[0] = (uint8_t)(0xF0 | c >> 18), bytes[1] = (uint8_t)(0x80 | ((c >> 12) & 0x3F)),
    bytes[2] = (uint8_t)(0x80 | ((c >> 6) & 0x3F)), bytes[3] = (uint8_t)(0x80 | (c & 0x3F)), len = 4;
  // The >= keeps one byte free for the terminating zero that text writes.
  if (*n + len >= size) return;  // cut whole characters only
  memcpy(out + *n, bytes, (size_t)len);
  *n += len;
}

// A zero-terminated UTF-16 text, as UTF-8 (a lone surrogate becomes "?").
void text(Reader* r, char* out, int size) {
  int n = 0;
  for (;;) {
    // Plain ASCII, the most of every text, straight in while there is room.
    while (r->at <= r->size && r->size - r->at >= 2 && n + 1 < size) {
      uint32_t c = (uint32_t)(r->p[r->at] | (r->p[r->at + 1] << 8));
      if (c == 0 || c >= 0x80) break;
      out[n++] = (char)c;
      r->at += 2;
    }
    // Reading goes on to the terminator even when out is full, as the next field starts right
    // after it.
    uint32_t c = word(r);
    if (c == 0 || r->cut) break;
    if (c >= 0xD800 && c < 0xDC00) {
      uint32_t save = r->at;
      uint32_t low = word(r);
      if (!r->cut && low >= 0xDC00 && low < 0xE000) {
        // For example D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
      } else {
        // The unit after a lone surrogate is handed back to be read on its own; if there was none,
        // the next word call raises cut again.
        r->cut = 0;
        r->at = save;
        c = '?';
      }
    } else if (c >= 0xDC00 && c < 0xE000) {
      c = '?';
    }
    put(out, size, &n, c);
  }
  out[n] = 0;
}

// A field that is empty (0), an ordinal (0xFFFF, n) or a text.
uint16_t nameOrOrdinal(Reader* r, char* out, int size) {
  out[0] = 0;
  if (r->size - r->at < 2 || r->at > r->size) {
    r->cut = 1;
    return 0;
  }
  uint16_t first = (uint16_t)(r->p[r->at] | (r->p[r->at + 1] << 8));
  word(r);
  if (first == 0) return 0;
  if (first == 0xFFFF) return word(r);
  // Steps back because this word is already the text's first character.
  r->at -= 2;
  text(r, out, size);
  return 0;
}

void align4(Reader* r) {
  // Offsets count from the template's start: 18 becomes 20, 20 stays. The clamp below accepts a
  // last item without padding.
  r->at = (r->at + 3) & ~3u;
  if (r->at > r->size) r->at = r->size;
}

}  // namespace

int pfDlgReadHeader(const uint8_t* tmpl, uint32_t size, PfDlgHeader* out) {
  Reader r = {tmpl, size, 0, 0};
  *out = PfDlgHeader{};
  // Offsets are returned as int, with negative values kept for errors.
  if (size > INT32_MAX) return PF_DLG_CUT;
  if (size >= 4 && tmpl[0] == 1 && tmpl[1] == 0 && tmpl[2] == 0xFF && tmpl[3] == 0xFF) return PF_DLG_EXTENDED;
  out->style = dword(&r);
  out->exStyle = dword(&r);
  out->count = word(&r);
  out->x = (int16_t)word(&r);
  out->y = (int16_t)word(&r);
  out->cx = (int16_t)word(&r);
  out->cy = (int16_t)word(&r);
  out->menuId = nameOrOrdinal(&r, out->menu, sizeof out->menu);
  out->classId = nameOrOrdinal(&r, out->className, sizeof out->className);
  text(&r, out->title, sizeof out->title);
  // Without this style bit the font fields are absent, and reading them would consume the first
  // item.
  if (out->style & DS_SETFONT) {
    out->pointSize = word(&r);
    text(&r, out->face, sizeof out->face);
  }
  align4(&r);
  return r.cut ? PF_DLG_CUT : (int)r.at;
}

int pfDlgReadItem(const uint8_t* tmpl, uint32_t size, uint32_t offset, PfDlgItem* out) {
  Reader r = {tmpl, size, offset, 0};
  *out = PfDlgItem{};
  if (offset > size || size > INT32_MAX) return PF_DLG_CUT;
  out->style = dword(&r);
  out->exStyle = dword(&r);
  out->x = (int16_t)word(&r);
  out->y = (int16_t)word(&r);
  out->cx = (int16_t)word(&r);
  out->cy = (int16_t)word(&r);
  out->id = word(&r);
  out->classAtom = nameOrOrdinal(&r, out->className, sizeof out->className);
  out->titleId = nameOrOrdinal(&r, out->title, sizeof out->title);
  // The creation data's size word counts itself when it is not 0.
  uint16_t extra = word(&r);
  // A size of 1 could not even cover its own word. A size of 6 means 4 bytes follow, which must
  // lie within the template.
  if (r.cut || extra == 1 || (extra > 2 && extra - 2u > size - r.at)) return PF_DLG_CUT;
  out->extraSize = extra ? (uint16_t)(extra - 2) : 0;
  out->extraOffset = r.at;
  r.at += out->extraSize;
  align4(&r);
  return (int)r.at;
}
