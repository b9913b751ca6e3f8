// Writes 0x00RRGGBB pixels as an 8-bit RGB PNG file, for screenshots a
// person looks at after a test; false when the file cannot be written.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

bool pngWrite(const std::string& path, const std::vector<uint32_t>& pixels, int32_t width, int32_t height);
