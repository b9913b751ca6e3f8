// Drawing one object through one camera: visibility, level of detail, the
// draw hook, the visible polygons in back-to-front order (a walk of the
// node's binary space partition, so no depth buffer is needed within an
// object), the sun glint, and the hand-over to the renderer. Also the
// drawing list of point sprites and polylines, and the sun and fog settings.
//
// The work lists are fixed: a list that would overflow keeps what it has,
// drops the rest and counts the drop.
#pragma once
#include "scene/camera.h"
#include "scene/model.h"

#include <cstdint>

enum {
  OB_VISIBLE_MAX = 749,        // polygons listed for one object
  OB_DRAW_LIST_WORDS = 15000,  // 60,000 bytes
  OB_SOLID_CHAIN_MAX = 50,
  OB_FLAT_CHAIN_MAX = 256,
  OB_SPRITE_NEAR = 0x2BFFF,    // depth x 2^14 below which a sprite is not drawn
};

// Drawing-list entry headers.
enum : uint32_t {
  OB_ENTRY_DOT = 0x100001,
  OB_ENTRY_OCTAGON = 8,
  OB_ENTRY_POLYLINE = 0x100000,  // + point count
};

// Counts of what the fixed lists could not take, since the last reset.
struct ObDrawOverflow {
  int32_t polygons;      // visible polygons beyond OB_VISIBLE_MAX
  int32_t chainMembers;  // coplanar members beyond a chain's limit
  int32_t listWords;     // drawing-list entries that did not fit
};
const ObDrawOverflow* obDrawOverflow();
void obResetDrawOverflow();

// The renderer's hand-over: called with the chosen node once its visible
// list is ready (none: nothing is drawn). The 3D device installs one.
typedef void (*ObShapeDrawer)(SceneNode* node, Camera* camera);
void obSetShapeDrawer(ObShapeDrawer drawer);

// 1 drawn, 0 not: one top-level node at a viewer distance (world units).
int obDrawObject(int32_t distance, Camera* camera, SceneNode* node);
// The visible list of a sky or ground mesh (no level of detail, hook, glint
// or renderer call): 1 when anything was listed.
int obDrawBackdrop(int32_t distance, Camera* camera, SceneNode* node);
// 1 when the node's sphere at twice its radius lies wholly in the view
// (uses the relative vector and shift the camera holds for the node).
int obInFrustum(const Camera* camera, const SceneNode* node);

// The visible list of the object drawn last, closed by null.
ModelPolygon* const* obVisibleList();
int32_t obVisibleCount();
// The drawing list: words and the count in use (closed by a 0 word).
const int32_t* obDrawList();
int32_t obDrawListWords();

// Appends a dot or an octagon for a point relative to the node last
// prepared for the camera; nothing nearer than OB_SPRITE_NEAR.
void obDrawPointSprite(Camera* camera, const WorldVector* point, int32_t radius, uint32_t color);
// Appends one polyline of the points in front of the camera (count 1..120).
void obDrawPolyline(Camera* camera, const int32_t* points, int32_t size, int32_t count, uint32_t color);

// The sun direction (14-bit) for the glint; the levels have no effect.
void obSetLight(const ShortVector* sun, int32_t level, int32_t level2);
const ShortVector* obSunDirection();
// Passes the fog distance to the renderer and keeps the colour.
void obSetFog(int32_t first, int32_t distance, uint32_t color);
uint32_t obFogColorSetting();
// Switches the sun glint on aircraft: the previous setting.
int32_t obSetGlint(int32_t on);
// The glint step of a node (camera may be null: only clears the node's glint flag).
void obLightObject(Camera* camera, SceneNode* node, int32_t unused);
// The sun colour the glint blends to (set by the time of day).
void obSetGlintColor(uint32_t color);
// Back to the start: glint on, sun straight down, lists empty, counts 0.
void obResetDrawing();

// The walks themselves, for a node and a camera whose per-object fields are
// set (relative vector, shift): the listed polygons go to the visible list.
void obCollectPolygons(Camera* camera, SceneNode* node, int32_t threshold);
