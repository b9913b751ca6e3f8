// The 3D device the renderer draws through: pre-transformed, pre-lit
// vertices drawn as point lists, line strips and triangle fans, render states
// by number, textures by slot. The calls go to a back end chosen by a table
// of functions; the start-up choice is the recording back end, which keeps
// every call in memory (pf_device_record.h).
#pragma once
#include <cstdint>

// A transformed-and-lit vertex: screen position, 1/w, colours 0xAARRGGBB
// (the specular word carries 255 x (1 - fog) in its top byte), texture
// coordinates.
struct PfTlVertex {
  float sx, sy, sz, rhw;
  uint32_t color;
  uint32_t specular;
  float tu, tv;
};
static_assert(sizeof(PfTlVertex) == 32, "TL vertices are 32 bytes");

enum PfPrimitive {
  PF_POINT_LIST = 1,
  PF_LINE_STRIP = 3,
  PF_TRIANGLE_FAN = 6,
};

// Texel formats of texture uploads, 16 bits a texel.
enum PfTexelFormat {
  PF_TEXELS_565 = 2,
  PF_TEXELS_1555 = 3,
  PF_TEXELS_4444 = 4,
};

enum PfDeviceCaps {
  PF_DEVICE_CAPS_COLORKEY = 1,  // textures may carry a source colour key
};

enum PfDeviceKind {
  PF_DEVICE_HARDWARE = 0,
  PF_DEVICE_SOFTWARE = 1,
};

struct PfDeviceBackend {
  const char* name;
  // Starts the device of that kind on a target of width x height: 0, or
  // PF_DISPLAY_FAILED (pf_surface.h).
  int (*start)(PfDeviceKind kind, int32_t width, int32_t height);
  void (*stop)();
  uint32_t (*caps)();  // PF_DEVICE_CAPS_... bits
  void (*setViewport)(int32_t x, int32_t y, int32_t width, int32_t height);
  void (*beginScene)();
  void (*endScene)();
  void (*setState)(uint32_t state, uint32_t value);
  // Stores the texels of a texture slot (pitch in bytes): 0, or -1.
  int (*uploadTexture)(int32_t slot, int32_t width, int32_t height, PfTexelFormat format, const uint16_t* texels,
                       int32_t pitch);
  void (*freeTexture)(int32_t slot);
  void (*draw)(PfPrimitive type, const PfTlVertex* vertices, int32_t count);
  // Reads the whole drawn frame, rows top-down, as 0x00RRGGBB words (width x
  // height of the start): 0, or -1. Null for a back end that keeps no pixels.
  int (*readFrame)(uint32_t* out);
};

// Selects the back end; null selects the recording one.
void pfSetDeviceBackend(const PfDeviceBackend* backend);
const PfDeviceBackend* pfGetDeviceBackend();
