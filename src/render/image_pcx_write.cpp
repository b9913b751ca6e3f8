// Writing 8-bit PCX pictures.
#include "render/image.h"

#include "platform/os/pf_file.h"
#include "core/byteorder.h"
#include "core/alloc.h"

#include <cstdio>

// Codes one row: runs of up to 63 equal bytes; a single byte below 64 stands
// for itself. Returns the coded length (at most 2 x width).
static int32_t codeRow(const uint8_t* row, int32_t width, uint8_t* out) {
  int32_t n = 0;
  for (int32_t x = 0; x < width;) {
    int32_t run = 1;
    while (x + run < width && run < 63 && row[x + run] == row[x]) run++;
    if (run > 1 || row[x] >= 64) out[n++] = (uint8_t)(0xC0 | run);
    out[n++] = row[x];
    x += run;
  }
  return n;
}

int bmWritePcx(const char* fileName, const uint8_t* pixels, int32_t width, int32_t height, const BmColor* palette) {
  // The reader takes the extents as signed 16-bit numbers: 32,768 at most.
  if (!fileName || !pixels || !palette || width <= 0 || height <= 0 || width > 32768 || height > 32768) return 0;
  uint8_t* coded = (uint8_t*)utAlloc(2 * width);
  if (!coded) return 0;
  uint8_t head[BM_PCX_HEADER] = {10, 5, 1, 8};
  utPutLE16(head + 8, (uint16_t)(width - 1));
  utPutLE16(head + 10, (uint16_t)(height - 1));
  utPutLE16(head + 12, 72);
  utPutLE16(head + 14, 72);
  head[65] = 1;
  utPutLE16(head + 66, (uint16_t)width);
  utPutLE16(head + 68, 1);

  // Written beside the file and renamed over it, as screenshots are.
  PfReplace replace;
  FILE* file = pfBeginReplace(&replace, fileName) == 0 ? replace.file : nullptr;
  int ok = file && fwrite(head, 1, sizeof head, file) == sizeof head;
  for (int32_t y = 0; ok && y < height; y++) {
    int32_t n = codeRow(pixels + (size_t)y * (size_t)width, width, coded);
    ok = fwrite(coded, 1, (size_t)n, file) == (size_t)n;
  }
  uint8_t tail[1 + 3 * BM_PALETTE_COLORS] = {12};
  for (int i = 0; i < BM_PALETTE_COLORS; i++) {
    tail[1 + 3 * i] = (uint8_t)(palette[i].red >> 8);
    tail[2 + 3 * i] = (uint8_t)(palette[i].green >> 8);
    tail[3 + 3 * i] = (uint8_t)(palette[i].blue >> 8);
  }
  if (ok) ok = fwrite(tail, 1, sizeof tail, file) == sizeof tail;
  if (file && !ok) pfAbortReplace(&replace);
  if (file && ok) ok = pfEndReplace(&replace) == 0;
  utFree(coded);
  return ok ? 1 : 0;
}
