// Shading records: the vertex normals of a node, shared by every copy of its
// instance. Records that fit a 256-byte block come from a fixed pool; larger
// ones are allocated apart.
#pragma once
#include "scene/model.h"

// Records of up to OB_SHADING_RECORD_MAX bytes (a 16-byte head and 12 bytes a
// vertex) come from the pool; larger ones are allocated apart.
enum { OB_SHADING_BLOCKS = 4096, OB_SHADING_BLOCK_SIZE = 256, OB_SHADING_RECORD_MAX = 248 };

// Sets up the pool: 1, or 0 when it cannot be allocated.
int obShadingInit();
void obShadingShutdown();

// Gives a node with vertices and no record one, with a use count of 1 and its
// vertex normals: the mean of the normals of the polygons using each vertex,
// (0, 1, 0) for a vertex no polygon uses. A node is left without one when the
// pool is used up (or not set up) or memory runs out.
void obAttachShading(SceneNode* node);
// A copy of the instance shares the node's record.
void obRetainShading(SceneNode* node);
// Drops the node's use; the last use returns the record.
void obReleaseShading(SceneNode* node);
