// The LPC-10 speech coder (2400 bit/s): 180 samples at 8 kHz become the 54
// channel bits of one frame, and back. One encoder and one decoder, each
// used by one thread at a time.
#pragma once
#include <cstdint>

enum { PF_LPC10_SAMPLES = 180, PF_LPC10_BITS = 54, PF_LPC10_MAX_OUT = 360 };

// Resets the encoder or the decoder to its start state.
void pfLpc10ResetEncoder();
void pfLpc10ResetDecoder();
// One frame: 180 samples in, 54 bits out (one a byte, 0 or 1).
void pfLpc10Encode(const int16_t samples[PF_LPC10_SAMPLES], uint8_t bits[PF_LPC10_BITS]);
// One frame's 54 bits in; the samples synthesised (at most
// PF_LPC10_MAX_OUT) are written to out and counted.
int pfLpc10Decode(const uint8_t bits[PF_LPC10_BITS], int16_t out[PF_LPC10_MAX_OUT]);
// The coder's library is loaded on first use (the program does not hold it
// until then): 1 when it is (loaded now if need be), 0 when it cannot be.
int pfLpc10Available();
