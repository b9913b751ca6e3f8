/*
 * Looks up nodes by name and sets their position, orientation, hook and owner. Searches either
 * scan the node arrays of the instances on the world list or follow sibling and child links from a
 * given node. An orientation is one record shared by a node and its descendants: setting angles
 * only marks it dirty, and obNodeMatrix rebuilds the matrix when it is next asked for.
 */
#include "scene/nodes.h"


#include <cstring>

namespace {

bool named(const SceneNode* n, const char* name) { return strncmp(n->name, name, OB_NODE_NAME_SIZE) == 0; }

// Points every node of the sibling list and their descendants at the record.
// A record a descendant held of its own is replaced everywhere and freed.
void share(SceneNode* n, int32_t r) {
  for (; n; n = obSibling(n)) {
    int32_t old = n->orientation;
    if (old && old != r) {
      SceneModel* m = obNodeModel(n);
      SceneNode* nodes = obModelNodes(m);
      // Nodes outside this subtree may hold the same record, so the whole instance is redirected
      // before the release; otherwise they would keep a handle to it.
      for (int32_t i = 0; i < m->nodeCount; i++)
        if (nodes[i].orientation == old) nodes[i].orientation = r;
      obRefRelease(&old);
    }
    n->orientation = r;
    share(obChild(n), r);
  }
}

}  // namespace

SceneNode* obFindNthNode(const char* name, int32_t n) {
  // Stored names include their terminator within the field, so a name this long matches no node.
  if (strlen(name) >= OB_NODE_NAME_SIZE) return nullptr;
  // The nodes of an instance are stored in look-up order.
  for (SceneModel* m = gWorldList; m; m = obNextModel(m)) {
    SceneNode* nodes = obModelNodes(m);
    // n drops only on a name match: with n = 1 the first match lowers it to 0 and the second is
    // returned.
    for (int32_t i = 0; i < m->nodeCount; i++)
      if (named(&nodes[i], name) && n-- == 0) return &nodes[i];
  }
  return nullptr;
}

SceneNode* obFindNode(const char* name) { return obFindNthNode(name, 0); }

SceneNode* obFindNodeInTree(SceneNode* node, const char* name) {
  for (; node; node = obSibling(node)) {
    if (named(node, name)) return node;
    if (SceneNode* found = obFindNodeInTree(obChild(node), name)) return found;
  }
  return nullptr;
}

SceneNode* obFindNumberedNode(const char* name, int32_t n) {
  char numbered[OB_NODE_NAME_SIZE];
  size_t length = strlen(name);
  if (length >= sizeof numbered) return nullptr;
  memcpy(numbered, name, length + 1);
  size_t start = strcspn(numbered, "0123456789");
  size_t end = start + strspn(numbered + start, "0123456789");
  uint32_t digits = n < 0 ? 0u - (uint32_t)n : (uint32_t)n;
  // Digits left of the last one written stay: "W12" with n = 7 gives "W17", and with n = 345 gives
  // "W45".
  for (size_t i = end; i > start && digits; digits /= 10) numbered[--i] = (char)('0' + digits % 10);
  return obFindNode(numbered);
}

SceneNode* obFindNodeByLetter(SceneNode* list, char letter) {
  for (; list; list = obSibling(list))
    if (list->name[0] == letter) return list;
  return nullptr;
}

void obSetPosition(SceneNode* node, const WorldVector* position) { node->position = *position; }

int obSetOrientation(SceneNode* node, const AngleTriple* angles) {
  OrientationRecord* r = obOrientation(node);
  if (!r) {
    r = (OrientationRecord*)obRefAlloc(&node->orientation, sizeof(OrientationRecord));
    if (!r) return 0;
    r->dirty = 1;  // zero angles: the matrix is the identity, built on first use
  }
  // Runs even without angles, so descendants join the record; r itself is not released, since
  // share skips nodes already holding it.
  share(obChild(node), node->orientation);
  if (angles) {
    r->angles = *angles;
    r->dirty = 1;
  }
  return 1;
}

const int16_t* obNodeMatrix(SceneNode* node) {
  OrientationRecord* r = obOrientation(node);
  if (!r) return nullptr;
  if (r->dirty) {
    obAnglesToMatrix(r->matrix, &r->angles);
    r->dirty = 0;
  }
  return r->matrix;
}

int obSetNodeHook(SceneNode* node, NodeHook* hook) { return obRefReplace(&node->hook, hook); }

int obSetNodeOwner(SceneNode* node, void* owner) { return obRefReplace(&node->owner, owner); }
