// CRC-32 of ISO 3309 (reflected polynomial 0xEDB88320, initial value
// 0xFFFFFFFF, final inversion), as zlib computes it.
#pragma once
#include <cstddef>
#include <cstdint>

// Continues a CRC over more bytes; start with crc 0.
uint32_t pfCrc32(uint32_t crc, const uint8_t* bytes, size_t count);
