// Parts: every polygon of a node that carries one part id (0 to 255). Hiding
// makes a polygon's size negative and showing positive again, so a hidden
// part keeps its geometry.
#pragma once
#include "scene/model.h"

// The first polygon of the node's own tree (not its children) with that part
// id, or null. Order: a polygon, its back subtree, its coplanar chain, then
// its front child.
ModelPolygon* obFindPart(SceneNode* node, int32_t part);
// Stores the polygons of the node's own tree with that part id, each before
// its back subtree, then its front subtree, then its coplanar chain; stops
// when the array is full. Returns the count stored.
int32_t obCollectParts(SceneNode* node, int32_t part, ModelPolygon** array, int32_t capacity);
// The distinct vertex indices (flag bit masked) used by that part in the
// node's own tree, increasing, at most capacity of them. Returns the count.
int32_t obCollectPartVertices(uint16_t* array, int32_t capacity, SceneNode* node, int32_t part);

// In the node and all its descendants (not the node's siblings).
void obHidePart(SceneNode* node, int32_t part);
void obShowPart(SceneNode* node, int32_t part);
void obHidePartPair(SceneNode* node, int32_t a, int32_t b);
// Hides part a and shows part b.
void obReplacePart(SceneNode* node, int32_t a, int32_t b);
// The attribute word of that part, or of every polygon for a negative id.
void obSetPartAttribute(SceneNode* node, int16_t attribute, int32_t part);
// Both colour words of that part in the node and its first-child chain only
// (the node, its first child, that child's first child...).
void obSetPartColor(SceneNode* node, int32_t part, uint32_t color);

void obHidePolygon(ModelPolygon* polygon);
void obShowPolygon(ModelPolygon* polygon);
// The working vertex (x, y, z) of the polygon's k-th index, or null when k
// is not one of its indices.
int32_t* obPolygonVertex(SceneNode* node, ModelPolygon* polygon, int32_t k);
