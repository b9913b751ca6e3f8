/*
 * Works out one smooth normal per vertex of a node and keeps them in a record that copies of the
 * instance share by use count. Attaching takes a pool block or a separate allocation, sums the
 * polygon normals in a static array and scales each sum to length 1. Releasing tells from the
 * record's address which of the two ways it must go back. obShadingInit must run before pool-sized
 * records can be made.
 */
#include "scene/shading.h"

#include "scene/polytree.h"
#include "core/alloc.h"

#include <cmath>
#include <cstring>

namespace {

uint8_t* gShadingPool;
int16_t gShadingFree[OB_SHADING_BLOCKS];  // indices of the free blocks
int32_t gShadingFreeCount;

// The sums of the polygon normals at each vertex: x, y, z and a count.
float gNormalSums[OB_MAX_NODE_VERTICES * 4];

struct NormalSums {
  float* sum;
  int32_t vertexCount;
};

int addPolygonNormal(ModelPolygon* p, void* context) {
  NormalSums* s = (NormalSums*)context;
  const uint16_t* index = obPolyIndices(p);
  for (int32_t i = 0; i < p->count; i++) {
    int32_t v = index[i] & OB_INDEX_MASK;
    if (v >= s->vertexCount) continue;  // the loader rules these out
    float* a = s->sum + 4 * v;
    a[0] += p->normal[0] / 16384.0f;
    a[1] += p->normal[1] / 16384.0f;
    a[2] += p->normal[2] / 16384.0f;
    // The count only tells used vertices from unused ones; the sum is later scaled by its length,
    // not by this.
    a[3] += 1;
  }
  return 0;
}

bool inPool(const void* record) {
  const uint8_t* p = (const uint8_t*)record;
  return gShadingPool && p >= gShadingPool && p < gShadingPool + OB_SHADING_BLOCKS * OB_SHADING_BLOCK_SIZE;
}

}  // namespace

int obShadingInit() {
  if (!gShadingPool) {
    gShadingPool = (uint8_t*)utAlloc(OB_SHADING_BLOCKS * OB_SHADING_BLOCK_SIZE);
    if (!gShadingPool) return 0;
    // Filled backwards, as the stack is popped from its end: block 0 is handed out first.
    for (int32_t i = 0; i < OB_SHADING_BLOCKS; i++) gShadingFree[i] = (int16_t)(OB_SHADING_BLOCKS - 1 - i);
    gShadingFreeCount = OB_SHADING_BLOCKS;
  }
  return 1;
}

void obShadingShutdown() {
  utFree(gShadingPool);
  gShadingPool = nullptr;
  gShadingFreeCount = 0;
}

void obAttachShading(SceneNode* node) {
  VertexBlock* block = obVertexBlock(node);
  if (node->shading || !block || block->count <= 0 || block->count > OB_MAX_NODE_VERTICES) return;
  int32_t count = block->count;
  int32_t bytes = (int32_t)sizeof(ShadingRecord) + 12 * count;
  ShadingRecord* r;
  int32_t handle;
  // With a 16-byte head, 19 vertices take 244 bytes and use the pool; 20 take 256 and do not.
  if (bytes <= OB_SHADING_RECORD_MAX) {
    if (gShadingFreeCount == 0) return;
    int32_t block = gShadingFree[gShadingFreeCount - 1];
    r = (ShadingRecord*)(gShadingPool + block * OB_SHADING_BLOCK_SIZE);
    // The block leaves the free stack only once a handle is found, so a full table costs no block.
    if (!(handle = obRefNew(r))) return;
    gShadingFreeCount--;
    memset(r, 0, OB_SHADING_RECORD_MAX);
  } else {
    r = (ShadingRecord*)obRefAlloc(&handle, bytes);
    if (!r) return;
  }
  r->useCount = 1;
  r->vertexCount = count;
  NormalSums sums = {gNormalSums, count};
  memset(gNormalSums, 0, 16 * (size_t)count);
  obWalkPolygons(obPolygonTree(node), addPolygonNormal, &sums);
  for (int32_t v = 0; v < count; v++) {
    const float* a = sums.sum + 4 * v;
    float* n = obShadingNormals(r) + 3 * v;
    if (a[3] == 0) {
      n[0] = 0, n[1] = 1, n[2] = 0;
      continue;
    }
    float length = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    // Opposed normals can cancel out; such a sum stays near zero instead of being divided by
    // almost nothing.
    float scale = length > 0.000001f ? 1 / length : 1;
    n[0] = a[0] * scale, n[1] = a[1] * scale, n[2] = a[2] * scale;
  }
  node->shading = handle;
}

void obRetainShading(SceneNode* node) {
  if (ShadingRecord* r = obShading(node)) r->useCount++;
}

void obReleaseShading(SceneNode* node) {
  ShadingRecord* r = obShading(node);
  int32_t handle = node->shading;
  node->shading = 0;
  if (!r || --r->useCount > 0) return;
  if (inPool(r)) {
    gShadingFree[gShadingFreeCount++] = (int16_t)(((uint8_t*)r - gShadingPool) / OB_SHADING_BLOCK_SIZE);
    obRefFree(handle);
  } else {
    obRefRelease(&handle);
  }
}
