// Sprite drawing: projection, the textured square cut from the sheet, and
// the vector form.
#include "weapons/sprites.h"

#include "core/clock.h"
#include "core/matab.h"
#include "render/color.h"
#include "render/primitive.h"
#include "render/render_port.h"
#include "render/texture.h"
#include "render/view_light.h"
#include "scene/archives.h"
#include "scene/texture_set.h"

#include <cmath>

int32_t gSpriteTexture = -1;
// Turn shared by the sprites fxDrawSprite3D draws, 65536 to the full circle.
int16_t gSpriteTurn;
int32_t gVectorSprites;

// Sprites count along the rows from the sheet's top left, and v falls as the row rises. Sprite 6
// gives column 2, row 1, so u runs 0.5 to 0.75 and v 0.75 to 0.5.
void fxSpriteCell(int32_t sprite, int32_t* column, int32_t* row, float* u0, float* v0, float* u1, float* v1) {
  int32_t c = sprite % 4, r = (sprite / 4) % 4;
  // The remainder of a negative number is negative in C++, so 4 is added to stay on the sheet:
  // sprite -1 lands in column 3.
  if (c < 0) c += 4;
  if (r < 0) r += 4;
  *column = c, *row = r;
  *u0 = (float)c * 0.25f, *u1 = *u0 + 0.25f;
  *v0 = 1.0f - (float)r * 0.25f, *v1 = *v0 - 0.25f;
}

int fxLoadSprites() {
  // Freeing first means a repeated load holds one texture slot. On failure the slot stays -1,
  // which the 3D draw calls take as the sign to use the vector form.
  fxFreeSprites();
  PackFile* textures = obGetTextureArchive();
  if (!textures) return 0;
  gSpriteTexture = obLoadTexture(textures, "sprites.htx");
  return gSpriteTexture >= 0;
}

void fxFreeSprites() {
  if (gSpriteTexture >= 0) rnFreeTexture(gSpriteTexture);
  gSpriteTexture = -1;
}

static bool validSprite(int32_t sprite) { return sprite >= 0 && sprite < FX_SPRITES; }

int fxProjectSprite(const Camera* camera, const WorldVector* position, float* x, float* y, float* depth) {
  if (!camera || !position) return 0;
  // The casts come before the subtraction, so coordinates far apart cannot overflow an integer
  // difference.
  double rel[3] = {(double)position->x - camera->position.x, (double)position->y - camera->position.y,
                   (double)position->z - camera->position.z};
  // Matrix entries are fixed point with 16384 as 1.0. The rows give right, up and depth in that
  // order.
  const int16_t* m = camera->matrix;
  double d = (m[6] * rel[0] + m[7] * rel[1] + m[8] * rel[2]) / 16384.0;
  // Rejecting depths under 10 units also keeps the divisions below away from zero. On 0 the
  // outputs are not written.
  if (d < 10.0) return 0;
  double cx = (m[0] * rel[0] + m[1] * rel[1] + m[2] * rel[2]) / 16384.0;
  double cy = (m[3] * rel[0] + m[4] * rel[1] + m[5] * rel[2]) / 16384.0;
  *x = (float)(cx * camera->focal / d);
  *y = (float)(cy * camera->focal / d);
  *depth = (float)d;
  return 1;
}

// Fixed sprites get focal / 40 whatever the depth; others shrink with it. With focal 400 and scale
// 1, a fixed sprite has radius 10, and so has an ordinary one at depth 25600.
float fxSpriteRadius(const Camera* camera, int32_t sprite, float depth, float scale) {
  float r;
  if (validSprite(sprite) && (gSpriteFlags[sprite] & FX_SPR_FIXED)) r = (float)camera->focal / 40.0f;
  else r = depth > 0 ? (float)camera->focal * scale / depth * 640.0f : 0.51f;
  // The self-comparison is false for NaN, so a bad scale or depth also falls back to the minimum.
  return r < 0.51f || !(r == r) ? 0.51f : r;
}

static void unpack(uint32_t c, float* r, float* g, float* b, float* a) {
  *r = (float)(c & 0xFF) / 255.0f, *g = (float)(c >> 8 & 0xFF) / 255.0f;
  *b = (float)(c >> 16 & 0xFF) / 255.0f, *a = (float)(c >> 24 & 0xFF) / 255.0f;
}

void fxDrawTexturedSprite(Camera* camera, int32_t sprite, float radius, uint32_t flags, float x, float y,
                          float depth, uint32_t colour) {
  // Written as a negation so that a NaN radius is turned away along with zero and negative ones.
  if (!camera || !camera->port || !validSprite(sprite) || !(radius > 0)) return;
  RenderPort* port = camera->port;
  if (radius > 4096.0f) radius = 4096.0f;
  // The half extent rounded to whole pixels, 2.6 to 3, for deciding whether the square lies wholly
  // on the port.
  float i = std::trunc(radius + 0.51f);
  float hw = (float)port->width / 2.0f, hh = (float)port->height / 2.0f;
  bool inside = x - i >= -hw && x + i <= hw && y - i >= -hh && y + i <= hh;
  float left = (float)(port->x + port->centreX), top = (float)(port->y + port->centreY);
  // Sprite y points up while screen y points down, hence the subtraction.
  float sx = left + x, sy = top - y;
  float r = 1, g = 1, b = 1, a = 0.99998f;
  if (flags & FX_SPR_CALLER_COLOUR) unpack(colour, &r, &g, &b, &a);
  float fog = (flags & FX_SPR_FOG) ? rnFogFactor(depth * depth) : 0.0f;
  // A sprite this small becomes a single point in its table colour, whatever colour or fog was
  // asked for. It is dropped, not clipped, when it touches the port's edge.
  if (radius <= 1.5f) {
    if (!inside) return;
    rnUnbindTexture();
    float pr, pg, pb, pa;
    unpack(gSpriteColours[sprite], &pr, &pg, &pb, &pa);
    RenderVertex v = {sx, sy, 1, 0, 0, 1, pr, pg, pb, 0.99998f, 0, 0, 0, 0};
    rnDrawPoint2D(&v, 0);
    return;
  }
  int32_t col, row;
  float u0, v0, u1, v1;
  fxSpriteCell(sprite, &col, &row, &u0, &v0, &u1, &v1);
  // The corners go round the square in order, as a fan needs. The smaller screen y takes v0, the
  // cell's upper edge.
  RenderVertex v[4] = {
      {sx - radius, sy - radius, 1, u0, v0, 1, r, g, b, a, 0, 0, 0, fog},
      {sx + radius, sy - radius, 1, u1, v0, 1, r, g, b, a, 0, 0, 0, fog},
      {sx + radius, sy + radius, 1, u1, v1, 1, r, g, b, a, 0, 0, 0, fog},
      {sx - radius, sy + radius, 1, u0, v1, 1, r, g, b, a, 0, 0, 0, fog},
  };
  rnBindTexture(gSpriteTexture, 0);
  rnDrawPolygon2D(RN_PRIM_FAN, v, 4, inside ? 0 : RN_CLIP);
  rnUnbindTexture();
}

static uint16_t pixelOf(uint32_t colour, uint32_t flags) {
  uint32_t rgb = colour & 0xFFFFFF;
  return (flags & FX_SPR_DIRECT) ? coRgbToPixelDirect(rgb) : coRgbToPixel(rgb);
}

void fxDrawVectorSprite(Camera* camera, int32_t sprite, uint32_t flags, float x, float y, float size,
                        uint32_t colour, int32_t angle) {
  if (!camera || !camera->port || !validSprite(sprite)) return;
  const SpriteShape& s = gSpriteShapes[sprite];
  if (!s.segments || s.count <= 0 || s.size <= 0) return;
  RenderPort* port = camera->port;
  if (size > 4096.0f) size = 4096.0f;
  // A point far off the port (a near object seen at a wide angle) is held
  // where nothing of it can show.
  auto held = [](float v) { return v > 1e6f ? 1e6f : v < -1e6f ? -1e6f : v == v ? v : 1e6f; };
  // Floor after adding a half rounds negative values the same way as positive ones. Holding the
  // value first keeps the integer conversion in range.
  int32_t px = (int32_t)std::floor(held(x) + 0.5f), py = (int32_t)std::floor(held(y) + 0.5f);
  if (size <= 0.75f) {
    uint32_t c = (flags & FX_SPR_ONE_COLOUR) ? colour : s.colour;
    rnPortLine(port, px, py, px, py + 1, pixelOf(c, flags));
    return;
  }
  double turn = 0;
  if (flags & FX_SPR_TURNED) turn = -(double)angle - 32768.0;
  // Spin replaces the turn set above, so the angle argument has no effect here. One-colour sprites
  // go round once a second, others once in ten: 250 ms into the second is 16384, a quarter turn.
  if (flags & FX_SPR_SPIN)
    turn = (flags & FX_SPR_ONE_COLOUR) ? (gClock.nowMs % 1000) * 65536.0 / 1000.0
                                       : (gClock.nowMs % 10000) * 65536.0 / 10000.0;
  double rad = turn * 3.14159265358979 / 32768.0, cs = std::cos(rad), sn = std::sin(rad);
  // Scales from reference units to pixels: size 50 on a shape of reference 25 doubles its
  // coordinates.
  double k = size / s.size;
  for (int32_t i = 0; i < s.count; i++) {
    const SpriteSegment& g = s.segments[i];
    auto end = [&](int32_t ex, int32_t ey, int32_t* ox, int32_t* oy) {
      double tx = ex * k * cs - ey * k * sn, ty = ex * k * sn + ey * k * cs;
      *ox = px + (int32_t)std::floor(tx + 0.5), *oy = py + (int32_t)std::floor(ty + 0.5);
    };
    int32_t x0, y0, x1, y1;
    end(g.x0, g.y0, &x0, &y0);
    end(g.x1, g.y1, &x1, &y1);
    // Ends that round to the same pixel are set one apart, so the line keeps some length.
    if (x0 == x1 && y0 == y1) x1++;
    uint32_t c = (flags & FX_SPR_ONE_COLOUR) ? colour : g.colour;
    rnPortLine(port, x0, y0, x1, y1, pixelOf(c, flags));
  }
}

void fxDrawSpriteAt(Camera* camera, int32_t sprite, uint32_t flags, float x, float y, uint32_t colour, float scale,
                    int32_t angle) {
  if (!validSprite(sprite)) return;
  // The table's flags are added to the caller's, so a caller can add behaviour but cannot take a
  // sprite's fixed size away.
  flags |= gSpriteFlags[sprite];
  float size = (flags & FX_SPR_FIXED) ? (float)gSpriteShapes[sprite].size : gSpriteShapes[sprite].size * scale;
  fxDrawVectorSprite(camera, sprite, flags, x, y, size, colour, angle);
}

void fxDrawSprite3D(Camera* camera, int32_t sprite, uint32_t flags, const WorldVector* position, uint32_t colour,
                    float scale) {
  if (!validSprite(sprite)) return;
  float x, y, depth;
  if (!fxProjectSprite(camera, position, &x, &y, &depth)) return;
  flags |= gSpriteFlags[sprite];
  if (gVectorSprites || gSpriteModes[sprite] == FX_SPRITE_MODE_VECTOR || gSpriteTexture < 0) {
    // The vector form leaves the focal length out: a shape of size 30 at scale 1 is 30 pixels at
    // depth 4096.
    float size = (flags & FX_SPR_FIXED) ? (float)gSpriteShapes[sprite].size
                                        : gSpriteShapes[sprite].size * scale * 4096.0f / depth;
    // Each spinning sprite moves the shared turn on by about 7 degrees. Sprites flagged as turned
    // read it, while the spinning one takes its angle from the clock.
    if (flags & FX_SPR_SPIN) gSpriteTurn = (int16_t)(gSpriteTurn + 1274);
    fxDrawVectorSprite(camera, sprite, flags, x, y, size, colour, gSpriteTurn);
    return;
  }
  // Flags are passed as 0, so neither the caller's colour nor fog reaches the textured form by
  // this route; fxDrawSpriteWorldRadius passes both.
  fxDrawTexturedSprite(camera, sprite, fxSpriteRadius(camera, sprite, depth, scale), 0, x, y, depth,
                       gSpriteColours[sprite]);
}

void fxDrawSpriteWorldRadius(Camera* camera, int32_t sprite, uint32_t flags, const WorldVector* position,
                             uint32_t colour, float worldRadius) {
  float x, y, depth;
  if (!validSprite(sprite) || !fxProjectSprite(camera, position, &x, &y, &depth)) return;
  if (gVectorSprites || gSpriteTexture < 0) {
    fxDrawVectorSprite(camera, sprite, flags, x, y, (float)camera->focal * worldRadius / depth, colour, 0);
    return;
  }
  // Plain perspective: focal 500, world radius 20 and depth 1000 give 10 pixels.
  fxDrawTexturedSprite(camera, sprite, (float)camera->focal * worldRadius / depth, flags, x, y, depth, colour);
}
