// Flat screen furniture of the 3D display, drawn as single quads in screen
// pixels (x right, y down): plain, translucent and textured rectangles, and
// the full-screen tint of blackout and red-out.
#pragma once
#include <cstdint>

struct RenderPort;

struct RnRect {
  int32_t left, top, right, bottom;
};
// Texture coordinates of a rectangle's corners: u0, v0 at left, top.
struct RnTexRect {
  float u0, v0, u1, v1;
};

// White as the rectangles draw it, and the alpha of an opaque fill.
constexpr float RN_OPAQUE = 0.99998f;

// One triangle fan of the four corners, z and 1/w 1; the texture rectangle
// defaults to {0, 1, 1, 0}, which shows a bottom-up image upright. Clipped
// only when it reaches outside the screen. The texture binding is left alone.
void rnDrawQuad(const RnRect* rect, const RnTexRect* tex, float r, float g, float b, float a, float sr, float sg,
                float sb, float fog);
// The slot's texture as a decal over the rectangle; unbinds afterwards.
void rnDrawTexturedRect(const RnRect* rect, int32_t slot, const RnTexRect* tex);
// The slot's texture in white at alpha / 255, modulated; unbinds afterwards.
void rnDrawTexturedRectAlpha(const RnRect* rect, int32_t slot, const RnTexRect* tex, int32_t alpha);
// Packed colours 0x00BBGGRR: untextured at alpha / 255; and opaque (with the
// binding left as it is: every textured drawer unbinds when done).
void rnFillRectAlpha(const RnRect* rect, int32_t alpha, uint32_t color);
void rnFillRect(const RnRect* rect, uint32_t color);

// The tint blackout and red-out ask for (alpha 0: none); drawn over the
// whole screen once a frame.
void rnSetScreenTint(int32_t r, int32_t g, int32_t b, int32_t alpha);
void rnDrawScreenTint();

enum { RN_POLYGON_POINTS = 25 };

// A filled polygon of up to 25 points in a port (three words a point: x and
// y centre-relative with y up, and one unused), colour bytes r, g, b, as one
// untextured fan without clipping; more points draw nothing. 0.
int rnFillPolygon(RenderPort* port, int32_t r, int32_t g, int32_t b, const int32_t* points, int32_t count);
