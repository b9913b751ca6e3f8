// The program's vertex: every primitive of the 3D client is built from these.
#pragma once

struct RenderVertex {
  float x, y, z;
  float u, v;        // texture coordinates
  float w;           // clip coordinate: view z x tan(half field of view)
  float r, g, b, a;  // colour, 0..1
  float sr, sg, sb;  // specular colour, 0..1
  float fog;         // 0 none, 1 full fog
};
static_assert(sizeof(RenderVertex) == 14 * sizeof(float), "RenderVertex is 14 floats");

enum {
  RN_MAX_VERTICES = 300,      // the vertex buffers and the clip scratch buffer
  RN_MAX_CLIP_INPUT = 255,    // vertices of one polygon before clipping
};
