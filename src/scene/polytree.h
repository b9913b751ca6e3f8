// Walks over the polygons of a node's tree.
#pragma once
#include "scene/model.h"

// Called for each polygon; a non-zero result ends the walk and is returned.
typedef int (*ObPolygonVisitor)(ModelPolygon* polygon, void* context);

// Every polygon of a tree: a polygon, its back subtree, its coplanar chain
// (the chain members' own children are not walked), then its front child
// the same way.
int obWalkPolygons(ModelPolygon* root, ObPolygonVisitor fn, void* context);
// Every polygon record of a tree, the children of chain members included:
// a polygon, its front subtree, its back subtree, then the next in its chain.
int obWalkAllPolygons(ModelPolygon* root, ObPolygonVisitor fn, void* context);
