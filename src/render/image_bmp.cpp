// The screenshot file: a 16-bit BMP whose pixels are described by colour masks.
#include "render/image.h"

#include "platform/os/pf_file.h"
#include "core/byteorder.h"

#include <cstdio>

enum { BMP_FILE_HEADER = 14, BMP_INFO_HEADER = 40, BMP_MASKS = 12, BMP_PIXELS = 66, BI_BITFIELDS = 3 };

static int writeAll(FILE* file, const uint8_t* bytes, size_t n) { return fwrite(bytes, 1, n, file) == n ? 0 : -1; }

int bmWriteScreenBmp(const char* fileName, const uint16_t* pixels, int32_t width, int32_t height,
                     int32_t pixelsPerLine, uint32_t redMask, uint32_t greenMask, uint32_t blueMask) {
  if (!fileName || !pixels || width <= 0 || height <= 0 || pixelsPerLine < width || width > 32767 ||
      height > 32767)
    return -1;
  // Rows of a BMP end on 4-byte boundaries; screen widths never need padding.
  uint32_t rowBytes = ((uint32_t)width * 2 + 3) & ~3u;
  uint8_t head[BMP_PIXELS] = {'B', 'M'};
  utPutLE32(head + 2, BMP_PIXELS + rowBytes * (uint32_t)height);
  utPutLE32(head + 10, BMP_PIXELS);
  uint8_t* info = head + BMP_FILE_HEADER;
  utPutLE32(info, BMP_INFO_HEADER);
  utPutLE32(info + 4, (uint32_t)width);
  utPutLE32(info + 8, (uint32_t)height);  // positive: bottom-up
  utPutLE16(info + 12, 1);
  utPutLE16(info + 14, 16);
  utPutLE32(info + 16, BI_BITFIELDS);
  utPutLE32(head + 54, redMask);
  utPutLE32(head + 58, greenMask);
  utPutLE32(head + 62, blueMask);

  // Written beside the file and renamed over it: a link there is replaced,
  // never written through, and a shot cut short leaves the old one whole.
  PfReplace replace;
  if (pfBeginReplace(&replace, fileName) != 0) return -1;
  FILE* file = replace.file;
  int result = writeAll(file, head, sizeof head);
  uint8_t row[32767 * 2 + 4] = {};
  for (int32_t y = height - 1; y >= 0 && result == 0; y--) {
    const uint16_t* line = pixels + (size_t)y * (size_t)pixelsPerLine;
    for (int32_t x = 0; x < width; x++) utPutLE16(row + 2 * x, line[x]);
    result = writeAll(file, row, rowBytes);
  }
  if (result != 0) {
    pfAbortReplace(&replace);
    return -1;
  }
  return pfEndReplace(&replace);
}
