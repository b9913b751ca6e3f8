/*
 * Turns the dialog fonts into textured glyph atlases and draws text as one quad a character.
 * rnLoadTextFonts takes each atlas through an image buffer into a texture and scales the glyph
 * rectangles to it; drawing then picks a font, binds its texture and walks a pen along the string.
 * The font records and the text mode are shared by all calls. Until a font has a texture, drawing
 * with it does nothing and returns 0.
 */
#include "render/texture_font.h"

#include "render/primitive.h"
#include "render/render_state.h"
#include "render/texture.h"
#include "render/view_light.h"
#include "core/alloc.h"
#include "render/font_atlas.h"

#include <cstring>

namespace {

// Every font starts without a texture (slot -1), all else zero.
TextureFont makeEmptyFont() {
  TextureFont f = {};
  f.textureSlot = -1;
  return f;
}
// One initialiser for each font: an entry left out would start at slot 0 instead of -1.
TextureFont gFonts[RN_TEXT_FONTS] = {makeEmptyFont(), makeEmptyFont(), makeEmptyFont()};
int32_t gTextMode = RN_TEXT_NORMAL;

constexpr float kTextAlpha = 0.99998f;

// Codes below 32 use the glyph of code 32. 'A' (65) is entry 33 and 255 is entry 223, the last, so
// no byte falls outside the table.
const FontGlyph& glyphOf(const TextureFont& f, uint8_t code) {
  const int32_t first = RN_FONT_FIRST_CHAR;
  return f.glyphs[(code < first ? first : code) - first];
}

// Texture rectangles are fractions of the image; the texture may be padded.
void scaleGlyphs(TextureFont* f, int32_t slot) {
  float su = 1.0f, sv = 1.0f;
  // Scales in place, so it must run just once for each freshly built record. An atlas 200 wide in
  // a 256-wide texture has su = 0.78125, and a u1 of 1.0 becomes 0.78125.
  if (rnGetTextureScale(slot, &su, &sv) != 0) return;
  for (FontGlyph& g : f->glyphs) {
    g.u0 *= su, g.u1 *= su;
    g.v0 *= sv, g.v1 *= sv;
  }
}

RenderVertex textVertex(float x, float y, float u, float v, uint32_t color) {
  RenderVertex r = {};
  r.x = x, r.y = y, r.w = 1.0f;
  r.u = u, r.v = v;
  // Red is the low byte: 0x000000FF gives r = 1 with g and b 0.
  r.r = (float)(color & 0xFF) / 255.0f;
  r.g = (float)((color >> 8) & 0xFF) / 255.0f;
  r.b = (float)((color >> 16) & 0xFF) / 255.0f;
  r.a = kTextAlpha;
  return r;
}

}  // namespace

ImageBuffer* rnNewFontImage(int32_t width, int32_t height) {
  ImageBuffer* image = rnNewImage(width, height, 8, 1, 0, 0);
  if (image) {
    image->palette[255][0] = image->palette[255][1] = image->palette[255][2] = image->palette[255][3] = 255;
  }
  return image;
}

int32_t rnSetFontTexture(int32_t font, const ImageBuffer* image) {
  TextureFont* f = rnTextFont(font);
  // Overwrites the old slot number without freeing it, so a font that has a texture must go
  // through rnFreeFontTexture first.
  f->textureSlot = rnNewTexture(image);
  if (f->textureSlot > 0) scaleGlyphs(f, f->textureSlot);
  return f->textureSlot;
}

void rnLoadTextFonts() {
  for (int32_t i = 0; i < RN_TEXT_FONTS; i++) {
    int32_t font = uiFont(i);
    if (font < 0) continue;
    // Comes before the atlas builder refills the record, while the old slot number is still there
    // to free.
    rnFreeFontTexture(i);
    uint8_t* pixels = nullptr;
    int32_t width = UI_ATLAS_START, height = UI_ATLAS_START;
    if (!uiBuildFontAtlas(&pixels, &height, &width, &gFonts[i], font)) continue;
    // The record has just been refilled; -1 keeps the font textureless if no image can be made.
    gFonts[i].textureSlot = -1;
    if (ImageBuffer* image = rnNewFontImage(width, height)) {
      // Both are bottom-up; the image's rows are padded to 4 bytes.
      uint8_t* rows = rnImagePixels(image);
      // Atlas rows are packed without padding, so the two steps differ: a width of 130 has a
      // stride of 132.
      for (int32_t y = 0; y < height; y++) memcpy(rows + (int64_t)y * image->stride, pixels + (int64_t)y * width, width);
      rnSetFontTexture(i, image);
      utFree(image);
    }
    utFree(pixels);
  }
}

void rnFreeFontTexture(int32_t font) {
  TextureFont* f = rnTextFont(font);
  if (f->textureSlot > 0) rnFreeTexture(f->textureSlot);
  // Makes a second call harmless.
  f->textureSlot = -1;
}

void rnFreeTextFonts() {
  for (int32_t i = 0; i < RN_TEXT_FONTS; i++) rnFreeFontTexture(i);
}

int32_t rnPickFontIndex(int32_t size) {
  // The lowest font at least as high as the size, else the highest; the
  // fonts' heights may come in either order.
  int32_t best = -1, highest = 0;
  // With heights 20, 12 and 16, size 14 picks index 2 (16) and size 30 falls back to index 0 (20).
  // The strict comparisons keep the first of equal heights.
  for (int32_t i = 0; i < RN_TEXT_FONTS; i++) {
    const int32_t h = gFonts[i].height;
    if (h >= size && (best < 0 || h < gFonts[best].height)) best = i;
    if (h > gFonts[highest].height) highest = i;
  }
  return best >= 0 ? best : highest;
}

TextureFont* rnPickFont(int32_t size) { return &gFonts[rnPickFontIndex(size)]; }

TextureFont* rnTextFont(int32_t font) {
  return &gFonts[font < 0 ? 0 : font >= RN_TEXT_FONTS ? RN_TEXT_FONTS - 1 : font];
}

int rnText(const char* text, int32_t x, int32_t y, int32_t size, uint32_t color) {
  return rnDrawFontText(text, x, y, rnPickFontIndex(size), color);
}

int rnDrawFontText(const char* text, int32_t x, int32_t y, int32_t font, uint32_t color) {
  const TextureFont& f = *rnTextFont(font);
  // A font without a texture would draw solid boxes: it draws nothing.
  if (!text || f.textureSlot <= 0) return 0;
  rnBindTexture(f.textureSlot, RN_BIND_UI);
  // Nearest filtering keeps texels unblended; linear is set again after the loop, since later
  // drawing shares this state.
  rnSetRenderState(RN_RS_TEXTUREMAG, RN_FILTER_NEAREST);
  rnSetRenderState(RN_RS_TEXTUREMIN, RN_FILTER_NEAREST);
  const ViewProjection* clip = rnGetViewProjection();
  // y is the last line inside the cell, so the quad ends one below it: y 99 with a cell height of
  // 16 spans 84 to 100.
  const float top = (float)(y + 1 - f.cellHeight), bottom = (float)(y + 1);
  const int32_t cell = f.cellWidth;
  int32_t pen = x, extra = 0;
  for (const char* p = text; *p; p++) {
    const FontGlyph& g = glyphOf(f, (uint8_t)*p);
    const int32_t right = pen + g.advance;
    // Only quads that touch the clip rectangle are drawn, but the pen moves on for skipped
    // characters too.
    const bool drawn = pen <= clip->clipRight && top <= clip->clipBottom && right >= clip->clipLeft &&
                       bottom >= clip->clipTop;
    if (drawn) {
      const RenderVertex quad[4] = {textVertex((float)pen, bottom, g.u0, g.v1, color),
                                    textVertex((float)right, bottom, g.u1, g.v1, color),
                                    textVertex((float)right, top, g.u1, g.v0, color),
                                    textVertex((float)pen, top, g.u0, g.v0, color)};
      // Asks for clipping only when the quad crosses an edge.
      const bool outside = pen < clip->clipLeft || right > clip->clipRight || top < clip->clipTop ||
                           bottom > clip->clipBottom;
      rnDrawPolygon2D(RN_PRIM_FAN, quad, 4, outside ? RN_CLIP : 0);
    }
    if (gTextMode != RN_TEXT_CELLS) {
      pen = right;
    } else if (drawn) {
      // Cell spacing: glyphs wider than the cell push the pen on, and the
      // next glyph takes the push back.
      pen -= extra;
      // With a cell of 10, an advance of 13 sets extra to 3 and moves the pen from 0 to 13. A
      // following advance of 8 first takes the 3 back, then steps 10, and the pen lands on 20, two
      // whole cells.
      extra = g.advance > cell ? g.advance - cell : g.advance == cell ? 1 : 0;
      pen += cell + extra;
    } else {
      pen += cell;
    }
  }
  rnSetRenderState(RN_RS_TEXTUREMAG, RN_FILTER_LINEAR);
  rnSetRenderState(RN_RS_TEXTUREMIN, RN_FILTER_LINEAR);
  rnUnbindTexture();
  return 0;
}

int32_t rnTextWidth(const char* text, int32_t n, int32_t size) {
  // A count past the end gives 0, not the width of the part that exists.
  if (!text || n < 0 || (size_t)n > strlen(text)) return 0;
  const TextureFont& f = *rnPickFont(size);
  int32_t width = 0;
  // Sums plain advances whatever the text mode, which matches the pen steps of RN_TEXT_NORMAL.
  for (int32_t i = 0; i < n; i++) width += glyphOf(f, (uint8_t)text[i]).advance;
  return width;
}

int32_t rnFontHeight(int32_t size) { return rnPickFont(size)->height; }
int32_t rnGetFontSize(int32_t font) { return rnTextFont(font)->height; }
// The sum of all glyph advances in the picked font, not a measure of one character.
int32_t rnFontFirstMetric(int32_t size) { return rnPickFont(size)->totalAdvance; }

int rnSetTextMode(int32_t mode) {
  // Stays in force for later text until set again; any value but RN_TEXT_CELLS spaces normally.
  gTextMode = mode;
  return 0;
}
