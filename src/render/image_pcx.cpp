// Reading 8-bit PCX pictures.
#include "render/image.h"

#include "core/byteorder.h"
#include "core/alloc.h"
#include "platform/os/pf_path.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

enum { PCX_MANUFACTURER = 10, PCX_PALETTE_MARK = 12, PCX_RUN = 0xC0, PCX_MAX_RUN = 0x3F };

namespace {

// The bytes one row of width pixels takes in size bytes of runs: -1 when a
// run passes the row's end or the data ends first. No pixel is kept, so a
// code is a run or a single pixel by arithmetic, and the row's end and the
// data's end are tested once for several codes while neither can come within
// them (a code gives at most 63 pixels and takes at most 2 bytes). The decoder
// below gives the same answer.
int32_t rowLength(const uint8_t* data, int32_t size, int32_t width) {
  int32_t left = width, pos = 0;
  auto code = [&] {
    int32_t c = data[pos];
    int32_t run = (c + (256 - PCX_RUN)) >> 8;  // 1 for a run, 0 for a single pixel
    left -= 1 + run * ((c & PCX_MAX_RUN) - 1);
    pos += 1 + run;
  };
  // The first three of four codes cannot end the row; the last may pass it.
  while (left > 3 * PCX_MAX_RUN && size - pos >= 8) code(), code(), code(), code();
  while (left > PCX_MAX_RUN && size - pos >= 4) code(), code();
  while (left > 0) {
    if (size - pos < 2) return size - pos == 1 && left == 1 && data[pos] < PCX_RUN ? size : -1;
    code();
  }
  return left == 0 ? pos : -1;  // below 0: the last run passed the end of the row
}

// The fewest coded bytes a row of width pixels can take: a pair of bytes
// gives at most 63 pixels, a single byte one.
int64_t fewestRowBytes(int32_t width) {
  int32_t rest = width % PCX_MAX_RUN;
  return 2 * (int64_t)(width / PCX_MAX_RUN) + (rest < 2 ? rest : 2);
}

}  // namespace

int32_t bmDecodePcxRun(const uint8_t* data, int32_t size, uint8_t* row, int32_t width) {
  int32_t pos = 0, x = 0;
  while (x < width) {
    if (pos >= size) return -1;
    uint8_t byte = data[pos++];
    if (byte < PCX_RUN) {
      row[x++] = byte;
      continue;
    }
    int32_t count = byte & PCX_MAX_RUN;
    if (pos >= size) return -1;
    uint8_t value = data[pos++];
    if (count > width - x) return -1;  // a run may not pass the end of the row
    memset(row + x, value, (size_t)count);
    x += count;
  }
  return pos;
}

int32_t bmDecodePcxRow(const uint8_t* data, int32_t size, uint8_t* rows, int32_t width, int32_t pitch,
                       int32_t count) {
  int32_t pos = 0;
  for (int32_t y = 0; y < count; y++) {
    int32_t used = bmDecodePcxRun(data + pos, size - pos, rows + (size_t)y * (size_t)pitch, width);
    if (used < 0) return -1;
    pos += used;
  }
  return pos;
}

int bmPcxSize(const uint8_t* image, int32_t size, int32_t* width, int32_t* height) {
  if (!image || size < BM_PCX_HEADER || image[0] != PCX_MANUFACTURER || (image[1] != 5 && image[1] != 2)) return 0;
  int32_t w = (int16_t)utGetLE16(image + 8) - (int16_t)utGetLE16(image + 4) + 1;
  int32_t h = (int16_t)utGetLE16(image + 10) - (int16_t)utGetLE16(image + 6) + 1;
  if (w <= 0 || h <= 0) return 0;
  *width = (w + 1) & ~1;
  *height = h;
  return 1;
}

int bmPcxBegin(BmPcxReader* reader, const uint8_t* image, int32_t size) {
  if (!image || size < BM_PCX_HEADER || image[0] != PCX_MANUFACTURER) return 0;
  if (image[1] != 5 && image[1] != 2) {
    printf("Bad PCX Version: %d\n", image[1]);
    return 0;
  }
  int32_t w = (int16_t)utGetLE16(image + 8) - (int16_t)utGetLE16(image + 4) + 1;
  int32_t h = (int16_t)utGetLE16(image + 10) - (int16_t)utGetLE16(image + 6) + 1;
  if (w <= 0 || h <= 0) return 0;
  int32_t evenWidth = (w + 1) & ~1;
  // Each row is coded on its own and needs some bytes: a picture larger than
  // its data could hold is damaged, and is refused before any memory is taken.
  int32_t coded = size - BM_PCX_HEADER;
  if (fewestRowBytes(w) * h > coded || (int64_t)evenWidth * h > INT32_MAX) return 0;
  *reader = BmPcxReader{image + BM_PCX_HEADER, coded, w, evenWidth, h};
  return 1;
}

int bmPcxNextRow(BmPcxReader* reader, uint8_t* row) {
  int32_t used = bmDecodePcxRun(reader->data, reader->left, row, reader->width);
  if (used < 0) return 0;
  reader->data += used;
  reader->left -= used;
  return 1;
}

int bmPcxSkipRows(BmPcxReader* reader, int32_t count) {
  for (int32_t y = 0; y < count; y++) {
    int32_t used = rowLength(reader->data, reader->left, reader->width);
    if (used < 0) return 0;
    reader->data += used;
    reader->left -= used;
  }
  return 1;
}

int bmPcxPalette(const BmPcxReader* reader, BmColor* palette) {
  const uint8_t* rest = reader->data;
  if (reader->left < 1 + 3 * BM_PALETTE_COLORS || rest[0] != PCX_PALETTE_MARK) return 0;
  for (int i = 0; i < BM_PALETTE_COLORS; i++) {
    const uint8_t* rgb = rest + 1 + 3 * i;
    palette[i] = BmColor{(uint16_t)(rgb[0] << 8), (uint16_t)(rgb[1] << 8), (uint16_t)(rgb[2] << 8)};
  }
  return 1;
}

uint8_t* bmDecodePcx(const uint8_t* image, int32_t size, BmColor* palette, int32_t* width, int32_t* height) {
  BmPcxReader reader;
  if (!bmPcxBegin(&reader, image, size)) return nullptr;
  uint8_t* pixels = (uint8_t*)utAlloc(reader.evenWidth * reader.height);
  if (!pixels) return nullptr;
  int32_t used = bmDecodePcxRow(reader.data, reader.left, pixels, reader.width, reader.evenWidth, reader.height);
  if (used < 0) {
    utFree(pixels);
    return nullptr;
  }
  reader.data += used;
  reader.left -= used;
  if (palette) bmPcxPalette(&reader, palette);
  *width = reader.evenWidth;
  *height = reader.height;
  return pixels;
}

uint8_t* bmLoadFile(const char* fileName, int32_t* size) {
  enum { SLACK = 100 };
  FILE* file = pfOpenFile(fileName, "rb");
  if (!file) return nullptr;
  uint8_t* block = nullptr;
  long length = -1;
  if (fseek(file, 0, SEEK_END) == 0) length = ftell(file);
  if (length >= 0 && length <= INT32_MAX - SLACK && fseek(file, 0, SEEK_SET) == 0) {
    block = (uint8_t*)utAlloc((int32_t)length + SLACK);
    if (block && fread(block, 1, (size_t)length, file) != (size_t)length) {
      utFree(block);
      block = nullptr;
    }
  }
  fclose(file);
  if (block) *size = (int32_t)length;
  return block;
}

uint8_t* bmReadPcxFile(const char* fileName, BmColor* palette, int32_t* width, int32_t* height) {
  int32_t size;
  uint8_t* image = bmLoadFile(fileName, &size);
  if (!image) return nullptr;
  uint8_t* pixels = bmDecodePcx(image, size, palette, width, height);
  utFree(image);
  return pixels;
}
