/*
 * Turns a text description into a terrain archive and a texture archive. tgParse checks the
 * statements and fills a TgDescription; Relief computes the elevation code at a point from it, and
 * the pictures, field heights and country heights all go through Relief, so they agree with one
 * another. tgWriteTerrain drives the rest: it fills in the country heights, writes the members as
 * files in a temporary folder, packs them and removes the folder. Variation comes from hashing the
 * seed with coordinates, not from a running generator, so the order in which points are visited
 * does not affect the result.
 */
#include "terrain_gen.h"

#include "field_gen.h"

#include "archive.h"
#include "model_source.h"
#include "texkit.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// ---------------------------------------------------------------- noise

uint32_t hash3(uint32_t seed, int32_t x, int32_t z) {
  // Unsigned arithmetic wraps, so negative coordinates are valid input. The shifts and
  // multiplications below let each input bit affect the low bits that unit reads.
  uint32_t h = seed * 0x9E3779B1u ^ (uint32_t)x * 0x85EBCA77u ^ (uint32_t)z * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}

// Maps the low 24 bits to 0..1 with both ends possible; a caller that scales the result to an
// index must allow for exactly 1.
double unit(uint32_t h) { return (double)(h & 0xFFFFFF) / (double)0xFFFFFF; }
// An S-curve that is flat at both ends and clamped outside 0..1. Callers rely on the clamp: bumps
// passes negative values for points beyond a radius and expects 0.
double smooth(double t) { return t <= 0 ? 0 : t >= 1 ? 1 : t * t * (3 - 2 * t); }

// Value noise in 0..1 on a lattice of the given spacing.
double valueNoise(uint32_t seed, double x, double z, double spacing) {
  double fx = x / spacing, fz = z / spacing;
  // floor, not a cast, so that negative positions round down: -0.5 falls in lattice square -1 at
  // fraction 0.5. A cast would mirror the pattern around zero.
  double ix = std::floor(fx), iz = std::floor(fz);
  double tx = smooth(fx - ix), tz = smooth(fz - iz);
  int32_t x0 = (int32_t)ix, z0 = (int32_t)iz;
  // The four corner values are shared with the neighbouring squares, so the surface has no steps
  // where squares meet.
  double a = unit(hash3(seed, x0, z0)), b = unit(hash3(seed, x0 + 1, z0));
  double c = unit(hash3(seed, x0, z0 + 1)), d = unit(hash3(seed, x0 + 1, z0 + 1));
  double top = a + (b - a) * tx, bottom = c + (d - c) * tx;
  return top + (bottom - top) * tz;
}

// Three octaves, -1..1.
double fractal(uint32_t seed, double x, double z) {
  // The weights add up to 1, so the sum stays in 0..1 before it is stretched. This uses seed, seed
  // + 1 and seed + 2; callers that want an unrelated pattern add a larger offset.
  double n = valueNoise(seed, x, z, 8) * 0.55 + valueNoise(seed + 1, x, z, 3) * 0.3 +
             valueNoise(seed + 2, x, z, 1) * 0.15;
  return 2 * n - 1;
}

// ---------------------------------------------------------------- parsing

bool parseNumbers(std::istringstream& in, double* out, int count) {
  for (int i = 0; i < count; i++) {
    std::string w;
    if (!(in >> w)) return false;
    char* end;
    errno = 0;
    out[i] = std::strtod(w.c_str(), &end);
    // The whole word must be a number: "12x" stops strtod early, a value out of range sets errno,
    // and "inf" or "nan" fails the finite test.
    if (*end || errno || !std::isfinite(out[i])) return false;
  }
  // Words left over on the line are an error too, so a statement with too many numbers is refused.
  std::string extra;
  return !(in >> extra);
}

// ---------------------------------------------------------------- the map

const int32_t kCells = 256;

// kind and cls are later packed into one byte, four bits each; color is an index into the palette
// made by tgMakePictures.
struct Cell {
  uint8_t kind, cls, color;
};

// The elevation code at a point in cells from the map's centre.
struct Relief {
  // Held by reference, so the description must outlive the Relief.
  const TgDescription& d;
  // The island mask: above 0 on land, 1 at an island's centre.
  double mask(double x, double z) const {
    // Without islands the mask stays at -1e9 and the whole map is sea. Taking the maximum joins
    // overlapping islands without raising the mask above 1; radius 20 at distance 15 gives 0.25.
    double m = -1e9;
    for (const TgBump& b : d.islands) {
      double dx = x - b.x, dz = z - b.z;
      m = std::max(m, 1 - std::sqrt(dx * dx + dz * dz) / b.radius);
    }
    return m;
  }
  double bumps(const std::vector<TgBump>& list, double x, double z) const {
    double h = 0;
    for (const TgBump& b : list) {
      double dx = x - b.x, dz = z - b.z;
      // Overlapping bumps add up. At half the radius a bump gives half its height, and beyond the
      // radius nothing.
      h += b.height * smooth(1 - std::sqrt(dx * dx + dz * dz) / b.radius);
    }
    return h;
  }
  // Unflattened code.
  double raw(double x, double z) const {
    double m = mask(x, z);
    // The sea floor starts one code below TG_SEA_CODE at the shore and drops 12 codes per island
    // radius until it meets seaDepth.
    if (m <= 0) return std::max<double>(d.seaDepth, TG_SEA_CODE - 1 + m * 12);
    double inland = smooth(m * 4);  // the coast rises over the first quarter of the radius
    // Island bumps are already 0 at their own rim, but a hill may reach over the shore, so hills
    // and roughness are faded by inland to keep the coastline at coastCode.
    double h = d.coastCode + bumps(d.islands, x, z) + bumps(d.hills, x, z) * inland;
    h += d.roughness * fractal(d.seed, x, z) * inland;
    // Land is held at coastCode or above, so a dip in the roughness cannot open a pool of sea
    // inland.
    return std::max<double>(d.coastCode, h);
  }
  // The field flattening a point, or null.
  const TgField* fieldAt(double x, double z, double margin) const {
    for (const TgField& f : d.fields) {
      // A field's position names a cell that spans f.x to f.x + 1, hence the + 1 on the far side.
      // Length 5 along x at f.x = 10 covers x from 7.5 to 13.5 with margin 0.
      double half = f.length / 2.0;
      double hx = f.alongX ? half : 1, hz = f.alongX ? 1 : half;
      if (x >= f.x - hx - margin && x <= f.x + hx + 1 + margin && z >= f.z - hz - margin &&
          z <= f.z + hz + 1 + margin)
        return &f;
    }
    return nullptr;
  }
  int32_t fieldLevel(const TgField& f) const {
    // Uses raw, not code: code calls this method and would recurse. The lower limit raises a field
    // placed in the sea to coastCode + 2, just above the codes that cellOf turns to sand.
    return (int32_t)std::lround(std::min(200.0, std::max<double>(raw(f.x + 0.5, f.z + 0.5), d.coastCode + 2)));
  }
  // How far a point lies outside a field's flat ground (0 inside), in cells.
  double outside(const TgField& f, double x, double z) const {
    double half = f.length / 2.0;
    // The flat ground reaches one cell further than fieldAt's box with margin 0. For length 5
    // along x at f.x = 10 it spans 6.5 to 14.5, so x = 16 lies 1.5 outside.
    double hx = (f.alongX ? half : 1) + 1, hz = (f.alongX ? 1 : half) + 1;
    double dx = std::max({0.0, f.x - hx - x, x - (f.x + hx + 1)});
    double dz = std::max({0.0, f.z - hz - z, z - (f.z + hz + 1)});
    // The larger of the two distances, not the diagonal, so the slope around a field has square
    // corners.
    return std::max(dx, dz);
  }
  int32_t code(double x, double z) const {
    double c = std::min(255.0, std::max(0.0, raw(x, z)));
    for (const TgField& f : d.fields) {
      double out = outside(f, x, z);
      // The first field in the list within 3 cells decides, and the break keeps later ones from
      // changing the point again. At 1.5 cells out t is 0.5: level 60 over raw ground 30 gives 45.
      if (out >= 3) continue;
      double t = smooth(out / 3);  // the ground eases to the field's level over 3 cells
      c = fieldLevel(f) * (1 - t) + c * t;
      break;
    }
    return (int32_t)std::lround(c);
  }
};

// Indexed by class number, so the rows must keep the order of the TG_CLASS values.
const uint8_t kClassColors[TG_CLASSES][3] = {
    {28, 66, 118},   // water
    {196, 182, 132}, // sand
    {82, 132, 60},   // grass
    {44, 92, 46},    // forest
    {124, 114, 102}, // rock
    {232, 234, 240}, // snow
};
const uint8_t kRunwayColor[3] = {112, 112, 106};
// A class takes 40 consecutive palette entries; class 5 ends at 5 * 40 + 39 = 239, which leaves
// 240 free for the runway.
enum { SHADES = 40, RUNWAY_INDEX = 240 };

// Classifies a cell by the code at its centre. The tests run from low ground to high, so each one
// may assume that the earlier limits were passed.
Cell cellOf(const Relief& r, const TgDescription& d, int32_t cx, int32_t cz) {
  double x = cx + 0.5, z = cz + 0.5;
  int32_t code = r.code(x, z);
  Cell c{};
  // The offset 7 keeps forests and shading from following the relief, which uses the plain seed.
  double n = fractal(d.seed + 7, x, z);
  if (code <= TG_SEA_CODE) {
    c.kind = TG_KIND_WATER, c.cls = TG_CLASS_WATER;
  } else if (code <= d.coastCode + 1 && !r.fieldAt(x, z, 1)) {
    c.kind = TG_KIND_SAND, c.cls = TG_CLASS_SAND;
  } else if (code < 70) {
    // Forest keeps 2 cells away from a field's box, as sand above keeps 1 cell away, so the
    // surroundings of a runway become grass at these heights.
    bool forest = n > 0.25 && !r.fieldAt(x, z, 2);
    c.kind = forest ? TG_KIND_ROUGH : TG_KIND_GRASS, c.cls = forest ? TG_CLASS_FOREST : TG_CLASS_GRASS;
  } else if (code < 120) {
    c.kind = TG_KIND_ROUGH, c.cls = TG_CLASS_ROCK;
  } else {
    c.kind = TG_KIND_ROUGH, c.cls = TG_CLASS_SNOW;
  }
  // Noise -1, 0 and 1 gives shades 0, 20 and 39. tgMakePictures splits the index again by the same
  // SHADES, so class 2 with shade 20 is index 100.
  int32_t shade = std::clamp((int32_t)std::lround((n + 1) * (SHADES - 1) / 2), 0, SHADES - 1);
  c.color = (uint8_t)(c.cls * SHADES + shade);
  // Runs last because a runway replaces whatever the height chose. The strip is one cell wide;
  // length 5 marks the centre cell and two on either side.
  for (const TgField& f : d.fields) {
    bool strip = f.alongX ? (cz == f.z && std::abs(cx - f.x) <= f.length / 2)
                          : (cx == f.x && std::abs(cz - f.z) <= f.length / 2);
    if (strip) c.kind = TG_KIND_RUNWAY, c.cls = TG_CLASS_SAND, c.color = RUNWAY_INDEX;
  }
  return c;
}

// ---------------------------------------------------------------- textures

void texturePalette(uint8_t palette[256][3], int32_t n) {
  // Grey detail to be modulated by the lit cell colour; the sea-level pass
  // and the sea get a blue tint of their own.
  for (int i = 0; i < 256; i++) {
    uint8_t v = (uint8_t)i;
    palette[i][0] = palette[i][1] = palette[i][2] = v;
    // Blue stays at full value: grey 200 becomes 150, 175, 200.
    if (n == 0 || n == 16) palette[i][0] = (uint8_t)(v * 3 / 4), palette[i][1] = (uint8_t)(v * 7 / 8);
  }
}

// Detail of a class: brightness 0..255 at a texel.
int32_t classDetail(int32_t cls, uint32_t seed, int32_t x, int32_t y) {
  // Dividing by 4 spreads one noise unit over four texels. The swings below are chosen against
  // their bases so that the sum stays within a byte, such as 245 + 10 = 255 for snow.
  double n = fractal(seed + 100 + (uint32_t)cls, x / 4.0, y / 4.0);
  switch (cls) {
    case TG_CLASS_WATER: return 200 + (int32_t)(n * 30);
    case TG_CLASS_SAND: return 225 + (int32_t)(n * 20);
    case TG_CLASS_FOREST: return 190 + (int32_t)(n * 60);
    case TG_CLASS_ROCK: return 205 + (int32_t)(n * 45);
    case TG_CLASS_SNOW: return 245 + (int32_t)(n * 10);
    default: return 215 + (int32_t)(n * 35);
  }
}

// The two classes of field texture n: own and neighbour.
void transitionClasses(int32_t n, int32_t* own, int32_t* other) {
  // Entries 0 to 5 are plain classes; 6 to 15 are the ten pairs of classes 1 to 5, lower class
  // first. Water has no pair with another class.
  static const int8_t kPairs[16][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {1, 2}, {1, 3},
                                       {1, 4}, {1, 5}, {2, 3}, {2, 4}, {2, 5}, {3, 4}, {3, 5}, {4, 5}};
  if (n < 0 || n >= 16) n = 0;
  *own = kPairs[n][0], *other = kPairs[n][1];
}

// ---------------------------------------------------------------- files

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write((const char*)bytes.data(), (std::streamsize)bytes.size());
  out.close();
  // Stream errors stick, so a failed open, write or final flush in close all show up in this one
  // test.
  return (bool)out;
}

// Returns an empty string on success and the compiler's message otherwise.
std::string compileModel(const std::string& text, std::vector<uint8_t>* member) {
  McModel model;
  std::string error;
  if (!mcParse(text, &model, &error) || !mcCompile(model, member, &error)) return error;
  return "";
}

}  // namespace

bool tgParse(const std::string& text, TgDescription* out, std::string* error) {
  // Statements collect in a local description that is copied to out only at the end, so a failed
  // parse leaves the caller's value unchanged.
  TgDescription d;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  // Returns false so that a check can report its message and leave in one statement.
  auto fail = [&](const std::string& why) {
    *error = "line " + std::to_string(number) + ": " + why;
    return false;
  };
  bool named = false;
  while (std::getline(lines, line)) {
    number++;
    size_t hash = line.find('#');
    if (hash != std::string::npos) line.resize(hash);
    std::istringstream in(line);
    std::string word;
    if (!(in >> word)) continue;
    // Five is the longest list of numbers, that of convoy; a longer statement needs a larger
    // array.
    double v[5];
    if (word == "name") {
      // tgWriteTerrain makes file and folder names by adding endings to this name, so separators
      // and dots are refused.
      if (!(in >> d.name) || d.name.size() > 8 || d.name.find_first_of("/\\.") != std::string::npos)
        return fail("a name of 1 to 8 characters without '/', '\\' or '.' is expected");
      std::string extra;
      if (in >> extra) return fail("one name is expected");
      named = true;
    } else if (word == "seed") {
      // The range is checked before the cast, since converting a double that does not fit uint32_t
      // is undefined.
      if (!parseNumbers(in, v, 1) || v[0] < 0 || v[0] > 4294967295.0) return fail("seed takes a number 0 to 4294967295");
      d.seed = (uint32_t)v[0];
    } else if (word == "sea") {
      if (!parseNumbers(in, v, 1) || v[0] < 0 || v[0] > (double)TG_SEA_CODE) return fail("sea takes a depth code 0 to 19");
      d.seaDepth = (int32_t)v[0];
    } else if (word == "coast") {
      if (!parseNumbers(in, v, 1) || v[0] < 20 || v[0] > 60) return fail("coast takes an elevation code 20 to 60");
      d.coastCode = (int32_t)v[0];
    } else if (word == "roughness") {
      if (!parseNumbers(in, v, 1) || v[0] < 0 || v[0] > 40) return fail("roughness takes 0 to 40");
      d.roughness = v[0];
    } else if (word == "island" || word == "hill") {
      if (!parseNumbers(in, v, 4)) return fail(word + " takes X Z RADIUS HEIGHT");
      if (std::abs(v[0]) > 120 || std::abs(v[1]) > 120) return fail("X and Z lie within -120..120 cells");
      if (v[2] < 1 || v[2] > 120) return fail("RADIUS is 1 to 120 cells");
      if (v[3] < 0 || v[3] > 200) return fail("HEIGHT is 0 to 200 elevation codes");
      (word == "island" ? d.islands : d.hills).push_back(TgBump{v[0], v[1], v[2], v[3]});
    } else if (word == "field") {
      // The last word is a letter, so the line is split into words first and the three numbers are
      // passed to parseNumbers as a line of their own.
      std::string a[4], extra;
      if (!(in >> a[0] >> a[1] >> a[2] >> a[3]) || (in >> extra) || (a[3] != "x" && a[3] != "z"))
        return fail("field takes X Z LENGTH x|z");
      std::istringstream nums(a[0] + " " + a[1] + " " + a[2]);
      if (!parseNumbers(nums, v, 3)) return fail("field takes X Z LENGTH x|z");
      if (std::abs(v[0]) > 120 || std::abs(v[1]) > 120) return fail("X and Z lie within -120..120 cells");
      if (v[2] < 1 || v[2] > 9 || v[0] != std::floor(v[0]) || v[1] != std::floor(v[1]) || v[2] != std::floor(v[2]))
        return fail("X, Z are whole cells and LENGTH 1 to 9 cells");
      // tgFieldModelText writes field numbers with two digits into node names, so 99 is the
      // highest that fits.
      if (d.fields.size() >= 99) return fail("at most 99 fields");
      d.fields.push_back(TgField{(int32_t)v[0], (int32_t)v[1], (int32_t)v[2], a[3] == "x"});
    } else if (word == "country") {
      if (!parseNumbers(in, v, 3) || v[0] != std::floor(v[0]) || v[0] < 1 || v[0] > 4)
        return fail("country takes N X Z with N 1 to 4");
      if (std::abs(v[1]) > 120 || std::abs(v[2]) > 120) return fail("X and Z lie within -120..120 cells");
      // The height stays 0 here; it needs the finished relief, and tgWriteTerrain fills it in.
      d.countries.push_back(TgCountry{(int32_t)v[0], (int32_t)v[1], (int32_t)v[2], 0});
    } else if (word == "convoy") {
      if (!parseNumbers(in, v, 5)) return fail("convoy takes FIELD X Z RADIUS BOATS");
      for (double x : {v[0], v[1], v[2], v[3], v[4]})
        if (x != std::floor(x)) return fail("convoy takes whole numbers");
      // Fields are numbered from 1 in the order read, so a convoy must come after the field it
      // names.
      if (v[0] < 1 || v[0] > (double)d.fields.size()) return fail("FIELD names a field above");
      // Tighter than the 120 used elsewhere: with a radius of up to 20 cells the convoy's path
      // still stays within 120.
      if (std::abs(v[1]) > 100 || std::abs(v[2]) > 100) return fail("X and Z lie within -100..100 cells");
      if (v[3] < 1 || v[3] > 20) return fail("RADIUS is 1 to 20 cells");
      if (v[4] < 2 || v[4] > (double)TG_BOAT_TYPES) return fail("BOATS is 2 or 3");
      if (d.convoys.size() >= 10) return fail("at most 10 convoys");
      for (const TgConvoy& c : d.convoys)
        if (c.field == (int32_t)v[0]) return fail("one convoy a field");
      d.convoys.push_back(TgConvoy{(int32_t)v[0], (int32_t)v[1], (int32_t)v[2], (int32_t)v[3], (int32_t)v[4]});
    } else {
      return fail("unknown statement \"" + word + "\"");
    }
  }
  if (!named) {
    number = 0;
    return fail("the description has no name");
  }
  *out = d;
  return true;
}

void tgMakePictures(const TgDescription& d, TgPictures* out) {
  Relief relief{d};
  out->elevation.assign(TG_PICTURE * TG_PICTURE, 0);
  out->type.assign(TG_PICTURE * TG_PICTURE, 0);
  out->color.assign(TG_PICTURE * TG_PICTURE, 0);
  std::vector<Cell> cells(kCells * kCells);
  // Cells are classified once up front, because several pixels fall in the same cell.
  for (int32_t cx = -128; cx < 128; cx++)
    for (int32_t cz = -128; cz < 128; cz++) cells[(cx + 128) * kCells + cz + 128] = cellOf(relief, d, cx, cz);
  for (int32_t row = 0; row < TG_PICTURE; row++) {
    for (int32_t col = 0; col < TG_PICTURE; col++) {
      // A pixel is half a cell. Column 256 is x = 0 and row 255 is z = 0, with z falling as rows
      // go down the picture.
      double x = (col - 256) / 2.0, z = (255 - row) / 2.0;
      // floor keeps the half cells left of zero in the right cell: column 255 is x = -0.5, in cell
      // -1.
      int32_t cx = (int32_t)std::floor(x), cz = (int32_t)std::floor(z);
      cx = std::clamp(cx, -128, 127), cz = std::clamp(cz, -128, 127);
      const Cell& c = cells[(cx + 128) * kCells + cz + 128];
      size_t at = (size_t)row * TG_PICTURE + col;
      // Elevation is sampled per pixel, finer than the cells, and stored inverted: code 0 becomes
      // 255.
      out->elevation[at] = (uint8_t)(255 - relief.code(x, z));
      // Inverted as well: kind 1 with class 2 is 0x12, stored as 237.
      out->type[at] = (uint8_t)(255 - (c.kind << 4 | c.cls));
      out->color[at] = c.color;
    }
  }
  for (int i = 0; i < 256; i++) {
    // Undoes cellOf's color index. Shade 0 is 0.8 and shade 39 is 1.2 times the class colour,
    // capped at 255; the entries after the runway's merely repeat the last class.
    const uint8_t* base = i == RUNWAY_INDEX ? kRunwayColor : kClassColors[std::min(i / SHADES, TG_CLASSES - 1)];
    double f = i >= RUNWAY_INDEX ? 1.0 : 0.8 + 0.4 * (i % SHADES) / (SHADES - 1);
    for (int k = 0; k < 3; k++) out->palette[i][k] = (uint8_t)std::min(255.0, base[k] * f);
  }
}

std::vector<uint8_t> tgEncodePcx(const std::vector<uint8_t>& pixels, int32_t width, int32_t height,
                                 const uint8_t (*palette)[3]) {
  std::vector<uint8_t> b(128, 0);
  // PCX rows take an even number of bytes: width 5 is stored as 6, with the extra byte read as 0
  // below.
  int32_t line = (width + 1) & ~1;
  b[0] = 10, b[1] = 5, b[2] = 1, b[3] = 8;
  auto put16 = [&](size_t at, int32_t v) { b[at] = (uint8_t)v, b[at + 1] = (uint8_t)(v >> 8); };
  // The window holds the last column and row, not the size, hence the - 1.
  put16(8, width - 1), put16(10, height - 1), put16(12, 72), put16(14, 72);
  b[65] = 1;
  put16(66, line), put16(68, 1);
  for (int32_t y = 0; y < height; y++) {
    const uint8_t* row = &pixels[(size_t)y * width];
    // Starting afresh for every row keeps runs from crossing into the next one.
    for (int32_t x = 0; x < line;) {
      uint8_t v = x < width ? row[x] : 0;
      int32_t run = 1;
      while (x + run < line && run < 63 && (x + run < width ? row[x + run] : 0) == v) run++;
      // A byte with its top two bits set is a run count, which leaves six bits, so 63 at most.
      // Five 0x20 become C5 20; a lone 0xC5 must be written as C1 C5 or it would be read as a
      // count.
      if (run > 1 || v >= 0xC0) b.push_back((uint8_t)(0xC0 | run));
      b.push_back(v);
      x += run;
    }
  }
  // The byte 12 marks the 768-byte palette at the end of the file. Without a palette a grey ramp
  // is written, so index and brightness are equal.
  b.push_back(12);
  for (int i = 0; i < 256; i++)
    for (int k = 0; k < 3; k++) b.push_back(palette ? palette[i][k] : (uint8_t)i);
  return b;
}

std::vector<uint8_t> tgFieldTexture(int32_t n, uint32_t seed) {
  enum { SIZE = 64 };
  uint8_t palette[256][3];
  texturePalette(palette, n);
  int32_t own, other;
  transitionClasses(n, &own, &other);
  // 16 lies outside the pair table and stands for plain water, with the blue tint from
  // texturePalette.
  if (n == 16) own = other = TG_CLASS_WATER;
  std::vector<uint8_t> pixels(SIZE * SIZE);
  for (int32_t y = 0; y < SIZE; y++) {
    for (int32_t x = 0; x < SIZE; x++) {
      // Toward the neighbour's class near the far side (v = 1).
      double t = smooth((y - (double)SIZE * 0.55) / ((double)SIZE * 0.45) + 0.3 * fractal(seed + 50, x / 6.0, y / 6.0));
      // t stays 0 up to about row 26, so the near side is purely the own class; the noise moves
      // the border by up to 0.3 * 28.8, about 8.6 rows. With equal classes the blend changes
      // nothing.
      double a = classDetail(own, seed, x, y), b = classDetail(other, seed, x, y);
      pixels[(size_t)y * SIZE + x] = (uint8_t)std::clamp((int32_t)std::lround(a + (b - a) * t), 0, 255);
    }
  }
  return tkWriteImage(SIZE, SIZE, pixels, palette, -1);
}

std::string tgGroundModelText() {
  // The corners are 0x40000 from the centre, the half cell of the field model, so the square is
  // one cell wide.
  return "# GRND3D: the ground plane, one square facing up.\n"
         "node GROUND kind 1 flags 0x1004\n"
         "  poly -262144 0 -262144 -262144 0 262144 262144 0 262144 262144 0 -262144 part 1 color 0xFF3C7846\n"
         "end\n";
}

std::string tgSkyModelText(uint32_t seed) {
  std::ostringstream t;
  const int32_t R = 4000000, SIDES = 16;
  // Points on a circle, from a table of the unit circle in 16 steps (kept
  // to integers so the text is exact).
  static const double kCos[SIDES] = {1, 0.9238795, 0.7071068, 0.3826834, 0, -0.3826834, -0.7071068, -0.9238795,
                                     -1, -0.9238795, -0.7071068, -0.3826834, 0, 0.3826834, 0.7071068, 0.9238795};
  auto px = [&](int i, double r) { return (long)std::lround(kCos[i % SIDES] * r); };
  // The sine is read from the cosine table 12 steps on, since cos(a + 270 degrees) equals sin(a).
  auto pz = [&](int i, double r) { return (long)std::lround(kCos[(i + 12) % SIDES] * r); };
  t << "# SKY3D: the earth disk, the horizon band and the cloud layer, drawn\n"
       "# around the camera before the scene.\n";
  t << "node DISK kind 1 flags 0x1004\n  poly";
  // Counting down gives the disk the same winding as the ground square, so it faces up as well.
  for (int i = SIDES - 1; i >= 0; i--) t << ' ' << px(i, R) << " 0 " << pz(i, R);
  t << " part 1 color 0xFF808080\nend\n";
  t << "node HORIZON kind 1 flags 0x1004\n";
  for (int i = 0; i < SIDES; i++) {
    // j reaches 16 for the last wall; the remainder in px and pz brings it back to corner 0 and
    // closes the band.
    int j = i + 1;
    t << "  poly " << px(i, R) << " 0 " << pz(i, R) << ' ' << px(j, R) << " 0 " << pz(j, R) << ' ' << px(j, R)
      << " 60000 " << pz(j, R) << ' ' << px(i, R) << " 60000 " << pz(i, R) << " part 2 flags 2 color 0xFF808080\n";
  }
  t << "end\nnode CLOUDS kind 1 flags 0x1004\n";
  for (int k = 0; k < 24; k++) {
    // Patches on a ring around the camera, none overhead: seen from below
    // they stand at most 20 degrees above the horizon.
    double r = 700000 + unit(hash3(seed + 9, k, 0)) * 1300000;
    // unit can return exactly 1, which would give step 16; the remainder turns it into 0. The
    // third hash argument separates the draws for distance, direction and size.
    int32_t step = (int32_t)(unit(hash3(seed + 9, k, 1)) * SIDES) % SIDES;
    double cx = kCos[step] * r, cz = kCos[(step + 12) % SIDES] * r;
    double s = 40000 + unit(hash3(seed + 9, k, 2)) * 80000;
    long x0 = std::lround(cx - s), x1 = std::lround(cx + s), z0 = std::lround(cz - s * 0.6), z1 = std::lround(cz + s * 0.6);
    t << "  poly " << x0 << " 0 " << z0 << ' ' << x1 << " 0 " << z0 << ' ' << x1 << " 0 " << z1 << ' ' << x0 << " 0 "
      << z1 << " part 3 flags 2 color 0xFFFFFFFF\n";
  }
  t << "end\n";
  return t.str();
}

// Height grows with the square of the code and is 0 near and below sea level: code 19 gives 23104
// - 24000, held at 0, while 20 gives 1600 and 60 gives 206400.
static int32_t heightOfCode(int32_t code) { return std::max(0, code * code * 64 - 24000); }

int32_t tgFieldHeight(const TgDescription& d, size_t field) {
  Relief r{d};
  // field must be a valid index. This is the flattened level, the same one that code eases toward,
  // so markers at this height match the ground.
  return heightOfCode(r.fieldLevel(d.fields[field]));
}

int32_t tgCellHeight(const TgDescription& d, int32_t cx, int32_t cz) {
  Relief r{d};
  return heightOfCode(r.code(cx + 0.5, cz + 0.5));
}

std::string tgWriteTerrain(const TgDescription& described, const std::string& folder) {
  TgDescription d = described;
  // Must run before the field model text is made, which reads these heights for the countries'
  // markers.
  for (TgCountry& c : d.countries) c.height = tgCellHeight(d, c.x, c.z);
  namespace fs = std::filesystem;
  fs::path parts = fs::path(folder) / (d.name + ".parts");
  std::error_code ec;
  // Creates the target folder too if it does not exist.
  fs::create_directories(parts, ec);
  if (ec) return "cannot make " + parts.string();
  TgPictures pictures;
  tgMakePictures(d, &pictures);
  std::vector<TpSource> trn, tex;
  // Writes one member to the temporary folder and lists it for packing. A false result stops the
  // && chains below, so later members are not written.
  auto member = [&](std::vector<TpSource>& list, const std::string& name, const std::vector<uint8_t>& bytes) {
    std::string path = (parts / name).string();
    if (!writeFile(path, bytes)) return false;
    list.push_back(TpSource{name, path});
    return true;
  };
  bool ok = member(trn, "TTMELV", tgEncodePcx(pictures.elevation, TG_PICTURE, TG_PICTURE, nullptr)) &&
            member(trn, "TTMTYP", tgEncodePcx(pictures.type, TG_PICTURE, TG_PICTURE, nullptr)) &&
            member(trn, "TTMCLR", tgEncodePcx(pictures.color, TG_PICTURE, TG_PICTURE, pictures.palette));
  std::vector<uint8_t> model;
  std::string error;
  if (ok && !(error = compileModel(tgGroundModelText(), &model)).empty()) return "GRND3D: " + error;
  ok = ok && member(trn, "GRND3D", model);
  if (ok && !(error = compileModel(tgSkyModelText(d.seed), &model)).empty()) return "SKY3D: " + error;
  ok = ok && member(trn, "SKY3D", model);
  // The world's contents: the field model under the terrain's name.
  std::vector<int32_t> heights;
  // Pushed in field order, because tgFieldModelText looks heights up by field index.
  for (size_t k = 0; k < d.fields.size(); k++) heights.push_back(tgFieldHeight(d, k));
  std::string fieldName;
  // toupper is undefined for negative values, hence the cast through unsigned char.
  for (char c : d.name) fieldName += (char)toupper((unsigned char)c);
  // A terrain without fields or convoys has no field model or paths.
  auto compiled = [&](const std::string& name, const std::string& text) {
    // The generated texts begin with a comment line, so even a first node follows a newline and is
    // found.
    if (!ok || text.find("\nnode ") == std::string::npos) return;
    if (!(error = compileModel(text, &model)).empty()) return;
    ok = member(trn, name, model);
  };
  compiled(fieldName, tgFieldModelText(d, heights));
  for (int32_t t = 0; t < TG_FIELD_TYPES; t++) {
    char name[8];
    snprintf(name, sizeof name, "FT%02d", t);
    compiled(name, tgFieldTypeText(t));
  }
  for (int32_t b = 0; b < TG_BOAT_TYPES; b++) compiled(std::string("FTB") + (char)('A' + b), tgBoatModelText(b));
  compiled("BTPAS00", tgPathModelText(d));
  if (!error.empty()) return "field model: " + error;
  if (ok) {
    std::string table = tgTaskGroupTable(d);
    // The table goes in as plain text, not through the model compiler, and is present with just
    // its heading when there are no convoys.
    ok = member(trn, "TGROUPS", std::vector<uint8_t>(table.begin(), table.end()));
  }
  for (int32_t n = 0; ok && n < TG_FIELD_TEXTURES; n++) {
    char name[16];
    snprintf(name, sizeof name, "fld0%02d.htx", n);
    ok = member(tex, name, tgFieldTexture(n, d.seed));
  }
  if (!ok) return "cannot write in " + parts.string();
  std::string result = tpWriteArchive((fs::path(folder) / (d.name + ".trn")).string(), trn);
  // The texture archive is attempted only after the terrain archive succeeded, so the first
  // message is the one returned.
  if (result.empty()) result = tpWriteArchive((fs::path(folder) / (d.name + ".TEX")).string(), tex);
  // Runs after both archives, whose sources are paths in this folder. Its own error goes to ec and
  // does not change the result.
  fs::remove_all(parts, ec);
  return result;
}
