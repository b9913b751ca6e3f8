/*
 * Draws flat rectangles, a screen tint and small polygons as untransformed triangle fans. The
 * rectangle calls differ in texture binding, blend mode and colour, and meet in rnDrawQuad, which
 * builds the four vertices and chooses clipping. rnDrawQuad and rnFillRect use whatever texture is
 * bound, so the textured calls unbind when they finish. The tint is kept between frames:
 * rnSetScreenTint stores it and rnDrawScreenTint draws it.
 */
#include "render/display_2d.h"
#include "render/screen_rect.h"

#include "render/display_state.h"
#include "render/primitive.h"
#include "render/render_port.h"
#include "render/render_state.h"
#include "render/texture.h"

namespace {

struct Tint {
  uint8_t r, g, b, alpha;
};
Tint gTint;

const RnTexRect kUpright = {0, 1, 1, 0};

// Takes the byte at the given shift as 0..1. With 0x000080FF, shift 0 gives 1.0, shift 8 gives 128
// / 255 = 0.502 and shift 16 gives 0.
float byteColor(uint32_t color, int shift) { return (float)((color >> shift) & 0xFF) / 255.0f; }

}  // namespace

void rnDrawQuad(const RnRect* rect, const RnTexRect* tex, float r, float g, float b, float a, float sr, float sg,
                float sb, float fog) {
  if (!tex) tex = &kUpright;
  float x0 = (float)rect->left, y0 = (float)rect->top, x1 = (float)rect->right, y1 = (float)rect->bottom;
  RenderVertex v[4];
  // The corners run round the edge from bottom left, so the fan's triangles 0-1-2 and 0-2-3 cover
  // the rectangle; a crossed order would leave part of it empty.
  const float corners[4][4] = {{x0, y1, tex->u0, tex->v1}, {x1, y1, tex->u1, tex->v1}, {x1, y0, tex->u1, tex->v0},
                               {x0, y0, tex->u0, tex->v0}};
  for (int i = 0; i < 4; i++)
    v[i] = RenderVertex{corners[i][0], corners[i][1], 1, corners[i][2], corners[i][3], 1, r, g, b, a, sr, sg, sb, fog};
  // Right and bottom may equal the screen size, so a full-screen rectangle still counts as inside
  // and goes unclipped.
  bool outside = rect->left < 0 || rect->top < 0 || rect->right > gDisplay.width || rect->bottom > gDisplay.height;
  rnDrawPolygon2D(RN_PRIM_FAN, v, 4, outside ? RN_CLIP : 0);
}

void rnDrawTexturedRect(const RnRect* rect, int32_t slot, const RnTexRect* tex) {
  rnBindTexture(slot, 0);
  rnSetRenderState(RN_RS_TEXTUREMAPBLEND, RN_BLEND_DECAL);
  rnDrawQuad(rect, tex, RN_OPAQUE, RN_OPAQUE, RN_OPAQUE, RN_OPAQUE, 0, 0, 0, 0);
  // rnDrawTexturedRectAlpha sets no blend mode of its own and relies on modulate being put back
  // here.
  rnSetRenderState(RN_RS_TEXTUREMAPBLEND, RN_BLEND_MODULATE);
  rnUnbindTexture();
}

void rnDrawTexturedRectAlpha(const RnRect* rect, int32_t slot, const RnTexRect* tex, int32_t alpha) {
  rnBindTexture(slot, RN_BIND_ALPHA);
  // Only the low byte of alpha counts: 128 gives 0.502, but 256 wraps to 0 and draws fully
  // transparent.
  rnDrawQuad(rect, tex, RN_OPAQUE, RN_OPAQUE, RN_OPAQUE, (float)(alpha & 0xFF) / 255.0f, 0, 0, 0, 0);
  rnUnbindTexture();
}

void rnFillRectAlpha(const RnRect* rect, int32_t alpha, uint32_t color) {
  // Without this, a texture still bound would be mixed into the plain colour.
  rnUnbindTexture();
  rnDrawQuad(rect, nullptr, byteColor(color, 0), byteColor(color, 8), byteColor(color, 16),
             (float)(alpha & 0xFF) / 255.0f, 0, 0, 0, 0);
  rnUnbindTexture();
}

void rnFillRect(const RnRect* rect, uint32_t color) {
  rnDrawQuad(rect, nullptr, byteColor(color, 0), byteColor(color, 8), byteColor(color, 16), RN_OPAQUE, 0, 0, 0, 0);
}

void rnSetScreenTint(int32_t r, int32_t g, int32_t b, int32_t alpha) {
  gTint = Tint{(uint8_t)r, (uint8_t)g, (uint8_t)b, (uint8_t)alpha};
}

void rnDrawScreenTint() {
  if (!gTint.alpha) return;
  RnRect screen = {0, 0, gDisplay.width, gDisplay.height};
  rnFillRectAlpha(&screen, gTint.alpha, (uint32_t)gTint.r | (uint32_t)gTint.g << 8 | (uint32_t)gTint.b << 16);
}

int rnFillPolygon(RenderPort* port, int32_t r, int32_t g, int32_t b, const int32_t* points, int32_t count) {
  // A running 2D display takes the call before the checks below, so it receives the arguments
  // unchecked.
  if (const RnDisplay2D* d = rnDisplay2D()) return d->fillPolygon(port, r, g, b, points, count);
  if (!port || !points || count <= 0 || count > RN_POLYGON_POINTS) return 0;
  rnUnbindTexture();
  float left = (float)(port->x + port->centreX), top = (float)(port->y + port->centreY);
  RenderVertex v[RN_POLYGON_POINTS];
  for (int32_t i = 0; i < count; i++)
    v[i] = RenderVertex{left + (float)points[3 * i], top - (float)points[3 * i + 1], 1, 0, 0, 1,
                        (float)(r & 0xFF) / 255.0f, (float)(g & 0xFF) / 255.0f, (float)(b & 0xFF) / 255.0f,
                        RN_OPAQUE, 0, 0, 0, 0};
  rnDrawPolygon2D(RN_PRIM_FAN, v, count, 0);
  return 0;
}
