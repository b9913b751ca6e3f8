/*
 * Turns the bytes of a binary grey or colour picture into palette indices. pnmToIndexed checks the
 * signature, has a Reader walk the text header, then copies grey pixels or maps RGB ones. The
 * Reader's position ties the two halves together: where it stops after maxval, the pixels begin.
 * The result is untouched until the header and pixel count are accepted, but a picture with too
 * many colours leaves it partly filled.
 */
#include "pnm.h"

#include <cctype>
#include <map>

namespace {

struct Reader {
  const std::vector<uint8_t>& bytes;
  size_t pos = 0;

  void skipSpace() {
    while (pos < bytes.size()) {
      if (bytes[pos] == '#') {
        while (pos < bytes.size() && bytes[pos] != '\n') pos++;
      } else if (isspace(bytes[pos])) {
        pos++;
      } else {
        break;
      }
    }
  }
  bool number(int32_t* out) {
    skipSpace();
    // The digit loop stops once v passes 1000000, so a long run of digits is refused without
    // overflowing.
    int64_t v = 0;
    size_t start = pos;
    while (pos < bytes.size() && isdigit(bytes[pos]) && v <= 1000000) v = v * 10 + (bytes[pos++] - '0');
    if (pos == start || v > 1000000) return false;
    *out = (int32_t)v;
    return true;
  }
};

}  // namespace

bool pnmToIndexed(const std::vector<uint8_t>& file, IndexedPicture* out, std::string* error) {
  if (file.size() < 2 || file[0] != 'P' || (file[1] != '5' && file[1] != '6')) {
    *error = "not a binary PGM (P5) or PPM (P6) picture";
    return false;
  }
  const int channels = file[1] == '5' ? 1 : 3;
  Reader r{file, 2};
  int32_t width, height, maxval;
  if (!r.number(&width) || !r.number(&height) || !r.number(&maxval) || width <= 0 || height <= 0) {
    *error = "bad picture size";
    return false;
  }
  // A PCX file's extents are read back as signed 16-bit numbers.
  if (width > 32768 || height > 32768) {
    *error = "pictures of at most 32768 x 32768 pixels are taken";
    return false;
  }
  if (maxval != 255) {
    *error = "only 8-bit pictures (maxval 255) are taken";
    return false;
  }
  // skipSpace would not do here: a first pixel of 0x20 or '#' would be eaten as header text.
  r.pos++;  // the one whitespace byte before the pixels
  size_t count = (size_t)width * (size_t)height;
  // The position is tested first because the unsigned subtraction would wrap if the header ended
  // the file.
  if (r.pos > file.size() || file.size() - r.pos < count * channels) {
    *error = "the picture's pixels are cut short";
    return false;
  }
  out->width = width;
  out->height = height;
  out->pixels.resize(count);
  const uint8_t* p = file.data() + r.pos;
  if (channels == 1) {
    for (int i = 0; i < BM_PALETTE_COLORS; i++)
      out->palette[i] = BmColor{(uint16_t)(i << 8), (uint16_t)(i << 8), (uint16_t)(i << 8)};
    out->pixels.assign(p, p + count);
    return true;
  }
  std::map<uint32_t, uint8_t> index;
  for (size_t i = 0; i < count; i++, p += 3) {
    uint32_t rgb = (uint32_t)p[0] << 16 | (uint32_t)p[1] << 8 | p[2];
    auto found = index.find(rgb);
    if (found == index.end()) {
      // Tested before the index is made: a 257th colour would get (uint8_t)256, which is 0, and
      // share the first colour's entry.
      if (index.size() == BM_PALETTE_COLORS) {
        *error = "more than 256 colours";
        return false;
      }
      uint8_t k = (uint8_t)index.size();
      out->palette[k] = BmColor{(uint16_t)(p[0] << 8), (uint16_t)(p[1] << 8), (uint16_t)(p[2] << 8)};
      found = index.emplace(rgb, k).first;
    }
    out->pixels[i] = found->second;
  }
  return true;
}
