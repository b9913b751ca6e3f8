/*
 * Finds, collects and edits the polygons that carry one part id. An edit is a small record of
 * part, action and values, which the polygon walk hands to editPolygon for each polygon. Hide,
 * show and attribute edits go through editTree into all descendants, while the queries stay within
 * the given node's own tree.
 */
#include "scene/parts.h"

#include "scene/polytree.h"

#include <cstring>

namespace {

struct PartEdit {
  int32_t part;  // negative: every polygon
  void (*apply)(ModelPolygon* p, const PartEdit* edit);
  int16_t attribute;
  uint32_t color;
};

// Returns 0 so that the walk goes on to the remaining polygons.
int editPolygon(ModelPolygon* p, void* context) {
  const PartEdit* e = (const PartEdit*)context;
  if (e->part < 0 || p->part == e->part) e->apply(p, e);
  return 0;
}

// The node's tree, then each child in its sibling chain, recursively.
void editTree(SceneNode* node, PartEdit* e) {
  obWalkPolygons(obPolygonTree(node), editPolygon, e);
  for (SceneNode* c = obChild(node); c; c = obSibling(c)) editTree(c, e);
}

void hide(ModelPolygon* p, const PartEdit*) { obHidePolygon(p); }
void show(ModelPolygon* p, const PartEdit*) { obShowPolygon(p); }
void setAttribute(ModelPolygon* p, const PartEdit* e) { p->attribute = e->attribute; }
void setColor(ModelPolygon* p, const PartEdit* e) { p->color = p->shade = e->color; }

struct Collection {
  int32_t part;
  ModelPolygon** array;
  int32_t capacity, count;
};

// Recurses by itself because its order differs from obWalkPolygons: the front subtree comes before
// the coplanar chain. With room for one polygon, the result can therefore differ from what
// obFindPart returns.
void collect(ModelPolygon* p, Collection* c) {
  if (!p || c->count == c->capacity) return;
  if (p->part == c->part) c->array[c->count++] = p;
  collect(obPolyBack(p), c);
  collect(obPolyFront(p), c);
  for (ModelPolygon* q = obPolyNext(p); q && c->count < c->capacity; q = obPolyNext(q))
    if (q->part == c->part) c->array[c->count++] = q;
}

struct VertexUse {
  int32_t part;
  // One bit per vertex index: index 10 is bit 2 of byte 1.
  uint8_t used[(OB_MAX_NODE_VERTICES + 7) / 8];
};

int markVertices(ModelPolygon* p, void* context) {
  VertexUse* u = (VertexUse*)context;
  if (p->part != u->part) return 0;
  const uint16_t* index = obPolyIndices(p);
  for (int32_t i = 0; i < p->count; i++) {
    int32_t v = index[i] & OB_INDEX_MASK;
    if (v < OB_MAX_NODE_VERTICES) u->used[v >> 3] |= (uint8_t)(1 << (v & 7));
  }
  return 0;
}

}  // namespace

ModelPolygon* obFindPart(SceneNode* node, int32_t part) {
  ModelPolygon* found = nullptr;
  struct Search {
    int32_t part;
    ModelPolygon** found;
  } s = {part, &found};
  obWalkPolygons(
      obPolygonTree(node),
      [](ModelPolygon* p, void* context) {
        Search* s = (Search*)context;
        if (p->part != s->part) return 0;
        *s->found = p;
        // Nonzero ends the walk, so a later match cannot replace the first.
        return 1;
      },
      &s);
  return found;
}

int32_t obCollectParts(SceneNode* node, int32_t part, ModelPolygon** array, int32_t capacity) {
  // A negative capacity becomes 0, because collect tests for a full array by equality and the
  // count would never meet a negative number.
  Collection c = {part, array, capacity < 0 ? 0 : capacity, 0};
  collect(obPolygonTree(node), &c);
  return c.count;
}

int32_t obCollectPartVertices(uint16_t* array, int32_t capacity, SceneNode* node, int32_t part) {
  VertexUse u;
  u.part = part;
  memset(u.used, 0, sizeof u.used);
  obWalkPolygons(obPolygonTree(node), markVertices, &u);
  int32_t count = 0;
  // Scanning the bits upwards gives the indices sorted and without duplicates, however often
  // polygons share a vertex.
  for (int32_t v = 0; v < OB_MAX_NODE_VERTICES && count < capacity; v++)
    if (u.used[v >> 3] & (1 << (v & 7))) array[count++] = (uint16_t)v;
  return count;
}

void obHidePart(SceneNode* node, int32_t part) {
  PartEdit e = {part, hide, 0, 0};
  editTree(node, &e);
}

void obShowPart(SceneNode* node, int32_t part) {
  PartEdit e = {part, show, 0, 0};
  editTree(node, &e);
}

void obHidePartPair(SceneNode* node, int32_t a, int32_t b) {
  obHidePart(node, a);
  obHidePart(node, b);
}

void obReplacePart(SceneNode* node, int32_t a, int32_t b) {
  // Hiding comes first, so when a and b are the same part it ends up shown.
  obHidePart(node, a);
  obShowPart(node, b);
}

void obSetPartAttribute(SceneNode* node, int16_t attribute, int32_t part) {
  PartEdit e = {part, setAttribute, attribute, 0};
  editTree(node, &e);
}

void obSetPartColor(SceneNode* node, int32_t part, uint32_t color) {
  PartEdit e = {part, setColor, 0, color};
  for (; node; node = obChild(node)) obWalkPolygons(obPolygonTree(node), editPolygon, &e);
}

void obHidePolygon(ModelPolygon* polygon) {
  // Only a positive size is negated, so hiding twice does not show the polygon again, and a size
  // of 0 stays 0.
  if (polygon->size > 0) polygon->size = -polygon->size;
}

void obShowPolygon(ModelPolygon* polygon) {
  // INT32_MIN has no positive counterpart in 32 bits, so it becomes INT32_MAX; -5 simply becomes
  // 5.
  if (polygon->size < 0) polygon->size = polygon->size == INT32_MIN ? INT32_MAX : -polygon->size;
}

int32_t* obPolygonVertex(SceneNode* node, ModelPolygon* polygon, int32_t k) {
  int32_t* v = obWorkVertices(node);
  if (!v || k < 0 || k >= polygon->count) return nullptr;
  // Each vertex takes three integers, so index 4 starts at element 12. The pointer leads into the
  // working vertices themselves, and writing through it moves the vertex for every polygon that
  // uses it.
  return v + 3 * (obPolyIndices(polygon)[k] & OB_INDEX_MASK);
}
