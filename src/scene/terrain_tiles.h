// Terrain tiles: the 25 x 25 cells around the centre point (the main
// view's camera) ordered by distance, each with a cached mesh of its cell
// (heights, vertex normals, textures, and for a coast cell the part above
// sea level), and the draw lists of the scene objects standing on them, so
// that the views can draw terrain and objects back to front.
//
// Everything is fixed in size and made at set-up: 625 tiles, 600 list
// entries; a node that finds no free entry is left unregistered (counted).
#pragma once
#include "scene/camera.h"
#include "scene/model.h"

#include <cstdint>

enum {
  TR_TILES = 625,
  TR_MAX_RINGS = 12,
  TR_ENTRIES = 600,
  TR_TILE_VERTICES = 20,
  TR_TRIANGLE_VERTICES = 8,  // a triangle clipped at sea level has at most 4
  TR_LIGHT_SLOTS = 24,       // 20 for the mesh, 4 for the sea square's corners
  TR_OBJECT_CELLS = 6,       // objects are filed only within 6 cells of the centre cell
  TR_UNUSED_DISTANCE = 0x7FFFFFFF,
  TR_STEEP_NORMAL_Y = 13107,
  TR_STEEP_COLOR = 0x7E8A97,
  TR_NODE_PLANE = 0x20,
  TR_ATTACHMENTS = 32,  // node flag: drawn in order by the plane of its first polygon
};

enum TileKind { TILE_NONE, TILE_SEA, TILE_LAND, TILE_COAST };

// The renderer's lighting of one vertex, kept for 250 ms.
struct TileLightSlot {
  uint32_t time;
  float color[4];     // r, g, b, a
  float specular[4];  // r, g, b, fog
};

// One triangle of a cell's mesh as drawn.
struct TileTriangle {
  int32_t count;                              // vertices, 0 when nothing is left above the sea
  uint8_t index[TR_TRIANGLE_VERTICES];        // into the tile's vertices
  float uv[TR_TRIANGLE_VERTICES][2];
  uint32_t color;                             // packed 0x00BBGGRR
  int16_t normal[3];
};

struct TerrainTile {
  int32_t dx, dz;
  int32_t distance;  // sqrt(dx^2 + dz^2) x cell size; TR_UNUSED_DISTANCE: unused
  int32_t built;
  int32_t kind;      // TileKind
  int32_t vertexCount;
  int32_t vertices[TR_TILE_VERTICES][3];  // relative to the TERR node (the cell centre)
  float normals[TR_TILE_VERTICES][3];
  TileTriangle triangles[4];
  int32_t textures[4];  // field texture of triangles 0..3
  int32_t clipped[4];   // 1 when sea level cut the triangle (the renderer's sea-level pass)
  TileLightSlot light[TR_LIGHT_SLOTS];
};

// Sets up the tiles for rings (at most 12) around the centre with the range
// factor 3 x base; the standard objects (TERR) must be linked. 1, or 0.
int trLoadTiles(int32_t base, int32_t rings);
// Releases every list entry (nodes lose their registered flag). Returns 0.
int trFreeTiles();
int trHasTiles();
int32_t trTerrainRange();

// The tile table, farthest first, and the tile being drawn (null outside a
// cell's drawing); the renderer reads both.
const TerrainTile* trTile(int32_t k);
const TerrainTile* trDrawingTile();
TerrainTile* trDrawingTileForLight();

// Registers a node for drawing (clears its hidden flag); nothing when it is
// registered already or no entry is free.
void trAddObject(SceneNode* node);
void trRemoveObject(SceneNode* node);
int32_t trUnregisteredCount();  // nodes that found no free entry since set-up
// The draw range a node gets (radius x 400 with flag 0x2, else x the range
// factor; halved for flat nodes; never beyond the terrain range).
int32_t trObjectRange(const SceneNode* node);
// The tile a registered node is filed in, or null (not filed, or in the water list).
const TerrainTile* trTileOf(const SceneNode* node);
// The nodes of one of a tile's two lists in drawing order: the count stored.
int32_t trTileNodes(const TerrainTile* tile, int32_t facing, SceneNode** out, int32_t max);
// Cell meshes built since set-up (a batch is built once per centre cell).
int32_t trBatchBuilds();

void trCenterOn(const WorldVector* point);
void trGetCenter(WorldVector* out);
void trRefreshTiles();
void trUpdateTiles();
// Visits up to n top-level nodes of the linked models and registers those in range.
void trScanWorld(int32_t n);
// 1 when the point lies behind or on the plane of the polygon (a vertex of
// it plus the node's position, against its normal), else 0.
int trPlaneSide(const WorldVector* point, SceneNode* node, ModelPolygon* polygon);
// Attachments: a node that follows an anchor node at an offset (turned by
// the anchor's orientation), moved whenever the tiles are updated. Attaching
// a node again replaces its slot; with all 32 taken nothing happens.
void trAttach(SceneNode* node, SceneNode* anchor, int32_t x, int32_t y, int32_t z);
// Clears the slots that hold the node, as follower or as anchor.
void trDetach(SceneNode* node);
// The node of the last slot (31 down) that follows the anchor, or null.
SceneNode* trFindAttached(const SceneNode* anchor);
// Called when a model leaves the world list: the scan moves past it.
void trSkipModel(SceneModel* model);
// Hides every top-level node of a model. Returns 0.
int obHideObject(SceneModel* model);

// Draw passes, in the order the views use them.
void trDrawTerrain(Camera* camera);
// A map-mode camera's coloured top-down map: the sea colour over its port,
// every land cell a square of its colour. Nothing without a map or a port.
void trDrawHeightMap(Camera* camera);
void trDrawLowerLayer(int32_t level, Camera* camera);
void trDrawTileObjects(int32_t level, Camera* camera);
void trDrawMapLayer(Camera* camera);

// The texture of a triangle whose own class is own and whose neighbour's is other (0..5 each).
int32_t trTransitionTexture(int32_t own, int32_t other);
// Builds the mesh of a tile (the TERR node placed at the cell); exposed for tests.
void trBuildCellBatch(TerrainTile* tile, SceneNode* terr);
