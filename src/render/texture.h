// The texture manager: every texture of the 3D display lives in one slot of
// a fixed table and is named by its slot number (1 to 511; -1 none, 0 never
// used). A slot keeps a system-memory copy of its texels and makes the
// device copy lazily at its first bind; device copies are reloaded after the
// display was lost and are all evicted at once when texture memory runs
// out. Textures are made from image buffers, 8-bit BMP files and the skins'
// bitmaps, in the device's 16-bit formats (5:6:5, 1:5:5:5, 4:4:4:4).
#pragma once
#include "platform/win/pf_device.h"
#include "platform/win/pf_surface.h"
#include "render/pixel_format.h"

#include <cstdint>

// A texture image: a 1,068-byte header, then the pixels in the same block.
// The pixel and alpha words are byte offsets from the start of the header
// (0 = none), never addresses. Rows are bottom-up: the first row is the
// bottom of the picture.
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

enum {
  RN_MAX_TEXTURES = 512,      // slots 1 to 511
  RN_TEXTURE_MAX_SIDE = 256,  // texture sides are powers of two up to this
};

// Channel formats of a texture, in this order.
enum { RN_TEX_RED, RN_TEX_BLUE, RN_TEX_GREEN, RN_TEX_ALPHA, RN_TEX_CHANNELS };

// Bind flags callers pass (kept in the slot; nothing reads them).
enum { RN_BIND_UI = 0x8000, RN_BIND_ALPHA = 0x10000 };

struct TextureSlot {
  int32_t state;          // 0 free, 1 in use
  int32_t lastBindTime;   // gClock.nowMs at the last bind
  int32_t bindFlags;      // the flags of the last bind
  int32_t imageWidth, imageHeight;
  int32_t textureWidth, textureHeight;
  int32_t bitsPerPixel;   // of the texels (16)
  PixelChannel channels[RN_TEX_CHANNELS];  // alpha all 0 without alpha
  uint32_t handle;        // the device's name of the device copy; 0 when none
  uint8_t* system;        // the system copy's texels (utAlloc), pitch bytes a row
  int32_t pitch;
  PfSurface device;       // the device copy; 0 when evicted or not made yet
  PfTexelFormat format;   // the chosen texel format
  int32_t colorKey;       // 1 when made with a source colour key
  uint32_t keyValue;      // the key texel, when colorKey is set
};

// ---- images ----

// A new image buffer of width x height (an alpha plane too when asked):
// bits, alpha bits and key index as given, palette black. Null for a bad
// size or when memory runs out; the caller frees it with utFree.
ImageBuffer* rnNewImage(int32_t width, int32_t height, int32_t bits, int32_t alphaBits, int32_t keyIndex,
                        int withAlpha);
// The image's pixel rows and alpha plane (null when it has none).
uint8_t* rnImagePixels(ImageBuffer* image);
const uint8_t* rnImagePixels(const ImageBuffer* image);
const uint8_t* rnImageAlpha(const ImageBuffer* image);
// Loads an 8-bit BMP file (and an alpha BMP file whose palette reds are the
// alpha values, or null). Without alpha: key index < 0 gives bits 8, else
// bits 15 and one alpha bit; with alpha: bits 12, four alpha bits. Null when
// a file is missing or is not an uncompressed 8-bit BMP of the same size.
ImageBuffer* rnLoadBitmapImage(const char* file, const char* alphaFile, int32_t keyIndex);
// The same from BMP bytes in memory.
ImageBuffer* rnImageFromBmpBytes(const uint8_t* bytes, int32_t size, const uint8_t* alphaBytes, int32_t alphaSize,
                                 int32_t keyIndex);

// ---- creation: a slot, or -1 when none is free or creation fails ----

// From an image the caller keeps.
int32_t rnNewTexture(const ImageBuffer* image);
// An empty texture; alphaBits (in/out) is set to the alpha bits the texture
// really has. colorKey: the texture will carry a source colour key.
int32_t rnNewBlankTexture(int32_t width, int32_t height, int32_t bits, int32_t* alphaBits, int32_t colorKey);
// From a BMP file (and an alpha BMP file, or null).
int32_t rnLoadTexture(const char* file, const char* alphaFile, int32_t keyIndex);
// From a skin bitmap (render/skin_bitmap.h), keyIndex its transparent index or -1.
int32_t rnNewTextureFromBitmap(int32_t bitmap, int32_t keyIndex);

// ---- queries: -1 for a slot outside 1..511 or not in use ----

int rnGetTextureFormat(int32_t slot, PixelChannel out[RN_TEX_CHANNELS]);
// 1 when the texture is stored at another size than its image (0 also for
// a bad slot).
int rnTextureIsScaled(int32_t slot);
// The image's width and height over the texture's (1 and 1 for a bad slot,
// which returns -1).
int rnGetTextureScale(int32_t slot, float* u, float* v);
int rnGetTextureSize(int32_t slot, int32_t* width, int32_t* height);
int rnGetImageSize(int32_t slot, int32_t* width, int32_t* height);
// The slot record, or null.
const TextureSlot* rnTextureSlot(int32_t slot);
// Slots in use.
int32_t rnTextureCount();
// 1 while square textures are required (set by rnInitTextureFormats).
int rnSquareTextures();

// ---- texture memory ----

// The device's texture memory in bytes (-1: as much as the device has, the
// start). Device copies that would pass it cannot be made.
void rnSetTextureMemory(int32_t bytes);
// Total and free texture memory; -1 and -1 when the device does not tell.
int rnGetTextureMemory(int32_t* total, int32_t* free);

// ---- updating ----

// Copies the image's pixels into the system copy at x, y (or 0, 0 for a null
// position), rows and columns as far as both reach; the 16-bit texels come
// from the palette (and the alpha plane or the key). 0, or -1.
int rnCopyImageToTexture(int32_t slot, const ImageBuffer* image, const PfPoint* position);
// rnCopyImageToTexture, then reloads the device copy when there is one.
int rnUpdateTexture(int32_t slot, const ImageBuffer* image, const PfPoint* position);
// For textures made with the colour-key flag: the key palette colour of the
// image becomes the texture's source colour key. 0, or -1.
int rnSetTextureColorKey(int32_t slot, const ImageBuffer* image);

// ---- binding ----

// Makes the device copy resident (all other device copies are evicted once
// when memory runs out) and binds it: 1, or 0 when nothing could be bound
// (then no texture is bound). A bad or unused slot unbinds and gives 0.
int rnBindTexture(int32_t slot, int32_t flags);
void rnUnbindTexture();
// The bound slot, 0 for none.
int32_t rnBoundTexture();

// ---- release ----

// Frees the slot (unbinding it first when it is bound): 0, or -1.
int rnFreeTexture(int32_t slot);
// Frees every slot in use (the device's release).
void rnFreeAllTextures();
// Releases only the slot's device copy.
void rnEvictTexture(TextureSlot* slot);

// Probes the device at its start: square textures are required when a 16 x
// 32 texture cannot be made and loaded.
void rnInitTextureFormats();
