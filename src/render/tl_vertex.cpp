/*
 * Converts float colours and fog to packed bytes for the device's vertices, keeping no state.
 */
#include "render/tl_vertex.h"

#include <bit>

uint32_t rnChannelByte(float value) {
  // Written as a negation so that NaN, which fails the comparison, returns 0 here.
  if (!(value > 0.0f)) return 0;
  if (value >= 1.0f) return 255;
  // Added to 2^23 the sum's low bits are the value rounded to nearest even.
  float sum = value * 255.0f + 8388608.0f;
  // 0.5 gives 127.5, a tie that becomes 128.
  return std::bit_cast<uint32_t>(sum) & 0xFF;
}

uint32_t rnPackColor(const RenderVertex* v) {
  return rnChannelByte(v->a) << 24 | rnChannelByte(v->r) << 16 | rnChannelByte(v->g) << 8 | rnChannelByte(v->b);
}

uint32_t rnPackSpecular(const RenderVertex* v) {
  return rnChannelByte(1.0f - v->fog) << 24 | rnChannelByte(v->sr) << 16 | rnChannelByte(v->sg) << 8 |
         rnChannelByte(v->sb);
}

PfTlVertex rnPackVertex(const RenderVertex* v, float sx, float sy, float sz, float rhw) {
  return PfTlVertex{sx, sy, sz, rhw, rnPackColor(v), rnPackSpecular(v), v->u, v->v};
}
