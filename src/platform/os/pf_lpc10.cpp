// The LPC-10 coder of spandsp. Its 54 bits travel most significant first
// in 7 bytes; here they are handed over one a byte. The library (and what it
// pulls in: image codecs among them) is loaded on the coder's first use, so
// a program that never talks does not hold it.
#include "platform/os/pf_lpc10.h"
#include "platform/os/pf_library.h"

#include <cstring>
#include <spandsp.h>

namespace {

// The coder's functions, looked up once.
struct Coder {
  decltype(&lpc10_encode_init) encodeInit;
  decltype(&lpc10_decode_init) decodeInit;
  decltype(&lpc10_encode) encode;
  decltype(&lpc10_decode) decode;
};

struct Lpc10 {
  lpc10_encode_state_t* encoder;
  lpc10_decode_state_t* decoder;
};
Lpc10 gLpc;

Coder load() {
  void* library = pfLibraryOpen(TV_SPANDSP_LIBRARY);
  Coder c = {(decltype(&lpc10_encode_init))pfLibrarySymbol(library, "lpc10_encode_init"),
             (decltype(&lpc10_decode_init))pfLibrarySymbol(library, "lpc10_decode_init"),
             (decltype(&lpc10_encode))pfLibrarySymbol(library, "lpc10_encode"),
             (decltype(&lpc10_decode))pfLibrarySymbol(library, "lpc10_decode")};
  if (c.encodeInit && c.decodeInit && c.encode && c.decode) return c;
  return Coder{nullptr, nullptr, nullptr, nullptr};
}

// The coder (loaded once, whichever thread asks first), or null when its
// library cannot be loaded: the voice is then silent.
const Coder* coder() {
  static const Coder loaded = load();
  return loaded.encode ? &loaded : nullptr;
}

}  // namespace

void pfLpc10ResetEncoder() {
  if (const Coder* c = coder()) gLpc.encoder = c->encodeInit(gLpc.encoder, 0);
}
void pfLpc10ResetDecoder() {
  if (const Coder* c = coder()) gLpc.decoder = c->decodeInit(gLpc.decoder, 0);
}

void pfLpc10Encode(const int16_t samples[PF_LPC10_SAMPLES], uint8_t bits[PF_LPC10_BITS]) {
  if (!gLpc.encoder) pfLpc10ResetEncoder();
  memset(bits, 0, PF_LPC10_BITS);
  if (!gLpc.encoder) return;
  uint8_t code[7] = {};
  coder()->encode(gLpc.encoder, code, samples, PF_LPC10_SAMPLES);
  for (int k = 0; k < PF_LPC10_BITS; k++) bits[k] = (code[k >> 3] >> (7 - (k & 7))) & 1;
}

int pfLpc10Decode(const uint8_t bits[PF_LPC10_BITS], int16_t out[PF_LPC10_MAX_OUT]) {
  if (!gLpc.decoder) pfLpc10ResetDecoder();
  if (!gLpc.decoder) return 0;
  uint8_t code[7] = {};
  for (int k = 0; k < PF_LPC10_BITS; k++)
    if (bits[k] & 1) code[k >> 3] |= (uint8_t)(0x80 >> (k & 7));
  int n = coder()->decode(gLpc.decoder, out, code, 7);
  return n < 0 ? 0 : n > PF_LPC10_MAX_OUT ? PF_LPC10_MAX_OUT : n;
}

int pfLpc10Available() { return coder() != nullptr; }
