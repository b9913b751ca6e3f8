// Shapes, sky and ground on the 3D device: the visible polygons of one
// object transformed, lit (sun, material, specular, glare), fogged and
// textured on the CPU and handed to the device as transformed-and-lit
// fans, in the order the scene listed them (no depth buffer). Also the sky
// backdrop (earth disk, horizon band, cloud layer), the sea square under a
// terrain cell, and the lighting of one vertex.
#pragma once
#include "render/vertex.h"

#include <cstdint>

struct Camera;
struct Material;
struct SceneNode;

// Polygon flags the renderer reads.
enum {
  RN_POLY_LINE_STRIP = 0x04,
  RN_POLY_OUTLINE = 0x08,
  RN_POLY_SUNLIT = 0x20,
};

enum {
  RN_LIGHT_CACHE_MS = 250,
  RN_SUNLIT_FIRST = 19800,  // 05:30:00 in seconds of the day
  RN_SUNLIT_LAST = 66599,   // 18:29:59
};

// The visible list of the scene (obVisibleList) for one node.
void rnDrawShape(SceneNode* node, Camera* camera);
// The sky backdrop of a 3D view, drawn first: the sky model's earth disk
// and horizon band in colour 1, the sun object, and the cloud layer in
// colour 2 (packed 0x00BBGGRR).
void rnDrawSky(Camera* camera, SceneNode* sun, uint32_t color1, uint32_t color2);
// One backdrop node, collected first with obDrawBackdrop; colours per vertex.
void rnDrawSkyMesh(SceneNode* node, Camera* camera, const uint32_t* vertexColors);
// The sea square under a terrain cell (the TERR node placed on it).
void rnDrawGroundQuad(SceneNode* tile, Camera* camera);

// The switches that hide the earth disk and horizon band, and the clouds.
void rnSetHorizon(int32_t hidden);
void rnToggleHorizon();
void rnSetClouds(int32_t hidden);
void rnToggleClouds();

// The lighting inputs of the node being drawn: the sun direction L and the
// eye vector E, unit floats.
void rnSetShapeLight(const float sun[3], const float eye[3]);
// Fills the colour, alpha, specular and fog of a vertex. Every result lies
// in 0..1.
void rnLightVertex(RenderVertex* v, int32_t flags, float squaredDistance, uint32_t color, const float normal[3],
                   const Material* material);
