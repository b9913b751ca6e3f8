// Loaded 3D models. A model instance is one block: the header, its nodes in
// look-up order, then their polygons and vertex blocks. Links inside the block
// are byte offsets, never addresses, so a copy of an instance is a block copy
// plus clearing its run-time fields. The run-time fields of a node (grid
// entry, orientation, draw hook, owner, shading, private geometry) are handles
// of records outside the block (scene/refs.h) and belong to one instance only;
// no word of a block holds an address.
#pragma once
#include "scene/refs.h"
#include "scene/transform.h"

#include <cstdint>

struct PackFile;
struct Camera;

enum {
  OB_MODEL_MAGIC = 0x47534331,  // "GSC1"
  OB_MODEL_NAME_SIZE = 20,
  OB_NODE_NAME_SIZE = 8,
  OB_MAX_NODE_VERTICES = 3000,
  OB_INDEX_MASK = 0x7FFF,  // bit 15 of a vertex index is a flag
  // Front and back links above a polygon, and child links above a node, in a
  // loaded model: walks may recurse that deep.
  OB_MAX_TREE_DEPTH = 2048,
  OB_MAX_NODE_DEPTH = 256,
  OB_MAX_MODEL_BYTES = 16 << 20,  // a larger member is refused
};

// Node flags.
enum {
  OB_NODE_WIDE_RANGE = 0x2,       // larger draw range in the terrain draw lists
  OB_NODE_HIDDEN = 0x4,           // not drawn, not queried
  OB_NODE_DETACHED = 0x8,         // record allocated apart from the image
  OB_NODE_FREE_LIST = 0x10,       // kept in the grid's free list
  OB_NODE_REGISTERED = 0x40,      // in the terrain draw lists
  OB_NODE_BOX = 0x80,             // height queries treat it as a box of half size = radius
  OB_NODE_DRAWN = 0x200,          // set each time it is drawn
  OB_NODE_PRIVATE_TREE = 0x800,   // drawn from a private polygon copy
  OB_NODE_UNLIT = 0x1000,
  OB_NODE_NEVER_DRAWN = 0x2000,
  OB_NODE_EXTRA = 0x4000,         // owns an extra allocation freed with it
  OB_NODE_AIRCRAFT = 0x10000,
  OB_NODE_GUN_STATION = 0x20000,
  OB_NODE_GROUND_OBJECT = 0x40000,
  OB_NODE_PROJECTILE = 0x80000,
  OB_NODE_EARLY_HOOK = 0x100000,  // the draw hook runs before view culling
  OB_NODE_HOOK_TEXTURE = 0x400000,
  OB_NODE_GLINT = 0x800000,
  OB_NODE_IN_GRID = 0x1000000,
  // Flags that claim run-time ownership; a model file never sets them.
  OB_NODE_RUNTIME_FLAGS = OB_NODE_DETACHED | OB_NODE_REGISTERED | OB_NODE_PRIVATE_TREE |
                          OB_NODE_EXTRA | OB_NODE_IN_GRID,
};

// Node kinds: below 0 water objects, 0..6 flat, 7 and above solid.
enum { OB_KIND_FIRST_SOLID = 7 };

// Polygon flags.
enum {
  OB_POLY_GROUND_TEST = 0x1,  // a plane of the height queries
  OB_POLY_DOUBLE_SIDED = 0x2,
  OB_POLY_NO_HIT_A = 0x4,  // 0x4 and 0x8: left out of segment hit tests
  OB_POLY_NO_HIT_B = 0x8,
};

// One polygon, followed by its vertex indices. The tree links are byte
// offsets counted from this polygon (0 = none), so a tree reads the same in
// the image and in a private copy.
struct ModelPolygon {
  uint8_t flags;
  uint8_t part;
  uint16_t count;  // vertex indices that follow the record
  int32_t front;   // subtree on the side the normal points to
  int32_t back;
  int32_t next;    // next coplanar polygon
  int32_t size;    // drawn while not below the drawing threshold; negative = hidden
  int16_t normal[3];  // unit normal, 14 fraction bits
  int16_t attribute;
  uint32_t color;  // base colour, bytes as stored
  uint32_t shade;  // shaded colour, bytes as stored
  int32_t texture;  // offset of the texture-coordinate record in the model's texture set; negative: none
};
static_assert(sizeof(ModelPolygon) == 40, "polygon records are 40 bytes before their indices");

// The vertices of a node, relative to its position.
struct VertexBlock {
  int16_t workCount;  // vertices in use in the working array
  int16_t count;
  int32_t spare;
};
static_assert(sizeof(VertexBlock) == 8, "vertex blocks are 8 bytes before their vertices");

// Shared by a node and all its descendants.
struct OrientationRecord {
  int16_t dirty;  // the matrix must be rebuilt from the angles
  AngleTriple angles;
  int16_t matrix[9];
};

// Installed on a node by another module; the rest of the record is the installer's.
struct NodeHook {
  void (*draw)(struct SceneNode* node, Camera* camera);
};

// Vertex normals of a node, shared by the copies of its instance: 16 bytes,
// then 3 floats a vertex (unit length).
struct ShadingRecord {
  int32_t useCount;
  int32_t vertexCount;
  int32_t textureSet;  // 1 + the model's texture-set cache entry, 0 = untextured
  int32_t spare;
};
static_assert(sizeof(ShadingRecord) == 16, "shading records are 16 bytes before their normals");
inline float* obShadingNormals(ShadingRecord* r) { return (float*)(r + 1); }

struct SceneNode {
  uint32_t flags;
  uint8_t reserved;
  int8_t kind;
  char name[OB_NODE_NAME_SIZE];  // NUL-terminated
  int16_t spare;
  WorldVector position;  // world units
  int32_t radius;
  // Offsets in the instance block, 0 = none.
  int32_t tree;      // root polygon of the image's tree
  int32_t vertices;  // vertex block
  int32_t sibling;
  int32_t child;     // first child: the next level of detail
  int32_t lodDistance;
  int32_t self;      // this node's own offset: the way back to its instance
  // Run-time fields, 0 in a loaded or copied instance.
  int32_t gridEntry;        // 1 + the node's entry in the spatial grid's pool
  int32_t orientation;      // handle of an OrientationRecord shared with the descendants
  int32_t hook;             // handle of a NodeHook
  int32_t owner;            // handle of a ground object or a plane record
  int32_t shading;          // handle of a ShadingRecord, shared by copies (use count)
  int32_t privateTree;      // handle of the private polygon copy (OB_NODE_PRIVATE_TREE)
  int32_t extra;            // handle of the extra allocation (OB_NODE_EXTRA)
  int32_t privateVertices;  // handle of a private copy of the working vertices
};
static_assert(sizeof(SceneNode) == 88, "node records hold 32-bit words only");

struct SceneModel {
  uint32_t magic;
  uint32_t size;  // bytes of the whole block
  char name[OB_MODEL_NAME_SIZE];  // the member name, not always terminated
  int32_t firstNode;  // offset of the first top-level node, 0 = none
  int32_t nodeCount;  // nodes stored right after this header, in look-up order
  int32_t next;       // handle of the next instance on the world list, 0 at the end
  int32_t link;       // this instance's own handle while it is on the world list
  int32_t textureSet;  // handle of the texture set it holds a use of, 0 = untextured
};
static_assert(sizeof(SceneModel) == 48, "instance headers hold 32-bit words only");

// The newest instance on the world list; the list goes on through obNextModel.
extern SceneModel* gWorldList;
inline SceneModel* obNextModel(const SceneModel* m) { return (SceneModel*)obRefGet(m->next); }

// Navigation.
inline SceneNode* obModelNodes(SceneModel* m) { return (SceneNode*)(m + 1); }
inline SceneNode* obFirstNode(SceneModel* m) {
  return m->firstNode ? (SceneNode*)((uint8_t*)m + m->firstNode) : nullptr;
}
inline SceneModel* obNodeModel(const SceneNode* n) { return (SceneModel*)((uint8_t*)n - n->self); }
inline SceneNode* obNodeAt(const SceneNode* n, int32_t offset) {
  return offset ? (SceneNode*)((uint8_t*)obNodeModel(n) + offset) : nullptr;
}
inline SceneNode* obSibling(const SceneNode* n) { return obNodeAt(n, n->sibling); }
inline SceneNode* obChild(const SceneNode* n) { return obNodeAt(n, n->child); }
// The records behind a node's run-time handles (null for none).
inline OrientationRecord* obOrientation(const SceneNode* n) { return (OrientationRecord*)obRefGet(n->orientation); }
inline NodeHook* obNodeHook(const SceneNode* n) { return (NodeHook*)obRefGet(n->hook); }
inline void* obNodeOwner(const SceneNode* n) { return obRefGet(n->owner); }
inline ShadingRecord* obShading(const SceneNode* n) { return (ShadingRecord*)obRefGet(n->shading); }
// The image's own tree, also while a private copy is drawn.
inline ModelPolygon* obImageTree(const SceneNode* n) {
  return n->tree ? (ModelPolygon*)((uint8_t*)obNodeModel(n) + n->tree) : nullptr;
}
// The tree drawn and queried: the private copy while there is one.
inline ModelPolygon* obPolygonTree(const SceneNode* n) {
  if (n->privateTree) return (ModelPolygon*)obRefGet(n->privateTree);
  return obImageTree(n);
}
inline VertexBlock* obVertexBlock(const SceneNode* n) {
  return n->vertices ? (VertexBlock*)((uint8_t*)obNodeModel(n) + n->vertices) : nullptr;
}
// The image's vertices (3 words each), or null.
inline int32_t* obImageVertices(const SceneNode* n) {
  VertexBlock* b = obVertexBlock(n);
  return b ? (int32_t*)(b + 1) : nullptr;
}
// The working vertices: a private copy, else the image's.
inline int32_t* obWorkVertices(const SceneNode* n) {
  return n->privateVertices ? (int32_t*)obRefGet(n->privateVertices) : obImageVertices(n);
}
inline ModelPolygon* obPolyLink(const ModelPolygon* p, int32_t offset) {
  return offset ? (ModelPolygon*)((uint8_t*)p + offset) : nullptr;
}
inline ModelPolygon* obPolyFront(const ModelPolygon* p) { return obPolyLink(p, p->front); }
inline ModelPolygon* obPolyBack(const ModelPolygon* p) { return obPolyLink(p, p->back); }
inline ModelPolygon* obPolyNext(const ModelPolygon* p) { return obPolyLink(p, p->next); }
inline uint16_t* obPolyIndices(const ModelPolygon* p) { return (uint16_t*)(p + 1); }
// Bytes of a polygon record with count indices, rounded up to 4.
inline int32_t obPolyRecordSize(int32_t count) { return (40 + 2 * count + 3) & ~3; }

// Converts a GSC1 member image (big-endian) into a new instance named name.
// Every offset, count and index is checked before anything is followed: a
// damaged member gives a console line and null. The instance is not linked.
SceneModel* obConvertModel(const uint8_t* member, uint32_t size, const char* name);
// Reads the member name from the model archive and converts it; null when the
// member is missing or damaged. The model's texture set comes from the
// texture archive (null: the scene's); without one it is untextured.
SceneModel* obLoadModel(PackFile* models, PackFile* textures, const char* name);

// A copy of the instance in dest (an earlier copy of the same model, not on
// the world list) or in a new block: visible, unplaced, unoriented, without
// hook, owner or private geometry; shading shared. Null on failure.
SceneModel* obCloneObject(SceneModel* dest, SceneModel* src);
// 1 linked at the head of the world list, 0 when it was on it already (or
// the scene's reference table is full).
int obLinkObject(SceneModel* model);
// Takes the instance off the world list and releases its nodes' run-time
// records (an instance not on the list is left alone). Returns 0.
int obUnlinkObject(SceneModel* model);
// Unlinks, releases the shading records and frees the block. Returns 1.
int obFreeObject(SceneModel* model);
// The first instance on the world list with that name (exact), or null.
SceneModel* obFindObject(const char* name);
// Calls fn for every node of every instance, depth first; stops at the first
// result with non-zero low 16 bits and returns it (else 0).
typedef uint32_t (*ObNodeVisitor)(SceneNode* node, SceneModel* model);
uint32_t obVisitNodes(ObNodeVisitor fn);

// Module start: 1, or 0 when an allocation fails. Shutdown frees every
// instance on the world list and the module's tables; returns 1.
int obInit();
int obShutdown();
