// Textures from images: the palette turned into texels of the slot's
// format, copied into the system copy row by row at the copy's own pitch.
#include "render/texture.h"

#include "render/texture_internal.h"

#include <cstddef>

namespace {

// The texel of a palette colour in the slot's format, alpha bits clear.
uint16_t texelOf(const TextureSlot* s, const uint8_t rgb[4]) {
  uint32_t texel = 0;
  // Palette bytes run red, green, blue while the channel indices run red, blue, green, so this
  // maps one to the other.
  const int order[3] = {RN_TEX_RED, RN_TEX_GREEN, RN_TEX_BLUE};
  for (int c = 0; c < 3; c++) {
    const PixelChannel& ch = s->channels[order[c]];
    // Keeps the channel's top bits. Red 200 in a 5-bit channel at shift 11 is 200 >> 3 = 25,
    // giving 0xC800.
    texel |= (uint32_t)(rgb[c] >> (8 - ch.width)) << ch.shift;
  }
  return (uint16_t)texel;
}

int32_t smaller(int32_t a, int32_t b) { return a < b ? a : b; }

}  // namespace

int rnCopyImageToTexture(int32_t slot, const ImageBuffer* image, const PfPoint* position) {
  TextureSlot* s = rnUsedTextureSlot(slot);
  if (!s || !image || !image->pixels || image->width <= 0 || image->height <= 0) return -1;
  int32_t x = position ? position->x : 0, y = position ? position->y : 0;
  if (x < 0 || y < 0 || x >= s->textureWidth || y >= s->textureHeight) return -1;
  // Clips to the texture: a 100-wide image at x 200 of a 256-wide texture copies 56 columns.
  int32_t columns = smaller(image->width, s->textureWidth - x);
  int32_t rows = smaller(image->height, s->textureHeight - y);

  const PixelChannel& alpha = s->channels[RN_TEX_ALPHA];
  uint16_t table[256];
  // Every colour starts fully opaque; the key entry or the alpha plane lowers that below.
  for (int i = 0; i < 256; i++) table[i] = (uint16_t)(texelOf(s, image->palette[i]) | alpha.mask);
  const uint8_t* alphaPlane = rnImageAlpha(image);
  uint16_t alphaTable[256] = {};
  if (alpha.width > 0 && image->keyIndex >= 0 && image->keyIndex < 256) {
    table[image->keyIndex] = 0;  // the key is transparent black
  } else if (alpha.width > 0 && alphaPlane) {
    // Precomputed for each alpha byte: with 4 alpha bits, 200 becomes 200 >> 4 = 12 before the
    // shift into place.
    for (int v = 0; v < 256; v++) alphaTable[v] = (uint16_t)((v >> (8 - alpha.width)) << alpha.shift);
  } else {
    // Without alpha bits in the texture, the plane is ignored and the plain loop below runs.
    alphaPlane = nullptr;
  }

  const uint8_t* pixels = rnImagePixels(image);
  for (int32_t row = 0; row < rows; row++) {
    // The pitch counts bytes, so the row is found before the cast; x is added after it and counts
    // 16-bit texels.
    uint16_t* out = (uint16_t*)(s->system + (size_t)(y + row) * s->pitch) + x;
    const uint8_t* in = pixels + (size_t)row * image->stride;
    if (alphaPlane) {
      const uint8_t* a = alphaPlane + (size_t)row * image->stride;
      // The opaque bits from the table have to be cleared first, or the OR could not lower the
      // alpha.
      for (int32_t c = 0; c < columns; c++) out[c] = (uint16_t)((table[in[c]] & ~alpha.mask) | alphaTable[a[c]]);
    } else {
      for (int32_t c = 0; c < columns; c++) out[c] = table[in[c]];
    }
  }
  return 0;
}

int rnUpdateTexture(int32_t slot, const ImageBuffer* image, const PfPoint* position) {
  if (rnCopyImageToTexture(slot, image, position) != 0) return -1;
  return rnReloadTexture(rnUsedTextureSlot(slot));
}

int rnSetTextureColorKey(int32_t slot, const ImageBuffer* image) {
  TextureSlot* s = rnUsedTextureSlot(slot);
  if (!s || !s->colorKey || !image || image->keyIndex < 0 || image->keyIndex > 255) return -1;
  // Built by the same texelOf as the copied texels, so both round a colour the same way.
  s->keyValue = texelOf(s, image->palette[image->keyIndex]);
  return 0;
}

int32_t rnNewBlankTexture(int32_t width, int32_t height, int32_t bits, int32_t* alphaBits, int32_t colorKey) {
  int32_t none = 0;
  // A null alphaBits asks for no alpha, and the resulting value is dropped.
  return rnCreateTextureSurface(width, height, bits, alphaBits ? alphaBits : &none, colorKey);
}

int32_t rnNewTexture(const ImageBuffer* image) {
  if (!image) return -1;
  // A local copy, since creation may change the value and the image is const.
  int32_t alphaBits = image->alphaBits;
  int32_t slot = rnCreateTextureSurface(image->width, image->height, image->bits, &alphaBits, 0);
  if (slot < 0) return -1;
  if (rnCopyImageToTexture(slot, image, nullptr) != 0) {
    // Gives the slot back, so a failed copy does not use up a table entry.
    rnFreeTexture(slot);
    return -1;
  }
  return slot;
}
