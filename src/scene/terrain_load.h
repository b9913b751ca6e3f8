// Loading a field's terrain: the terrain map, its colour table and normals
// from the three pictures of a terrain archive, and the field textures the
// renderer puts on the terrain. Also the terrain detail range.
#pragma once
#include "render/image.h"

#include <cstdint>

struct PackFile;

enum {
  TR_PICTURE_PIXELS = 512 * 512,
  TR_FIELD_TEXTURES = 17,
  TR_MAX_DETAIL = 0x580000,  // 11 cells
};

// The terrain colour table: 256 packed 0x00BBGGRR colours (null while no
// terrain is loaded).
extern uint32_t* gTerrainColors;

// Builds gTerrainMap, gTerrainColors and gTerrainNormals from the members
// TTMELV, TTMTYP and TTMCLR: 1, or 0 with nothing loaded. A missing member,
// a damaged picture or one of another size than 512 x 512 is refused with a
// console line.
int trLoadMaps(PackFile* archive);
// One picture decoded: its pixels (utAlloc, the caller frees them), or null
// when the member is missing or damaged or the picture is not 512 x 512
// (then a console line names it). palette may be null.
uint8_t* trLoadColorImage(PackFile* archive, const char* member, BmColor* palette);
// The same from the three members' bytes (elevation, type, colour).
int trMapsFromMembers(const uint8_t* const bytes[3], const uint32_t sizes[3]);
// The same without the normals: gTerrainMap and gTerrainColors only.
int trDecodeMaps(const uint8_t* const bytes[3], const uint32_t sizes[3]);
// Checks the three members as trDecodeMaps does first (the same console line
// for the first one refused) and keeps nothing: 1 when they would load.
int trCheckMaps(const uint8_t* const bytes[3], const uint32_t sizes[3]);
// Decodes one picture member: as trLoadColorImage.
uint8_t* trDecodeTerrainPicture(const uint8_t* bytes, uint32_t size, const char* member, BmColor* palette);
// Frees the map and the colour table. Returns 0.
int trFreeTerrain();

// Releases the field textures held, then loads slots 0..16 from the members
// "fld%d%02d.htx" (field, slot) of the archive. A member that cannot be
// loaded leaves its slot at -1. Returns 0.
int trLoadFieldTextures(PackFile* archive, int32_t field);
// The renderer texture slot of field texture n (0..16): -1 for none.
int32_t trFieldTexture(int32_t n);
// Releases every slot holding a texture. Returns 0.
int trFreeFieldTextures();

// The detail range: how far cell meshes are drawn (at most TR_MAX_DETAIL).
void trSetDetail(int32_t range);
int32_t trGetDetail();
// Stores a level 0..4 and returns the previous one; any other value: -1.
int32_t trSetLevel(int32_t level);
