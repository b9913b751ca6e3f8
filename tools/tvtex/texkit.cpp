/*
 * Builds the bytes of texture sets, material tables and palettised images in memory, leaving the
 * writing of files to the caller. A set goes from text through tkParseTextureSet into a
 * TkTextureSet, which tkWriteTextureSet lays out. The pattern and sprite makers fill a palette and
 * an array of indices and both finish in tkWriteImage. Sets and materials are appended high byte
 * first, while the image header is patched in place low byte first, so the two groups of helpers
 * must not be mixed.
 */
#include "texkit.h"

#include <cmath>
#include <cstring>
#include <sstream>

namespace {

// Shared by the parser, as its limit, and the writer, which emits this many slots however few
// images there are.
const int kTableEntries = 50;

void put16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back((uint8_t)(v >> 8));
  b.push_back((uint8_t)v);
}

void put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 3; i >= 0; i--) b.push_back((uint8_t)(v >> (8 * i)));
}

// Copies the bit pattern rather than converting the value: 1.0f becomes 3F 80 00 00.
void putFloat(std::vector<uint8_t>& b, float f) {
  uint32_t bits;
  memcpy(&bits, &f, 4);
  put32(b, bits);
}

// Overwrites four bytes that must already exist in b. The unsigned cast makes -1 come out as FF FF
// FF FF.
void putLE32(std::vector<uint8_t>& b, size_t at, int32_t v) {
  for (int i = 0; i < 4; i++) b[at + i] = (uint8_t)((uint32_t)v >> (8 * i));
}

// Nine 32-bit fields (36 bytes), 256 palette entries of 4 bytes (up to 1060), then two more
// fields.
const size_t kImageHeader = 1068;

}  // namespace

// Starts from a fresh set, so nothing of an earlier parse remains. On failure the set keeps the
// items read before the bad line; on success error is not touched.
bool tkParseTextureSet(const std::string& text, TkTextureSet* set, std::string* error) {
  std::istringstream lines(text);
  std::string line;
  *set = TkTextureSet();
  for (int n = 1; std::getline(lines, line); n++) {
    std::istringstream words(line.substr(0, line.find('#')));
    std::string key;
    if (!(words >> key)) continue;
    auto fail = [&](const std::string& why) {
      *error = "line " + std::to_string(n) + ": " + why;
      return false;
    };
    if (key == "image") {
      std::string name;
      if (!(words >> name) || name.size() > 16) return fail("an image needs a name of 1 to 16 characters");
      if (set->images.size() == (size_t)kTableEntries) return fail("more than 50 images");
      set->images.push_back(name);
    } else if (key == "coords") {
      TkCoords r;
      int texture;
      float f;
      // -1 is accepted as well as a table index. The upper limit is the table size, not the images
      // read so far, so a coords line may come before its image line.
      if (!(words >> texture) || texture < -1 || texture >= kTableEntries) return fail("coords needs an image number");
      r.texture = (int16_t)texture;
      while (words >> f) r.uv.push_back(f);
      // The loop above stops at the end of the line or at a word it cannot read, and eof tells the
      // two apart. An odd count such as 0 0 1 is refused too.
      if (!words.eof() || r.uv.empty() || r.uv.size() % 2) return fail("coords needs pairs of numbers u v");
      set->records.push_back(r);
    } else if (key == "notable") {
      set->table = false;
    } else {
      return fail("unknown item \"" + key + "\"");
    }
  }
  return true;
}

std::vector<uint8_t> tkWriteTextureSet(const TkTextureSet& set, std::vector<int32_t>* offsets) {
  std::vector<uint8_t> b;
  uint32_t tableAt = set.table ? 16 : 0;
  // With the table the data starts at 16 + 2 + 1200 = 1218. This must equal the bytes written
  // before the first record, or the offsets below go wrong.
  uint32_t dataAt = set.table ? 16 + 2 + 24 * kTableEntries : 16;
  put32(b, 0x54584631);  // "TXF1"
  put32(b, 0);
  put32(b, tableAt);
  put32(b, dataAt);
  if (set.table) {
    put16(b, (uint16_t)set.images.size());
    for (int i = 0; i < kTableEntries; i++) {
      put32(b, 0);
      put32(b, 0);  // the renderer slot, filled at load
      // Zero-filled, so short names are padded and unused slots stay blank; a name of 16
      // characters has no closing zero.
      char name[16] = {};
      if (i < (int)set.images.size()) memcpy(name, set.images[i].data(), set.images[i].size() < 16 ? set.images[i].size() : 16);
      b.insert(b.end(), name, name + 16);
    }
  }
  if (offsets) offsets->clear();
  for (const TkCoords& r : set.records) {
    if (offsets) offsets->push_back((int32_t)(b.size() - dataAt));
    put16(b, 0);
    put16(b, (uint16_t)r.texture);
    put32(b, (uint32_t)(r.uv.size() / 2));
    // The bound drops an unpaired last value, in step with the count above: five values give a
    // count of 2 and two pairs.
    for (size_t k = 0; k + 1 < r.uv.size(); k += 2) {
      putFloat(b, r.uv[k]);
      putFloat(b, r.uv[k + 1]);
    }
  }
  return b;
}

// Expects width x height indices without row padding and keeps their row order. A negative
// keyIndex means no transparent index, which also changes two header fields.
std::vector<uint8_t> tkWriteImage(int32_t width, int32_t height, const std::vector<uint8_t>& pixels,
                                  const uint8_t palette[256][3], int32_t keyIndex) {
  // Rounds the row length up to a multiple of 4: 5 becomes 8, 64 stays 64. The padding bytes keep
  // their zeros.
  int32_t stride = (width + 3) & ~3;
  std::vector<uint8_t> b(kImageHeader + (size_t)stride * height, 0);
  int32_t header[9] = {(int32_t)b.size(), stride * height, 0, width, stride, height, keyIndex >= 0 ? 15 : 8,
                       keyIndex >= 0 ? 1 : 0, keyIndex};
  for (int i = 0; i < 9; i++) putLE32(b, 4 * i, header[i]);
  // Only three bytes of each 4-byte entry are set; the fourth stays zero.
  for (int i = 0; i < 256; i++) memcpy(&b[36 + 4 * i], palette[i], 3);
  putLE32(b, 1060, (int32_t)kImageHeader);  // pixels right after the header
  putLE32(b, 1064, 0);                      // no alpha plane
  for (int32_t y = 0; y < height; y++)
    memcpy(&b[kImageHeader + (size_t)stride * y], &pixels[(size_t)width * y], (size_t)width);
  return b;
}

// A 16-bit count, then 76 bytes a material: four colours of four floats, and three more 32-bit
// values.
std::vector<uint8_t> tkWriteMaterials(const std::vector<TkMaterial>& materials) {
  std::vector<uint8_t> b;
  put16(b, (uint16_t)materials.size());
  for (const TkMaterial& m : materials) {
    for (int c = 0; c < 4; c++) {
      for (int k = 0; k < 3; k++) putFloat(b, m.colors[c][k]);
      putFloat(b, 1);  // replaced by the alpha at load
    }
    putFloat(b, m.shininess);
    putFloat(b, m.alpha);
    put32(b, (uint32_t)m.value);
  }
  return b;
}

// The name must match exactly, case included; any other gives an empty result.
std::vector<uint8_t> tkPatternImage(const std::string& name, int32_t size) {
  // Each pattern is two colours of a small ramp: index 0..15 from a to b.
  struct Pattern {
    const char* name;
    uint8_t a[3], b[3];
    int (*shade)(int32_t x, int32_t y, int32_t size);  // 0..15
  } const patterns[] = {
      {"CHECKER", {40, 40, 40}, {220, 220, 200},
       [](int32_t x, int32_t y, int32_t s) { return ((x * 8 / s) + (y * 8 / s)) % 2 ? 15 : 0; }},
      {"PLANKS", {90, 60, 30}, {170, 120, 70},
       [](int32_t x, int32_t y, int32_t s) { return (y * 6 / s) % 2 ? 10 + (x * 7 / s) % 5 : (x * 3 / s) % 4; }},
      {"WATER", {10, 40, 90}, {60, 120, 180},
       [](int32_t x, int32_t y, int32_t s) { return ((x * 5 + y * 3) * 16 / s + (x * y * 4 / s) / s) % 16; }},
  };
  for (const Pattern& p : patterns) {
    if (name != p.name) continue;
    uint8_t palette[256][3] = {};
    // Index 0 is exactly a and index 15 exactly b; for CHECKER, index 5 has red 40 + 180 * 5 / 15
    // = 100. A shade above 15 would show as black.
    for (int i = 0; i < 16; i++)
      for (int k = 0; k < 3; k++) palette[i][k] = (uint8_t)(p.a[k] + (p.b[k] - p.a[k]) * i / 15);
    std::vector<uint8_t> pixels((size_t)size * size);
    // The shades scale with size: a CHECKER of 64 has squares of 8 pixels, so x = 8, y = 0 gives 1
    // % 2 and shade 15.
    for (int32_t y = 0; y < size; y++)
      for (int32_t x = 0; x < size; x++) pixels[(size_t)y * size + x] = (uint8_t)p.shade(x, y, size);
    return tkWriteImage(size, size, pixels, palette, -1);
  }
  return {};
}

std::vector<TkMaterial> tkStandardMaterials() {
  // Plain, metal, glass, lamp: what the renderer and the effects ask for by number.
  return {
      {{{0.2f, 0.2f, 0.2f}, {0.8f, 0.8f, 0.8f}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}}, 0.0f, 1.0f, 0},
      {{{0.2f, 0.2f, 0.25f}, {0.6f, 0.6f, 0.65f}, {0.9f, 0.9f, 0.9f}, {0.0f, 0.0f, 0.0f}}, 40.0f, 1.0f, 1},
      {{{0.1f, 0.1f, 0.15f}, {0.3f, 0.4f, 0.5f}, {1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f}}, 80.0f, 0.5f, 2},
      {{{1.0f, 0.9f, 0.6f}, {1.0f, 0.9f, 0.6f}, {0.0f, 0.0f, 0.0f}, {1.0f, 0.9f, 0.6f}}, 0.0f, 1.0f, 3},
  };
}

std::vector<uint8_t> tkSpriteSheet(int32_t size) {
  // The sheet's 16 cells, 4 x 4 with cell 0 at the top left: a colour and a
  // form each. Index 0 is the transparent key; cell k uses indices 1 + 15k
  // .. 15 + 15k, a ramp from its colour's dark edge to its bright centre.
  enum Form { kSpark, kStar, kPuff, kClod, kDiamond };
  struct Cell {
    uint8_t rgb[3];
    Form form;
  } const cells[16] = {
      {{255, 255, 255}, kSpark}, {{255, 255, 230}, kSpark}, {{255, 250, 200}, kSpark}, {{255, 240, 180}, kStar},
      {{255, 255, 255}, kStar},  {{255, 220, 160}, kStar},  {{165, 148, 99}, kClod},   {{214, 173, 57}, kClod},
      {{123, 115, 99}, kClod},   {{128, 128, 128}, kPuff},  {{40, 40, 40}, kPuff},     {{255, 90, 20}, kDiamond},
      {{60, 60, 60}, kPuff},     {{235, 235, 235}, kPuff},  {{255, 134, 6}, kPuff},    {{200, 200, 200}, kPuff},
  };
  // Keeps the cells equal and at least 4 pixels wide, since the code below divides by cellSize.
  // The sheet may thus differ from the size asked for: 130 gives 128.
  if (size < 16) size = 16;
  size &= ~3;
  int32_t cellSize = size / 4;
  uint8_t palette[256][3] = {};
  // The ramp runs from 8/22 of the colour to all of it, so 255 starts at 92. The last index used
  // is 1 + 225 + 14 = 240, which fits a byte.
  for (int32_t k = 0; k < 16; k++)
    for (int32_t s = 0; s < 15; s++)
      for (int32_t c = 0; c < 3; c++) palette[1 + 15 * k + s][c] = (uint8_t)(cells[k].rgb[c] * (8 + s) / 22);
  std::vector<uint8_t> pixels((size_t)size * size, 0);
  for (int32_t y = 0; y < size; y++)
    for (int32_t x = 0; x < size; x++) {
      int32_t top = size - 1 - y;  // rows are stored bottom first
      // For size 128, x = 40 and y = 0 give top 127, so row 3, column 1 and cell 13.
      int32_t k = (top / cellSize) * 4 + x / cellSize;
      double half = cellSize / 2.0;
      // Offsets from the cell's centre, taken at pixel centres and scaled so that the cell's edges
      // lie at -1 and 1.
      double dx = (x % cellSize + 0.5 - half) / half, dy = (top % cellSize + 0.5 - half) / half;
      double r = std::sqrt(dx * dx + dy * dy), a = std::atan2(dy, dx);
      double inside = 0;  // 0 outside .. 1 at the centre
      // Apart from the diamond, each form divides r by an outline radius that varies with the
      // angle. The spark reaches 0.95 along the axes and 0.35 on the diagonals; the star has five
      // points.
      switch (cells[k].form) {
        case kSpark: inside = 1 - r / (0.35 + 0.6 * std::pow(std::fabs(std::cos(2 * a)), 8)); break;
        case kStar: inside = 1 - r / (0.45 + 0.45 * std::pow(std::fabs(std::cos(2.5 * a)), 4)); break;
        case kPuff: inside = 1 - r / (0.85 + 0.1 * std::sin(5 * a)); break;
        case kClod: inside = 1 - r / (0.6 + 0.2 * std::sin(3 * a) * std::cos(2 * a)); break;
        case kDiamond: inside = 1 - (std::fabs(dx) + std::fabs(dy)) / 0.9; break;
      }
      if (inside <= 0) continue;
      // The ramp is full from about 0.4 inwards, hence the clamp to 14; 0.1 gives 3.5, cut to 3,
      // which in cell 1 is index 19.
      int32_t shade = (int32_t)(inside * 2.5 * 14);
      pixels[(size_t)y * size + x] = (uint8_t)(1 + 15 * k + (shade > 14 ? 14 : shade));
    }
  return tkWriteImage(size, size, pixels, palette, 0);
}
