// Instances: copying, the world list, releasing and the module's start and end.
#include "scene/model.h"
#include "scene/shading.h"

#include "shell/alloc.h"

#include <cstring>

SceneModel* gWorldList;

namespace {

// Frees each distinct orientation record of the instance once: a node shares
// its record with its descendants.
void releaseOrientations(SceneModel* m) {
  SceneNode* nodes = obModelNodes(m);
  for (int32_t i = 0; i < m->nodeCount; i++) {
    OrientationRecord* r = nodes[i].orientation;
    if (!r) continue;
    for (int32_t j = i; j < m->nodeCount; j++)
      if (nodes[j].orientation == r) nodes[j].orientation = nullptr;
    utFree(r);
  }
}

// The private geometry and extra allocations of every node, and their
// orientation records: what an instance owns apart from its block and the
// shading it shares.
void releaseRunTimeRecords(SceneModel* m) {
  releaseOrientations(m);
  SceneNode* nodes = obModelNodes(m);
  for (int32_t i = 0; i < m->nodeCount; i++) {
    SceneNode* n = &nodes[i];
    utFree(n->privateTree);
    utFree(n->extra);
    utFree(n->privateVertices);
    n->privateTree = nullptr;
    n->extra = nullptr;
    n->privateVertices = nullptr;
    n->flags &= ~(uint32_t)(OB_NODE_PRIVATE_TREE | OB_NODE_EXTRA);
    VertexBlock* b = obVertexBlock(n);
    if (b) b->workCount = b->count;
  }
}

bool onWorldList(const SceneModel* m) {
  for (SceneModel* p = gWorldList; p; p = p->next)
    if (p == m) return true;
  return false;
}

}  // namespace

SceneModel* obCloneObject(SceneModel* dest, SceneModel* src) {
  if (!src || dest == src) return nullptr;
  if (dest) {
    // An earlier copy of the same model being reset: it gives back what it held.
    if (dest->magic != OB_MODEL_MAGIC || dest->size < src->size || onWorldList(dest)) return nullptr;
    releaseRunTimeRecords(dest);
    SceneNode* old = obModelNodes(dest);
    for (int32_t i = 0; i < dest->nodeCount; i++) obReleaseShading(&old[i]);
  } else {
    dest = (SceneModel*)utAlloc((int32_t)src->size);
    if (!dest) return nullptr;
  }
  memcpy(dest, src, src->size);
  dest->next = nullptr;
  SceneNode* nodes = obModelNodes(dest);
  for (int32_t i = 0; i < dest->nodeCount; i++) {
    SceneNode* n = &nodes[i];
    n->gridNext = nullptr;
    n->orientation = nullptr;
    n->hook = nullptr;
    n->owner = nullptr;
    n->privateTree = nullptr;  // the copy draws the image's tree
    n->extra = nullptr;
    n->privateVertices = nullptr;
    n->flags &= ~(uint32_t)(OB_NODE_HIDDEN | OB_NODE_REGISTERED | OB_NODE_AIRCRAFT | OB_NODE_IN_GRID |
                            OB_NODE_PRIVATE_TREE | OB_NODE_EXTRA);
    VertexBlock* b = obVertexBlock(n);
    if (b) b->workCount = b->count;
    obRetainShading(n);
  }
  return dest;
}

int obLinkObject(SceneModel* model) {
  if (onWorldList(model)) return 0;
  model->next = gWorldList;
  gWorldList = model;
  return 1;
}

int obUnlinkObject(SceneModel* model) {
  SceneModel** link = &gWorldList;
  while (*link && *link != model) link = &(*link)->next;
  if (!*link) return 0;
  *link = model->next;
  model->next = nullptr;
  releaseRunTimeRecords(model);
  return 0;
}

int obFreeObject(SceneModel* model) {
  if (!model) return 1;
  obUnlinkObject(model);
  releaseRunTimeRecords(model);  // also for an instance that was never linked
  SceneNode* nodes = obModelNodes(model);
  for (int32_t i = 0; i < model->nodeCount; i++) obReleaseShading(&nodes[i]);
  utFree(model);
  return 1;
}

SceneModel* obFindObject(const char* name) {
  if (strlen(name) > OB_MODEL_NAME_SIZE) return nullptr;
  for (SceneModel* m = gWorldList; m; m = m->next)
    if (strncmp(m->name, name, OB_MODEL_NAME_SIZE) == 0) return m;
  return nullptr;
}

uint32_t obVisitNodes(ObNodeVisitor fn) {
  // The nodes of an instance are stored in look-up order.
  for (SceneModel* m = gWorldList; m; m = m->next) {
    SceneNode* nodes = obModelNodes(m);
    for (int32_t i = 0; i < m->nodeCount; i++) {
      uint32_t r = fn(&nodes[i], m);
      if (r & 0xFFFF) return r;
    }
  }
  return 0;
}

int obInit() { return obShadingInit(); }

int obShutdown() {
  while (gWorldList) obFreeObject(gWorldList);
  obShadingShutdown();
  return 1;
}
