// The banner of the front-end form: "tvbanner.bmp" beside the program holds
// 468 x 60 pictures one under the other; every front-end paint after the
// title shows the next one, and the banner timer repaints it every 3 seconds.
#include "platform/os/pf_path.h"
#include "platform/pf_bytes.h"
#include "platform/win/pf_gdi.h"
#include "platform/win/pf_queue.h"
#include "shell/mainwnd.h"
#include "shell/program.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

enum { BANNER_LEFT = 87, BANNER_TOP = 4, BANNER_RIGHT = 555, BANNER_BOTTOM = 64, STRIP = 60 };
enum { BANNER_INTERVAL_MS = 3000, MAX_BANNER_BITS = 8, FILE_HEADER = 14, MAX_BANNER_FILE = 16 << 20 };

// The pictures are kept at the file's own depth; only the one shown is made
// into pixels, while it is drawn. A run-length coded file cannot be cut into
// pictures and is kept as pixels whole.
struct BannerState {
  uint8_t* dib;       // header, colours and rows, as in the file; null when none
  uint32_t dibSize;
  PfDibInfo info;
  PfBitmap whole;     // the run-length coded file's pixels
  int32_t reload;     // load the file at the next paint
  int32_t offset;     // first line of the next picture
  int32_t timerOn;    // the banner timer was started
};
BannerState gBanner = {nullptr, 0, {}, 0, 1, 0, 0};
PfRect gBannerRect = {BANNER_LEFT, BANNER_TOP, BANNER_RIGHT, BANNER_BOTTOM};

void forget() {
  free(gBanner.dib);
  pfDeleteBitmap(gBanner.whole);
  gBanner.dib = nullptr;
  gBanner.dibSize = 0;
  gBanner.whole = 0;
}

// The file's bytes after its 14-byte header, with the rows moved up to
// follow the colours when the header places them further on; null when
// the file is missing or is no bitmap file.
uint8_t* readDib(uint32_t* size) {
  FILE* f = pfOpenFile("tvbanner.bmp", "rb");
  if (!f) return nullptr;
  long length = fseek(f, 0, SEEK_END) == 0 ? ftell(f) : -1;
  uint8_t* bytes = nullptr;
  if (length > FILE_HEADER && length <= MAX_BANNER_FILE && fseek(f, 0, SEEK_SET) == 0)
    bytes = (uint8_t*)malloc((size_t)length);
  bool read = bytes && fread(bytes, 1, (size_t)length, f) == (size_t)length;
  fclose(f);
  PfDibInfo info;
  uint32_t dibSize = (uint32_t)length - FILE_HEADER, offset = read ? pfGetLE32(bytes + 10) : 0;
  if (!read || bytes[0] != 'B' || bytes[1] != 'M' || !pfDibInfo(bytes + FILE_HEADER, dibSize, &info) ||
      offset < FILE_HEADER + info.pixelOffset || offset >= (uint32_t)length) {
    free(bytes);
    return nullptr;
  }
  uint32_t gap = offset - FILE_HEADER - info.pixelOffset;
  memmove(bytes, bytes + FILE_HEADER, info.pixelOffset);
  memmove(bytes + info.pixelOffset, bytes + offset, (size_t)length - offset);
  *size = dibSize - gap;
  return bytes;
}

// The banner file; only palette pictures of at most 8 bits a pixel count.
void load() {
  forget();
  uint32_t size = 0;
  uint8_t* dib = readDib(&size);
  PfDibInfo info;
  if (!dib || !pfDibInfo(dib, size, &info) || info.bits > MAX_BANNER_BITS) {
    free(dib);
    return;
  }
  if (info.compression != 0) {
    gBanner.whole = pfCreateBitmapFromDib(dib, size);
    free(dib);
    if (!gBanner.whole) return;
  } else {
    gBanner.dib = dib;
    gBanner.dibSize = size;
  }
  gBanner.info = info;
  gBannerRect.right = gBannerRect.left + info.width;
}

void putLE32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; i++) p[i] = (uint8_t)(v >> (8 * i));
}

// Pixels of the lines first .. first + rows - 1 of the kept picture file: a
// bitmap of their own, made from a copy of the header with only those rows.
PfBitmap strip(int32_t first, int32_t rows) {
  const PfDibInfo& in = gBanner.info;
  const uint32_t stride = ((uint32_t)in.width * (uint32_t)in.bits + 31) / 32 * 4;
  const uint32_t size = in.pixelOffset + stride * (uint32_t)rows;
  uint8_t* dib = (uint8_t*)malloc(size);
  if (!dib) return 0;
  memcpy(dib, gBanner.dib, in.pixelOffset);
  putLE32(dib + 8, (uint32_t)(in.topDown ? -rows : rows));
  putLE32(dib + 20, 0);  // the size of the rows: plain rows may leave it 0
  const int32_t stored = in.topDown ? first : in.height - first - rows;
  memcpy(dib + in.pixelOffset, gBanner.dib + in.pixelOffset + (size_t)stride * (size_t)stored, (size_t)stride * rows);
  PfBitmap bitmap = pfCreateBitmapFromDib(dib, size);
  free(dib);
  return bitmap;
}

}  // namespace

int wsDrawBanner(PfDC dc, int stop) {
  if (stop) {
    forget();
    gBanner.reload = 1;
    gBanner.timerOn = 0;
    gBannerShown = 1;
    return 0;
  }
  if (gBanner.reload) {
    gBanner.reload = 0;
    load();
  }
  if (!gBanner.timerOn) gBanner.timerOn = pfSetTimer(gMainWindow, WS_BANNER_TIMER, BANNER_INTERVAL_MS);
  if (!gBanner.dib && !gBanner.whole) return 0;
  const int32_t width = gBanner.info.width, height = gBanner.info.height;
  if (gBanner.offset + STRIP > height) gBanner.offset = 0;
  const int32_t rows = height < STRIP ? height : STRIP;
  PfBitmap picture = gBanner.whole ? gBanner.whole : strip(gBanner.offset, rows);
  const int32_t sourceTop = gBanner.whole ? gBanner.offset : 0;
  if (picture) {
    PfDC source = pfCreateCompatibleDC(dc);
    pfSelectBitmap(source, picture);
    pfBitBlt(dc, gBannerRect.left, gBannerRect.top, width, STRIP, source, 0, sourceTop, SRCCOPY);
    pfDeleteDC(source);
    if (picture != gBanner.whole) pfDeleteBitmap(picture);
  }
  gBanner.offset += STRIP;
  return 0;
}

const PfRect* wsBannerRect() { return &gBannerRect; }
