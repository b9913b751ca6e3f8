// The slot table: texture surfaces and their formats, queries, device
// copies (made at the first bind, reloaded after a loss, evicted all at once
// when texture memory runs out), binding and release.
#include "render/texture.h"

#include "render/device.h"
#include "render/render_state.h"
#include "render/texture_internal.h"
#include "core/alloc.h"
#include "core/clock.h"

#include <cstdlib>
#include <cstring>

namespace {

TextureSlot gSlots[RN_MAX_TEXTURES];
int32_t gBound;
int32_t gInUse;
int gSquare;
int32_t gBudget = -1;  // bytes of device copies allowed; -1 no limit
int32_t gResident;     // bytes of device copies made

// The texel formats the device takes, as it lists them.
struct TexelFormat {
  PfTexelFormat format;
  int32_t bits;
  uint32_t red, green, blue, alpha;
};
const TexelFormat kFormats[] = {
    {PF_TEXELS_565, 16, 0xF800, 0x07E0, 0x001F, 0},
    {PF_TEXELS_1555, 16, 0x7C00, 0x03E0, 0x001F, 0x8000},
    {PF_TEXELS_4444, 16, 0x0F00, 0x00F0, 0x000F, 0xF000},
};

int32_t alphaBitsOf(const TexelFormat& f) {
  PixelChannel c;
  grDescribeChannel(f.alpha, &c);
  return f.alpha ? c.width : 0;
}

// The format for a depth and alpha request, as the formats are listed: the
// first that qualifies, replaced by a later one that lies strictly closer
// (in depth without alpha, not shallower than asked; in alpha bits with
// alpha, not below half the depth asked). Null when none qualifies.
const TexelFormat* chooseFormat(int32_t bits, int32_t alphaBits) {
  const TexelFormat* chosen = nullptr;
  for (const TexelFormat& f : kFormats) {
    if (f.bits < 8) continue;
    if (alphaBits <= 0) {
      if (f.alpha) continue;
      if (!chosen || (f.bits >= bits && abs(f.bits - bits) < abs(chosen->bits - bits))) chosen = &f;
    } else {
      if (!f.alpha) continue;
      if (!chosen) chosen = &f;
      else if (f.bits >= bits / 2 && abs(alphaBitsOf(f) - alphaBits) < abs(alphaBitsOf(*chosen) - alphaBits))
        chosen = &f;
    }
  }
  return chosen;
}

int32_t textureSide(int32_t side) {
  int32_t p = 1;
  while (p < side && p < RN_TEXTURE_MAX_SIDE) p <<= 1;
  return p;
}

int32_t deviceBytes(const TextureSlot* s) { return s->textureWidth * s->textureHeight * 2; }

int32_t slotIndex(const TextureSlot* s) { return (int32_t)(s - gSlots); }

// Copies the system copy into the device copy (restored first when it was
// lost) and hands it to the device.
int loadToDevice(TextureSlot* s) {
  if (!s->device) return -1;
  if (pfIsSurfaceLost(s->device) == PF_SURFACE_LOST && pfRestoreSurface(s->device) != PF_SURFACE_OK) return -1;
  uint8_t* pixels = nullptr;
  int32_t pitch = 0;
  if (pfLockSurface(s->device, &pixels, &pitch) != PF_SURFACE_OK) return -1;
  size_t row = (size_t)s->textureWidth * 2;
  for (int32_t y = 0; y < s->textureHeight; y++) memcpy(pixels + (size_t)y * pitch, s->system + (size_t)y * s->pitch, row);
  int result = rnUploadTexture(slotIndex(s), s->textureWidth, s->textureHeight, s->format, (const uint16_t*)pixels, pitch);
  pfUnlockSurface(s->device);
  return result;
}

// Makes the device copy when there is none, reloads a lost one: 0, or -1.
int makeResident(TextureSlot* s) {
  if (s->device) return pfIsSurfaceLost(s->device) == PF_SURFACE_LOST ? loadToDevice(s) : 0;
  int32_t bytes = deviceBytes(s);
  if (gBudget >= 0 && bytes > gBudget - gResident) return -1;
  s->device = pfCreateSurface(s->textureWidth, s->textureHeight, (PfPixelFormat)s->format);
  if (!s->device) return -1;
  gResident += bytes;
  s->handle = (uint32_t)slotIndex(s);
  if (loadToDevice(s) != 0) {
    rnEvictTexture(s);
    return -1;
  }
  return 0;
}

}  // namespace

TextureSlot* rnUsedTextureSlot(int32_t slot) {
  return slot >= 1 && slot < RN_MAX_TEXTURES && gSlots[slot].state ? &gSlots[slot] : nullptr;
}

int32_t rnCreateTextureSurface(int32_t width, int32_t height, int32_t bits, int32_t* alphaBits, int32_t colorKey) {
  if (!rnGetDevice() || width <= 0 || height <= 0) return -1;
  int32_t slot = 1;
  while (slot < RN_MAX_TEXTURES && gSlots[slot].state) slot++;
  if (slot == RN_MAX_TEXTURES) return -1;
  rnResolveColorKey(&colorKey, alphaBits);
  const TexelFormat* f = chooseFormat(bits, *alphaBits);
  if (!f) return -1;
  TextureSlot s = {};
  s.imageWidth = width;
  s.imageHeight = height;
  s.textureWidth = textureSide(width);
  s.textureHeight = textureSide(height);
  if (gSquare) s.textureWidth = s.textureHeight = s.textureWidth > s.textureHeight ? s.textureWidth : s.textureHeight;
  // Rows keep the 32-byte alignment of the display's surfaces.
  s.pitch = (s.textureWidth * 2 + 31) & ~31;
  s.system = (uint8_t*)utAlloc(s.pitch * s.textureHeight);
  if (!s.system) return -1;
  s.state = 1;
  s.bitsPerPixel = f->bits;
  s.format = f->format;
  s.colorKey = colorKey;
  grDescribeChannel(f->red, &s.channels[RN_TEX_RED]);
  grDescribeChannel(f->blue, &s.channels[RN_TEX_BLUE]);
  grDescribeChannel(f->green, &s.channels[RN_TEX_GREEN]);
  if (*alphaBits > 0) {
    grDescribeChannel(f->alpha, &s.channels[RN_TEX_ALPHA]);
    *alphaBits = alphaBitsOf(*f);
  }
  gSlots[slot] = s;
  gInUse++;
  return slot;
}

int rnGetTextureFormat(int32_t slot, PixelChannel out[RN_TEX_CHANNELS]) {
  const TextureSlot* s = rnUsedTextureSlot(slot);
  if (!s) return -1;
  memcpy(out, s->channels, sizeof s->channels);
  return 0;
}

int rnTextureIsScaled(int32_t slot) {
  const TextureSlot* s = rnUsedTextureSlot(slot);
  return s && (s->imageWidth != s->textureWidth || s->imageHeight != s->textureHeight);
}

int rnGetTextureScale(int32_t slot, float* u, float* v) {
  *u = *v = 1;
  const TextureSlot* s = rnUsedTextureSlot(slot);
  if (!s) return -1;
  *u = (float)s->imageWidth / (float)s->textureWidth;
  *v = (float)s->imageHeight / (float)s->textureHeight;
  return 0;
}

int rnGetTextureSize(int32_t slot, int32_t* width, int32_t* height) {
  const TextureSlot* s = rnUsedTextureSlot(slot);
  if (!s) return -1;
  *width = s->textureWidth;
  *height = s->textureHeight;
  return 0;
}

int rnGetImageSize(int32_t slot, int32_t* width, int32_t* height) {
  const TextureSlot* s = rnUsedTextureSlot(slot);
  if (!s) return -1;
  *width = s->imageWidth;
  *height = s->imageHeight;
  return 0;
}

const TextureSlot* rnTextureSlot(int32_t slot) { return rnUsedTextureSlot(slot); }
int32_t rnTextureCount() { return gInUse; }
int rnSquareTextures() { return gSquare; }

void rnSetTextureMemory(int32_t bytes) { gBudget = bytes < 0 ? -1 : bytes; }

int rnGetTextureMemory(int32_t* total, int32_t* free) {
  *total = *free = -1;
  if (gBudget < 0) return -1;
  *total = gBudget;
  *free = gBudget > gResident ? gBudget - gResident : 0;
  return 0;
}

int rnReloadTexture(TextureSlot* s) { return s->device ? loadToDevice(s) : 0; }

int rnBindTexture(int32_t slot, int32_t flags) {
  TextureSlot* s = rnUsedTextureSlot(slot);
  if (!s || !rnGetDevice()) {
    rnSetRenderState(RN_RS_TEXTUREHANDLE, 0);
    gBound = 0;
    return 0;
  }
  if (makeResident(s) != 0) {
    // Out of texture memory: every other device copy goes, and one more try.
    rnEndScene();
    for (TextureSlot& other : gSlots)
      if (other.state && &other != s) rnEvictTexture(&other);
    int result = makeResident(s);
    rnBeginScene();
    if (result != 0) {
      rnUnbindTexture();
      return 0;
    }
  }
  s->lastBindTime = gClock.nowMs;
  s->bindFlags = flags;
  gBound = slot;
  rnSetRenderState(RN_RS_TEXTUREHANDLE, s->handle);
  return 1;
}

void rnUnbindTexture() {
  if (!gBound) return;
  rnSetRenderState(RN_RS_TEXTUREHANDLE, 0);
  gBound = 0;
}

int32_t rnBoundTexture() { return gBound; }

void rnEvictTexture(TextureSlot* s) {
  if (!s->device) return;
  int32_t slot = slotIndex(s);
  rnReleaseTextureSlot(slot);
  if (gBound == slot) gBound = 0;
  pfReleaseSurface(s->device);
  gResident -= deviceBytes(s);
  s->device = 0;
  s->handle = 0;
}

int rnFreeTexture(int32_t slot) {
  TextureSlot* s = rnUsedTextureSlot(slot);
  if (!s) return -1;
  if (gBound == slot) rnUnbindTexture();
  rnEvictTexture(s);
  utFree(s->system);
  *s = TextureSlot{};
  gInUse--;
  return 0;
}

void rnFreeAllTextures() {
  for (int32_t slot = 1; slot < RN_MAX_TEXTURES; slot++) rnFreeTexture(slot);
  gBound = 0;
}

void rnInitTextureFormats() {
  gSquare = 0;
  int32_t alphaBits = 0;
  int32_t probe = rnCreateTextureSurface(16, 32, 8, &alphaBits, 0);
  TextureSlot* s = rnUsedTextureSlot(probe);
  if (!s || makeResident(s) != 0) gSquare = 1;
  if (probe > 0) rnFreeTexture(probe);
}
