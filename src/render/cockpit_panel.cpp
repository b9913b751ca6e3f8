// The view sections and their panel pictures: the section table, the
// run-length code, a section's panel header decoded and checked, and its
// pixels laid over the screen for the panel's tiles.
#include "core/alloc.h"
#include "core/program_vars.h"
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

uint32_t le32(const uint8_t* p) { return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24; }

int32_t screenSize() { return gDisplay.width * gDisplay.height; }

}  // namespace


int32_t ckResolveSection(int32_t section) {
  section &= CK_SECTIONS - 1;
  if (kCkSections[section].flags & CK_SECTION_ALIAS) return kCkSections[section].flags & 0xFF;
  return section;
}

int32_t ckDecodeRle(uint8_t* out, int32_t outSize, const uint8_t* code, int32_t codeSize) {
  int32_t o = 0;
  for (int32_t i = 0; i < codeSize && o < outSize;) {
    uint8_t b = code[i++];
    if (b < 0xC0) {
      out[o++] = b;
      // Literals come in stretches: the ones after this are taken eight at
      // a time while none of the eight has both top bits set.
      while (codeSize - i >= 8 && outSize - o >= 8) {
        uint64_t w;
        memcpy(&w, code + i, 8);
        if (w & (w << 1) & 0x8080808080808080ull) break;
        memcpy(out + o, &w, 8);
        i += 8;
        o += 8;
      }
      continue;
    }
    if (i >= codeSize) break;
    uint8_t v = code[i++];
    int32_t n = b & 0x3F;
    if (n > outSize - o) n = outSize - o;
    memset(out + o, v, (size_t)n);
    o += n;
  }
  return o;
}

PanelImage* ckPanelBuffer() { return (PanelImage*)gPanelBuffer; }

int32_t ckDecodeSection(int32_t section, const char** why) {
  uint8_t lengths[8];
  int32_t offset = gCkArt.sectionOffset[section];
  if (ckReadAt(offset, lengths, 8) != 0) return *why = "a section's panel lies outside the file", -1;
  uint32_t l = le32(lengths), p = le32(lengths + 4);
  uint32_t rest = (uint32_t)gCkArt.fileSize - (uint32_t)offset - 8;
  if (l > rest || p > rest - l) return *why = "a section's panel code runs past the file", -1;
  uint8_t* code = (uint8_t*)utAlloc((int32_t)l + 1);
  if (!code) utFatal("Could not alloc for Decode buf");
  constexpr int32_t FIXED = CK_HEADER_WORDS * 4 + CK_PALETTE_BYTES;
  // Only the header and the ranges are used from the code: the header is
  // decoded first, then as far as the ranges it counts (a shorter decode
  // gives the start of a longer one).
  bool read = ckReadAt(offset + 8, code, (int32_t)l) == 0;
  int32_t got = read ? ckDecodeRle(gPanelBuffer, FIXED, code, (int32_t)l) : -1;
  PanelImage* image = ckPanelBuffer();
  int32_t count = got < FIXED ? 0 : image->rangeCount;
  bool fits = count >= 0 && count <= (CK_PANEL_BUFFER - FIXED) / 12;
  if (got >= FIXED && fits) got = ckDecodeRle(gPanelBuffer, FIXED + 12 * count, code, (int32_t)l);
  utFree(code);
  if (got < FIXED) return *why = "a section's panel header is too short", -1;
  if (!fits || count > (got - FIXED) / 12) return *why = "a section's range count runs past its header", -1;
  int32_t limit = screenSize();
  for (int32_t r = 0; r < count; r++) {
    int32_t first = image->ranges[r][0], last = image->ranges[r][1], at = image->ranges[r][2];
    if (first > last) continue;  // covers nothing
    if (first < 0 || last >= limit) return *why = "a panel range lies off the screen", -1;
    if (at < 0 || (uint32_t)at >= p) return *why = "a panel range's code lies outside the pixel code", -1;
  }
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
  int32_t key = 0;
  for (int i = 0; i < 256; i++)
    if (image->palette[i][0] == 255 && image->palette[i][1] == 0 && image->palette[i][2] == 255) key = i;
  memset(gCkArt.screen, key, (size_t)size);
  uint8_t* code = (uint8_t*)utAlloc(image->codeLength + 1);
  if (!code) return -1;
  int32_t result = ckReadAt(image->codeOffset, code, image->codeLength);
  for (int32_t r = 0; result == 0 && r < image->rangeCount; r++) {
    int32_t first = image->ranges[r][0], last = image->ranges[r][1], at = image->ranges[r][2];
    if (first > last || first < 0 || last >= size || at < 0 || at >= image->codeLength) continue;
    ckDecodeRle(gCkArt.screen + first, last - first + 1, code + at, image->codeLength - at);
  }
  utFree(code);
  if (result != 0) return -1;
  return gClient2D ? 0 : rnUploadPanelPixels(gCkArt.screen);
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
