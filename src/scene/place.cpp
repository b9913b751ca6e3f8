/*
 * Loads models, links them into the world, files their top-level nodes in the grid and fits them
 * to the terrain. The loading variants differ in archives and name, and those that place end in
 * obLinkAndPlace, which settles each visible node of kind 0 or more.
 */
#include "scene/place.h"

#include "scene/archives.h"
#include "scene/grid.h"
#include "scene/height.h"
#include "scene/polytree.h"
#include "scene/terrain_map.h"

#include <cstring>

namespace {

enum { STANDING = 10 };  // a stored y below this stands on the ground

int setNormal(ModelPolygon* p, void* context) {
  memcpy(p->normal, context, sizeof p->normal);
  return 0;
}

}  // namespace

SceneModel* obLoadObject(const char* name) {
  return obLoadModel(obGetModelArchive(), obGetTextureArchive(), name);
}

SceneModel* obLoadObjectFrom(PackFile* models, PackFile* textures, const char* name) {
  return obLoadModel(models, textures, name);
}

int obLinkAndPlace(SceneModel* model) {
  // An instance already linked stops here: settling adds the ground height to the stored y, and a
  // second pass would add it again.
  if (!obLinkObject(model)) return 0;
  for (SceneNode* n = obFirstNode(model); n; n = obSibling(n)) {
    if (n->flags & OB_NODE_HIDDEN) continue;
    if (n->name[0] != '~') obGridInsert((n->flags & OB_NODE_FREE_LIST) != 0, n);
    if (n->kind >= 0) obSettleOnGround(n);
  }
  return 1;
}

int obLoadAndPlaceFrom(PackFile* models, PackFile* textures, const char* name) {
  SceneModel* model = obLoadModel(models, textures, name);
  if (!model) return 0;
  obLinkAndPlace(model);
  return 1;
}

int obLoadAndPlace(const char* name) {
  return obLoadAndPlaceFrom(obGetModelArchive(), obGetTextureArchive(), name);
}

int obLoadNumberedAndPlace(const char* name, int32_t n) {
  char numbered[OB_MODEL_NAME_SIZE + 1];
  size_t length = strnlen(name, sizeof numbered);
  if (length == sizeof numbered || n < 0) return 0;
  memcpy(numbered, name, length + 1);
  size_t room = 0;
  for (size_t i = 0; i < length; i++) room += numbered[i] >= '0' && numbered[i] <= '9';
  size_t at = length;
  for (int32_t rest = n; rest > 0; rest /= 10) {
    // Checked before each write, which also keeps the position from running past the start of the
    // name. "A1B" holds one digit, so 5 gives "A15" and 12 is refused.
    if (length - at == room) return 0;  // more digits than the name holds
    numbered[--at] = (char)('0' + rest % 10);
  }
  return obLoadAndPlace(numbered);
}

void obSettleOnGround(SceneNode* node) {
  // Without terrain there is no ground to settle on: the stored heights stay.
  if (!trHasMaps()) return;
  static const char* const kSinking[] = {"CBSINK", "B1SINK", "B2SINK"};
  for (const char* s : kSinking)
    if (strncmp(node->name, s, OB_NODE_NAME_SIZE) == 0) return;
  // Kept from before the ground height is added, since the standing test below needs the height
  // relative to the ground.
  int32_t stored = node->position.y;
  if (node->name[0] != '*' && node->name[0] != '^') node->position.y += obGroundHeight(&node->position);
  bool flat = node->kind < OB_KIND_FIRST_SOLID;
  if (stored < STANDING) {
    VertexBlock* block = obVertexBlock(node);
    int32_t* v = obWorkVertices(node);
    for (int32_t i = 0; block && v && i < block->workCount; i++, v += 3) {
      // On a solid node, vertices at 10 or higher keep their shape and only the base follows the
      // terrain.
      if (!flat && v[1] >= STANDING) continue;
      WorldVector under = {node->position.x + v[0], 0, node->position.z + v[2]};
      // Vertex heights count from the node: with the node at y 100 and ground at 130 under the
      // vertex, it gets 30.
      v[1] = obGroundHeight(&under) - node->position.y;
    }
  }
  // The height is asked for again at the node's own position, because the loop above last asked at
  // a vertex.
  if (flat && obGroundHeight(&node->position) != 0 && gHitState.normal) {
    int16_t normal[3];
    memcpy(normal, gHitState.normal, sizeof normal);
    obWalkPolygons(obPolygonTree(node), setNormal, normal);
  }
}
