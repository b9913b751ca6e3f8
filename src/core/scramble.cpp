/*
 * Replaces bytes in place by subtracting them from a length-derived constant.
 */
#include "core/scramble.h"

int utUnscrambleBlock(void* buffer, int32_t length) {
  uint8_t* bytes = (uint8_t*)buffer;
  // Only the low byte counts: 300 bytes give 299 mod 256 = 43.
  uint8_t top = (uint8_t)(length - 1);
  for (int32_t i = 0; i < length; i++) bytes[i] = (uint8_t)(top - bytes[i]);
  return 0;
}
