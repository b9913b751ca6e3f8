#include "render/scene_render_stub.h"

namespace {

// The stored size of each slot's texture: the image's size rounded up to
// powers of two, as a texture-memory manager keeps it; 0 = slot unused.
struct Slot {
  int32_t width, height;  // of the image
  int32_t textureWidth, textureHeight;
};
Slot gSlots[RN_MAX_TEXTURES];
int32_t gInUse;

int32_t powerOfTwo(int32_t n) {
  int32_t p = 1;
  while (p < n && p < (1 << 15)) p <<= 1;
  return p;
}

bool used(int32_t slot) { return slot >= 1 && slot < RN_MAX_TEXTURES && gSlots[slot].textureWidth > 0; }

}  // namespace

int32_t rnNewTexture(const ImageBuffer* image) {
  if (!image || image->width <= 0 || image->height <= 0) return -1;
  for (int32_t s = 1; s < RN_MAX_TEXTURES; s++) {
    if (used(s)) continue;
    gSlots[s] = {image->width, image->height, powerOfTwo(image->width), powerOfTwo(image->height)};
    gInUse++;
    return s;
  }
  return -1;
}

int rnFreeTexture(int32_t slot) {
  if (!used(slot)) return -1;
  gSlots[slot] = {};
  gInUse--;
  return 0;
}

int rnTextureIsScaled(int32_t slot) {
  if (!used(slot)) return 0;
  const Slot& s = gSlots[slot];
  return s.width != s.textureWidth || s.height != s.textureHeight;
}

int rnGetTextureScale(int32_t slot, float* u, float* v) {
  *u = *v = 1;
  if (!used(slot)) return -1;
  const Slot& s = gSlots[slot];
  *u = (float)s.width / (float)s.textureWidth;
  *v = (float)s.height / (float)s.textureHeight;
  return 0;
}

int32_t rnTextureCount() { return gInUse; }
