/*
 * Builds a complete PNG in memory and writes it to disk in one call. Pixels become rows of RGB
 * bytes, zlib packs them, and each part is framed as a chunk with its length and checksum.
 */
#include "support/png_write.h"

#include <cstdio>
#include <zlib.h>

namespace {

void be32(std::vector<uint8_t>* out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out->push_back((uint8_t)(v >> s));
}

void chunk(std::vector<uint8_t>* out, const char* type, const std::vector<uint8_t>& data) {
  be32(out, (uint32_t)data.size());
  // Taken after the length, because the checksum covers the type and the data but not the length.
  size_t start = out->size();
  out->insert(out->end(), type, type + 4);
  out->insert(out->end(), data.begin(), data.end());
  be32(out, (uint32_t)crc32(0, out->data() + start, (uInt)(out->size() - start)));
}

}  // namespace

bool pngWrite(const std::string& path, const std::vector<uint32_t>& pixels, int32_t width, int32_t height) {
  if (width <= 0 || height <= 0 || pixels.size() < (size_t)width * (size_t)height) return false;
  std::vector<uint8_t> raw;
  // Each row is one filter byte plus three bytes a pixel: 2 x 3 pixels take 3 * (2 * 3 + 1) = 21
  // bytes.
  raw.reserve((size_t)height * ((size_t)width * 3 + 1));
  for (int32_t y = 0; y < height; y++) {
    raw.push_back(0);  // no filter
    for (int32_t x = 0; x < width; x++) {
      uint32_t p = pixels[(size_t)y * width + x];
      raw.push_back((uint8_t)(p >> 16)), raw.push_back((uint8_t)(p >> 8)), raw.push_back((uint8_t)p);
    }
  }
  uLongf packedSize = compressBound((uLong)raw.size());
  std::vector<uint8_t> packed(packedSize);
  if (compress(packed.data(), &packedSize, raw.data(), (uLong)raw.size()) != Z_OK) return false;
  // compressBound gave an upper limit; compress stored the real size, and the unused tail must not
  // enter the chunk.
  packed.resize(packedSize);
  std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  be32(&header, (uint32_t)width), be32(&header, (uint32_t)height);
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB
  chunk(&file, "IHDR", header);
  chunk(&file, "IDAT", packed);
  chunk(&file, "IEND", {});
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = fwrite(file.data(), 1, file.size(), f) == file.size();
  // fclose comes first so that the file is closed even after a short write, and a failed flush
  // also returns false.
  return fclose(f) == 0 && ok;
}
