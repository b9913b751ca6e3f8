#include "flight/gear_points.h"

#include <algorithm>
#include <cstring>

#include "flight/plane_record.h"
#include "scene/model.h"
#include "scene/nodes.h"
#include "scene/parts.h"

namespace {

enum { kContactPart = 157, kPropellerFrameA = 137, kPropellerFrameB = 141 };

// The box around the vertices of parts a and b of the node: false when
// neither part exists.
bool partBox(SceneNode* node, int32_t a, int32_t b, int32_t low[3], int32_t high[3]) {
  bool found = false;
  static uint16_t index[OB_MAX_NODE_VERTICES];
  const int32_t* vertices = obWorkVertices(node);
  for (int32_t part : {a, b}) {
    int32_t count = obCollectPartVertices(index, OB_MAX_NODE_VERTICES, node, part);
    for (int32_t i = 0; i < count && vertices; i++) {
      const int32_t* v = vertices + 3 * index[i];
      for (int k = 0; k < 3; k++) {
        low[k] = found ? std::min(low[k], v[k]) : v[k];
        high[k] = found ? std::max(high[k], v[k]) : v[k];
      }
      found = true;
    }
  }
  return found;
}

// The three corners of the contact triangle: the vertex with the middle x
// (the third wheel), the least x and the greatest x. The model compiler may
// have cut the triangle into pieces, whose cut points lie on its edges: the
// corners are then the vertices of least and greatest x and, of the rest,
// the one farthest from the line between those two (seen from above).
void contactWheels(SceneNode* node, int32_t out[9]) {
  static uint16_t index[OB_MAX_NODE_VERTICES];
  int32_t count = obCollectPartVertices(index, OB_MAX_NODE_VERTICES, node, kContactPart);
  const int32_t* vertices = obWorkVertices(node);
  if (count < 3 || !vertices) return;
  const int32_t *left = nullptr, *right = nullptr, *third = nullptr;
  for (int32_t i = 0; i < count; i++) {
    const int32_t* v = vertices + 3 * index[i];
    if (!left || v[0] < left[0]) left = v;
    if (!right || v[0] > right[0]) right = v;
  }
  int64_t farthest = 0;
  for (int32_t i = 0; i < count; i++) {
    const int32_t* v = vertices + 3 * index[i];
    int64_t d = (int64_t)(right[0] - left[0]) * (v[2] - left[2]) - (int64_t)(right[2] - left[2]) * (v[0] - left[0]);
    if (d < 0) d = -d;
    if (d > farthest) farthest = d, third = v;
  }
  if (!third) return;
  memcpy(out, third, 3 * sizeof *out);
  memcpy(out + 3, left, 3 * sizeof *out);
  memcpy(out + 6, right, 3 * sizeof *out);
}

// The hull's extremes: the vertices with the greatest z, least z, least x,
// greatest x, greatest y and least y; a vertex replaces the one before only
// by lying farther out, the first comparison being with 0.
void hullExtremes(SceneNode* frame, int32_t out[18]) {
  static const int kAxis[6] = {2, 2, 0, 0, 1, 1};
  static const int kSign[6] = {1, -1, -1, 1, 1, -1};
  const VertexBlock* block = obVertexBlock(frame);
  const int32_t* vertices = obWorkVertices(frame);
  if (!block || !vertices) return;
  for (int e = 0; e < 6; e++) {
    int32_t best = 0;
    for (int32_t i = 0; i < block->count; i++) {
      const int32_t* v = vertices + 3 * i;
      if (kSign[e] * v[kAxis[e]] > kSign[e] * best) {
        best = v[kAxis[e]];
        memcpy(out + 3 * e, v, 3 * sizeof *out);
      }
    }
  }
}

}  // namespace

void plGearContactPoints(const PlaneRecord* record, int32_t out[40]) {
  memset(out, 0, 40 * sizeof *out);
  SceneNode* shape = record ? (SceneNode*)obRefGet(record->shape) : nullptr;
  if (!shape) return;
  SceneNode* inner = shape;
  while (obChild(inner)) inner = obChild(inner);
  contactWheels(inner, out);
  SceneNode* frame = obFindNodeByLetter(obFirstNode(obNodeModel(shape)), '!');
  if (frame) hullExtremes(frame, out + 9);
  int32_t low[3], high[3];
  if (obFindPart(inner, kPropellerFrameA) && obFindPart(inner, kPropellerFrameB) &&
      partBox(inner, kPropellerFrameA, kPropellerFrameB, low, high))
    out[27] = (high[0] - low[0]) / 2;
  for (int k = 0; k < kMaxEngines; k++)
    if (partBox(inner, kPropellerFrameA + k, kPropellerFrameB + k, low, high))
      for (int i = 0; i < 3; i++) out[28 + 3 * k + i] = (int32_t)(((int64_t)low[i] + high[i]) / 2);
}
