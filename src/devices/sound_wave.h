// RIFF/WAVE images: where the format and the PCM samples lie.
#pragma once
#include <cstdint>

// Finds the "fmt " and "data" chunks of the image of size bytes. The outputs
// start empty (null, null, 0) and stay so unless the image is a RIFF "WAVE"
// whose RIFF size, and every chunk before the end it gives, lie within the
// image, with a "fmt " chunk of at least 14 bytes and a "data" chunk (the
// last one wins). 1 when both were found, else 0. A truncated or lying image
// is refused whole.
int sdParseWave(const uint8_t* image, uint32_t size, const uint8_t** format, const uint8_t** samples,
                uint32_t* length);
