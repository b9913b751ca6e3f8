#include "scene/terrain_load.h"

#include "render/texture.h"
#include "scene/terrain_map.h"
#include "scene/texture_set.h"
#include "core/alloc.h"
#include "core/pack.h"
#include "core/console.h"

#include <cstdio>
#include <cstring>

uint32_t* gTerrainColors;

namespace {

struct FieldTextures {
  int32_t slots[TR_FIELD_TEXTURES] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};
FieldTextures gField;
int32_t gDetail = TR_MAX_DETAIL;
int32_t gLevel;

// The members of the map's three pictures: elevation, type, colour.
const char* const kMembers[3] = {"TTMELV", "TTMTYP", "TTMCLR"};

// Whether a picture may be the map by its header: only a 512 x 512 picture is
// read as the map (a 1024 x 256 one has as many pixels but not the layout);
// another size is refused from its header, before any pixel is decoded.
bool sizeFits(const uint8_t* bytes, uint32_t size, const char* member) {
  int32_t width = 0, height = 0;
  if (!bytes || size > 0x7FFFFFFF || !bmPcxSize(bytes, (int32_t)size, &width, &height)) return true;
  if (width == 512 && height == 512) return true;
  apPrint(gConsoleChannel1, "\nTerrain picture %s is %d x %d, not 512 x 512", member, width, height);
  return false;
}

void sayDamaged(const char* member) { apPrint(gConsoleChannel1, "\nTerrain picture %s is damaged", member); }

// Checks a terrain picture without keeping a pixel: true with *reader set to
// read its rows, or false with the console line when it is not 512 x 512 or
// a row is damaged.
bool checkTerrainPicture(const uint8_t* bytes, uint32_t size, const char* member, BmPcxReader* reader) {
  if (!sizeFits(bytes, size, member)) return false;
  if (!bytes || size > 0x7FFFFFFF || !bmPcxBegin(reader, bytes, (int32_t)size)) {
    sayDamaged(member);
    return false;
  }
  BmPcxReader rows = *reader;
  if (!bmPcxSkipRows(&rows, reader->height)) {
    sayDamaged(member);
    return false;
  }
  return true;
}

// Checks the three pictures in turn, stopping at the first refused: true
// with a reader set for each.
bool checkPictures(const uint8_t* const bytes[3], const uint32_t sizes[3], BmPcxReader readers[3]) {
  for (int i = 0; i < 3; i++)
    if (!checkTerrainPicture(bytes[i], sizes[i], kMembers[i], &readers[i])) return false;
  return true;
}

}  // namespace

uint8_t* trDecodeTerrainPicture(const uint8_t* bytes, uint32_t size, const char* member, BmColor* palette) {
  if (!sizeFits(bytes, size, member)) return nullptr;
  int32_t width = 0, height = 0;
  uint8_t* pixels = bytes && size <= 0x7FFFFFFF ? bmDecodePcx(bytes, (int32_t)size, palette, &width, &height) : nullptr;
  if (!pixels) sayDamaged(member);
  return pixels;
}

uint8_t* trLoadColorImage(PackFile* archive, const char* member, BmColor* palette) {
  uint32_t size = pkMemberSize(archive, member);
  uint8_t* bytes = (uint8_t*)pkLoadMember(archive, member);
  if (!bytes) {
    apPrint(gConsoleChannel1, "\nTerrain picture %s is missing", member);
    return nullptr;
  }
  uint8_t* pixels = trDecodeTerrainPicture(bytes, size, member, palette);
  utFree(bytes);
  return pixels;
}

int trFreeTerrain() {
  trFreeMaps();
  utFree(gTerrainColors);
  gTerrainColors = nullptr;
  return 0;
}

int trCheckMaps(const uint8_t* const bytes[3], const uint32_t sizes[3]) {
  BmPcxReader readers[3];
  return checkPictures(bytes, sizes, readers) ? 1 : 0;
}

int trDecodeMaps(const uint8_t* const bytes[3], const uint32_t sizes[3]) {
  trFreeTerrain();
  // Every picture is checked whole before any pixel is kept.
  BmPcxReader readers[3];
  if (!checkPictures(bytes, sizes, readers)) return 0;
  BmPcxReader &elevation = readers[0], &type = readers[1], &colour = readers[2];
  uint32_t* colors = (uint32_t*)utAlloc(256 * 4);
  if (!colors) return 0;
  uint8_t* map = trMapBlock();
  // Rows 2j and 2j + 1 of the pictures, top down, hold the cells of cz =
  // 127 - j: the centre row (even) the centre heights and colours at the odd
  // columns, the corner row (odd) the corner heights and types at the even
  // columns, column 2cx + 256 for cell cx. The rows a picture gives nothing
  // from are passed over. A 511-pixel row leaves its last byte 0, as a new
  // block would.
  uint8_t centres[512] = {}, colours[512] = {}, corners[512] = {}, types[512] = {};
  for (int32_t j = 0; j < 256; j++) {
    bmPcxNextRow(&elevation, centres);
    bmPcxSkipRows(&type, 1);
    bmPcxNextRow(&colour, colours);
    bmPcxNextRow(&elevation, corners);
    bmPcxNextRow(&type, types);
    bmPcxSkipRows(&colour, 1);
    int32_t cz = 127 - j;
    for (int32_t cx = -128; cx < 128; cx++) {
      int32_t x = 2 * cx + 256;
      uint8_t cell[4] = {(uint8_t)(255 - corners[x]), (uint8_t)(255 - centres[x + 1]), colours[x + 1],
                         (uint8_t)(255 - types[x])};
      memcpy(map + 4 * ((cx & 0xFF) << 8 | (cz & 0xFF)), cell, 4);
    }
  }
  BmColor palette[BM_PALETTE_COLORS] = {};
  bmPcxPalette(&colour, palette);
  for (int k = 0; k < 256; k++)
    colors[k] = (uint32_t)(palette[k].red >> 8) | (uint32_t)(palette[k].green >> 8) << 8 |
                (uint32_t)(palette[k].blue >> 8) << 16;
  gTerrainMap = map;
  gTerrainColors = colors;
  return 1;
}

int trMapsFromMembers(const uint8_t* const bytes[3], const uint32_t sizes[3]) {
  if (!trDecodeMaps(bytes, sizes)) return 0;
  trComputeNormals(gTerrainMap);
  return 1;
}

int trLoadMaps(PackFile* archive) {
  uint8_t* bytes[3] = {};
  uint32_t sizes[3] = {};
  bool found = true;
  for (int i = 0; i < 3 && found; i++) {
    sizes[i] = pkMemberSize(archive, kMembers[i]);
    bytes[i] = (uint8_t*)pkLoadMember(archive, kMembers[i]);
    if (!bytes[i]) {
      apPrint(gConsoleChannel1, "\nTerrain picture %s is missing", kMembers[i]);
      found = false;
    }
  }
  int result = 0;
  if (found) {
    result = trMapsFromMembers(bytes, sizes);
  } else {
    trFreeTerrain();
  }
  for (uint8_t* b : bytes) utFree(b);
  return result;
}

int trLoadFieldTextures(PackFile* archive, int32_t field) {
  trFreeFieldTextures();
  for (int32_t n = 0; n < TR_FIELD_TEXTURES; n++) {
    char name[32];
    snprintf(name, sizeof name, "fld%d%02d.htx", field, n);
    gField.slots[n] = archive ? obLoadTexture(archive, name) : -1;
  }
  return 0;
}

int32_t trFieldTexture(int32_t n) { return n >= 0 && n < TR_FIELD_TEXTURES ? gField.slots[n] : -1; }

int trFreeFieldTextures() {
  for (int32_t& slot : gField.slots) {
    if (slot > 0) rnFreeTexture(slot);
    slot = -1;
  }
  return 0;
}

void trSetDetail(int32_t range) { gDetail = range > TR_MAX_DETAIL ? TR_MAX_DETAIL : range; }
int32_t trGetDetail() { return gDetail; }

int32_t trSetLevel(int32_t level) {
  if (level < 0 || level > 4) return -1;
  int32_t previous = gLevel;
  gLevel = level;
  return previous;
}
