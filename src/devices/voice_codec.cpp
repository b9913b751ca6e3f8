// The codec glue of voice: mu-law companding, the bit packing of the 7-byte
// frames and the decoder's smoothing ring around the LPC-10 coder.
#include <algorithm>
#include <cstring>

#include "devices/voice.h"
#include "platform/os/pf_lpc10.h"

namespace {

enum { SMOOTH_RING = 600, MULAW_13 = 8192 };

struct MulawTables {
  int16_t expand[256];
  uint8_t compress[MULAW_13];
  MulawTables() {
    for (int c = 0; c < 256; c++) {
      int u = ~c & 0xFF;
      // Codes are stored inverted. Code 0x80 gives u = 0x7F and t = 252 << 7 = 32256, so v is
      // 32124, scaled to 32256 below; code 0xFF gives 0.
      int t = (((u & 0x0F) << 3) + 0x84) << ((u & 0x70) >> 4);
      int v = (u & 0x80) ? 0x84 - t : t - 0x84;
      // G.711 scaled so that the loudest codes reach +-32256.
      expand[c] = (int16_t)((v * 32256 + (v < 0 ? -16062 : 16062)) / 32124);
    }
    // The index is a 13-bit two's complement value, so the upper half is negative: 8191 stands for
    // -1.
    for (int i = 0; i < MULAW_13; i++) {
      int v = (i >= MULAW_13 / 2 ? i - MULAW_13 : i) * 8;  // the 13-bit value as 16 bits
      int sign = v < 0 ? 0x80 : 0;
      // Clipping at 32635 before adding 0x84 keeps the sum within 32767, and the added bias
      // guarantees a set bit for the exponent search at exp 0 or above.
      int mag = std::min(v < 0 ? -v : v, 32635) + 0x84;
      int exp = 7;
      for (int mask = 0x4000; !(mag & mask) && exp > 0; exp--, mask >>= 1) {}
      int mantissa = (mag >> (exp + 3)) & 0x0F;
      compress[i] = (uint8_t)~(sign | exp << 4 | mantissa);
    }
  }
};
const MulawTables& tables() {
  // Built on first use; C++ makes this initialisation thread-safe, which matters because the
  // capture thread encodes while the main thread decodes.
  static const MulawTables t;
  return t;
}

// The decoder's smoothing ring (main thread only).
struct SmoothRing {
  int16_t samples[SMOOTH_RING];
  int32_t write, read;
  bool started;
};
SmoothRing gSmooth;

void pack(const uint8_t bits[PF_LPC10_BITS], uint8_t frame[VX_FRAME_BYTES]) {
  // Cleared first because the bits are ORed in, lowest bit first: bit 10 lands in byte 1 as bit 2.
  memset(frame, 0, VX_FRAME_BYTES);
  for (int i = 0; i < PF_LPC10_BITS; i++)
    if (bits[i]) frame[i / 8] |= (uint8_t)(1 << (i % 8));
}

void unpack(const uint8_t frame[VX_FRAME_BYTES], uint8_t bits[PF_LPC10_BITS]) {
  for (int i = 0; i < PF_LPC10_BITS; i++) bits[i] = (frame[i / 8] >> (i % 8)) & 1;
}

}  // namespace

int16_t vxMulawExpand(uint8_t code) { return tables().expand[code]; }
// The mask turns negative values into table indexes, -1 into 8191.
uint8_t vxMulawCompress13(int32_t value13) { return tables().compress[value13 & (MULAW_13 - 1)]; }

int vxEncode(const uint8_t* pcm, uint8_t* frames, int samples) {
  if (samples <= 0) return 0;
  int count = (samples + VX_FRAME_SAMPLES - 1) / VX_FRAME_SAMPLES;
  int16_t amp[VX_FRAME_SAMPLES];
  uint8_t bits[PF_LPC10_BITS];
  for (int f = 0; f < count; f++) {
    for (int i = 0; i < VX_FRAME_SAMPLES; i++) {
      int at = f * VX_FRAME_SAMPLES + i;
      uint8_t code = 0xFF;  // padding: mu-law silence
      // Centres the sample on 0 and widens it to 13 bits; the 15 puts it mid-step, so 200 becomes
      // 72 * 32 + 15 = 2319.
      if (at < samples) code = vxMulawCompress13(((int8_t)(pcm[at] - 128)) * 32 + 15);
      amp[i] = vxMulawExpand(code);
    }
    pfLpc10Encode(amp, bits);
    pack(bits, frames + f * VX_FRAME_BYTES);
  }
  return count * VX_FRAME_BYTES;
}

int vxDecode(const uint8_t* frames, uint8_t* pcm, int bytes) {
  int count = bytes / VX_FRAME_BYTES;
  SmoothRing& r = gSmooth;
  if (!r.started) {
    memset(r.samples, 0, sizeof r.samples);
    r.write = r.read = 0;
    r.started = true;
  }
  uint8_t bits[PF_LPC10_BITS];
  int16_t out[PF_LPC10_MAX_OUT];
  for (int f = 0; f < count; f++) {
    unpack(frames + f * VX_FRAME_BYTES, bits);
    // The decoder reports its own sample count, while each frame must yield exactly 180; the ring
    // stands between the two and carries its positions over to the next call.
    int n = pfLpc10Decode(bits, out);
    for (int i = 0; i < n; i++) {
      r.samples[r.write] = out[i];
      r.write = (r.write + 1) % SMOOTH_RING;
    }
    for (int i = 0; i < VX_FRAME_SAMPLES; i++) {
      int32_t s = r.samples[r.read];
      r.read = (r.read + 1) % SMOOTH_RING;
      // Passes through mu-law and back before narrowing to 8 bits, so full scale comes out as 126
      // + 128 = 254.
      int16_t e = vxMulawExpand(vxMulawCompress13(s >> 3));
      pcm[f * VX_FRAME_SAMPLES + i] = (uint8_t)((e >> 8) + 128);
    }
  }
  return count * VX_FRAME_SAMPLES;
}

// Only drops the flag; the next vxDecode clears the samples and both positions.
void vxResetDecoderRing() { gSmooth.started = false; }
