/*
 * Turns the visible polygons of the current node into view-space vertices and passes them to
 * rnDrawPolygon3D. Each drawing path adds the camera-relative offset, rotates into the view and
 * scales the result down. Shapes, terrain tiles and the ground quad take their colour from
 * rnLightVertex, which reads the sun and eye directions last given to rnSetShapeLight; sky meshes
 * bring their own colours. gShape holds those directions and the shared vertex buffer, so one
 * polygon must be drawn before the next is built.
 */
#include "scene/shape.h"

#include "platform/os/pf_time.h"
#include "render/clip.h"
#include "render/primitive.h"
#include "render/texture.h"
#include "render/view_light.h"
#include "scene/draw_object.h"
#include "scene/field_models.h"
#include "scene/materials.h"
#include "scene/terrain_load.h"
#include "scene/terrain_tiles.h"
#include "scene/texture_set.h"
#include "scene/time_of_day.h"

#include <cmath>
#include <cstring>

namespace {

enum { BIND_CLAMP = 0x8000, MAX_POLY = 256 };

struct ShapeState {
  float sun[3] = {0, 1, 0};
  float eye[3] = {0, 1, 0};
  int32_t horizonHidden = 0;
  int32_t cloudsHidden = 0;
  RenderVertex vertices[MAX_POLY];
  RenderVertex scratch[RN_MAX_VERTICES];
  uint32_t skyColors[OB_MAX_NODE_VERTICES];
};
ShapeState gShape;

float clamp01(float v) { return v > 1.0f ? 1.0f : v < 0.0f ? 0.0f : v; }  // NaN becomes 0 below
// A NaN is the one value not equal to itself, so it is caught before the clamp, whose comparisons
// would let it through.
float safe01(float v) { return v == v ? clamp01(v) : 0.0f; }

void unpack(uint32_t c, float out[3]) {
  for (int i = 0; i < 3; i++) out[i] = (float)(c >> (8 * i) & 0xFF) / 255.0f;
}

void normalise(float v[3]) {
  float l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (l > 0) v[0] /= l, v[1] /= l, v[2] /= l;
}

// The rotation of the node drawn: the camera's float matrix, or the
// matrix in use (the camera's times the node's) as floats.
void rotationOf(const Camera* c, const SceneNode* top, float r[9]) {
  if (!top || !obOrientation(top)) {
    memcpy(r, c->floatMatrix, sizeof(float) * 9);
    return;
  }
  for (int i = 0; i < 9; i++) r[i] = (float)c->useMatrix[i] / 16384.0f;
}

void transform(const float r[9], const float v[3], float out[3]) {
  for (int k = 0; k < 3; k++) out[k] = r[3 * k] * v[0] + r[3 * k + 1] * v[1] + r[3 * k + 2] * v[2];
}

int32_t primitiveOf(uint8_t flags) {
  if (flags & RN_POLY_LINE_STRIP) return RN_PRIM_LINE_STRIP;
  if (flags & RN_POLY_OUTLINE) return RN_PRIM_OUTLINE;
  return RN_PRIM_FAN;
}

int32_t clipOf(const Camera* c) { return (c->flags & CAM_CLIP) ? RN_CLIP : 0; }

// L and E of a node: the sun turned into the node's frame, and the
// direction from the node to the camera.
void nodeLight(const Camera* c, const SceneNode* top) {
  // An oriented node gets the integer sun direction turned into its own frame, because the polygon
  // normals are in that frame too; its scale does not matter, as it is normalised afterwards.
  // Without a node or camera the eye direction stays straight up.
  const LightFog* lf = rnGetLightFog();
  float L[3] = {lf->sunVector[0], lf->sunVector[1], lf->sunVector[2]};
  if (top) {
    if (const OrientationRecord* o = obOrientation(top)) {
      WorldVector s = {lf->sunDirection[0], lf->sunDirection[1], lf->sunDirection[2]};
      obToLocal(&s, &s, &o->angles);
      L[0] = (float)s.x, L[1] = (float)s.y, L[2] = (float)s.z;
    }
  }
  normalise(L);
  float E[3] = {0, 1, 0};
  if (c && top) {
    E[0] = (float)c->position.x - (float)top->position.x;
    E[1] = (float)c->position.y - (float)top->position.y;
    E[2] = (float)c->position.z - (float)top->position.z;
    normalise(E);
  }
  rnSetShapeLight(L, E);
}

// Draws the tile's triangles named by the visible list, each with its own texture and, where it is
// cut by the shore, a second time with the sea-level texture. Light is cached per tile vertex, so
// triangles sharing a vertex also share the colour of the one that lit it until the cache expires.
void drawTile(SceneNode* node, Camera* c) {
  TerrainTile* tile = trDrawingTileForLight();
  if (!tile) return;
  const float white[3] = {200 / 255.0f, 200 / 255.0f, 200 / 255.0f};
  (void)white;
  const float up[3] = {0, 1, 0};
  rnSetShapeLight(rnGetLightFog()->sunVector, up);
  uint32_t now = pfTimeMs();
  bool refresh = (c->flags & CAM_MAP_MODE) != 0;
  float rel[3] = {(float)c->relative.x, (float)c->relative.y, (float)c->relative.z};
  for (ModelPolygon* const* p = obVisibleList(); *p; p++) {
    int32_t t = (*p)->part & 3;
    const TileTriangle& tri = tile->triangles[t];
    if (tri.count < 3) continue;
    int32_t slot = trFieldTexture(tile->textures[t]);
    if (slot > 0) rnBindTexture(slot, BIND_CLAMP);
    else rnUnbindTexture();
    for (int32_t i = 0; i < tri.count; i++) {
      int32_t k = tri.index[i];
      RenderVertex& v = gShape.vertices[i];
      float w[3] = {tile->vertices[k][0] + rel[0], tile->vertices[k][1] + rel[1], tile->vertices[k][2] + rel[2]};
      float view[3];
      transform(c->floatMatrix, w, view);
      float d2 = view[0] * view[0] + view[1] * view[1] + view[2] * view[2];
      TileLightSlot& cache = tile->light[k];
      // Map mode lights each vertex afresh; otherwise a result is reused until it is older than
      // RN_LIGHT_CACHE_MS.
      if (refresh || cache.time == 0 || now - cache.time > RN_LIGHT_CACHE_MS) {
        rnLightVertex(&v, (*p)->flags, d2, tri.color, tile->normals[k], nullptr);
        // Time 0 marks an empty slot, so a clock reading of 0 is stored as 1.
        cache.time = now ? now : 1;
        cache.color[0] = v.r, cache.color[1] = v.g, cache.color[2] = v.b, cache.color[3] = v.a;
        cache.specular[0] = v.sr, cache.specular[1] = v.sg, cache.specular[2] = v.sb, cache.specular[3] = v.fog;
      } else {
        v.r = cache.color[0], v.g = cache.color[1], v.b = cache.color[2], v.a = cache.color[3];
        v.sr = cache.specular[0], v.sg = cache.specular[1], v.sb = cache.specular[2], v.fog = cache.specular[3];
      }
      v.x = view[0] / 16, v.y = view[1] / 16, v.z = view[2] / 16;
      v.u = tri.uv[i][0], v.v = tri.uv[i][1];
    }
    rnDrawPolygon3D(RN_PRIM_FAN, gShape.vertices, tri.count, clipOf(c));
    // The shore: the part of a cut triangle below 20 feet, fading out
    // upward, with the sea-level texture.
    if (!tile->clipped[t]) continue;
    RenderVertex local[MAX_POLY];
    for (int32_t i = 0; i < tri.count; i++) {
      int32_t k = tri.index[i];
      local[i] = RenderVertex{};
      local[i].x = (float)tile->vertices[k][0], local[i].y = (float)tile->vertices[k][1];
      local[i].z = (float)tile->vertices[k][2];
      local[i].u = tri.uv[i][0], local[i].v = tri.uv[i][1];
    }
    int32_t count = tri.count;
    RenderVertex* kept = nullptr;
    // The limit is given in tile coordinates: with the node at height 1000, world height 2400 is
    // 1400 here.
    rnClipBelow(local, gShape.scratch, &count, &kept, 2400.0f - (float)node->position.y);
    if (!kept || count < 3) continue;
    int32_t sea = trFieldTexture(16);
    if (sea > 0) rnBindTexture(sea, BIND_CLAMP);
    else rnUnbindTexture();
    for (int32_t i = 0; i < count; i++) {
      RenderVertex& v = kept[i];
      // The height decides the fade below and must be read before v.y is overwritten with view
      // coordinates.
      float worldY = v.y + (float)node->position.y;
      float w[3] = {v.x + rel[0], v.y + rel[1], v.z + rel[2]};
      float view[3];
      transform(c->floatMatrix, w, view);
      float d2 = view[0] * view[0] + view[1] * view[1] + view[2] * view[2];
      rnLightVertex(&v, (*p)->flags, d2, 0xC8C8C8, tile->normals[0], nullptr);
      // Set after rnLightVertex, which writes an alpha of its own. Corners at or below sea level
      // are opaque and those above are clear, so blending between them makes the fade.
      v.a = worldY <= 0 ? 1.0f : 0.0f;
      v.x = view[0] / 16, v.y = view[1] / 16, v.z = view[2] / 16;
    }
    rnDrawPolygon3D(RN_PRIM_FAN, kept, count, RN_CLIP);
  }
  rnUnbindTexture();
}

}  // namespace

void rnSetShapeLight(const float sun[3], const float eye[3]) {
  memcpy(gShape.sun, sun, sizeof gShape.sun);
  memcpy(gShape.eye, eye, sizeof gShape.eye);
}

// Fills the colour, shine, alpha and fog of v and leaves its position and texture coordinates
// alone. There are three cases: sunlit with a material; a material without sunlight, which passes
// the colour unchanged; and no material, which scales the colour by the light. n must be in the
// same frame as the directions given to rnSetShapeLight.
void rnLightVertex(RenderVertex* v, int32_t flags, float squaredDistance, uint32_t color, const float n[3],
                   const Material* m) {
  const LightFog* lf = rnGetLightFog();
  const float* L = gShape.sun;
  float c[3];
  unpack(color, c);
  float d = 1.0f;
  if (flags & RN_POLY_SUNLIT) {
    int32_t s = vwSecondOfDay();
    // Outside the sunlit seconds of the day d is 0, which leaves ambient and emissive light, or
    // the RN_MIN_LIGHT floor without a material.
    d = s >= RN_SUNLIT_FIRST && s <= RN_SUNLIT_LAST ? n[0] * L[0] + n[1] * L[1] + n[2] * L[2] : 0.0f;
  }
  float out[3], shine[3] = {0, 0, 0}, alpha = 1.0f;
  if (m && (flags & RN_POLY_SUNLIT)) {
    for (int k = 0; k < 3; k++) out[k] = m->ambient[k] * lf->lightColor[k] * c[k] + c[k] * m->emissive[k];
    if (d > 0) {
      for (int k = 0; k < 3; k++) out[k] += c[k] * d * m->diffuse[k];
      if (!lf->glareOn) {
        // The sun direction mirrored about the normal; for unit vectors x is then the cosine
        // between it and the eye direction.
        float R[3] = {2 * d * n[0] - L[0], 2 * d * n[1] - L[1], 2 * d * n[2] - L[2]};
        float x = R[0] * gShape.eye[0] + R[1] * gShape.eye[1] + R[2] * gShape.eye[2];
        if (x > 0) {
          float shin = m->shininess;
          // Schlick's cheap substitute for x to the power shin: at x = 1 it gives 1, and at x =
          // 0.5 with shin 10 it gives 0.5 / 5.5, about 0.09.
          float denom = shin - shin * x + x;
          float p = denom != 0 ? x / denom : 1.0f;
          p = safe01(p);
          for (int k = 0; k < 3; k++) shine[k] = m->specular[k] * p * lf->lightColor[k];
        }
      }
    }
    alpha = m->alpha;
  } else if (m) {
    for (int k = 0; k < 3; k++) out[k] = c[k];
    alpha = m->alpha;
  } else {
    // Polygons without the sunlit flag come here with d still 1 and get the full light colour;
    // sunlit ones facing away are raised to the minimum.
    if (d < RN_MIN_LIGHT) d = RN_MIN_LIGHT;
    for (int k = 0; k < 3; k++) out[k] = c[k] * d * lf->lightColor[k];
  }
  if (lf->glareOn)
    for (int k = 0; k < 3; k++) shine[k] = lf->glareColor[k];
  // Every branch clamps: a night or back-facing vertex, a material's alpha
  // and its specular term all stay within 0..1.
  v->r = safe01(out[0]), v->g = safe01(out[1]), v->b = safe01(out[2]);
  v->a = safe01(alpha);
  v->sr = safe01(shine[0]), v->sg = safe01(shine[1]), v->sb = safe01(shine[2]);
  v->fog = safe01(rnFogFactor(squaredDistance));
}

// Expects obVisibleList and the camera's vertices, offset and matrices to be set up for this node
// already. Texture, material and flags are settled per polygon, then each vertex is rotated, lit
// and scaled. Nodes with OB_NODE_HOOK_TEXTURE go to drawTile instead.
void rnDrawShape(SceneNode* node, Camera* c) {
  ModelPolygon* const* list = obVisibleList();
  if (!node || !c || !*list) return;
  if (node->flags & OB_NODE_HOOK_TEXTURE) {
    drawTile(node, c);
    return;
  }
  const SceneNode* top = c->top ? c->top : node;
  float r[9];
  rotationOf(c, top, r);
  nodeLight(c, top);
  ShadingRecord* shading = obShading(node);
  TextureSet* set = shading ? obTextureSetAt(shading->textureSet) : nullptr;
  const int32_t* vertices = c->vertices;
  int32_t vertexCount = obVertexBlock(node) ? obVertexBlock(node)->count : 0;
  // Smooth normals are matched to vertices by index, so they serve only while the vertex counts
  // agree. A private tree is numbered anew by the cut at sea level, so it falls back to each
  // polygon's flat normal.
  const float* normals = shading && shading->vertexCount == vertexCount && !(node->flags & OB_NODE_PRIVATE_TREE)
                             ? obShadingNormals(shading)
                             : nullptr;
  // Divides by 2 to the power shift, for example 1/64 at shift 6; the cap at 30 keeps the shift
  // within the 32-bit value.
  float scale = 1.0f / (float)(1u << (c->shift > 30 ? 30 : c->shift));
  float rel[3] = {(float)c->relative.x, (float)c->relative.y, (float)c->relative.z};
  rnUnbindTexture();
  for (; *list; list++) {
    const ModelPolygon* p = *list;
    int32_t count = p->count > (int32_t)MAX_POLY ? (int32_t)MAX_POLY : (int32_t)p->count;
    float flat[3] = {p->normal[0] / 16384.0f, p->normal[1] / 16384.0f, p->normal[2] / 16384.0f};
    // Solid kinds start from material 0, which a valid material in the texture record replaces;
    // other kinds may end up with none.
    const Material* material = node->kind >= OB_KIND_FIRST_SOLID && gMaterialCount > 0 ? &gMaterials[0] : nullptr;
    TexCoordRecord* record = set && p->texture >= 0 ? obTexCoords(set, p->texture) : nullptr;
    bool bound = false;
    if (record) {
      if (record->texture >= 0 && record->texture < set->count && set->table[record->texture].slot > 0)
        bound = rnBindTexture(set->table[record->texture].slot, 0) != 0;
      else
        rnUnbindTexture();
      if (record->material >= 0 && record->material < gMaterialCount) material = &gMaterials[record->material];
    }
    // Without flags rnLightVertex skips the sun term. The primitive below still follows the
    // polygon's own flags.
    int32_t flags = (node->flags & OB_NODE_UNLIT) ? 0 : p->flags;
    const uint16_t* index = obPolyIndices(p);
    for (int32_t i = 0; i < count; i++) {
      int32_t k = index[i] & OB_INDEX_MASK;
      RenderVertex& v = gShape.vertices[i];
      // Cleared because the buffer is shared: a corner without texture coordinates must not keep
      // the last polygon's.
      v = RenderVertex{};
      if (k >= vertexCount) continue;
      float w[3] = {vertices[3 * k] + rel[0], vertices[3 * k + 1] + rel[1], vertices[3 * k + 2] + rel[2]};
      float view[3];
      transform(r, w, view);
      float d2 = view[0] * view[0] + view[1] * view[1] + view[2] * view[2];
      const float* n = normals && !(node->flags & 0x800) ? normals + 3 * k : flat;
      rnLightVertex(&v, flags, d2, p->shade ? p->shade : p->color, n, material);
      v.x = view[0] * scale, v.y = view[1] * scale, v.z = view[2] * scale;
      if (bound && record && i < record->count) {
        v.u = obTexCoordPairs(record)[2 * i];
        v.v = obTexCoordPairs(record)[2 * i + 1];
      }
    }
    rnDrawPolygon3D(primitiveOf(p->flags), gShape.vertices, count, clipOf(c));
  }
  rnUnbindTexture();
}

// Draws the visible list unlit, with colors supplying one packed value per vertex, red in the
// lowest byte and alpha in the highest. The array must cover each vertex the polygons use.
void rnDrawSkyMesh(SceneNode* node, Camera* c, const uint32_t* colors) {
  int32_t vertexCount = obVertexBlock(node) ? obVertexBlock(node)->count : 0;
  const int32_t* vertices = obWorkVertices(node);
  ShadingRecord* shading = obShading(node);
  TextureSet* set = shading ? obTextureSetAt(shading->textureSet) : nullptr;
  float rel[3] = {(float)c->relative.x, (float)c->relative.y, (float)c->relative.z};
  for (ModelPolygon* const* list = obVisibleList(); *list; list++) {
    const ModelPolygon* p = *list;
    int32_t count = p->count > (int32_t)MAX_POLY ? (int32_t)MAX_POLY : (int32_t)p->count;
    TexCoordRecord* record = set && p->texture >= 0 ? obTexCoords(set, p->texture) : nullptr;
    bool bound = record && record->texture >= 0 && record->texture < set->count &&
                 set->table[record->texture].slot > 0 && rnBindTexture(set->table[record->texture].slot, BIND_CLAMP);
    if (!bound) rnUnbindTexture();
    const uint16_t* index = obPolyIndices(p);
    for (int32_t i = 0; i < count; i++) {
      int32_t k = index[i] & OB_INDEX_MASK;
      RenderVertex& v = gShape.vertices[i];
      v = RenderVertex{};
      if (k >= vertexCount) continue;
      float w[3] = {vertices[3 * k] + rel[0], vertices[3 * k + 1] + rel[1], vertices[3 * k + 2] + rel[2]};
      float view[3];
      transform(c->floatMatrix, w, view);
      v.x = view[0] / 64, v.y = view[1] / 64, v.z = view[2] / 64;
      uint32_t col = colors[k];
      v.r = (float)(col & 0xFF) / 255.0f, v.g = (float)(col >> 8 & 0xFF) / 255.0f;
      v.b = (float)(col >> 16 & 0xFF) / 255.0f, v.a = (float)(col >> 24) / 255.0f;
      if (bound && i < record->count) v.u = obTexCoordPairs(record)[2 * i], v.v = obTexCoordPairs(record)[2 * i + 1];
    }
    rnDrawPolygon3D(primitiveOf(p->flags), gShape.vertices, count, RN_CLIP);
  }
  rnUnbindTexture();
}

namespace {

// Places a backdrop node at the camera plus a height, colours its vertices
// (alpha 255 below the limit, else 0) and draws it.
void drawBackdrop(SceneNode* node, Camera* c, int32_t above, uint32_t color, int32_t alphaBelow) {
  if (!node) return;
  node->flags &= ~OB_NODE_HIDDEN;
  node->position = WorldVector{c->position.x, c->position.y + above, c->position.z};
  int32_t n = obVertexBlock(node) ? obVertexBlock(node)->count : 0;
  const int32_t* v = obWorkVertices(node);
  for (int32_t k = 0; k < n && k < OB_MAX_NODE_VERTICES; k++) {
    // A negative limit makes the whole mesh opaque. With the node 12000 below the camera, a limit
    // of 12001 keeps vertices up to camera level opaque and clears the higher ones.
    bool opaque = alphaBelow < 0 || v[3 * k + 1] < alphaBelow;
    gShape.skyColors[k] = (color & 0xFFFFFF) | (opaque ? 0xFF000000u : 0u);
  }
  if (obDrawBackdrop(600000, c, node)) rnDrawSkyMesh(node, c, gShape.skyColors);
  node->flags |= OB_NODE_HIDDEN;
}

}  // namespace

// Draws in layers with fog off: disk, sun, band, clouds, the three backdrops being siblings in
// that order. Hiding the horizon drops disk and band but not the sun.
void rnDrawSky(Camera* c, SceneNode* sun, uint32_t color1, uint32_t color2) {
  SceneNode* disk = wdGetSkyModel();
  if (!disk || !c) return;
  rnSetFogActive(0);
  SceneNode* band = obSibling(disk);
  SceneNode* clouds = band ? obSibling(band) : nullptr;
  if (!gShape.horizonHidden) drawBackdrop(disk, c, -12000, color1, 840001);
  if (sun) {
    sun->position = c->position;
    sun->flags &= ~OB_NODE_HIDDEN;
    obDrawObject(600000, c, sun);
    sun->flags |= OB_NODE_HIDDEN;
  }
  if (!gShape.horizonHidden) drawBackdrop(band, c, -12000, color1, 12001);
  if (!gShape.cloudsHidden) drawBackdrop(clouds, c, 240000, color2, -1);
  rnSetFogActive(1);
}

// Works in units of 128: corners at 2048 lie 262144 world units from the tile's position along
// each axis, and the quad lies at world height 0.
void rnDrawGroundQuad(SceneNode* tile, Camera* c) {
  TerrainTile* t = trDrawingTileForLight();
  int32_t slot = trFieldTexture(0);
  if (slot > 0) rnBindTexture(slot, BIND_CLAMP);
  else rnUnbindTexture();
  static const float kCorners[4][4] = {{2048, 2048, 1, 1}, {2048, -2048, 1, 0}, {-2048, -2048, 0, 0}, {-2048, 2048, 0, 1}};
  // Subtracted as doubles, since floats would round large positions before the difference is
  // taken.
  float base[3] = {(float)((double)tile->position.x - c->position.x) / 128, -(float)c->position.y / 128,
                   (float)((double)tile->position.z - c->position.z) / 128};
  uint32_t color = vwHorizonColor();
  uint32_t now = pfTimeMs();
  const float up[3] = {0, 1, 0};
  for (int i = 0; i < 4; i++) {
    float w[3] = {base[0] + kCorners[i][0], base[1], base[2] + kCorners[i][1]};
    float view[3];
    transform(c->floatMatrix, w, view);
    RenderVertex& v = gShape.vertices[i];
    v = RenderVertex{};
    // 16384 is 128 squared, which brings the squared distance back to world units for the fog.
    float d2 = (view[0] * view[0] + view[1] * view[1] + view[2] * view[2]) * 16384.0f;
    // The corners use slots 20 to 23 of the tile's light cache; without a current tile they are
    // lit anew on each call.
    TileLightSlot* cache = t ? &t->light[20 + i] : nullptr;
    if (!cache || (c->flags & CAM_MAP_MODE) || cache->time == 0 || now - cache->time > RN_LIGHT_CACHE_MS) {
      // Flags 0 and no material make the result independent of the sun direction, so
      // rnSetShapeLight need not be called first.
      rnLightVertex(&v, 0, d2, color, up, nullptr);
      if (cache) {
        cache->time = now ? now : 1;
        cache->color[0] = v.r, cache->color[1] = v.g, cache->color[2] = v.b, cache->color[3] = v.a;
        cache->specular[0] = v.sr, cache->specular[1] = v.sg, cache->specular[2] = v.sb, cache->specular[3] = v.fog;
      }
    } else {
      v.r = cache->color[0], v.g = cache->color[1], v.b = cache->color[2];
      v.sr = cache->specular[0], v.sg = cache->specular[1], v.sb = cache->specular[2], v.fog = cache->specular[3];
    }
    v.a = 1.0f;
    v.x = view[0], v.y = view[1], v.z = view[2];
    v.u = kCorners[i][2], v.v = kCorners[i][3];
  }
  rnDrawPolygon3D(RN_PRIM_FAN, gShape.vertices, 4, clipOf(c));
  rnUnbindTexture();
}

void rnSetHorizon(int32_t hidden) { gShape.horizonHidden = hidden; }
void rnToggleHorizon() { gShape.horizonHidden = !gShape.horizonHidden; }
void rnSetClouds(int32_t hidden) { gShape.cloudsHidden = hidden; }
void rnToggleClouds() { gShape.cloudsHidden = !gShape.cloudsHidden; }
