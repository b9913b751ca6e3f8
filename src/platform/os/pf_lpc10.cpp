// The LPC-10 coder of spandsp. Its 54 bits travel most significant first
// in 7 bytes; here they are handed over one a byte.
#include "platform/os/pf_lpc10.h"

#include <spandsp.h>

namespace {

struct Lpc10 {
  lpc10_encode_state_t* encoder;
  lpc10_decode_state_t* decoder;
};
Lpc10 gLpc;

}  // namespace

void pfLpc10ResetEncoder() { gLpc.encoder = lpc10_encode_init(gLpc.encoder, 0); }
void pfLpc10ResetDecoder() { gLpc.decoder = lpc10_decode_init(gLpc.decoder, 0); }

void pfLpc10Encode(const int16_t samples[PF_LPC10_SAMPLES], uint8_t bits[PF_LPC10_BITS]) {
  if (!gLpc.encoder) pfLpc10ResetEncoder();
  uint8_t code[7] = {};
  lpc10_encode(gLpc.encoder, code, samples, PF_LPC10_SAMPLES);
  for (int k = 0; k < PF_LPC10_BITS; k++) bits[k] = (code[k >> 3] >> (7 - (k & 7))) & 1;
}

int pfLpc10Decode(const uint8_t bits[PF_LPC10_BITS], int16_t out[PF_LPC10_MAX_OUT]) {
  if (!gLpc.decoder) pfLpc10ResetDecoder();
  uint8_t code[7] = {};
  for (int k = 0; k < PF_LPC10_BITS; k++)
    if (bits[k] & 1) code[k >> 3] |= (uint8_t)(0x80 >> (k & 7));
  int n = lpc10_decode(gLpc.decoder, out, code, 7);
  return n < 0 ? 0 : n > PF_LPC10_MAX_OUT ? PF_LPC10_MAX_OUT : n;
}
