// The cockpit art file (.VEW) as the compiler writes it and the dump reads
// it, and the gunsight file. The compiler has its own reader so that the
// dump checks the program's reader from the outside.
#pragma once
#include "art_text.h"

#include <cstdint>
#include <string>
#include <vector>

enum { VEW_VERSION = 1, VEW_HEADER_MAX = 64000, VEW_RECORD_BYTES = 132, VEW_IMAGE_HEADER = 1568 };

// Run-length code: a byte below 0xC0 stands for itself; 0xC0 | n, b repeats b
// n times (n up to 63).
std::vector<uint8_t> vewEncodeRle(const uint8_t* data, size_t size);
// Decodes at most `limit` bytes; false when the code is cut short.
bool vewDecodeRle(const uint8_t* code, size_t size, std::vector<uint8_t>* out, size_t limit);

// The whole file for one plane at one width ("F6F5" at 640 -> F6F51.VEW).
// False with a message when a section's header would not fit.
bool vewBuild(const ArtDescription& d, const std::string& plane, int32_t width, std::vector<uint8_t>* file,
              std::string* error);
// The gunsight file's text for one width.
std::string vewGunsightText(const ArtDescription& d, int32_t width);
// The default gunsight (DEFGST): a ring of eight segments and a centre dot.
std::string vewDefaultGunsightText(int32_t width);

// A readable listing of a file: name, sections with their ranges and
// instruments, images. False with a message when the file is malformed.
bool vewDump(const std::vector<uint8_t>& file, std::string* out, std::string* error);
