// Reading GSC1 members. A member is big-endian: a 36-byte header, 74-byte
// node records, 40-byte polygon records followed by 16-bit vertex indices,
// and vertex blocks of 8 bytes plus 12 per vertex, linked by byte offsets
// from the start of the member (-1 = none). The member is walked twice: the
// first walk checks every record and sizes the instance, the second writes
// it. Records may not overlap and each is reached once only, which also rules
// out cycles; trees and node nesting are bounded in depth, so every later
// walk can recurse.
#include "scene/model.h"

#include "scene/draw_2d.h"
#include "scene/shading.h"
#include "scene/texture_set.h"

#include "core/alloc.h"
#include "core/byteorder.h"
#include "core/pack.h"
#include "core/console.h"

#include <cstddef>
#include <cstring>

namespace {

enum {
  FILE_HEADER = 36,
  FILE_NODE = 74,
  FILE_POLYGON = 40,
  FILE_VERTEX_BLOCK = 8,
};

enum TaskKind { TASK_NODE, TASK_POLYGON };

// A record still to visit, and where its converted offset goes.
struct Task {
  int32_t kind;
  int32_t at;          // offset in the member
  int32_t patch;       // offset in the instance of the link to fill, 0 = none
  int32_t base;        // the link counts from here (the block or the polygon)
  int32_t vertexCount;  // of the node whose tree this polygon belongs to
  int32_t depth;        // front and back links, or child links, above it
};

struct Walk {
  const uint8_t* src;
  uint32_t size;
  const char* name;
  uint8_t* seen;  // one bit per member byte: a record holds it
  Task* stack;
  int32_t depth, capacity;
  // Sizing (first walk) and writing (second walk, out set).
  uint8_t* out;
  int32_t nodes;     // nodes so far
  int32_t dataSize;  // bytes of polygons and vertex blocks so far
  int32_t dataStart;  // offset of the first polygon or vertex block
};

int32_t s32(const Walk& w, int32_t at) { return (int32_t)utGetBE32(w.src + at); }
int16_t s16(const Walk& w, int32_t at) { return (int16_t)utGetBE16(w.src + at); }

bool refuse(const Walk& w, const char* why, int32_t at) {
  apPrint(gConsoleChannel1, "\nModel %.20s refused: %s at %d", w.name, why, at);
  return false;
}

// A record of bytes bytes at offset at lies inside the member and shares no
// byte with a record reached before.
bool claim(Walk& w, int32_t at, int64_t bytes, const char* what) {
  if (at < 0 || (int64_t)at + bytes > (int64_t)w.size) return refuse(w, what, at);
  for (int64_t i = at; i < at + bytes; i++)
    if (w.seen[i >> 3] & (1 << (i & 7))) return refuse(w, "record reached twice or overlapping", at);
  for (int64_t i = at; i < at + bytes; i++) w.seen[i >> 3] |= (uint8_t)(1 << (i & 7));
  return true;
}

bool push(Walk& w, int32_t kind, int32_t link, int32_t patch, int32_t base, int32_t vertexCount, int32_t depth) {
  if (link == -1) return true;
  if (link < 0 || (uint32_t)link >= w.size) return refuse(w, "offset outside the member", link);
  if (depth > (kind == TASK_NODE ? OB_MAX_NODE_DEPTH : OB_MAX_TREE_DEPTH)) return refuse(w, "nested too deep", link);
  if (w.depth == w.capacity) return refuse(w, "too many links", link);
  w.stack[w.depth++] = {kind, link, patch, base, vertexCount, depth};
  return true;
}

void putLink(Walk& w, const Task& t, int32_t target) {
  if (w.out && t.patch) {
    int32_t value = target - t.base;
    memcpy(w.out + t.patch, &value, 4);
  }
}

// The node's vertex block: checked, and written when writing. Returns the
// instance offset of the block (0 for none) through blockAt.
bool vertexBlock(Walk& w, int32_t at, int32_t* vertexCount, int32_t* blockAt) {
  *vertexCount = 0;
  *blockAt = 0;
  if (at == -1) return true;
  if (at < 0 || (int64_t)at + FILE_VERTEX_BLOCK > (int64_t)w.size) return refuse(w, "vertex block outside the member", at);
  int32_t count = s16(w, at + 2);
  if (count < 0 || count > OB_MAX_NODE_VERTICES) return refuse(w, "vertex count out of range", at);
  if (!claim(w, at, FILE_VERTEX_BLOCK + 12 * count, "vertex block outside the member")) return false;
  *vertexCount = count;
  *blockAt = w.dataStart + w.dataSize;
  if (w.out) {
    VertexBlock* b = (VertexBlock*)(w.out + *blockAt);
    b->count = (int16_t)count;
    b->workCount = (int16_t)count;
    int32_t* v = (int32_t*)(b + 1);
    for (int32_t i = 0; i < 3 * count; i++) v[i] = s32(w, at + FILE_VERTEX_BLOCK + 4 * i);
  }
  w.dataSize += FILE_VERTEX_BLOCK + 12 * count;
  return true;
}

bool visitNode(Walk& w, const Task& t) {
  int32_t at = t.at;
  if (!claim(w, at, FILE_NODE, "node outside the member")) return false;
  if (!memchr(w.src + at + 6, 0, OB_NODE_NAME_SIZE)) return refuse(w, "node name not terminated", at);
  int32_t self = (int32_t)sizeof(SceneModel) + w.nodes * (int32_t)sizeof(SceneNode);
  w.nodes++;
  putLink(w, t, self);
  int32_t vertexCount, blockAt;
  if (!vertexBlock(w, s32(w, at + 38), &vertexCount, &blockAt)) return false;
  SceneNode* n = w.out ? (SceneNode*)(w.out + self) : nullptr;
  if (n) {
    n->flags = utGetBE32(w.src + at) & ~(uint32_t)OB_NODE_RUNTIME_FLAGS;
    n->reserved = w.src[at + 4];
    n->kind = (int8_t)w.src[at + 5];
    memcpy(n->name, w.src + at + 6, OB_NODE_NAME_SIZE);
    n->position = {s32(w, at + 14), s32(w, at + 18), s32(w, at + 22)};
    n->radius = s32(w, at + 26);
    n->vertices = blockAt;
    n->lodDistance = s32(w, at + 50);
    n->self = self;
  }
  // Pushed last is visited first: the tree, then the children, then the next sibling.
  int32_t field = self + (int32_t)offsetof(SceneNode, sibling);
  if (!push(w, TASK_NODE, s32(w, at + 42), field, 0, 0, t.depth)) return false;
  field = self + (int32_t)offsetof(SceneNode, child);
  if (!push(w, TASK_NODE, s32(w, at + 54), field, 0, 0, t.depth + 1)) return false;
  field = self + (int32_t)offsetof(SceneNode, tree);
  return push(w, TASK_POLYGON, s32(w, at + 30), field, 0, vertexCount, 0);
}

bool visitPolygon(Walk& w, const Task& t) {
  int32_t at = t.at;
  if (at > (int32_t)w.size - FILE_POLYGON) return refuse(w, "polygon outside the member", at);
  int32_t count = utGetBE16(w.src + at + 2);
  if (!claim(w, at, FILE_POLYGON + 2 * count, "polygon outside the member")) return false;
  for (int32_t i = 0; i < count; i++)
    if ((utGetBE16(w.src + at + FILE_POLYGON + 2 * i) & OB_INDEX_MASK) >= t.vertexCount)
      return refuse(w, "vertex index beyond the node's vertices", at);
  int32_t self = w.dataStart + w.dataSize;
  w.dataSize += obPolyRecordSize(count);
  putLink(w, t, self);
  if (w.out) {
    ModelPolygon* p = (ModelPolygon*)(w.out + self);
    p->flags = w.src[at];
    p->part = w.src[at + 1];
    p->count = (uint16_t)count;
    p->size = s32(w, at + 16);
    for (int i = 0; i < 3; i++) p->normal[i] = s16(w, at + 20 + 2 * i);
    memcpy(&p->color, w.src + at + 26, 4);
    memcpy(&p->shade, w.src + at + 30, 4);
    p->attribute = s16(w, at + 34);
    p->texture = s32(w, at + 36);
    if (p->texture < 0) p->texture = -1;
    uint16_t* index = obPolyIndices(p);
    for (int32_t i = 0; i < count; i++) index[i] = utGetBE16(w.src + at + FILE_POLYGON + 2 * i);
  }
  int32_t n = t.vertexCount, d = t.depth;
  if (!push(w, TASK_POLYGON, s32(w, at + 12), self + (int32_t)offsetof(ModelPolygon, next), self, n, d)) return false;
  if (!push(w, TASK_POLYGON, s32(w, at + 8), self + (int32_t)offsetof(ModelPolygon, back), self, n, d + 1)) return false;
  return push(w, TASK_POLYGON, s32(w, at + 4), self + (int32_t)offsetof(ModelPolygon, front), self, n, d + 1);
}

// One walk over the member from its first node.
bool walkMember(Walk& w) {
  memset(w.seen, 0, (w.size + 7) / 8);
  w.depth = 0;
  w.nodes = 0;
  w.dataSize = 0;
  claim(w, 0, FILE_HEADER, "header");  // no record may lie over the header
  if (!push(w, TASK_NODE, s32(w, 32), (int32_t)offsetof(SceneModel, firstNode), 0, 0, 0)) return false;
  while (w.depth > 0) {
    Task t = w.stack[--w.depth];
    if (!(t.kind == TASK_NODE ? visitNode(w, t) : visitPolygon(w, t))) return false;
  }
  return true;
}

}  // namespace

SceneModel* obConvertModel(const uint8_t* member, uint32_t size, const char* name) {
  Walk w = {};
  w.src = member;
  w.size = size;
  w.name = name;
  if (size < FILE_HEADER) {
    refuse(w, "too short", (int32_t)size);
    return nullptr;
  }
  if (size > OB_MAX_MODEL_BYTES) {
    refuse(w, "too large", 0);
    return nullptr;
  }
  if (utGetBE32(member) != OB_MODEL_MAGIC) {
    refuse(w, "not a GSC1 model", 0);
    return nullptr;
  }
  if (utGetBE32(member + 4) != size) {
    refuse(w, "size field differs from the member size", 4);
    return nullptr;
  }
  // Every visit pushes at most three links, and the records pushed are at
  // least 40 bytes long and never overlap.
  w.capacity = 3 * (int32_t)(size / FILE_POLYGON) + 4;
  w.seen = (uint8_t*)utAlloc((int32_t)((size + 7) / 8));
  w.stack = (Task*)utAlloc(w.capacity * (int32_t)sizeof(Task));
  SceneModel* model = nullptr;
  if (w.seen && w.stack && walkMember(w)) {
    w.dataStart = (int32_t)sizeof(SceneModel) + w.nodes * (int32_t)sizeof(SceneNode);
    // At most about twice the member: every sum here stays far inside 32 bits.
    int32_t total = w.dataStart + w.dataSize;
    model = (SceneModel*)utAlloc(total);
    if (model) {
      w.out = (uint8_t*)model;
      walkMember(w);  // the same walk over checked records: it cannot fail
      model->magic = OB_MODEL_MAGIC;
      model->size = (uint32_t)total;
      memcpy(model->name, name, strnlen(name, OB_MODEL_NAME_SIZE));  // not always terminated
      model->nodeCount = w.nodes;
      SceneNode* nodes = obModelNodes(model);
      // Vertex normals light the 3D client's vertices; the 2D client shades a polygon at a time.
      if (!vwSpanDrawing())
        for (int32_t i = 0; i < w.nodes; i++) obAttachShading(&nodes[i]);
    }
  }
  utFree(w.seen);
  utFree(w.stack);
  return model;
}

SceneModel* obLoadModel(PackFile* models, PackFile* textures, const char* name) {
  uint32_t size = pkMemberSize(models, name);
  uint8_t* member = (uint8_t*)pkLoadMember(models, name);
  if (!member) return nullptr;
  int32_t set = obLoadTextureSet(textures, name);
  SceneModel* model = obConvertModel(member, size, name);
  utFree(member);
  if (model) obBindTextureSet(model, set);
  else obReleaseTextureSet(set);
  return model;
}
