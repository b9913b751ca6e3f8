// Packing of the program's vertices into the device's transformed-and-lit
// vertices.
#pragma once
#include "platform/win/pf_device.h"
#include "render/vertex.h"

#include <cstdint>

// A colour channel 0..1 as a byte: x 255 rounded to nearest (halves to
// even); values above 1 clamp to 255 and below 0 (or NaN) to 0.
uint32_t rnChannelByte(float value);
// 0xAARRGGBB of the vertex colour.
uint32_t rnPackColor(const RenderVertex* v);
// (1 - fog) x 255 in the top byte, then the specular red, green and blue.
uint32_t rnPackSpecular(const RenderVertex* v);
// The screen position and 1/w are the caller's; the rest comes from v.
PfTlVertex rnPackVertex(const RenderVertex* v, float sx, float sy, float sz, float rhw);
