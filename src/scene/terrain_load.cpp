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

// The pixel of a cell's corner (column 2cx + 256, row 255 - 2cz) and of its
// centre (one column right, one row up), cx and cz in -128..127.
int32_t cornerPixel(int32_t cx, int32_t cz) { return (255 - 2 * cz) * 512 + 2 * cx + 256; }
int32_t centrePixel(int32_t cx, int32_t cz) { return (254 - 2 * cz) * 512 + 2 * cx + 257; }
int32_t mapIndex(int32_t cx, int32_t cz) { return (cx & 0xFF) << 8 | (cz & 0xFF); }

}  // namespace

uint8_t* trDecodeTerrainPicture(const uint8_t* bytes, uint32_t size, const char* member, BmColor* palette) {
  int32_t width = 0, height = 0;
  // Only a 512 x 512 picture is read as the map (a 1024 x 256 one has as
  // many pixels but not the layout); another size is refused from its header,
  // before any pixel is decoded.
  bool readable = bytes && size <= 0x7FFFFFFF;
  if (readable && bmPcxSize(bytes, (int32_t)size, &width, &height) && (width != 512 || height != 512)) {
    apPrint(gConsoleChannel1, "\nTerrain picture %s is %d x %d, not 512 x 512", member, width, height);
    return nullptr;
  }
  uint8_t* pixels = readable ? bmDecodePcx(bytes, (int32_t)size, palette, &width, &height) : nullptr;
  if (!pixels) {
    apPrint(gConsoleChannel1, "\nTerrain picture %s is damaged", member);
    return nullptr;
  }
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

int trMapsFromMembers(const uint8_t* const bytes[3], const uint32_t sizes[3]) {
  trFreeTerrain();
  uint8_t* map = (uint8_t*)utAlloc(TR_MAP_BYTES);
  uint32_t* colors = (uint32_t*)utAlloc(256 * 4);
  uint8_t* picture = nullptr;
  BmColor palette[BM_PALETTE_COLORS] = {};
  bool ok = map && colors;
  if (ok && (ok = (picture = trDecodeTerrainPicture(bytes[0], sizes[0], "TTMELV", nullptr)) != nullptr)) {
    for (int32_t cx = -128; cx < 128; cx++)
      for (int32_t cz = -128; cz < 128; cz++) {
        uint8_t* cell = map + 4 * mapIndex(cx, cz);
        cell[0] = (uint8_t)(255 - picture[cornerPixel(cx, cz)]);
        cell[1] = (uint8_t)(255 - picture[centrePixel(cx, cz)]);
      }
    utFree(picture);
  }
  if (ok && (ok = (picture = trDecodeTerrainPicture(bytes[1], sizes[1], "TTMTYP", nullptr)) != nullptr)) {
    for (int32_t cx = -128; cx < 128; cx++)
      for (int32_t cz = -128; cz < 128; cz++) map[4 * mapIndex(cx, cz) + 3] = (uint8_t)(255 - picture[cornerPixel(cx, cz)]);
    utFree(picture);
  }
  if (ok && (ok = (picture = trDecodeTerrainPicture(bytes[2], sizes[2], "TTMCLR", palette)) != nullptr)) {
    for (int32_t cx = -128; cx < 128; cx++)
      for (int32_t cz = -128; cz < 128; cz++) map[4 * mapIndex(cx, cz) + 2] = picture[centrePixel(cx, cz)];
    for (int k = 0; k < 256; k++)
      colors[k] = (uint32_t)(palette[k].red >> 8) | (uint32_t)(palette[k].green >> 8) << 8 |
                  (uint32_t)(palette[k].blue >> 8) << 16;
    utFree(picture);
  }
  if (!ok) {
    utFree(map);
    utFree(colors);
    return 0;
  }
  gTerrainMap = map;
  gTerrainColors = colors;
  trComputeNormals(map);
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
