/*
 * Turns the bytes of an art file into a text listing. Bytes does the bounds-checked reads from the
 * file, while word reads from blocks already copied out of it. vewDump walks from the fixed start
 * to the directory, then to the name, the view table, the image table and the sections, each found
 * through offsets read before it. A failed read sets a flag that is not cleared again, so several
 * reads can run before one test of it. Text is appended as the walk proceeds, so a failure leaves
 * the lines listed up to then in the output.
 */
#include "vew_file.h"

#include <cstdio>

namespace {

// Holds a reference to the file's bytes, so the vector must outlive it. Once ok is false it stays
// false.
struct Bytes {
  const std::vector<uint8_t>& f;
  bool ok = true;
  uint32_t u32(size_t at) {
    // Comparing at with the size first keeps the subtraction from wrapping below zero.
    if (at > f.size() || f.size() - at < 4) {
      ok = false;
      return 0;
    }
    return (uint32_t)f[at] | (uint32_t)f[at + 1] << 8 | (uint32_t)f[at + 2] << 16 | (uint32_t)f[at + 3] << 24;
  }
  std::vector<uint8_t> block(size_t at, size_t n, bool scrambled) {
    if (at > f.size() || f.size() - at < n) {
      ok = false;
      return {};
    }
    std::vector<uint8_t> b(f.begin() + (long)at, f.begin() + (long)(at + n));
    // Undoes the block substitution, which depends on the block's own length: with n = 24 a stored
    // 18 becomes 23 - 18 = 5. With n = 772 only the low byte of 771 counts, so a stored 3 becomes
    // 0.
    if (scrambled)
      for (uint8_t& x : b) x = (uint8_t)((uint8_t)(n - 1) - x);
    return b;
  }
};

// Little-endian like Bytes::u32 but unchecked: the caller must know that b holds at least at + 4
// bytes.
uint32_t word(const std::vector<uint8_t>& b, size_t at) {
  return (uint32_t)b[at] | (uint32_t)b[at + 1] << 8 | (uint32_t)b[at + 2] << 16 | (uint32_t)b[at + 3] << 24;
}

// Shows the low 24 bits in decimal after @ when the top byte is 1, else as six hex digits:
// 0x01000005 gives @5 and 0x00FF8000 gives #FF8000.
std::string look(int32_t w) {
  char text[24];
  if (w == 0) return "0";
  if ((w >> 24) == 1) snprintf(text, sizeof text, "@%d", w & 0xFFFFFF);
  else snprintf(text, sizeof text, "#%06X", (unsigned)w & 0xFFFFFF);
  return text;
}

}  // namespace

bool vewDump(const std::vector<uint8_t>& file, std::string* out, std::string* error) {
  Bytes f{file};
  char line[256];
  if (file.size() < 8 || file[0] != VEW_VERSION || file[1] != 0) {
    *error = "not a version 1 cockpit art file";
    return false;
  }
  if (f.u32(4) != 24) {
    *error = "the directory is not 24 bytes";
    return false;
  }
  std::vector<uint8_t> dir = f.block(8, 24, true);
  if (!f.ok) {
    *error = "the file ends inside its directory";
    return false;
  }
  uint32_t nameLength = word(dir, 4);
  // Bounded before the block is read, so the length from the file cannot ask for a large copy.
  if (nameLength == 0 || nameLength > 16) {
    *error = "the name block is not 1 to 16 bytes";
    return false;
  }
  std::vector<uint8_t> name = f.block(word(dir, 0), nameLength, true);
  std::vector<uint8_t> view = f.block(word(dir, 8), 772, true);
  if (!f.ok || word(dir, 12) != 772) {
    *error = "the name block or view table lies outside the file";
    return false;
  }
  std::string plane(name.begin(), name.end());
  // Cuts the name at its first zero byte, since the block is padded with zeros.
  plane = plane.c_str();
  snprintf(line, sizeof line, "name %s\n", plane.c_str());
  *out += line;
  // A table length of zero means that the file has no images.
  if (word(dir, 20)) {
    std::vector<uint8_t> table = f.block(word(dir, 16), word(dir, 20), true);
    if (!f.ok || table.size() < 8) {
      *error = "the image table lies outside the file";
      return false;
    }
    uint32_t count = word(table, 4);
    if (count > 64 || table.size() < 8 + 4 * (size_t)count) {
      *error = "the image table counts more images than it holds";
      return false;
    }
    for (uint32_t i = 0; i < count; i++) {
      uint32_t at = word(table, 8 + 4 * i);
      uint32_t px = f.u32(at + 4), py = f.u32(at + 8), w = f.u32(at + 16), h = f.u32(at + 20), key = f.u32(at + 24);
      if (!f.ok) {
        *error = "image " + std::to_string(i) + " lies outside the file";
        return false;
      }
      snprintf(line, sizeof line, "image %u %ux%u pivot %u,%u transparent %u\n", i, w, h, px, py, key);
      *out += line;
    }
  }
  for (int s = 0; s < ART_SECTIONS; s++) {
    // Offsets are from the start of the file and 0 means absent. The panel offsets start at byte 4
    // and the list offsets at 516; the 256 bytes between them are not read.
    uint32_t at = word(view, 4 + 4 * (size_t)s), list = word(view, 516 + 4 * (size_t)s);
    if (!at && !list) continue;
    snprintf(line, sizeof line, "section %d", s);
    *out += line;
    if (at) {
      uint32_t l = f.u32(at), p = f.u32(at + 4);
      std::vector<uint8_t> code = f.block(at + 8, l, false), header;
      // The decoded header must hold 16 bytes, the range count and 768 palette bytes before the
      // count at byte 16 may be read.
      if (!f.ok || !vewDecodeRle(code.data(), code.size(), &header, VEW_HEADER_MAX) || header.size() < 20 + 768) {
        *error = "section " + std::to_string(s) + "'s panel header is damaged";
        return false;
      }
      uint32_t ranges = word(header, 16);
      if (header.size() < 20 + 768 + 12 * (size_t)ranges) {
        *error = "section " + std::to_string(s) + "'s ranges run past its header";
        return false;
      }
      size_t covered = 0;
      for (uint32_t r = 0; r < ranges; r++) {
        size_t base = 20 + 768 + 12 * (size_t)r;
        // Both ends belong to the range, so 10 to 12 covers 3 pixels.
        covered += word(header, base + 4) - word(header, base) + 1;
      }
      snprintf(line, sizeof line, " panel %u ranges %zu pixels code %u", ranges, covered, p);
      *out += line;
    }
    *out += "\n";
    if (!list) continue;
    uint32_t count = f.u32(list);
    if (!f.ok || count > ART_MAX_INSTRUMENTS) {
      *error = "section " + std::to_string(s) + "'s instrument count is out of range";
      return false;
    }
    for (uint32_t i = 0; i < count; i++) {
      int32_t w[ART_RECORD_WORDS];
      for (int k = 0; k < ART_RECORD_WORDS; k++) w[k] = (int32_t)f.u32(list + 4 + VEW_RECORD_BYTES * i + 4 * k);
      if (!f.ok) {
        *error = "section " + std::to_string(s) + "'s instrument list runs past the file";
        return false;
      }
      snprintf(line, sizeof line, "  type %d gauge %d at %d,%d %d,%d in %d..%d out %d..%d looks", w[0], w[1], w[2],
               w[3], w[4], w[5], w[6], w[7], w[8], w[9]);
      *out += line;
      // Trailing zero words are dropped but zeros between others stay, and word 10 is printed even
      // when it is zero.
      int last = 19;
      while (last > 10 && w[last] == 0) last--;
      for (int k = 10; k <= last; k++) *out += " " + look(w[k]);
      *out += "\n";
    }
  }
  return true;
}
