// Stand-ins for the renderer's texture calls that the scene engine makes
// (texture sets, field textures) until the renderer's texture manager exists.
// They keep a table of texture slots so that loading and releasing can be
// followed; the texture manager replaces this file.
#pragma once
#include <cstdint>

// A texture image: a 1,068-byte header, then the pixels in the same block.
// The pixel and alpha words are byte offsets from the start of the header
// (0 = none), never addresses.
struct ImageBuffer {
  int32_t totalSize;   // header and pixel bytes
  int32_t pixelBytes;  // colour bytes, doubled when an alpha plane follows
  int32_t reserved;
  int32_t width;
  int32_t stride;  // bytes a row: the width rounded up to 4
  int32_t height;
  int32_t bits;       // 8 palettised, 15 colour-keyed, 12 with an alpha plane
  int32_t alphaBits;  // 0, 1 (colour-keyed) or 4 (alpha plane)
  int32_t keyIndex;   // the transparent palette index, -1 = none
  uint8_t palette[256][4];  // red, green, blue, 0
  int32_t pixels;  // offset of the 8-bit indices, stride bytes a row
  int32_t alpha;   // offset of the alpha plane, or 0
};
static_assert(sizeof(ImageBuffer) == 1068, "image headers are 1,068 bytes");

enum { RN_MAX_TEXTURES = 512 };  // slots 1 to 511

// A texture slot (1 to 511) holding the image, or -1 when none is free. The
// image stays the caller's.
int32_t rnNewTexture(const ImageBuffer* image);
// 0, or -1 for a slot out of range or unused.
int rnFreeTexture(int32_t slot);
// 1 when the slot holds a texture stored at another size than its image.
int rnTextureIsScaled(int32_t slot);
// The image's width and height over the texture's (1 and 1 for an unused
// slot, then -1; else 0).
int rnGetTextureScale(int32_t slot, float* u, float* v);
// Slots in use.
int32_t rnTextureCount();
