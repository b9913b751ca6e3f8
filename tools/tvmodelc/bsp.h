// The binary space partition of a solid node's polygons: drawn back to front
// by walking it from the viewer's side of each plane.
#pragma once
#include "model_source.h"

#include <vector>

struct McTreePolygon {
  McPolygon polygon;
  int front = -1;  // subtree on the side the normal points to
  int back = -1;
  int next = -1;   // next polygon on the same plane
};

// Builds the tree over the polygons (splitting those that cross a plane into
// two) and returns the root's index in tree, or -1 for no polygon.
int mcBuildTree(const std::vector<McPolygon>& polygons, std::vector<McTreePolygon>* tree);
// The longest chain of front and back links from the root (1 for one polygon).
int mcTreeDepth(const std::vector<McTreePolygon>& tree, int root);
