// Finding nodes by name, placing and orienting them. Names are compared
// exactly. The order is the world list's (newest instance first), and within
// an instance the top-level nodes in sibling order, each followed by its
// descendants depth first.
#pragma once
#include "scene/model.h"

// The first node so named, or null.
SceneNode* obFindNode(const char* name);
// The first node so named in the sibling list starting at node and in their descendants.
SceneNode* obFindNodeInTree(SceneNode* node, const char* name);
// obFindNode of the name whose first run of digits is overwritten from the
// right by the low decimal digits of n (digits that do not fit are dropped;
// n = 0 keeps the name).
SceneNode* obFindNumberedNode(const char* name, int32_t n);
// The node of that name at position n (from 0), or null.
SceneNode* obFindNthNode(const char* name, int32_t n);
// The first node of the sibling list whose name begins with the letter.
SceneNode* obFindNodeByLetter(SceneNode* list, char letter);

// Sets the position only (a node in the grid is moved with obMoveObject).
void obSetPosition(SceneNode* node, const WorldVector* position);
// Gives the node an orientation record when it has none and shares it with
// every descendant; angles (when given) are stored and the matrix marked for
// rebuilding. 1, or 0 when the record cannot be allocated.
int obSetOrientation(SceneNode* node, const AngleTriple* angles);
// The node's object-to-world matrix, rebuilt first when its angles changed;
// null for a node without orientation (it keeps the world axes).
const int16_t* obNodeMatrix(SceneNode* node);

// Installs a draw hook (null removes it): 1, or 0 when the scene's reference
// table is full (the node keeps its old hook). The record stays the caller's.
int obSetNodeHook(SceneNode* node, NodeHook* hook);
// Sets the owner record (a ground object or a plane record; null clears it):
// 1, or 0 when the reference table is full.
int obSetNodeOwner(SceneNode* node, void* owner);
