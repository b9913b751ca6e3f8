// What the overlay's files share.
#pragma once
#include "render/vertex.h"

#include <cstdint>

// Alpha of every overlay shape and image.
constexpr float GR_OVERLAY_ALPHA = 0.9999825f;

// A vertex at x, y in the pixel's colour (white for images), no specular or fog.
RenderVertex grOverlayVertex(float x, float y, float u, float v, uint16_t pixel);
RenderVertex grWhiteVertex(float x, float y, float u, float v);
