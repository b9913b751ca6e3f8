// Instances: copying, the world list, releasing and the module's start and end.
#include "scene/model.h"

#include "scene/draw_2d.h"

#include "scene/terrain_tiles.h"
#include "scene/grid.h"
#include "scene/height.h"
#include "scene/shading.h"
#include "scene/texture_set.h"

#include "core/alloc.h"

#include <cstring>

SceneModel* gWorldList;

namespace {

// Frees each distinct orientation record of the instance once: a node shares
// its record with its descendants.
void releaseOrientations(SceneModel* m) {
  SceneNode* nodes = obModelNodes(m);
  for (int32_t i = 0; i < m->nodeCount; i++) {
    int32_t r = nodes[i].orientation;
    if (!r) continue;
    for (int32_t j = i + 1; j < m->nodeCount; j++)
      if (nodes[j].orientation == r) nodes[j].orientation = 0;
    obRefRelease(&nodes[i].orientation);
  }
}

// What the engine holds for the instance's nodes: their grid entries,
// orientation records, private geometry and extra allocations.
void releaseRunTimeRecords(SceneModel* m) {
  releaseOrientations(m);
  SceneNode* nodes = obModelNodes(m);
  for (int32_t i = 0; i < m->nodeCount; i++) {
    SceneNode* n = &nodes[i];
    obGridRemove(n);
    if (n->flags & OB_NODE_REGISTERED) trRemoveObject(n);  // out of the terrain's draw lists
    trDetach(n);
    obRefRelease(&n->privateTree);
    obRefRelease(&n->extra);
    obRefRelease(&n->privateVertices);
    n->flags &= ~(uint32_t)(OB_NODE_PRIVATE_TREE | OB_NODE_EXTRA);
    VertexBlock* b = obVertexBlock(n);
    if (b) b->workCount = b->count;
  }
}

// The handles of records other modules installed (hooks and owners), and the
// shading and texture set the instance shares: given back when the block goes.
void releaseSharedHandles(SceneModel* m) {
  SceneNode* nodes = obModelNodes(m);
  for (int32_t i = 0; i < m->nodeCount; i++) {
    obRefFree(nodes[i].hook);
    obRefFree(nodes[i].owner);
    nodes[i].hook = nodes[i].owner = 0;
  }
  obReleaseModelTextures(m);
}

}  // namespace

SceneModel* obCloneObject(SceneModel* dest, SceneModel* src) {
  if (!src || dest == src) return nullptr;
  if (dest) {
    // An earlier copy of the same model being reset: it gives back what it held.
    if (dest->magic != OB_MODEL_MAGIC || dest->size < src->size || dest->link) return nullptr;
    releaseRunTimeRecords(dest);
    releaseSharedHandles(dest);
  } else {
    dest = (SceneModel*)utAlloc((int32_t)src->size);
    if (!dest) return nullptr;
  }
  memcpy(dest, src, src->size);
  dest->next = dest->link = 0;
  obRetainTextureSet(dest->textureSet);
  SceneNode* nodes = obModelNodes(dest);
  for (int32_t i = 0; i < dest->nodeCount; i++) {
    SceneNode* n = &nodes[i];
    n->gridEntry = n->orientation = n->hook = n->owner = 0;
    n->privateTree = n->extra = n->privateVertices = 0;  // the copy draws the image's shape
    n->flags &= ~(uint32_t)(OB_NODE_HIDDEN | OB_NODE_REGISTERED | OB_NODE_AIRCRAFT | OB_NODE_IN_GRID |
                            OB_NODE_PRIVATE_TREE | OB_NODE_EXTRA);
    VertexBlock* b = obVertexBlock(n);
    if (b) b->workCount = b->count;
    obRetainShading(n);
  }
  return dest;
}

int obLinkObject(SceneModel* model) {
  if (model->link) return 0;
  int32_t next = gWorldList ? gWorldList->link : 0;
  model->link = obRefNew(model);
  if (!model->link) return 0;
  model->next = next;
  gWorldList = model;
  return 1;
}

int obUnlinkObject(SceneModel* model) {
  // The hit state may name one of its nodes.
  obClearHitState();
  if (!model->link) return 0;
  trSkipModel(model);  // the terrain's registration scan moves past it
  if (gWorldList == model) {
    gWorldList = obNextModel(model);
  } else {
    SceneModel* p = gWorldList;
    while (p && p->next != model->link) p = obNextModel(p);
    if (p) p->next = model->next;
  }
  obRefFree(model->link);
  model->link = model->next = 0;
  releaseRunTimeRecords(model);
  return 0;
}

int obFreeObject(SceneModel* model) {
  if (!model) return 1;
  obUnlinkObject(model);
  releaseRunTimeRecords(model);  // also for an instance that was never linked
  releaseSharedHandles(model);
  utFree(model);
  return 1;
}

SceneModel* obFindObject(const char* name) {
  if (strlen(name) > OB_MODEL_NAME_SIZE) return nullptr;
  for (SceneModel* m = gWorldList; m; m = obNextModel(m))
    if (strncmp(m->name, name, OB_MODEL_NAME_SIZE) == 0) return m;
  return nullptr;
}

uint32_t obVisitNodes(ObNodeVisitor fn) {
  // The nodes of an instance are stored in look-up order.
  for (SceneModel* m = gWorldList; m; m = obNextModel(m)) {
    SceneNode* nodes = obModelNodes(m);
    for (int32_t i = 0; i < m->nodeCount; i++) {
      uint32_t r = fn(&nodes[i], m);
      if (r & 0xFFFF) return r;
    }
  }
  return 0;
}

// The 2D client's scene has no texture sets and no shading records.
int obInit() { return (vwSpanDrawing() || obInitTextureCache() == 0) && obGridInit(); }

int obShutdown() {
  while (gWorldList) obFreeObject(gWorldList);
  obGridShutdown();
  obClearHitState();
  obFreeTextureCache();
  return 1;
}
