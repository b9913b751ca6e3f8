// Texture sets: the ".txf" member named like a model (upper case) lists the
// texture images the model uses and holds the texture coordinates of its
// textured polygons. A set is shared by every instance of its model through
// a cache of 1,000 entries with use counts; its images become renderer
// textures once per set and are released with its last use.
#pragma once
#include "scene/model.h"

struct PackFile;

enum {
  OB_TEXTURE_SETS = 1000,
  OB_TEXTURE_TABLE_SIZE = 50,
  OB_TEXTURE_NAME_SIZE = 16,
  OB_TXF_HEADER = 16,
  OB_TXF_TABLE = 2 + OB_TEXTURE_TABLE_SIZE * 24,  // a 16-bit count, then 50 entries
  OB_MODEL_TEXTURE_NAME_MAX = 15,  // a longer model name gets no texture set
};

// One image of a set's table.
struct TextureEntry {
  int32_t first;  // not used by the scene engine
  int32_t slot;   // renderer texture slot, -1 when the image failed
  char name[OB_TEXTURE_NAME_SIZE];  // the image member in the texture archive
};
static_assert(sizeof(TextureEntry) == 24, "texture table entries are 24 bytes");

// A polygon's texture coordinates: one (u, v) pair a vertex.
struct TexCoordRecord {
  int16_t material;  // material number, for the renderer (not used by the scene engine)
  int16_t texture;   // index in the set's table; negative: untextured
  int32_t count;    // pairs that follow
};
inline float* obTexCoordPairs(TexCoordRecord* r) { return (float*)(r + 1); }

// A cache entry.
struct TextureSet {
  int32_t useCount;
  int32_t next, prev;  // entry indices in the in-use or free list, -1 at the ends
  int32_t count;       // table entries, 0 without a table
  TextureEntry* table;
  uint8_t* coords;  // texture-coordinate records, in one block with the table
  int32_t coordBytes;
  char name[OB_MODEL_NAME_SIZE];  // the model name as given
};

// Sets up the cache and the shading pool: 0, or -1 when memory runs out.
int obInitTextureCache();
// Releases every set still held (and its textures), the cache and the pool.
void obFreeTextureCache();

// The set of a model, found in the cache (one more use) or loaded from the
// archive (null: the texture archive) with its images: its handle (1 + the
// entry), or 0 when the model has none, its name is 16 characters or more,
// the member is damaged or the cache is full.
int32_t obLoadTextureSet(PackFile* archive, const char* modelName);
// Converts a set member (as read from the archive) into a new cache entry
// named modelName and loads its images from the archive (none without one):
// the handle, or 0 for a damaged member or a full cache.
int32_t obAddTextureSet(PackFile* archive, const char* modelName, const uint8_t* member, uint32_t size);
// One more use of a set, and one use given back: the last releases its
// textures and its member.
void obRetainTextureSet(int32_t handle);
void obReleaseTextureSet(int32_t handle);
// The entry of a handle, or null.
TextureSet* obTextureSetAt(int32_t handle);
// The coordinate record at an offset of a set's data, or null.
TexCoordRecord* obTexCoords(const TextureSet* set, int32_t offset);

// Gives a loaded model its texture set: polygons whose texture word does not
// name a whole record of the set become untextured (-1), shading records
// learn the set, and a set loaded for the first time has its coordinates
// scaled to the sizes the renderer stores the textures at.
void obBindTextureSet(SceneModel* model, int32_t handle);
// Releases the shading records of every node and the instance's use of its set.
void obReleaseModelTextures(SceneModel* model);

// Reads a texture image member (the renderer's image format, little-endian)
// and makes a texture of it: the slot, or -1 when the member is absent or
// damaged or the renderer refuses it.
int32_t obLoadTexture(PackFile* archive, const char* name);
// The same for a member already read (a 4-byte aligned block the call may
// change); -1 for a damaged image.
int32_t obTextureFromMember(uint8_t* member, uint32_t size);
// Sets the base colour of every textured polygon of every node of an
// instance with a texture set: 0, or -1 when the instance has no nodes.
int obSetTexturedColor(SceneModel* model, uint32_t color);
