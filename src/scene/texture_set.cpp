// Texture-set members (big-endian): a 16-byte header {two words, table
// offset (0 = no table), coordinate-data offset}, the table {16-bit count,
// 50 entries of {first word, slot, 16-character image name}}, and the
// coordinate records {16-bit material number, 16-bit texture index, 32-bit
// n, n float pairs}. A set is converted into one aligned block: the 50 table
// entries, then the records at the offsets they had from the data start.
#include "scene/texture_set.h"

#include "render/texture.h"
#include "scene/archives.h"
#include "scene/polytree.h"
#include "scene/shading.h"
#include "core/alloc.h"
#include "core/byteorder.h"
#include "core/pack.h"
#include "core/console.h"

#include <cctype>
#include <cstring>

namespace {

// Fixed pool of sets. A handle is the index plus one, so 0 can mean no set. After set-up an entry
// sits either in the free list or in the in-use list, both chained by index through prev and next
// with -1 as the end.
TextureSet gSets[OB_TEXTURE_SETS];
int32_t gInUseHead = -1, gFreeHead = -1;
bool gCacheReady;

// The head passed in must belong to the list that holds the entry, because it is rewritten when
// the entry has no predecessor.
void unlinkSet(int32_t i, int32_t* head) {
  TextureSet& s = gSets[i];
  if (s.prev >= 0) gSets[s.prev].next = s.next;
  else *head = s.next;
  if (s.next >= 0) gSets[s.next].prev = s.prev;
  s.next = s.prev = -1;
}

void pushSet(int32_t i, int32_t* head) {
  gSets[i].prev = -1;
  gSets[i].next = *head;
  if (*head >= 0) gSets[*head].prev = i;
  *head = i;
}

bool refuse(const char* member, const char* why) {
  apPrint(gConsoleChannel1, "\nTexture set %s refused: %s", member, why);
  return false;
}

// Converts the member into the entry's block; false for a damaged member.
bool convertSet(TextureSet* set, const uint8_t* m, uint32_t size, const char* member) {
  if (size < OB_TXF_HEADER) return refuse(member, "too short");
  uint32_t tableAt = utGetBE32(m + 8), dataAt = utGetBE32(m + 12);
  int32_t count = 0;
  if (tableAt != 0) {
    // Subtracting from size, rather than adding to tableAt, keeps a huge offset from wrapping
    // round and passing.
    if (tableAt > size || size - tableAt < OB_TXF_TABLE) return refuse(member, "table outside the member");
    count = (int16_t)utGetBE16(m + tableAt);
    if (count < 0 || count > OB_TEXTURE_TABLE_SIZE) return refuse(member, "table count out of range");
  }
  if (dataAt < OB_TXF_HEADER || dataAt > size) return refuse(member, "coordinates outside the member");
  uint32_t bytes = size - dataAt;
  // A first pass checks all record lengths before anything is allocated, so a refused member
  // leaves the entry untouched. With 40 bytes left, n may be at most (40 - 8) / 8 = 4, which uses
  // up exactly 8 + 8 * 4 bytes; n = 5 is refused.
  for (uint32_t at = 0; at < bytes;) {
    if (bytes - at < 8) return refuse(member, "coordinate record cut short");
    int32_t n = (int32_t)utGetBE32(m + dataAt + at + 4);
    if (n < 0 || (uint32_t)n > (bytes - at - 8) / 8) return refuse(member, "coordinate record cut short");
    at += 8 + 8 * (uint32_t)n;
  }
  int32_t tableBytes = OB_TEXTURE_TABLE_SIZE * (int32_t)sizeof(TextureEntry);
  uint8_t* block = (uint8_t*)utAlloc(tableBytes + (int32_t)bytes + 4);
  if (!block) return refuse(member, "out of memory");
  set->table = (TextureEntry*)block;
  set->count = count;
  // Room for the full table is reserved whatever the count, and the records keep their spacing, so
  // the byte offsets stored in polygons can be used on this copy unchanged.
  set->coords = block + tableBytes;
  set->coordBytes = (int32_t)bytes;
  for (int32_t i = 0; i < count; i++) {
    const uint8_t* e = m + tableAt + 2 + 24 * i;
    set->table[i].first = (int32_t)utGetBE32(e);
    set->table[i].slot = 0;
    memcpy(set->table[i].name, e + 8, OB_TEXTURE_NAME_SIZE);
  }
  for (uint32_t at = 0; at < bytes;) {
    TexCoordRecord* r = (TexCoordRecord*)(set->coords + at);
    const uint8_t* src = m + dataAt + at;
    r->material = (int16_t)utGetBE16(src);
    r->texture = (int16_t)utGetBE16(src + 2);
    r->count = (int32_t)utGetBE32(src + 4);
    float* uv = obTexCoordPairs(r);
    for (int32_t k = 0; k < 2 * r->count; k++) {
      uint32_t raw;
      // The raw bits are copied as an integer, since the unswapped bytes are not yet a meaningful
      // float.
      memcpy(&raw, src + 8 + 4 * k, 4);
      uv[k] = utSwapFloat(raw);
    }
    at += 8 + 8 * (uint32_t)r->count;
  }
  return true;
}

// Coordinates of textures the renderer stores at another size than their
// image are scaled by the ratio, once per record.
void scaleCoords(TextureSet* set) {
  // The pairs are multiplied in place, so a second run over the same set would scale them twice.
  for (int32_t at = 0; at < set->coordBytes;) {
    TexCoordRecord* r = (TexCoordRecord*)(set->coords + at);
    at += 8 + 8 * r->count;
    if (r->texture < 0 || r->texture >= set->count) continue;
    int32_t slot = set->table[r->texture].slot;
    float u, v;
    if (!rnTextureIsScaled(slot) || rnGetTextureScale(slot, &u, &v) != 0) continue;
    float* uv = obTexCoordPairs(r);
    for (int32_t k = 0; k < r->count; k++) uv[2 * k] *= u, uv[2 * k + 1] *= v;
  }
}

// The entry must be in the in-use list. Slots of 0 (not loaded yet) and -1 (load failed) hold no
// texture to give back.
void freeSet(int32_t i) {
  TextureSet& s = gSets[i];
  for (int32_t k = 0; k < s.count; k++)
    if (s.table[k].slot > 0) rnFreeTexture(s.table[k].slot);
  utFree(s.table);
  s.table = nullptr;
  s.coords = nullptr;
  s.count = s.coordBytes = s.useCount = 0;
  unlinkSet(i, &gInUseHead);
  pushSet(i, &gFreeHead);
}

// A polygon's texture is a byte offset into the coordinate records. It becomes -1 when no valid
// record lies there or the record has fewer pairs than the polygon's count; a null set therefore
// clears it on all polygons visited.
int checkTexture(ModelPolygon* p, void* context) {
  TexCoordRecord* r = obTexCoords((const TextureSet*)context, p->texture);
  if (!r || r->count < p->count) p->texture = -1;
  return 0;
}

struct Recolour {
  const TextureSet* set;
  uint32_t color;
};

int recolour(ModelPolygon* p, void* context) {
  Recolour* c = (Recolour*)context;
  TexCoordRecord* r = obTexCoords(c->set, p->texture);
  if (r && r->texture >= 0) p->color = c->color;
  return 0;
}

}  // namespace

int obInitTextureCache() {
  if (!gCacheReady) {
    gInUseHead = gFreeHead = -1;
    // Pushing from the last index down leaves entry 0 at the head, so the first set gets handle 1.
    for (int32_t i = OB_TEXTURE_SETS - 1; i >= 0; i--) {
      gSets[i] = {};
      pushSet(i, &gFreeHead);
    }
    gCacheReady = true;
  }
  return obShadingInit() ? 0 : -1;
}

// Sets are freed whatever their use count, so handles still held stop resolving.
void obFreeTextureCache() {
  while (gInUseHead >= 0) freeSet(gInUseHead);
  gCacheReady = false;
  obShadingShutdown();
}

int32_t obLoadTextureSet(PackFile* archive, const char* modelName) {
  if (!gCacheReady) return 0;
  // A set already in use under this name is shared and its count raised, even if another archive
  // is passed. This comes before the free-list test, so sharing still works when the pool is full.
  for (int32_t i = gInUseHead; i >= 0; i = gSets[i].next) {
    if (strncmp(gSets[i].name, modelName, OB_MODEL_NAME_SIZE) == 0) {
      gSets[i].useCount++;
      return i + 1;
    }
  }
  size_t length = strlen(modelName);
  if (gFreeHead < 0 || length > OB_MODEL_TEXTURE_NAME_MAX) return 0;
  // Five extra bytes hold the extension and its terminator.
  char member[OB_MODEL_TEXTURE_NAME_MAX + 5];
  for (size_t k = 0; k < length; k++) member[k] = (char)toupper((unsigned char)modelName[k]);
  memcpy(member + length, ".txf", 5);
  if (!archive) archive = obGetTextureArchive();
  if (!archive) return 0;
  uint32_t size = pkMemberSize(archive, member);
  uint8_t* data = (uint8_t*)pkLoadMember(archive, member);
  if (!data) return 0;
  int32_t handle = obAddTextureSet(archive, modelName, data, size);
  // The set holds its own converted copy, so the member can go whether or not the call succeeded.
  utFree(data);
  return handle;
}

int32_t obAddTextureSet(PackFile* archive, const char* modelName, const uint8_t* member, uint32_t size) {
  if (!gCacheReady || gFreeHead < 0) return 0;
  int32_t i = gFreeHead;
  TextureSet* set = &gSets[i];
  // The entry stays in the free list until conversion succeeds, so a failure needs no undoing.
  if (!convertSet(set, member, size, modelName)) return 0;
  unlinkSet(i, &gFreeHead);
  pushSet(i, &gInUseHead);
  set->useCount = 1;
  memset(set->name, 0, sizeof set->name);
  memcpy(set->name, modelName, strnlen(modelName, sizeof set->name));
  for (int32_t k = 0; k < set->count; k++) {
    // The stored name may fill all its characters without a terminator; the extra byte supplies
    // one.
    char name[OB_TEXTURE_NAME_SIZE + 1] = {};
    memcpy(name, set->table[k].name, OB_TEXTURE_NAME_SIZE);
    set->table[k].slot = archive ? obLoadTexture(archive, name) : -1;
  }
  // Scaling has to follow the loop above, because the ratio is looked up by texture slot.
  scaleCoords(set);
  return i + 1;
}

TextureSet* obTextureSetAt(int32_t handle) {
  // The use count test turns away handles whose entry is back in the free list.
  if (handle < 1 || handle > OB_TEXTURE_SETS || gSets[handle - 1].useCount <= 0) return nullptr;
  return &gSets[handle - 1];
}

void obRetainTextureSet(int32_t handle) {
  if (TextureSet* s = obTextureSetAt(handle)) s->useCount++;
}

void obReleaseTextureSet(int32_t handle) {
  TextureSet* s = obTextureSetAt(handle);
  if (s && --s->useCount == 0) freeSet(handle - 1);
}

TexCoordRecord* obTexCoords(const TextureSet* set, int32_t offset) {
  // An empty set gives a limit of -8, so any offset fails.
  if (!set || offset < 0 || (offset & 3) || offset > set->coordBytes - 8) return nullptr;
  TexCoordRecord* r = (TexCoordRecord*)(set->coords + offset);
  // The pairs must end inside the data: with 40 bytes and offset 16, at most (40 - 16 - 8) / 8 = 2
  // pairs.
  if (r->count < 0 || r->count > (set->coordBytes - offset - 8) / 8) return nullptr;
  return r;
}

// The use count is not raised here, yet obReleaseModelTextures lowers it, so the model takes over
// a reference that the caller obtained by loading, adding or retaining.
void obBindTextureSet(SceneModel* model, int32_t handle) {
  TextureSet* set = obTextureSetAt(handle);
  model->textureSet = set ? handle : 0;
  SceneNode* nodes = obModelNodes(model);
  for (int32_t i = 0; i < model->nodeCount; i++) {
    obWalkAllPolygons(obPolygonTree(&nodes[i]), checkTexture, set);
    if (ShadingRecord* r = obShading(&nodes[i])) r->textureSet = model->textureSet;
  }
}

void obReleaseModelTextures(SceneModel* model) {
  SceneNode* nodes = obModelNodes(model);
  for (int32_t i = 0; i < model->nodeCount; i++) obReleaseShading(&nodes[i]);
  obReleaseTextureSet(model->textureSet);
  // Clearing the handle keeps a repeated call from dropping a reference that belongs to another
  // user of the set.
  model->textureSet = 0;
}

int32_t obLoadTexture(PackFile* archive, const char* name) {
  if (!archive) return -1;
  uint32_t size = pkMemberSize(archive, name);
  uint8_t* member = (uint8_t*)pkLoadMember(archive, name);
  if (!member) return -1;
  int32_t slot = obTextureFromMember(member, size);
  if (slot < 0) apPrint(gConsoleChannel1, "\nTexture %.16s not loaded", name);
  utFree(member);
  return slot;
}

int32_t obTextureFromMember(uint8_t* member, uint32_t size) {
  if (size < sizeof(ImageBuffer) || ((uintptr_t)member & 3)) return -1;
  ImageBuffer* image = (ImageBuffer*)member;
  // The product is taken in 64 bits so that a large stride cannot overflow it.
  int64_t plane = (int64_t)image->stride * image->height;
  // Offsets count from the start of the member, and a plane must begin after the header and end
  // within size. A stride of 256 and a height of 64 need 16384 bytes from the offset on.
  auto inside = [&](int32_t at) { return at >= (int32_t)sizeof(ImageBuffer) && at + plane <= size; };
  bool sound = image->width > 0 && image->height > 0 && image->width <= 4096 && image->height <= 4096 &&
               image->stride >= image->width && inside(image->pixels) && (image->alpha == 0 || inside(image->alpha));
  if (!sound) return -1;
  image->totalSize = (int32_t)size;
  return rnNewTexture(image);
}

// Returns -1 for a model without a first node, and 0 otherwise, even when there is no set and
// nothing is recoloured.
int obSetTexturedColor(SceneModel* model, uint32_t color) {
  if (!obFirstNode(model)) return -1;
  TextureSet* set = obTextureSetAt(model->textureSet);
  if (!set || set->count == 0) return 0;
  Recolour c = {set, color};
  SceneNode* nodes = obModelNodes(model);
  for (int32_t i = 0; i < model->nodeCount; i++) obWalkAllPolygons(obPolygonTree(&nodes[i]), recolour, &c);
  return 0;
}
