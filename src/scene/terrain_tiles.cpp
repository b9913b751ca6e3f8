/*
 * Sorts scene nodes into two draw lists per terrain cell around a moving centre point, builds the
 * triangles of those cells, and draws cells and nodes together. All of it lives in one block,
 * gTiles, which trLoadTiles must create first and trFreeTiles releases. Nodes enter through the
 * world scan or trAddObject; trCenterOn refiles everything when the centre changes cell, while
 * trUpdateTiles refiles a few tiles per call. The draw functions walk the tile table farthest
 * first and take the lists as last filed. A cell's triangles are built on its first draw after a
 * refresh and kept until the next one.
 */
#include "scene/terrain_tiles.h"

#include "scene/shape.h"
#include "scene/draw_object.h"
#include "scene/nodes.h"
#include "scene/terrain_load.h"
#include "scene/terrain_map.h"
#include "core/alloc.h"
#include "core/console.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <cstring>

namespace {

// Filing record of one registered node, taken from a fixed pool. An entry is either free (node
// null, list -1, chained through next alone) or linked on one list through next and prev.
struct TileEntry {
  int32_t tile;    // index in the tile table, -1 not filed
  int32_t facing;  // which of the tile's lists
  int32_t planeSide;  // nodes with a plane: 1 when the centre point is behind it
  // Worked out once by registerNode, so a later change of the node's radius or flags has no effect
  // until it is registered again.
  int32_t range;
  // Distance from the centre point when the entry was last filed or checked; it lags behind until
  // its tile's turn comes.
  int32_t distance;
  SceneNode* node;
  int32_t next, prev;  // entry indices, -1 at the ends
  int32_t list;        // the list it is on: 2 x tile + facing, WATER_LIST, or -1
};

// A tile owns two neighbouring lists: tile 3 has lists 6 (facing 0) and 7 (facing 1). The water
// list comes after the last of them.
enum { WATER_LIST = 2 * TR_TILES, LISTS = 2 * TR_TILES + 1, NO_TILE = -1 };

// The whole state is one block that trLoadTiles zeroes; links between its parts are table indices,
// with -1 for none.
struct TileState {
  bool centred;  // a centre cell has been chosen
  // rings counts cells out from the centre cell, range is the same reach in world units, and
  // rangeFactor times a node's radius gives its draw range.
  int32_t rings, range, rangeFactor;
  int32_t centreX, centreZ;  // centre cell
  WorldVector centre;
  SceneNode* terr;
  // Sorted farthest first when loaded. The tiles hold offsets from the centre cell, so the order
  // stays right when the centre moves.
  TerrainTile tiles[TR_TILES];
  // Offsets are shifted by TR_MAX_RINGS to start at 0. Offsets outside the loaded rings also read
  // 0, a real index, so callers must check against rings first.
  int32_t tileAt[2 * TR_MAX_RINGS + 1][2 * TR_MAX_RINGS + 1];  // table index by offset
  // One flag per triangle: it picks the list, and so whether a node standing there is drawn before
  // (0) or after (1) the ground of its cell.
  uint8_t facing[TR_TILES][4];
  TileEntry entries[TR_ENTRIES];
  int32_t freeHead;
  int32_t head[LISTS], tail[LISTS];
  int32_t roundRobin;
  // Kept as a handle and an offset instead of pointers, so that trScanWorld can check the model
  // before it follows the place.
  int32_t scanModel;  // handle of the model the scan stands on (0: start again)
  int32_t scanNode;   // offset of the node within it
  // Counts refused attempts, not nodes: a node that finds the pool empty is tried again by later
  // scans and counted again.
  int32_t unregistered;
  int32_t batchBuilds;
  // Set only around the draw call for a cell, so code that runs during that call can ask which
  // tile it belongs to.
  TerrainTile* drawing;
  // A slot is free when node is null. The offset is in the anchor's own axes.
  struct Attachment {
    SceneNode* node;
    SceneNode* anchor;
    WorldVector offset;
  } attachments[TR_ATTACHMENTS];
};

TileState* gTiles;

// World units between cell centres on the ground plane: offsets 3 and 4 give 5 cells, 5 x 524288 =
// 2621440.
int32_t cellDistance(int32_t dx, int32_t dz) {
  return (int32_t)(std::sqrt((double)(dx * dx + dz * dz)) * TR_CELL_SIZE);
}

// Cell numbers wrap at 256, so cell -1 reads column 255. Needs a loaded map.
uint8_t mapByte(int32_t cx, int32_t cz, int k) { return gTerrainMap[4 * ((cx & 0xFF) << 8 | (cz & 0xFF)) + k]; }
const int16_t* triangleNormal(int32_t cx, int32_t cz, int t) {
  return gTerrainNormals + 3 * (4 * ((cx & 0xFF) << 8 | (cz & 0xFF)) + t);
}

// ---------------------------------------------------------------- lists

void unlink(TileEntry* e) {
  // An entry on no list is left untouched, which lets placeObject pass in a newly registered one.
  TileState& s = *gTiles;
  if (e->list < 0) return;
  int32_t self = (int32_t)(e - s.entries);
  // A missing neighbour means the entry was at that end, so the list's head or tail moves instead.
  if (e->prev >= 0) s.entries[e->prev].next = e->next;
  else s.head[e->list] = e->next;
  if (e->next >= 0) s.entries[e->next].prev = e->prev;
  else s.tail[e->list] = e->prev;
  (void)self;
  e->list = -1;
  e->next = e->prev = -1;
}

// Inserts e before 'before' (-1: at the end) in list.
void insertBefore(TileEntry* e, int32_t list, int32_t before) {
  // The entry must be off every list already, since its old links are overwritten without repair.
  TileState& s = *gTiles;
  int32_t self = (int32_t)(e - s.entries);
  e->list = list;
  e->next = before;
  // With before at -1 the old tail becomes prev; in an empty list that is -1 too, so both head and
  // tail end up at this entry.
  e->prev = before >= 0 ? s.entries[before].prev : s.tail[list];
  if (e->prev >= 0) s.entries[e->prev].next = self;
  else s.head[list] = self;
  if (before >= 0) s.entries[before].prev = self;
  else s.tail[list] = self;
}

// Clears the node's registered flag as well, so the world scan can pick it up again once it is
// back in range. The unlinking comes first because next is reused for the free chain.
void releaseEntry(TileEntry* e) {
  unlink(e);
  if (e->node) e->node->flags &= ~OB_NODE_REGISTERED;
  e->node = nullptr;
  e->tile = NO_TILE;
  e->next = gTiles->freeHead;
  gTiles->freeHead = (int32_t)(e - gTiles->entries);
}

// Radius times a factor, halved for flat kinds and capped at the terrain range: radius 1000 with
// the wide factor 400 gives 400000, or 200000 for a flat node. Aircraft get the full terrain range
// whatever their size. The product is 64-bit because a large radius would overflow 32 bits.
int32_t drawRange(const SceneNode* n) {
  TileState& s = *gTiles;
  int64_t range = (int64_t)n->radius * ((n->flags & OB_NODE_WIDE_RANGE) ? 400 : s.rangeFactor);
  if (n->kind < OB_KIND_FIRST_SOLID) range /= 2;
  if (range > s.range || (n->flags & OB_NODE_AIRCRAFT)) range = s.range;
  return (int32_t)range;
}

// Worked in doubles and clamped, because the distance between two far points can exceed a 32-bit
// integer.
int32_t distanceTo(const SceneNode* n) {
  double x = (double)n->position.x - gTiles->centre.x, y = (double)n->position.y - gTiles->centre.y,
         z = (double)n->position.z - gTiles->centre.z;
  double d = std::sqrt(x * x + y * y + z * z);
  return d >= 2147483647.0 ? INT32_MAX : (int32_t)d;
}

// The side of a node's plane (its first polygon) a point is on: 1 behind or on.
int32_t planeSideOf(const WorldVector* point, SceneNode* node) {
  // A node without a polygon tree counts as having the point in front (0).
  ModelPolygon* p = obPolygonTree(node);
  return p ? trPlaneSide(point, node, p) : 0;
}

// Tests with the larger radius, not the sum: radii 100 and 300 overlap when the positions differ
// by less than 300 on all three axes.
bool boxesOverlap(const SceneNode* a, const SceneNode* b) {
  int64_t r = std::max(a->radius, b->radius);
  return std::llabs((int64_t)a->position.x - b->position.x) < r && std::llabs((int64_t)a->position.y - b->position.y) < r &&
         std::llabs((int64_t)a->position.z - b->position.z) < r;
}

// Whether entry e must be drawn before the entry p that now comes before it.
bool drawnBefore(const TileEntry* e, const TileEntry* p) {
  // Equal nodes must give false, so that they keep their order and the loop in placeObject stops.
  const SceneNode* n = e->node;
  const SceneNode* o = p->node;
  // Lower flat kinds come first, and a flat node also moves ahead of solids, whose kinds are
  // higher.
  if (n->kind < OB_KIND_FIRST_SOLID) return o->kind > n->kind;  // flat: by kind
  if (o->kind < OB_KIND_FIRST_SOLID) return false;              // solids after every flat node
  bool mine = (n->flags & TR_NODE_PLANE) != 0, theirs = (o->flags & TR_NODE_PLANE) != 0;
  if ((mine || theirs) && boxesOverlap(n, o)) {
    const WorldVector* centre = &gTiles->centre;
    // The earlier node's plane decides when it is the only one or belongs to the larger node.
    if (theirs && (!mine || n->radius < o->radius)) {
      // On the centre point's side of the earlier node's plane: stays behind it.
      bool sameSide = planeSideOf(&n->position, const_cast<SceneNode*>(o)) == p->planeSide;
      // Being on the centre's side of that plane means being in front of it, hence drawn later. On
      // the far side the node goes first, unless it has a plane of its own, which then decides.
      if (sameSide) return false;
      if (!mine) return true;
    }
    // By the new node's own plane: the earlier node on the centre's side of it goes after.
    (void)centre;
    return planeSideOf(&o->position, const_cast<SceneNode*>(n)) == e->planeSide;
  }
  return p->distance < e->distance;  // farther first
}

// Files an entry in the list of its tile (or drops it when out of range).
void placeObject(TileEntry* e) {
  // Serves both new entries and refiling. It may release the entry, so a caller walking a list
  // must read next beforehand.
  TileState& s = *gTiles;
  SceneNode* n = e->node;
  e->distance = distanceTo(n);
  // The right shift rounds down, so a position just below 0 falls in cell -1, not cell 0.
  int32_t dx = (n->position.x >> TR_CELL_SHIFT) - s.centreX, dz = (n->position.z >> TR_CELL_SHIFT) - s.centreZ;
  // Limiting by rings keeps the tileAt lookup inside the part that trLoadTiles filled in.
  int32_t cells = std::min<int32_t>(TR_OBJECT_CELLS, s.rings);
  if (e->distance > e->range || std::abs(dx) > cells || std::abs(dz) > cells) {
    releaseEntry(e);
    return;
  }
  int32_t tile = s.tileAt[dx + TR_MAX_RINGS][dz + TR_MAX_RINGS];
  // Without a map there are no slopes to face, and everything goes to list 0.
  int32_t facing = n->kind >= 0 && trHasMaps() ? s.facing[tile][trTriangleOf(n->position.x, n->position.z)] : 0;
  int32_t list = 2 * tile + facing;
  if (e->list != list) {  // a new tile or side: to the end of that list
    unlink(e);
    insertBefore(e, list, -1);
  }
  e->tile = tile;
  e->facing = facing;
  // Must be current before the loop below, because drawnBefore compares against it.
  if (n->flags & TR_NODE_PLANE) e->planeSide = planeSideOf(&s.centre, n);
  // Backwards to its drawing place (lists are drawn first to last).
  while (e->prev >= 0 && drawnBefore(e, &s.entries[e->prev])) {
    // unlink clears prev, so the neighbour's index is taken first. Each pass moves the entry one
    // place towards the head, as in an insertion sort.
    int32_t before = e->prev;
    unlink(e);
    insertBefore(e, list, before);
  }
}

void placeWater(TileEntry* e) {
  // The list runs from the highest kind to the lowest, with equal kinds in order of arrival: a new
  // -2 goes between -1 and -3. Distance does not affect the order here.
  TileState& s = *gTiles;
  e->distance = distanceTo(e->node);
  int32_t before = -1;
  for (int32_t k = s.head[WATER_LIST]; k >= 0; k = s.entries[k].next)
    if (s.entries[k].node->kind < e->node->kind) {
      before = k;
      break;
    }
  insertBefore(e, WATER_LIST, before);
}

void registerNode(SceneNode* n) {
  TileState& s = *gTiles;
  // With the pool empty the node stays unmarked, so a later scan will try it again.
  if (s.freeHead < 0) {
    s.unregistered++;
    return;
  }
  TileEntry* e = &s.entries[s.freeHead];
  // The free chain must advance before the entry is overwritten, since its next field holds the
  // chain.
  s.freeHead = e->next;
  *e = TileEntry{NO_TILE, 0, 0, drawRange(n), 0, n, -1, -1, -1};
  // Set before placing, because placeObject may release the entry at once and clear the flag; set
  // afterwards, it would leave a dropped node marked with no entry.
  n->flags |= OB_NODE_REGISTERED;
  if (n->kind < 0) placeWater(e);
  else placeObject(e);
}

// Facing flags of a tile: 1 for each triangle that faces the centre point.
void tileFacing(int32_t k) {
  TileState& s = *gTiles;
  const TerrainTile& t = s.tiles[k];
  if (!trHasMaps()) {
    memset(s.facing[k], 0, 4);
    return;
  }
  int32_t cx = s.centreX + t.dx, cz = s.centreZ + t.dz;
  // The added half cell (0x40000) gives the middle of the cell: cell 2 gives 1048576 + 262144 =
  // 1310720. Shifting as unsigned keeps negative cells well defined.
  int32_t x = (int32_t)((uint32_t)cx << TR_CELL_SHIFT) | 0x40000, z = (int32_t)((uint32_t)cz << TR_CELL_SHIFT) | 0x40000;
  int32_t y = trCodeHeight(mapByte(cx, cz, 1));
  // The vector runs from the centre point to the cell's middle vertex. All four triangles share
  // that vertex, so one vector serves them all.
  int64_t vx = ((int64_t)x - s.centre.x) >> 10, vy = ((int64_t)y - s.centre.y) >> 10, vz = ((int64_t)z - s.centre.z) >> 10;
  for (int tri = 0; tri < 4; tri++) {
    const int16_t* n = triangleNormal(cx, cz, tri);
    // A negative product means the normal points back towards the centre point, so the triangle
    // faces it.
    s.facing[k][tri] = n[0] * vx + n[1] * vy + n[2] * vz < 0;
  }
}

// The facing flags are renewed first because placeObject picks the list from them.
void refileTile(int32_t k) {
  TileState& s = *gTiles;
  if (s.tiles[k].distance == TR_UNUSED_DISTANCE) return;
  tileFacing(k);
  for (int list : {1, 0}) {
    int32_t e = s.head[2 * k + list];
    while (e >= 0) {
      // Read before placing, which may move the entry to another list or to the free chain.
      int32_t next = s.entries[e].next;
      placeObject(&s.entries[e]);
      e = next;
    }
  }
}

// Water entries are ordered by kind alone, so they only need measuring and dropping, not refiling.
void checkWater() {
  TileState& s = *gTiles;
  int32_t e = s.head[WATER_LIST];
  while (e >= 0) {
    // Saved because releaseEntry reuses next for the free chain.
    int32_t next = s.entries[e].next;
    TileEntry* w = &s.entries[e];
    w->distance = distanceTo(w->node);
    if (w->distance > w->range) releaseEntry(w);
    e = next;
  }
}

// Puts attached nodes in place before the scan and the refiling read their positions.
void moveAttachments() {
  for (int32_t i = TR_ATTACHMENTS - 1; i >= 0; i--) {
    TileState::Attachment& a = gTiles->attachments[i];
    if (!a.node || !a.anchor) continue;
    WorldVector p = a.anchor->position;
    // The offset is turned into world axes before it is added. When the anchor has no orientation
    // record, the node sits exactly at the anchor's position.
    if (const OrientationRecord* o = obOrientation(a.anchor)) {
      WorldVector d;
      obToWorld(&d, &a.offset, &o->angles);
      p.x += d.x, p.y += d.y, p.z += d.z;
    }
    obSetPosition(a.node, &p);
  }
}

// Full rebuild for a new centre cell. Each tile now stands for another map cell, so its triangles
// are marked unbuilt and made again when next drawn.
void refresh() {
  TileState& s = *gTiles;
  moveAttachments();
  for (TerrainTile& t : s.tiles) {
    t.built = 0;
    t.kind = TILE_NONE;
    memset(t.light, 0, sizeof t.light);
  }
  // A far larger count than the 10 of trUpdateTiles, to fill the lists in one go. The scan may go
  // round the world several times; the registered flag keeps nodes from being filed twice.
  trScanWorld(32767);
  // A full round of all tiles, which leaves roundRobin where it started.
  for (int32_t i = 0; i < TR_TILES; i++) {
    refileTile(s.roundRobin);
    s.roundRobin = (s.roundRobin + 1) % TR_TILES;
  }
  checkWater();
}

// ---------------------------------------------------------------- the cell batch

const int8_t kTransition[6][6] = {
    {0, 0, 0, 0, 0, 0}, {1, 1, 6, 7, 8, 9}, {2, 2, 2, 10, 11, 12},
    {3, 3, 3, 3, 13, 14}, {4, 4, 4, 4, 4, 15}, {5, 5, 5, 5, 5, 5},
};

// Template triangles: vertex indices and texture coordinates in polygon order.
const uint8_t kTriangle[4][3] = {{0, 3, 4}, {0, 1, 2}, {0, 2, 3}, {0, 4, 1}};
// u grows with x and v with z, so vertex 3 at (+1, +1) has (1, 1). The rows follow the triangle
// order of kTriangle and of the terrain normals.
const float kTriangleUv[4][3][2] = {{{0.5f, 0.5f}, {1, 1}, {0, 1}},
                                    {{0.5f, 0.5f}, {0, 0}, {1, 0}},
                                    {{0.5f, 0.5f}, {1, 0}, {1, 1}},
                                    {{0.5f, 0.5f}, {0, 1}, {0, 0}}};
// Corner (x, z) signs of vertices 1..4.
const int8_t kCorner[5][2] = {{0, 0}, {-1, -1}, {+1, -1}, {+1, +1}, {-1, +1}};

// The mean unit normal of the triangles meeting at a grid point (gx, gz).
void cornerNormal(int32_t gx, int32_t gz, float out[3]) {
  // The four cells around the point, each with the two triangles that touch it. In cell (-1, -1)
  // the point is the +x, +z corner, so triangles 0 (+z) and 2 (+x) meet there.
  static const struct { int8_t dx, dz, a, b; } kAround[4] = {
      {-1, -1, 0, 2}, {0, -1, 0, 3}, {-1, 0, 1, 2}, {0, 0, 1, 3}};
  float sum[3] = {0, 0, 0};
  for (const auto& c : kAround)
    for (int t : {c.a, c.b}) {
      const int16_t* n = triangleNormal(gx + c.dx, gz + c.dz, t);
      for (int k = 0; k < 3; k++) sum[k] += n[k];
    }
  // Eight triangles, with 16384 standing for 1.0. The mean is not brought back to unit length, so
  // it is shorter where the slopes differ.
  for (int k = 0; k < 3; k++) out[k] = sum[k] / (8 * 16384.0f);
}

// Returns the new vertex's index, or -1 when the tile is full, which clipAtSea reports as an
// overflow.
int32_t addVertex(TerrainTile* tile, const int32_t v[3], const float n[3]) {
  if (tile->vertexCount >= TR_TILE_VERTICES) return -1;
  int32_t k = tile->vertexCount++;
  memcpy(tile->vertices[k], v, sizeof tile->vertices[k]);
  memcpy(tile->normals[k], n, sizeof tile->normals[k]);
  return k;
}

// Keeps the part of a triangle at or above the level (relative height).
void clipAtSea(TerrainTile* tile, TileTriangle* tri, int32_t level, bool* overflow) {
  // Works from a copy because the result is written over the triangle. It walks the edges and
  // keeps what is above: one corner above the sea leaves three points, two corners above leave
  // four.
  TileTriangle in = *tri;
  tri->count = 0;
  bool cut = false;
  // Each edge runs from the previous point to this one; the first starts at the last point, which
  // closes the loop.
  for (int32_t i = 0; i < in.count; i++) {
    int32_t p = in.index[i == 0 ? in.count - 1 : i - 1], q = in.index[i];
    const float* pu = in.uv[i == 0 ? in.count - 1 : i - 1];
    const float* qu = in.uv[i];
    // A point exactly at the level counts as above, so land that just touches the sea is not cut.
    bool pAbove = tile->vertices[p][1] >= level, qAbove = tile->vertices[q][1] >= level;
    auto emit = [&](int32_t index, float u, float v) {
      if (index < 0 || tri->count >= TR_TRIANGLE_VERTICES) {
        *overflow = true;
        return;
      }
      tri->index[tri->count] = (uint8_t)index;
      tri->uv[tri->count][0] = u, tri->uv[tri->count][1] = v;
      tri->count++;
    };
    if (pAbove != qAbove) {
      const int32_t* P = tile->vertices[p];
      const int32_t* Q = tile->vertices[q];
      // The heights cannot be equal here, as just one end is below the level. From -100 to 300
      // with level 0, t is 0.25.
      double t = (double)(level - P[1]) / (double)(Q[1] - P[1]);
      int32_t c[3] = {(int32_t)(P[0] + (Q[0] - P[0]) * t), level, (int32_t)(P[2] + (Q[2] - P[2]) * t)};
      // Its normal comes from the end below the sea.
      int32_t below = pAbove ? q : p;
      float normal[3];
      memcpy(normal, tile->normals[below], sizeof normal);
      const float* bu = pAbove ? qu : pu;
      const float* au = pAbove ? pu : qu;
      const int32_t* B = tile->vertices[below];
      const int32_t* A = tile->vertices[pAbove ? p : q];
      // Measured from the lower end, so it equals t when P is the lower one and 1 - t otherwise,
      // up to rounding.
      float f = (float)(level - B[1]) / (float)(A[1] - B[1]);
      // The crossing is added before q, which keeps the points in winding order. Triangles sharing
      // a cut edge each add their own vertex for it.
      emit(addVertex(tile, c, normal), bu[0] + (au[0] - bu[0]) * f, bu[1] + (au[1] - bu[1]) * f);
      cut = true;
    }
    if (qAbove) emit(q, qu[0], qu[1]);
  }
  if (tri->count == 0) tri->count = 0;  // nothing above the sea: the triangle is not drawn
  (void)cut;
}

}  // namespace

// The result depends on the order of the pair: own 1 beside 2 gives 6, while own 2 beside 1 gives
// plain 2, so one side of a border carries the transition. Types outside 0..5 give 0.
int32_t trTransitionTexture(int32_t own, int32_t other) {
  if (own < 0 || own > 5 || other < 0 || other > 5) return 0;
  return kTransition[own][other];
}

// Builds the five vertices and four triangles of a cell, clipped at the sea. The caller must have
// moved terr onto the cell with placeTerr, as all heights are relative to its y; tiles and map
// must be loaded.
void trBuildCellBatch(TerrainTile* tile, SceneNode* terr) {
  TileState& s = *gTiles;
  s.batchBuilds++;
  int32_t cx = s.centreX + tile->dx, cz = s.centreZ + tile->dz;
  int32_t nodeY = terr->position.y;
  tile->vertexCount = 0;
  memset(tile->light, 0, sizeof tile->light);
  memset(tile->clipped, 0, sizeof tile->clipped);
  // Heights of the five points relative to the node (its y the centre height).
  const int32_t codes[5] = {mapByte(cx, cz, 1), mapByte(cx, cz, 0), mapByte(cx + 1, cz, 0),
                            mapByte(cx + 1, cz + 1, 0), mapByte(cx, cz + 1, 0)};
  int32_t lowest = INT32_MAX, highest = INT32_MIN;
  for (int v = 0; v < 5; v++) {
    // The node's own height is code * code * 64 - 24000, so this leaves the difference: centre
    // code 20 (y 1600) and corner code 30 give 57600 - 25600 = 32000.
    int32_t y = v == 0 ? 0 : codes[v] * codes[v] * 64 - (nodeY + 24000);
    int32_t pos[3] = {kCorner[v][0] * TR_HALF_CELL, y, kCorner[v][1] * TR_HALF_CELL};
    float normal[3];
    if (v == 0) {
      float sum[3] = {0, 0, 0};
      for (int t = 0; t < 4; t++)
        for (int k = 0; k < 3; k++) sum[k] += triangleNormal(cx, cz, t)[k];
      for (int k = 0; k < 3; k++) normal[k] = sum[k] / (4 * 16384.0f);
    } else {
      // A corner on the + side is the grid point of the next cell, matching how the corner codes
      // above are read.
      cornerNormal(cx + (kCorner[v][0] > 0), cz + (kCorner[v][1] > 0), normal);
    }
    addVertex(tile, pos, normal);
    lowest = std::min(lowest, y);
    highest = std::max(highest, y);
  }
  // Set before the early returns, so sea and land cells are not built again on every draw.
  tile->built = 1;
  // Even the highest point is below sea level 0, so no triangle is set up.
  if ((int64_t)highest + nodeY < 0) {
    tile->kind = TILE_SEA;
    return;
  }
  // The remainder keeps the value a valid row of kTransition: 13 becomes 1.
  uint8_t own = (uint8_t)((mapByte(cx, cz, 3) & 0xF) % 6);
  // The neighbour across each triangle's outer edge, in triangle order: +z, -z, +x, -x.
  const int32_t across[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
  uint32_t cellColor = gTerrainColors ? gTerrainColors[mapByte(cx, cz, 2)] : 0x3C7846;
  for (int t = 0; t < 4; t++) {
    uint8_t other = (uint8_t)((mapByte(cx + across[t][0], cz + across[t][1], 3) & 0xF) % 6);
    tile->textures[t] = kTransition[own][other];
    TileTriangle& tri = tile->triangles[t];
    tri.count = 3;
    for (int k = 0; k < 3; k++) {
      tri.index[k] = kTriangle[t][k];
      tri.uv[k][0] = kTriangleUv[t][k][0], tri.uv[k][1] = kTriangleUv[t][k][1];
    }
    const int16_t* n = triangleNormal(cx, cz, t);
    memcpy(tri.normal, n, sizeof tri.normal);
    // A small y in the normal means a steep slope, which takes the fixed steep colour in place of
    // the cell's.
    tri.color = n[1] < TR_STEEP_NORMAL_Y ? (uint32_t)TR_STEEP_COLOR : cellColor;
  }
  if ((int64_t)lowest + nodeY >= 0) {
    tile->kind = TILE_LAND;
    return;
  }
  tile->kind = TILE_COAST;
  bool overflow = false;
  for (int t = 0; t < 4; t++) {
    int32_t before = tile->vertexCount;
    // Sea level 0 lies at -nodeY in heights relative to the node.
    clipAtSea(tile, &tile->triangles[t], -nodeY, &overflow);
    // A triangle wholly under the sea adds no vertex, so the count test is needed to mark it too.
    tile->clipped[t] = tile->vertexCount != before || tile->triangles[t].count < 3;
  }
  if (overflow) apPrint(gConsoleChannel1, "\nVertex Overflow");
}

// ---------------------------------------------------------------- interface

int trLoadTiles(int32_t base, int32_t rings) {
  // Returns 1, or 0 with nothing loaded when the node TERR or the memory is not there; the old
  // state is gone in either case.
  trFreeTiles();
  SceneNode* terr = obFindNode("TERR");
  if (!terr) return 0;
  TileState* s = (TileState*)utAlloc(sizeof(TileState));
  if (!s) return 0;
  memset(s, 0, sizeof *s);
  gTiles = s;
  s->rings = rings < 0 ? 0 : rings > TR_MAX_RINGS ? TR_MAX_RINGS : rings;
  s->terr = terr;
  terr->radius = TR_CELL_SIZE;
  // Hidden by default; drawCell shows the node only while it draws a cell, since this one node
  // stands in for all of them.
  terr->flags |= OB_NODE_EARLY_HOOK | OB_NODE_HOOK_TEXTURE | OB_NODE_HIDDEN;
  s->range = s->rings * terr->radius;
  s->rangeFactor = 3 * base;
  // Fewer rings than the maximum leave part of the table over; this mark makes the loops skip
  // those tiles.
  for (TerrainTile& t : s->tiles) t.distance = TR_UNUSED_DISTANCE;
  int32_t k = 0;
  // Fills (2 x rings + 1) squared tiles, 25 for two rings.
  for (int32_t dx = -s->rings; dx <= s->rings; dx++)
    for (int32_t dz = -s->rings; dz <= s->rings; dz++) {
      s->tiles[k].dx = dx, s->tiles[k].dz = dz;
      s->tiles[k].distance = cellDistance(dx, dz);
      k++;
    }
  // Farthest first, so that nearer cells are drawn over farther ones.
  std::stable_sort(s->tiles, s->tiles + TR_TILES,
                   [](const TerrainTile& a, const TerrainTile& b) { return a.distance > b.distance; });
  for (auto& row : s->tileAt)
    for (int32_t& v : row) v = 0;
  // Comes after the sort because tileAt stores positions in the sorted table.
  for (int32_t i = 0; i < TR_TILES; i++)
    if (s->tiles[i].distance != TR_UNUSED_DISTANCE)
      s->tileAt[s->tiles[i].dx + TR_MAX_RINGS][s->tiles[i].dz + TR_MAX_RINGS] = i;
  for (int32_t i = 0; i < LISTS; i++) s->head[i] = s->tail[i] = -1;
  for (int32_t i = 0; i < TR_ENTRIES; i++) {
    s->entries[i] = TileEntry{NO_TILE, 0, 0, 0, 0, nullptr, i + 1 < TR_ENTRIES ? i + 1 : -1, -1, -1};
  }
  s->freeHead = 0;
  return 1;
}

int trFreeTiles() {
  if (!gTiles) return 0;
  // Clears the flags so a later load can register the nodes again. Registered nodes must still
  // exist at this point, as they are written to.
  for (TileEntry& e : gTiles->entries)
    if (e.node) e.node->flags &= ~OB_NODE_REGISTERED;
  utFree(gTiles);
  gTiles = nullptr;
  return 0;
}

int trHasTiles() { return gTiles != nullptr; }
int32_t trTerrainRange() { return gTiles ? gTiles->range : 0; }
const TerrainTile* trTile(int32_t k) { return gTiles && k >= 0 && k < TR_TILES ? &gTiles->tiles[k] : nullptr; }
const TerrainTile* trDrawingTile() { return gTiles ? gTiles->drawing : nullptr; }
TerrainTile* trDrawingTileForLight() { return gTiles ? gTiles->drawing : nullptr; }
int32_t trUnregisteredCount() { return gTiles ? gTiles->unregistered : 0; }
int32_t trObjectRange(const SceneNode* node) { return gTiles && node ? drawRange(node) : 0; }
// Lists nodes in drawing order, at most max. The tile must come from this table (as trTile returns
// it), because its index is taken by pointer subtraction.
int32_t trTileNodes(const TerrainTile* tile, int32_t facing, SceneNode** out, int32_t max) {
  if (!gTiles || !tile || facing < 0 || facing > 1) return 0;
  int32_t list = 2 * (int32_t)(tile - gTiles->tiles) + facing, n = 0;
  for (int32_t k = gTiles->head[list]; k >= 0 && n < max; k = gTiles->entries[k].next) out[n++] = gTiles->entries[k].node;
  return n;
}

int32_t trBatchBuilds() { return gTiles ? gTiles->batchBuilds : 0; }

const TerrainTile* trTileOf(const SceneNode* node) {
  if (!gTiles || !node) return nullptr;
  // Searches the whole pool. Nodes on the water list belong to no tile and give null.
  for (const TileEntry& e : gTiles->entries)
    if (e.node == node && e.list >= 0 && e.list != WATER_LIST) return &gTiles->tiles[e.tile];
  return nullptr;
}

// Shows the node and files it at once instead of waiting for the scan; a node out of range is
// dropped again straight away.
void trAddObject(SceneNode* node) {
  if (!gTiles || !node) return;
  node->flags &= ~OB_NODE_HIDDEN;
  if (node->flags & OB_NODE_REGISTERED) return;
  registerNode(node);
}

// Attachments are not touched; trDetach clears those.
void trRemoveObject(SceneNode* node) {
  if (!gTiles || !node || !(node->flags & OB_NODE_REGISTERED)) return;
  for (TileEntry& e : gTiles->entries)
    if (e.node == node) {
      releaseEntry(&e);
      return;
    }
  // Reached when the flag is set but no entry holds the node.
  node->flags &= ~OB_NODE_REGISTERED;
}

void trCenterOn(const WorldVector* point) {
  if (!gTiles) return;
  TileState& s = *gTiles;
  s.centre = *point;
  int32_t cx = point->x >> TR_CELL_SHIFT, cz = point->z >> TR_CELL_SHIFT;
  // The exact point is stored on each call, but the full rebuild waits for a new cell. The centred
  // flag forces it the first time, when a centre in cell (0, 0) would look unchanged.
  if (s.centred && cx == s.centreX && cz == s.centreZ) return;
  s.centred = true;
  s.centreX = cx, s.centreZ = cz;
  refresh();
}

void trGetCenter(WorldVector* out) {
  if (gTiles) *out = gTiles->centre;
}

// Needed after the map changes under an unmoved centre, since built triangles keep their old
// heights.
void trRefreshTiles() {
  if (gTiles) refresh();
}

// Spreads the upkeep over calls: ten scanned nodes, the cells around the centre and two more tiles
// in turn.
void trUpdateTiles() {
  if (!gTiles) return;
  TileState& s = *gTiles;
  moveAttachments();
  trScanWorld(10);
  static const int8_t kNear[9][2] = {{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
  // Offsets beyond the loaded rings are skipped, because tileAt would give tile 0 for them.
  for (const auto& o : kNear)
    if (std::abs(o[0]) <= s.rings && std::abs(o[1]) <= s.rings) refileTile(s.tileAt[o[0] + TR_MAX_RINGS][o[1] + TR_MAX_RINGS]);
  for (int i = 0; i < 2; i++) {
    refileTile(s.roundRobin);
    s.roundRobin = (s.roundRobin + 1) % TR_TILES;
  }
  checkWater();
}

// Visits at most n nodes from where the last call stopped, going round the world list, and
// registers those near enough to be drawn.
void trScanWorld(int32_t n) {
  if (!gTiles) return;
  TileState& s = *gTiles;
  SceneModel* model = s.scanModel ? (SceneModel*)obRefGet(s.scanModel) : nullptr;
  // A model unlinked since the last call ends the scan's place: start again.
  if (model && model->link != s.scanModel) model = nullptr;
  SceneNode* node = model && s.scanNode ? (SceneNode*)((uint8_t*)model + s.scanNode) : nullptr;
  for (int32_t visited = 0; visited < n && gWorldList; visited++) {
    if (!node) {
      model = model ? obNextModel(model) : gWorldList;
      if (!model) model = gWorldList;
      node = obFirstNode(model);
      // An empty model still counts as a visit, so a world without nodes cannot keep the loop
      // running.
      if (!node) continue;
    }
    if (!(node->flags & (OB_NODE_HIDDEN | OB_NODE_REGISTERED | OB_NODE_NEVER_DRAWN)) && node != s.terr) {
      // A cheap box test; placeObject then checks the true distance. With range 100, an offset of
      // (80, 80, 0) passes here but is dropped there at 113.
      int32_t range = drawRange(node);
      if (std::abs((int64_t)node->position.x - s.centre.x) <= range &&
          std::abs((int64_t)node->position.y - s.centre.y) <= range &&
          std::abs((int64_t)node->position.z - s.centre.z) <= range)
        registerNode(node);
    }
    // Null after a model's last node, which sends the next pass to the following model.
    node = obSibling(node);
  }
  s.scanModel = model ? model->link : 0;
  s.scanNode = node ? (int32_t)((uint8_t*)node - (uint8_t*)model) : 0;
}

// Moves the scan off a model it stands on. Call it while the model is still linked, as the next
// one is read from it.
void trSkipModel(SceneModel* model) {
  if (!gTiles || !model || gTiles->scanModel != model->link) return;
  SceneModel* next = obNextModel(model);
  gTiles->scanModel = next ? next->link : 0;
  gTiles->scanNode = 0;
}

// Keeps the scan from registering the nodes; entries already filed stay on their lists.
int obHideObject(SceneModel* model) {
  for (SceneNode* n = obFirstNode(model); n; n = obSibling(n)) n->flags |= OB_NODE_HIDDEN;
  return 0;
}

namespace {

void placeTerr(const TerrainTile& t) {
  TileState& s = *gTiles;
  int32_t cx = s.centreX + t.dx, cz = s.centreZ + t.dz;
  s.terr->position.x = (int32_t)((uint32_t)cx << TR_CELL_SHIFT) | 0x40000;
  s.terr->position.z = (int32_t)((uint32_t)cz << TR_CELL_SHIFT) | 0x40000;
  s.terr->position.y = trCodeHeight(mapByte(cx, cz, 1));
}

// Mode 0 draws the whole list; the other modes filter by kind or by height against level.
void drawList(int32_t list, Camera* c, int32_t level, int mode) {
  TileState& s = *gTiles;
  for (int32_t k = s.head[list]; k >= 0; k = s.entries[k].next) {
    const TileEntry& e = s.entries[k];
    SceneNode* n = e.node;
    if (mode == 1 && (n->kind != OB_KIND_FIRST_SOLID || n->position.y >= level)) continue;  // lower solids
    if (mode == 2 && n->position.y >= level) continue;                                    // lower
    if (mode == 3 && n->position.y < level) continue;                                     // upper
    if (mode == 4 && n->kind != OB_KIND_FIRST_SOLID) continue;                            // map: kind 7
    obDrawObject(e.distance, c, n);
  }
}

void drawCell(TerrainTile& t, Camera* c) {
  TileState& s = *gTiles;
  placeTerr(t);
  s.drawing = &t;
  // Must follow placeTerr, whose height the vertices are measured from.
  if (!t.built) trBuildCellBatch(&t, s.terr);
  if (t.kind == TILE_LAND || t.kind == TILE_COAST) {
    s.terr->flags &= ~OB_NODE_HIDDEN;
    // Dividing by 4096 makes the distance coarse: an offset of 10000 counts as 2 x 4096 = 8192.
    int64_t x = ((int64_t)s.terr->position.x - s.centre.x) / 4096, y = ((int64_t)s.terr->position.y - s.centre.y) / 4096,
            z = ((int64_t)s.terr->position.z - s.centre.z) / 4096;
    int32_t distance = (int32_t)(std::sqrt((double)(x * x + y * y + z * z)) * 4096);
    obDrawObject(distance, c, s.terr);
  }
  s.terr->flags |= OB_NODE_HIDDEN;
  s.drawing = nullptr;
}

}  // namespace

// Draws the sea square under sea and coast cells. Land cells need none, as no part of them is
// below height 0.
void trDrawTerrain(Camera* c) {
  if (!gTiles || !trHasMaps()) return;
  TileState& s = *gTiles;
  int32_t range = (c->flags & CAM_MAP_MODE) ? trGetDetail() : TR_MAX_DETAIL;
  for (TerrainTile& t : s.tiles) {
    if (t.distance == TR_UNUSED_DISTANCE || t.distance > range) continue;
    placeTerr(t);
    if (!t.built) trBuildCellBatch(&t, s.terr);
    if (t.kind == TILE_LAND) continue;
    // The sea square lies at height 0 under the cell.
    WorldVector r = {s.terr->position.x - c->position.x, -c->position.y, s.terr->position.z - c->position.z};
    int32_t shift = obVectorShift(&r, TR_CELL_SIZE);
    // The added cell size keeps squares whose middle is just behind the camera but which still
    // reach into view.
    int64_t depth = (int64_t)TR_CELL_SIZE + obDepthAlong(&r, c->matrix, shift);
    if (depth <= 0 || obLateralExtent(&r, c->matrix, shift) > depth + TR_CELL_SIZE / 2) continue;
    c->flags |= CAM_CLIP;
    s.drawing = &t;
    rnDrawGroundQuad(s.terr, c);
    s.drawing = nullptr;
  }
}

void trDrawLowerLayer(int32_t level, Camera* c) {
  if (!gTiles) return;
  TileState& s = *gTiles;
  for (int32_t k = s.head[WATER_LIST]; k >= 0; k = s.entries[k].next) obDrawObject(s.entries[k].distance, c, s.entries[k].node);
  int32_t detail = trGetDetail();
  // For each tile, nodes on slopes turned away go first, then the ground that may cover them, then
  // nodes on slopes facing the centre. Beyond the detail range only the nodes are drawn.
  for (int32_t i = 0; i < TR_TILES; i++) {
    TerrainTile& t = s.tiles[i];
    if (t.distance == TR_UNUSED_DISTANCE) continue;
    drawList(2 * i, c, level, 1);
    if (trHasMaps() && t.distance < detail) drawCell(t, c);
    drawList(2 * i + 1, c, level, 2);
  }
}

// Completes trDrawLowerLayer: given the same level, its mode 2 and this mode 3 split each facing
// list with no node left out or drawn twice.
void trDrawTileObjects(int32_t level, Camera* c) {
  if (!gTiles) return;
  for (int32_t i = 0; i < TR_TILES; i++)
    if (gTiles->tiles[i].distance != TR_UNUSED_DISTANCE) drawList(2 * i + 1, c, level, 3);
}

void trDrawMapLayer(Camera* c) {
  if (!gTiles) return;
  TileState& s = *gTiles;
  for (int32_t k = s.head[WATER_LIST]; k >= 0; k = s.entries[k].next) obDrawObject(s.entries[k].distance, c, s.entries[k].node);
  for (int32_t i = 0; i < TR_TILES; i++) {
    TerrainTile& t = s.tiles[i];
    if (t.distance == TR_UNUSED_DISTANCE || t.distance > trGetDetail()) continue;
    drawList(2 * i, c, 0, 4);
    if (trHasMaps()) drawCell(t, c);
    drawList(2 * i + 1, c, 0, 0);
  }
}

// Returns 1 when the point is behind or on the polygon's plane, and 0 in front or when there is no
// polygon or vertex data.
int trPlaneSide(const WorldVector* point, SceneNode* node, ModelPolygon* polygon) {
  if (!polygon || polygon->count == 0 || !obWorkVertices(node)) return 0;
  // The polygon's first vertex serves as the known point on the plane.
  const int32_t* q = obWorkVertices(node) + 3 * (obPolyIndices(polygon)[0] & OB_INDEX_MASK);
  int64_t v[3] = {(int64_t)point->x - (q[0] + (int64_t)node->position.x),
                  (int64_t)point->y - (q[1] + (int64_t)node->position.y),
                  (int64_t)point->z - (q[2] + (int64_t)node->position.z)};
  while (v[0] != (int16_t)v[0] || v[1] != (int16_t)v[1] || v[2] != (int16_t)v[2]) v[0] >>= 1, v[1] >>= 1, v[2] >>= 1;
  // The three parts were halved together until they fit 16 bits, so the direction roughly holds:
  // (100000, 50, 0) becomes (25000, 12, 0). Only the sign of the product matters.
  int64_t d = v[0] * polygon->normal[0] + v[1] * polygon->normal[1] + v[2] * polygon->normal[2];
  return d <= 0;
}

// Clears the node in both roles. Call it before the node goes away, because moveAttachments
// follows both pointers.
void trDetach(SceneNode* node) {
  if (!gTiles || !node) return;
  for (TileState::Attachment& a : gTiles->attachments)
    if (a.node == node || a.anchor == node) a = TileState::Attachment{};
}

void trAttach(SceneNode* node, SceneNode* anchor, int32_t x, int32_t y, int32_t z) {
  if (!gTiles || !node || !anchor) return;
  // A node has one anchor at a time, so an earlier attachment is replaced. If no slot is free,
  // nothing is attached.
  for (TileState::Attachment& a : gTiles->attachments)
    if (a.node == node) a = TileState::Attachment{};
  for (TileState::Attachment& a : gTiles->attachments)
    if (!a.node) {
      a = TileState::Attachment{node, anchor, WorldVector{x, y, z}};
      return;
    }
}

SceneNode* trFindAttached(const SceneNode* anchor) {
  if (!gTiles) return nullptr;
  // With several nodes on one anchor, the one in the highest slot is returned.
  for (int32_t i = TR_ATTACHMENTS - 1; i >= 0; i--)
    if (gTiles->attachments[i].node && gTiles->attachments[i].anchor == anchor) return gTiles->attachments[i].node;
  return nullptr;
}
