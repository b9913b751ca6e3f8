// The material table "STDOBJ.mat" of the texture archive, read by the
// renderer and the effects by material number.
#pragma once
#include <cstdint>

// One material: four colours of red, green, blue, alpha; the alpha of each
// colour is the material's alpha.
struct Material {
  float ambient[4], diffuse[4], specular[4], emissive[4];
  float shininess;
  float alpha;
  int32_t value;
};
static_assert(sizeof(Material) == 76, "material records are 76 bytes");

extern Material* gMaterials;  // null until a table is loaded
extern int32_t gMaterialCount;

// Reads the table (a 16-bit count, then the records; big-endian) from the
// texture archive, replacing any earlier one: 1, or 0 when it is absent or
// damaged (the earlier table stays).
int obLoadMaterials(const char* name);
// The same from the member's bytes.
int obSetMaterials(const uint8_t* data, uint32_t size);
void obFreeMaterials();
