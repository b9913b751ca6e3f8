// Writers of the data kit's texture files: texture sets (".txf", big-endian),
// texture images (the renderer's image format, little-endian, with its
// pixels after the 1,068-byte header) and the material table (big-endian),
// and the kit's own small textures.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// One polygon's texture coordinates: an index in the set's table (negative:
// untextured) and one (u, v) pair a vertex.
struct TkCoords {
  int16_t texture = 0;
  std::vector<float> uv;  // u0, v0, u1, v1, ...
};

struct TkTextureSet {
  bool table = true;                // false: no table, records from byte 16
  std::vector<std::string> images;  // image members, at most 50, names of at most 16 characters
  std::vector<TkCoords> records;
};

// Reads a texture set described in text, one item a line ("#" starts a
// comment): "image NAME" adds an image to the table, "coords T u v u v ..."
// a coordinate record naming image T (from 0; negative: untextured), and
// "notable" leaves the table out. False with "line N: why" in error.
bool tkParseTextureSet(const std::string& text, TkTextureSet* set, std::string* error);

// The member; offsets (when given) receives each record's offset from the
// start of the coordinate data, the value a polygon's texture word holds.
std::vector<uint8_t> tkWriteTextureSet(const TkTextureSet& set, std::vector<int32_t>* offsets);

// A palettised image of width x height indices (first row the bottom of the
// picture), a palette of 256 {red, green, blue}, and a transparent index or -1.
std::vector<uint8_t> tkWriteImage(int32_t width, int32_t height, const std::vector<uint8_t>& pixels,
                                  const uint8_t palette[256][3], int32_t keyIndex);

struct TkMaterial {
  float colors[4][3];  // ambient, diffuse, specular, emissive: red, green, blue
  float shininess;
  float alpha;
  int32_t value;
};
std::vector<uint8_t> tkWriteMaterials(const std::vector<TkMaterial>& materials);

// The kit's textures, by name ("CHECKER", "PLANKS", "WATER"): a size x size
// image of the pattern, or an empty vector for an unknown name.
std::vector<uint8_t> tkPatternImage(const std::string& name, int32_t size);
// The sprite sheet "sprites.htx": 4 x 4 cells of size / 4 pixels (sprites 0
// to 15, cell 0 at the top left), index 0 transparent.
std::vector<uint8_t> tkSpriteSheet(int32_t size);
// The kit's material table.
std::vector<TkMaterial> tkStandardMaterials();
