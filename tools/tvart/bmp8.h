// 8-bit palette BMP files, plain or RLE8-compressed, and the RLE8 coder the
// start pictures are stored with.
#pragma once
#include "picture.h"

#include <cstdint>
#include <string>
#include <vector>

// RLE8 data of top-down rows (width bytes each), written bottom row first:
// runs of equal bytes as (count, value), other bytes in absolute runs of 3
// to 255 (padded to a whole word), an end of line after every row and an end
// of bitmap after the last. No deltas.
std::vector<uint8_t> rle8Encode(const uint8_t* pixels, int32_t width, int32_t height);

// The whole file: file header, info header (biClrUsed = palette size), the
// palette and the rows bottom-up (each padded to 4 bytes) or the RLE8 data.
std::vector<uint8_t> bmpFile(const Picture8& picture, bool rle8);

// Writes bytes to a file; false when it cannot be written.
bool writeBytes(const std::string& path, const std::vector<uint8_t>& bytes);
