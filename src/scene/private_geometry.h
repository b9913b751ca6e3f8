// Private node geometry. A model image keeps its own shape; a node that must
// change shape (a shadow flattened to the ground, a sinking boat cut at the
// sea) gets a private copy of its working vertices, or of its whole polygon
// tree with room for more vertices per polygon, which the transforms below
// write from the image's shape.
#pragma once
#include "scene/model.h"

// A private copy of the node's vertices (once): 1, or 0 without a vertex
// block, with a private polygon tree, or when memory runs out.
int obOwnVertices(SceneNode* node);
// Frees a private vertex copy: the node draws the image's vertices again.
// Nothing for a node with a private polygon tree.
void obReleaseVertices(SceneNode* node);

// Bytes of a copy of the tree in which each polygon has room for
// factor x (count - 1) + 1 indices (at least 1), each record rounded up to 4.
int32_t obPolygonTreeSize(const ModelPolygon* root, int32_t factor);
// A private copy of the polygon tree with room for 2 x count - 1 indices a
// polygon, drawing from a private working array of min(2 x the tree's vertex
// references, 3000) vertices that starts with the image's: 1 (at once when
// the node has one), or 0 without a vertex block or memory.
int obCopyPolygonTree(SceneNode* node);
// The vertices the private working array of a polygon-tree copy holds.
int32_t obPrivateVertexCapacity(const SceneNode* node);
// Frees a private polygon tree and its vertices: the node draws its image again.
void obRestorePolygons(SceneNode* node);

// Cuts the node's polygons at world height 0, keeping what lies above (in
// the node's frame when it is oriented). Rebuilds from the image each time.
void obClipAtSeaLevel(SceneNode* node);
// The shadow shape: each image vertex turned by the angles (roll, pitch,
// heading, without halving) and laid flat (y = 0) in a private vertex copy.
// 0 for a node of radius above 65,535 (nothing changes) or without vertices.
int obProjectShadow(SceneNode* node, const AngleTriple* angles);
