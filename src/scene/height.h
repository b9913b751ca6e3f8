// Ground height and collision queries: the surface under a point, from the
// objects filed in the spatial grid and the terrain together, and where a
// segment meets an object or the ground. A query leaves its result in
// gHitState (or gSegmentHit), which the caller reads right after the call.
#pragma once
#include "scene/model.h"

enum {
  OB_NO_HEIGHT = INT32_MIN,  // no surface found
  OB_SURFACE_WATER = 2,
};

struct HitState {
  int32_t height;         // world units; OB_NO_HEIGHT when nothing was found
  uint16_t kind;          // terrain surface type, 2 for water, or the part id of the polygon hit
  SceneNode* node;        // the node whose polygon gave the height, null for terrain
  const int16_t* normal;  // unit normal (14-bit) of the polygon or terrain triangle found
};
extern HitState gHitState;

struct SegmentHit {
  WorldVector point;  // world units, on the polygon obSegmentHitObject returned
};
extern SegmentHit gSegmentHit;

// Height OB_NO_HEIGHT, kind 0, no node, no normal.
void obClearHitState();

// The surface under or around a point: the free list and the point's cell
// (stopping when the point is inside an object), the terrain, and over water
// the water list. skip (the caller's own node) is left out. Returns the
// surface kind; gHitState has the height, node and normal.
uint16_t obSurfaceHeightEx(const WorldVector* point, const SceneNode* skip, int32_t unused);
uint16_t obSurfaceHeight(const WorldVector* point, const SceneNode* skip);
// The terrain alone under (x, z): 0 with kind 2 where it lies below sea
// level, OB_NO_HEIGHT without a terrain map.
int32_t obGroundHeight(const WorldVector* point);
// The node's position becomes the point with y on the terrain. Returns the kind.
uint16_t obSetPositionOnGround(SceneNode* node, const WorldVector* point);

// The first polygon of the node (post-order walk, polygons flagged 0x4 or 0x8
// left out) that the segment from first to second crosses from its back to
// its front side, or null. gSegmentHit then holds the crossing point.
ModelPolygon* obSegmentHitObject(SceneNode* node, const WorldVector* first, const WorldVector* second);
// Where the line through the two points meets a terrain triangle of the cells
// under the segment: 1 with the point in out, else 0 (also without a map).
int obSegmentHitTerrain(WorldVector* out, const WorldVector* first, const WorldVector* second);
