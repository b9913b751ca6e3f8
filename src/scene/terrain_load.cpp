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

int32_t mapIndex(int32_t cx, int32_t cz) { return (cx & 0xFF) << 8 | (cz & 0xFF); }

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

// Reads a terrain picture a row at a time: take(y, row) for rows 0..511 top
// down, then the palette when asked for. Only the pixels the map keeps are
// looked at, so no block for the whole picture is needed. true, or false
// (with the console line) when the picture is refused; rows already taken
// are then to be thrown away.
template <class Take>
bool readTerrainRows(const uint8_t* bytes, uint32_t size, const char* member, BmColor* palette, Take take) {
  if (!sizeFits(bytes, size, member)) return false;
  BmPcxReader reader;
  if (!bytes || size > 0x7FFFFFFF || !bmPcxBegin(&reader, bytes, (int32_t)size)) {
    sayDamaged(member);
    return false;
  }
  uint8_t row[512] = {};  // a 511-pixel row leaves its last byte 0, as a new block would
  for (int32_t y = 0; y < 512; y++) {
    if (!bmPcxNextRow(&reader, row)) {
      sayDamaged(member);
      return false;
    }
    take(y, row);
  }
  if (palette) bmPcxPalette(&reader, palette);
  return true;
}

// Row y holds the corners of the cells of cz = (255 - y) / 2 when y is odd
// (every even column, 2cx + 256) and their centres when y is even (cz =
// (254 - y) / 2, every odd column).
bool isCornerRow(int32_t y) { return y & 1; }
int32_t rowCz(int32_t y) { return ((y & 1) ? 255 - y : 254 - y) / 2; }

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

int trDecodeMaps(const uint8_t* const bytes[3], const uint32_t sizes[3]) {
  trFreeTerrain();
  uint8_t* map = (uint8_t*)utAlloc(TR_MAP_BYTES);
  uint32_t* colors = (uint32_t*)utAlloc(256 * 4);
  BmColor palette[BM_PALETTE_COLORS] = {};
  bool ok = map && colors;
  ok = ok && readTerrainRows(bytes[0], sizes[0], "TTMELV", nullptr, [&](int32_t y, const uint8_t* row) {
         // A corner row gives byte 0, a centre row (one column on) byte 1.
         int32_t cz = rowCz(y), centre = isCornerRow(y) ? 0 : 1;
         for (int32_t cx = -128; cx < 128; cx++)
           map[4 * mapIndex(cx, cz) + centre] = (uint8_t)(255 - row[2 * cx + 256 + centre]);
       });
  ok = ok && readTerrainRows(bytes[1], sizes[1], "TTMTYP", nullptr, [&](int32_t y, const uint8_t* row) {
         if (!isCornerRow(y)) return;
         int32_t cz = rowCz(y);
         for (int32_t cx = -128; cx < 128; cx++) map[4 * mapIndex(cx, cz) + 3] = (uint8_t)(255 - row[2 * cx + 256]);
       });
  ok = ok && readTerrainRows(bytes[2], sizes[2], "TTMCLR", palette, [&](int32_t y, const uint8_t* row) {
         if (isCornerRow(y)) return;
         int32_t cz = rowCz(y);
         for (int32_t cx = -128; cx < 128; cx++) map[4 * mapIndex(cx, cz) + 2] = row[2 * cx + 257];
       });
  if (!ok) {
    utFree(map);
    utFree(colors);
    return 0;
  }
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
  static const char* const kMembers[3] = {"TTMELV", "TTMTYP", "TTMCLR"};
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
