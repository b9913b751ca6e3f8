// The terrain generator: a terrain archive (elevation, surface-type and
// colour pictures, the ground and sky models) and its texture archive (the
// field textures) made from a small text description. Everything follows
// from the description and its seed, so the same text always gives the
// same bytes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Surface kinds written into the type picture's high nibble (the flight
// model's friction and the ground queries read them).
enum {
  TG_KIND_ROUGH = 1,
  TG_KIND_WATER = 2,
  TG_KIND_GRASS = 4,
  TG_KIND_SAND = 5,
  TG_KIND_RUNWAY = 7,
};

// Texture classes in the type picture's low nibble.
enum { TG_CLASS_WATER, TG_CLASS_SAND, TG_CLASS_GRASS, TG_CLASS_FOREST, TG_CLASS_ROCK, TG_CLASS_SNOW, TG_CLASSES };

enum {
  TG_PICTURE = 512,     // pictures are 512 x 512
  TG_SEA_CODE = 19,     // the highest elevation code below sea level
  TG_FIELD_TEXTURES = 17,
};

// A raised area: an island (land from the sea) or a hill (on land). Cells
// from the map's centre (x east, z north), radius in cells, height as an
// elevation code above the coast.
struct TgBump {
  double x, z, radius, height;
};

// A flat field with a runway: centre cell, runway length in cells, along x
// or along z.
struct TgField {
  int32_t x, z, length;
  bool alongX;
};

// A country's headquarters, capital and factories (number 1 to 4) at a
// cell; height is worked out by the generator.
struct TgCountry {
  int32_t number, x, z, height;
};

// A convoy of boats (2 to 3) of a field (1-based) sailing a closed square
// path of radius cells around a cell.
struct TgConvoy {
  int32_t field, x, z, radius, boats;
};

struct TgDescription {
  std::string name;         // archive base name
  uint32_t seed = 1;
  int32_t seaDepth = 8;     // elevation code of the open sea (below 20)
  int32_t coastCode = 21;   // elevation code where land meets the sea
  double roughness = 4.0;   // elevation codes of noise on land
  std::vector<TgBump> islands, hills;
  std::vector<TgField> fields;
  std::vector<TgCountry> countries;
  std::vector<TgConvoy> convoys;
};

// Reads a description ("#" starts a comment; one statement a line). False
// with "line N: why" in error.
bool tgParse(const std::string& text, TgDescription* out, std::string* error);

// The three pictures, row 0 the top (+z edge); pixel values as stored.
struct TgPictures {
  std::vector<uint8_t> elevation, type, color;  // 512 x 512 each
  uint8_t palette[256][3];                      // of the colour picture
};
void tgMakePictures(const TgDescription& d, TgPictures* out);

// An 8-bit PCX picture (version 5, one plane, each row run-length coded on
// its own), with a 256-colour palette when given (else grey).
std::vector<uint8_t> tgEncodePcx(const std::vector<uint8_t>& pixels, int32_t width, int32_t height,
                                 const uint8_t (*palette)[3]);

// Field texture n (0..16) of the transition table, a 64 x 64 texture image.
std::vector<uint8_t> tgFieldTexture(int32_t n, uint32_t seed);

// The ground and sky models as model text (compiled by the model compiler).
std::string tgGroundModelText();
std::string tgSkyModelText(uint32_t seed);

// The ground height (world units, 0 at sea) of a field's level ground.
int32_t tgFieldHeight(const TgDescription& d, size_t field);
// The ground height at a cell's centre.
int32_t tgCellHeight(const TgDescription& d, int32_t cx, int32_t cz);

// Writes NAME.trn and NAME.TEX into the folder: an empty text, or the error.
std::string tgWriteTerrain(const TgDescription& d, const std::string& folder);
