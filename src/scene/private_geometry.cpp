/*
 * Gives a node geometry of its own in place of what it draws from its model image: either vertices
 * alone, or the whole polygon tree with a vertex array to match. Both hang on handles in the node,
 * and while OB_NODE_PRIVATE_TREE is set the vertex-only calls leave the node alone. A tree copy is
 * sized by a walk over the image and then filled into one block, so the walk and the copy must
 * agree on the room of each record. Shadows go into a vertex-only copy.
 */
#include "scene/private_geometry.h"

#include "scene/polytree.h"

#include <cstring>

namespace {

enum { SHADOW_MAX_RADIUS = 65535 };

int32_t roomFor(int32_t count, int32_t factor) {
  int32_t room = factor * (count - 1) + 1;
  return room < 1 ? 1 : room;
}

struct TreeSum {
  int32_t factor;  // 0: count the vertex references
  int32_t total;
};

// Serves both sums: with factor 0 it adds index counts, otherwise record bytes. A polygon of 4
// indices adds 4, or at factor 2 the size of a record with room for 2 x 3 + 1 = 7.
int addPolygon(ModelPolygon* p, void* context) {
  TreeSum* s = (TreeSum*)context;
  s->total += s->factor ? obPolyRecordSize(roomFor(p->count, s->factor)) : p->count;
  return 0;
}

// Copies the tree into block at *used, each record with room for
// 2 x count - 1 indices; returns the copy of root.
ModelPolygon* copyTree(const ModelPolygon* p, uint8_t* block, int32_t* used) {
  if (!p) return nullptr;
  ModelPolygon* copy = (ModelPolygon*)(block + *used);
  *used += obPolyRecordSize(roomFor(p->count, 2));
  memcpy(copy, p, sizeof(ModelPolygon) + 2 * (size_t)p->count);
  ModelPolygon* front = copyTree(obPolyFront(p), block, used);
  ModelPolygon* back = copyTree(obPolyBack(p), block, used);
  ModelPolygon* next = copyTree(obPolyNext(p), block, used);
  // Links are byte offsets from the record itself, 0 for none. Those copied from the image are
  // overwritten because the wider records lie further apart.
  auto link = [copy](ModelPolygon* to) { return to ? (int32_t)((uint8_t*)to - (uint8_t*)copy) : 0; };
  copy->front = link(front);
  copy->back = link(back);
  copy->next = link(next);
  return copy;
}

}  // namespace

int obOwnVertices(SceneNode* node) {
  VertexBlock* block = obVertexBlock(node);
  if (!block || (node->flags & OB_NODE_PRIVATE_TREE)) return 0;
  if (node->privateVertices) return 1;
  int32_t* v = (int32_t*)obRefAlloc(&node->privateVertices, 12 * block->count);
  if (!v) return 0;
  memcpy(v, obImageVertices(node), 12 * (size_t)block->count);
  return 1;
}

void obReleaseVertices(SceneNode* node) {
  if (node->flags & OB_NODE_PRIVATE_TREE) return;
  obRefRelease(&node->privateVertices);
  if (VertexBlock* block = obVertexBlock(node)) block->workCount = block->count;
}

int32_t obPolygonTreeSize(const ModelPolygon* root, int32_t factor) {
  TreeSum sum = {factor < 1 ? 1 : factor, 0};
  obWalkAllPolygons((ModelPolygon*)root, addPolygon, &sum);
  return sum.total;
}

int32_t obPrivateVertexCapacity(const SceneNode* node) {
  VertexBlock* block = obVertexBlock(node);
  if (!block) return 0;
  TreeSum sum = {0, 0};
  obWalkAllPolygons(obImageTree(node), addPolygon, &sum);
  int32_t references = sum.total;
  int32_t capacity = 2 * references < OB_MAX_NODE_VERTICES ? 2 * references : OB_MAX_NODE_VERTICES;
  // The image's vertices are copied in first, so the array must hold them even where the doubled
  // references are fewer.
  return capacity < block->count ? block->count : capacity;
}

int obCopyPolygonTree(SceneNode* node) {
  if (node->flags & OB_NODE_PRIVATE_TREE) return 1;
  VertexBlock* block = obVertexBlock(node);
  const ModelPolygon* image = obImageTree(node);
  if (!block || !image) return 0;
  int32_t capacity = obPrivateVertexCapacity(node);
  int32_t vertices = 0, tree = 0;
  int32_t* v = (int32_t*)obRefAlloc(&vertices, 12 * capacity);
  uint8_t* copy = v ? (uint8_t*)obRefAlloc(&tree, obPolygonTreeSize(image, 2)) : nullptr;
  if (!copy) {
    obRefRelease(&vertices);
    return 0;
  }
  memcpy(v, obImageVertices(node), 12 * (size_t)block->count);
  int32_t used = 0;
  copyTree(image, copy, &used);
  // The node is not changed until both allocations have succeeded; a vertex-only copy it had is
  // replaced here.
  obRefRelease(&node->privateVertices);
  node->privateVertices = vertices;
  node->privateTree = tree;
  node->flags |= OB_NODE_PRIVATE_TREE;
  block->workCount = block->count;
  return 1;
}

void obRestorePolygons(SceneNode* node) {
  if (!(node->flags & OB_NODE_PRIVATE_TREE)) return;
  obRefRelease(&node->privateTree);
  // The flag goes first, since obReleaseVertices does nothing while it is set.
  node->flags &= ~(uint32_t)OB_NODE_PRIVATE_TREE;
  obReleaseVertices(node);
}

int obProjectShadow(SceneNode* node, const AngleTriple* angles) {
  if (node->radius > SHADOW_MAX_RADIUS || !obOwnVertices(node)) return 0;
  const int32_t* image = obImageVertices(node);
  int32_t* work = obWorkVertices(node);
  for (int32_t i = 0; i < obVertexBlock(node)->count; i++) {
    WorldVector p = {image[3 * i], image[3 * i + 1], image[3 * i + 2]};
    obRotateVector(&p, angles, 0);
    work[3 * i] = p.x;
    work[3 * i + 1] = 0;
    work[3 * i + 2] = p.z;
  }
  return 1;
}
