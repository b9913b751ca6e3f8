// The view sections and their panel pictures: the section table, the
// run-length code, a section's panel header decoded and checked, and its
// pixels laid over the screen for the panel's tiles.
#include "core/alloc.h"
#include "core/program_vars.h"
#include "platform/os/pf_mem.h"
#include "render/cockpit_internal.h"
#include "render/display_state.h"
#include "render/texture_panel.h"

#include <cstring>

namespace {

// pitch, heading, flags of each section.
#define ALIAS(to) {0, 0, CK_SECTION_ALIAS | (to)}
}  // namespace

const CkSectionEntry kCkSections[CK_SECTIONS] = {
    {0, 0, 0},          ALIAS(0),           {0, 0x4000, 0},     {0, 0x2000, 0},       // 0..3
    {0, 0x8000, 0},     ALIAS(0),           {0, 0x6000, 0},     ALIAS(0),             // 4..7
    {0, 0xC000, 0},     {0, 0xE000, 0},     ALIAS(0),           ALIAS(0),             // 8..11
    {0, 0xA000, 0},     ALIAS(0),           ALIAS(0),           ALIAS(0),             // 12..15
    {0x4000, 0, 0},     {0x2000, 0, 0},     {0x2000, 0x4000, 0}, {0x2000, 0x2000, 0}, // 16..19
    {0x2000, 0x8000, 0}, ALIAS(0),          {0x2000, 0x6000, 0}, ALIAS(0),            // 20..23
    {0x2000, 0xC000, 0}, {0x2000, 0xE000, 0}, ALIAS(0),         ALIAS(0),             // 24..27
    {0x2000, 0xA000, 0}, ALIAS(0),          ALIAS(0),           ALIAS(0),             // 28..31
    {0xE000, 0, 0},     {0, 0, 0},          {0, 0x4000, 0},     {0, 0x2000, 0},       // 32..35
    {0, 0, CK_SECTION_AIM}, ALIAS(32),      ALIAS(32),          ALIAS(32),            // 36..39
    {0, 0xC000, 0},     {0, 0xE000, 0},     ALIAS(32),          ALIAS(32),            // 40..43
    ALIAS(32),          ALIAS(32),          ALIAS(32),          ALIAS(32),            // 44..47
    ALIAS(49),          {0x2000, 0, 0},     ALIAS(32),          ALIAS(32),            // 48..51
    ALIAS(32), ALIAS(32), ALIAS(32), ALIAS(32), ALIAS(32), ALIAS(32), ALIAS(32), ALIAS(32),  // 52..59
    ALIAS(32), ALIAS(32), ALIAS(32), ALIAS(32),                                       // 60..63
};
#undef ALIAS

namespace {

// The panel buffer: one decoded section header.
alignas(8) uint8_t gPanelBuffer[CK_PANEL_BUFFER];

// The code of one decode at a time (a section's header, or the pixels of an
// upload) is read into a buffer kept for it; code longer than it gets a
// block of its own.
enum { CODE_BUFFER = 64 * 1024 };
// Ranges of a panel header decoded and checked at a time.
enum { RANGE_BLOCK = 128 };
alignas(8) uint8_t gCodeBuffer[CODE_BUFFER];

// Room for size bytes of code, or null when memory runs out.
uint8_t* codeRoom(int32_t size) {
  if (size < 0) return nullptr;
  if (size > CODE_BUFFER) return (uint8_t*)utAlloc(size + 1);
  pfMarkBufferUsed(gCodeBuffer, (size_t)size, sizeof gCodeBuffer);
  return gCodeBuffer;
}

void releaseCodeRoom(uint8_t* code) {
  if (code != gCodeBuffer) utFree(code);
}

uint32_t le32(const uint8_t* p) { return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24; }

int32_t screenSize() { return gDisplay.width * gDisplay.height; }

uint32_t rgb(const uint8_t* c) { return (uint32_t)c[0] << 16 | (uint32_t)c[1] << 8 | c[2]; }
constexpr uint32_t kKeyColour = 0xFF00FF;

}  // namespace


int32_t ckResolveSection(int32_t section) {
  section &= CK_SECTIONS - 1;
  if (kCkSections[section].flags & CK_SECTION_ALIAS) return kCkSections[section].flags & 0xFF;
  return section;
}

namespace {

constexpr uint64_t kTopBits = 0x8080808080808080ull, kEveryByte = 0x0101010101010101ull;

// Eight code bytes, the first lowest whatever the machine.
uint64_t load8(const uint8_t* p) {
  uint64_t w;
  memcpy(&w, p, 8);
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  w = __builtin_bswap64(w);
#endif
  return w;
}

// The marked bytes of w: bit 7 of each byte whose two top bits are set (a run code).
uint64_t runCodes(uint64_t w) { return w & (w << 1) & kTopBits; }

// n < 8 bytes copied with two moves of a fixed size that overlap when n is not
// a power of two; nothing outside the n bytes is touched.
void copyShort(uint8_t* d, const uint8_t* s, int32_t n) {
  if (n >= 4) {
    uint32_t a, b;
    memcpy(&a, s, 4), memcpy(&b, s + n - 4, 4);
    memcpy(d, &a, 4), memcpy(d + n - 4, &b, 4);
  } else if (n >= 2) {
    uint16_t a, b;
    memcpy(&a, s, 2), memcpy(&b, s + n - 2, 2);
    memcpy(d, &a, 2), memcpy(d + n - 2, &b, 2);
  } else if (n == 1) {
    d[0] = s[0];
  }
}

// n <= 63 bytes of v with at most eight moves of a fixed size, overlapping
// as copyShort's do.
void fill(uint8_t* d, uint8_t v, int32_t n) {
  uint64_t w = v * kEveryByte;
  if (n >= 32) {
    memcpy(d, &w, 8), memcpy(d + 8, &w, 8), memcpy(d + 16, &w, 8), memcpy(d + 24, &w, 8);
    memcpy(d + n - 32, &w, 8), memcpy(d + n - 24, &w, 8), memcpy(d + n - 16, &w, 8), memcpy(d + n - 8, &w, 8);
  } else if (n >= 16) {
    memcpy(d, &w, 8), memcpy(d + 8, &w, 8), memcpy(d + n - 16, &w, 8), memcpy(d + n - 8, &w, 8);
  } else if (n >= 8) {
    memcpy(d, &w, 8), memcpy(d + n - 8, &w, 8);
  } else if (n >= 4) {
    uint32_t x = (uint32_t)w;
    memcpy(d, &x, 4), memcpy(d + n - 4, &x, 4);
  } else if (n >= 2) {
    uint16_t x = (uint16_t)w;
    memcpy(d, &x, 2), memcpy(d + n - 2, &x, 2);
  } else if (n == 1) {
    d[0] = v;
  }
}

// Far from both ends a step takes eight code bytes at once: eight literals,
// or the literals before a run code and the whole run, without a bound
// check of its own. A step reads and takes at most FAST_CODE code bytes
// and writes at most FAST_OUT bytes.
enum { FAST_CODE = 9, FAST_OUT = 7 + 64 };

// A decode that may leave anything in the bytes past those it returns (up to
// outSize) copies whole words and writes a run as 64 bytes, later steps
// writing over what lies past it.
template <bool kExact>
int32_t decode(CkRleCursor* c, uint8_t* out, int32_t outSize) {
  int32_t o = 0;
  if (c->runLeft > 0 && outSize > 0) {
    o = c->runLeft < outSize ? c->runLeft : outSize;
    fill(out, c->runValue, o);
    c->runLeft -= o;
  }
  const uint8_t* code = c->code;
  const int32_t size = c->size;
  int32_t i = c->at;
  for (;;) {
    if (size - i >= FAST_CODE && outSize - o >= FAST_OUT) {
      // The steps that surely stay that far from both ends.
      int32_t byCode = (size - i - FAST_CODE) / FAST_CODE, byOut = (outSize - o - FAST_OUT) / FAST_OUT;
      for (int32_t steps = 1 + (byCode < byOut ? byCode : byOut); steps > 0; steps--) {
        uint64_t runs = runCodes(load8(code + i));
        if (!runs) {
          memcpy(out + o, code + i, 8);
          i += 8, o += 8;
          continue;
        }
        int32_t k = __builtin_ctzll(runs) / 8, n = code[i + k] & 0x3F;
        if (!kExact) {
          memcpy(out + o, code + i, 8);
          uint64_t w = code[i + k + 1] * kEveryByte;
          uint8_t* d = out + o + k;
          memcpy(d, &w, 8), memcpy(d + 8, &w, 8), memcpy(d + 16, &w, 8), memcpy(d + 24, &w, 8);
          memcpy(d + 32, &w, 8), memcpy(d + 40, &w, 8), memcpy(d + 48, &w, 8), memcpy(d + 56, &w, 8);
        } else {
          if (k + n >= 8)
            memcpy(out + o, code + i, 8);  // the run then writes over what lies past the literals
          else
            copyShort(out + o, code + i, k);
          fill(out + o + k, code[i + k + 1], n);
        }
        i += k + 2, o += k + n;
      }
      continue;
    }
    // Near an end: a literal or a run at a time.
    if (o >= outSize || i >= size) break;
    uint8_t b = code[i++];
    if (b < 0xC0) {
      out[o++] = b;
      continue;
    }
    if (i >= size) break;  // a run code without its byte
    uint8_t v = code[i++];
    int32_t n = b & 0x3F, fit = n < outSize - o ? n : outSize - o;
    fill(out + o, v, fit);
    o += fit;
    if (fit < n) c->runLeft = n - fit, c->runValue = v;
  }
  c->at = i;
  return o;
}

}  // namespace

CkRleCursor ckRleCursor(const uint8_t* code, int32_t size) { return CkRleCursor{code, size < 0 ? 0 : size, 0, 0, 0}; }

int32_t ckRleDecode(CkRleCursor* c, uint8_t* out, int32_t outSize) { return decode<true>(c, out, outSize); }

int32_t ckRleDecodeLoose(CkRleCursor* c, uint8_t* out, int32_t outSize) { return decode<false>(c, out, outSize); }

int32_t ckDecodeRle(uint8_t* out, int32_t outSize, const uint8_t* code, int32_t codeSize) {
  CkRleCursor cursor = ckRleCursor(code, codeSize);
  return ckRleDecode(&cursor, out, outSize);
}

PanelImage* ckPanelBuffer() { return (PanelImage*)gPanelBuffer; }

int32_t ckDecodeSection(int32_t section, const char** why) {
  uint8_t lengths[8];
  int32_t offset = gCkArt.sectionOffset[section];
  if (ckReadAt(offset, lengths, 8) != 0) return *why = "a section's panel lies outside the file", -1;
  uint32_t l = le32(lengths), p = le32(lengths + 4);
  uint32_t rest = (uint32_t)gCkArt.fileSize - (uint32_t)offset - 8;
  if (l > rest || p > rest - l) return *why = "a section's panel code runs past the file", -1;
  uint8_t* code = codeRoom((int32_t)l);
  if (!code) utFatal("Could not alloc for Decode buf");
  constexpr int32_t FIXED = CK_HEADER_WORDS * 4 + CK_PALETTE_BYTES;
  // Only the header and the ranges are used from the code: the header is
  // decoded first, then the ranges it counts, a block at a time, each block
  // checked as it comes, so that damaged art is refused at its first bad
  // range without decoding the rest.
  bool read = ckReadAt(offset + 8, code, (int32_t)l) == 0;
  CkRleCursor cursor = ckRleCursor(code, (int32_t)l);
  int32_t got = read ? ckRleDecodeLoose(&cursor, gPanelBuffer, FIXED) : -1;
  PanelImage* image = ckPanelBuffer();
  int32_t count = got < FIXED ? 0 : image->rangeCount;
  const char* bad = nullptr;
  if (got < FIXED) bad = "a section's panel header is too short";
  else if (count < 0 || count > (CK_PANEL_BUFFER - FIXED) / 12) bad = "a section's range count runs past its header";
  const int32_t limit = screenSize();
  for (int32_t done = 0; !bad && done < count;) {
    const int32_t n = count - done < RANGE_BLOCK ? count - done : RANGE_BLOCK;
    if (ckRleDecodeLoose(&cursor, gPanelBuffer + FIXED + 12 * done, 12 * n) < 12 * n) {
      bad = "a section's range count runs past its header";
      break;
    }
    for (int32_t r = done; !bad && r < done + n; r++) {
      int32_t first = image->ranges[r][0], last = image->ranges[r][1], at = image->ranges[r][2];
      if (first > last) continue;  // covers nothing
      if (first < 0 || last >= limit) bad = "a panel range lies off the screen";
      else if (at < 0 || (uint32_t)at >= p) bad = "a panel range's code lies outside the pixel code";
    }
    done += n;
  }
  releaseCodeRoom(code);
  if (bad) return *why = bad, -1;
  image->file = 0;
  image->unused = 0;
  image->codeOffset = offset + 8 + (int32_t)l;
  image->codeLength = (int32_t)p;
  return 0;
}

PanelImage* ckLoadPanelImage(int32_t section) {
  section &= CK_SECTIONS - 1;
  const char* why = nullptr;
  memset(gCkArt.decoded, 0, sizeof gCkArt.decoded);
  if (!gCkArt.file || !gCkArt.sectionOffset[section] || ckDecodeSection(section, &why) != 0) {
    gCkArt.current = gCkArt.empty;
    return gCkArt.current;
  }
  gCkArt.decoded[section] = 1;
  gCkArt.current = ckPanelBuffer();
  return gCkArt.current;
}

int32_t ckUploadPanel() {
  PanelImage* image = gCkArt.current;
  if (!image || image == gCkArt.empty || !gCkArt.file) return -1;
  int32_t size = screenSize();
  if (size <= 0) return -1;
  if (!gCkArt.screen || gCkArt.screenWidth != gDisplay.width || gCkArt.screenHeight != gDisplay.height) {
    utFree(gCkArt.screen);
    gCkArt.screen = (uint8_t*)utAlloc(size);
    if (!gCkArt.screen) return -1;
    gCkArt.screenWidth = gDisplay.width, gCkArt.screenHeight = gDisplay.height;
  }
  int32_t key = 255;  // the last entry of the key colour (255, 0, 255), else 0
  while (key > 0 && rgb(image->palette[key]) != kKeyColour) key--;
  memset(gCkArt.screen, key, (size_t)size);
  uint8_t* code = codeRoom(image->codeLength);
  if (!code) return -1;
  int32_t result = ckReadAt(image->codeOffset, code, image->codeLength);
  for (int32_t r = 0; result == 0 && r < image->rangeCount; r++) {
    int32_t first = image->ranges[r][0], last = image->ranges[r][1], at = image->ranges[r][2];
    if (first > last || first < 0 || last >= size || at < 0 || at >= image->codeLength) continue;
    ckDecodeRle(gCkArt.screen + first, last - first + 1, code + at, image->codeLength - at);
  }
  releaseCodeRoom(code);
  if (result != 0) return -1;
  return rnUploadPanelPixels(gCkArt.screen);
}

const uint8_t* ckPanelPicture() { return gCkArt.screen; }

int32_t ckCheckList(int32_t section, const char** why) {
  uint8_t word[4];
  int32_t offset = gCkArt.listOffset[section];
  if (ckReadAt(offset, word, 4) != 0) return *why = "an instrument list lies outside the file", -1;
  uint32_t count = le32(word);
  if (count > CK_MAX_INSTRUMENTS) return *why = "an instrument list holds more than 60 instruments", -1;
  for (uint32_t i = 0; i < count; i++) {
    InstrumentRecord r;
    if (ckReadAt(offset + 4 + (int32_t)(i * sizeof r), &r, (int32_t)sizeof r) != 0)
      return *why = "an instrument list runs past the file", -1;
    for (int32_t& w : r.w) w = (int32_t)le32((const uint8_t*)&w);
    int32_t type = r.w[CK_W_TYPE];
    if (type < 0 || type >= CK_TYPES) return *why = "an instrument's type is above 15", -1;
    if (r.w[CK_W_SOURCE] < 0 || r.w[CK_W_SOURCE] >= CK_GAUGES) return *why = "a gauge index is outside 0..98", -1;
    for (int k = CK_W_X0; k <= CK_W_Y1; k++)
      if (r.w[k] < -CK_MAX_POSITION || r.w[k] > CK_MAX_POSITION) return *why = "an instrument lies far off the screen", -1;
    if (type == CK_T_TWO_HAND && (r.w[CK_W_LOOK] < 0 || r.w[CK_W_LOOK] >= CK_GAUGES))
      return *why = "a gauge index is outside 0..98", -1;
    for (int k = CK_W_LOOK; k < CK_W_LOOK + 10; k++) {
      if (type == CK_T_TWO_HAND && k == CK_W_LOOK) continue;
      int32_t look = r.w[k];
      if ((look >> 24) == 1 && (look & 0xFFFFFF) >= gCkArt.imageCount)
        return *why = "an instrument names an image the art does not have", -1;
    }
  }
  return (int32_t)count;
}
