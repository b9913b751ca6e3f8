// What the cockpit's files share: the open art file and its tables, the
// instrument table, the camera state and the links.
#pragma once
#include "render/cockpit.h"
#include "render/image.h"

#include <cstdint>
#include <cstdio>

// The 132-byte instrument record, as stored and as worked on.
enum CkWord {
  CK_W_TYPE = 0, CK_W_SOURCE = 1, CK_W_X0 = 2, CK_W_Y0 = 3, CK_W_X1 = 4, CK_W_Y1 = 5,
  CK_W_IN_MIN = 6, CK_W_IN_MAX = 7, CK_W_OUT_MIN = 8, CK_W_OUT_MAX = 9, CK_W_LOOK = 10,
  CK_W_OUT_SPAN = 20, CK_W_IN_SPAN = 21, CK_W_VALUE = 22, CK_W_STATE = 23, CK_W_ORIGIN_X = 24, CK_W_ORIGIN_Y = 25,
  CK_W_LAST_X = 26, CK_W_LAST_Y = 27, CK_W_LENGTH = 28, CK_W_CLAMP_LO = 29, CK_W_CLAMP_HI = 30, CK_W_IMAGE = 31,
  CK_W_SAVE = 32,
};
struct InstrumentRecord {
  int32_t w[CK_RECORD_WORDS];
};
static_assert(sizeof(InstrumentRecord) == 132, "instrument records are 132 bytes");

enum CkType {
  CK_T_DIAL = 0, CK_T_NONE = 1, CK_T_SLIDER = 2, CK_T_NUMBER = 3, CK_T_BLANK = 4, CK_T_LAMP = 5, CK_T_IMAGE_SET = 6,
  CK_T_ALTIMETER = 7, CK_T_TEXT = 8, CK_T_GUNSIGHT = 9, CK_T_TWIN_12 = 10, CK_T_TWIN_34 = 11, CK_T_UNUSED = 12,
  CK_T_STRIP = 13, CK_T_HORIZON = 14, CK_T_TWO_HAND = 15, CK_TYPES = 16,
};
enum { CK_STATE_FRESH = 1, CK_STATE_DRAWN = 2 };
enum { CK_LOOK_IMAGE = 0x01000000, CK_NO_SOURCE = -1 };
// Instrument points beyond this many pixels from the screen's corner are refused.
enum { CK_MAX_POSITION = 4096 };
enum { CK_IMAGE_HEADER = 1568, CK_HEADER_WORDS = 5, CK_PALETTE_BYTES = 768, CK_RANGE_WORDS = 3 };
enum { CK_GAUGE_ALTITUDE = 12, CK_GAUGE_TEXT = 16, CK_GAUGE_RANGE = 28, CK_GAUGE_VIEW_DISTANCE = 32,
       CK_GAUGE_AIM_ERROR = 41 };

// An art image as the instruments use it.
struct CkImage {
  int32_t pivotX, pivotY, width, height, transparent;
  const uint8_t* pixels;  // inside the image block; also the key of its page slot
  BmColor palette[256];
  uint16_t cache[256];
  int32_t cacheValid;
};

// A decoded panel header: the five words, the palette, then the ranges.
struct PanelImage {
  int32_t file;        // -1: no picture
  int32_t unused;
  int32_t codeOffset;  // file offset of the pixel code
  int32_t codeLength;
  int32_t rangeCount;
  uint8_t palette[256][3];
  int32_t ranges[1][3];  // rangeCount of {first, last, offset in the code}
};

struct CkArt {
  FILE* file;
  int32_t fileSize;
  char loaded[32];  // name of the loaded art, "" when none
  int32_t sectionOffset[CK_SECTIONS];
  int32_t listOffset[CK_SECTIONS];
  int32_t decoded[CK_SECTIONS];  // 1 while that section's picture is in the panel buffer
  uint8_t* imageBlock;
  int32_t imageCount;
  CkImage* images;  // imageCount entries
  int32_t section;
  int32_t panelHidden;
  int32_t paletteLoaded;
  int32_t shade;
  int32_t dim;
  PanelImage* current;  // the panel buffer or the empty image
  PanelImage* empty;
  uint8_t* screen;  // the panel picture over the screen, one index a pixel
  int32_t screenWidth, screenHeight;
};

struct CkInstruments {
  InstrumentRecord records[CK_MAX_INSTRUMENTS];
  int32_t source2[CK_MAX_INSTRUMENTS];  // type 15's second gauge
  int32_t count;
  int32_t setUp;
  struct { int32_t set, minimum, maximum; } overrides[CK_GAUGES];
  int32_t engineShown[4];
  int32_t thirdHand;
};

struct CkSight {
  int32_t loaded;  // 1 when a gunsight file was read
  int32_t count;
  int32_t (*segments)[4];
  int32_t colorSwitch;
  uint32_t customColor, reticleColor;
  int32_t w100, h70, w10, xi, xo, rangeScale;
  int32_t reticleOff;
};

struct CkCamera {
  void* object;
  int32_t mode;
  int32_t eye[3];
  int32_t base[3], head[3], view[3];
  int32_t look;
  int32_t bombardier, landing;
  void* tracker;
  int32_t aimPitch, aimHeading;
  int32_t saved[3];
  int32_t viewDistance;  // 10..100
  int32_t defaultLook[3], defaultEye[3];  // the plane's, from ckEnterPlaneView
};

extern CkArt gCkArt;
extern CkInstruments gCkInst;
extern CkSight gCkSight;
extern CkCamera gCkCamera;

// The section table: pitch, heading, flags.
struct CkSectionEntry {
  int32_t pitch, heading, flags;
};
extern const CkSectionEntry kCkSections[CK_SECTIONS];
int32_t ckResolveSection(int32_t section);

// The panel buffer and picture decoding (cockpit_panel.cpp).
PanelImage* ckPanelBuffer();
// Run-length code decoded a piece at a time: each ckRleDecode call writes at
// most outSize bytes and the next goes on where it stopped (the rest of a
// run cut short by the output's end included), so the pieces together are
// what one decode of their total size gives.
struct CkRleCursor {
  const uint8_t* code;
  int32_t size;     // bytes of code
  int32_t at;       // the next code byte
  int32_t runLeft;  // bytes still owed of a run cut short
  uint8_t runValue;
};
CkRleCursor ckRleCursor(const uint8_t* code, int32_t size);
// The bytes decoded; nothing past them is written.
int32_t ckRleDecode(CkRleCursor* cursor, uint8_t* out, int32_t outSize);
// The same, faster, for output whose bytes past those decoded are not used:
// the bytes from the one returned up to outSize are left undefined.
int32_t ckRleDecodeLoose(CkRleCursor* cursor, uint8_t* out, int32_t outSize);
// Decodes the section's panel header into the panel buffer after checking
// it: 0, or -1 with the reason in *why.
int32_t ckDecodeSection(int32_t section, const char** why);
PanelImage* ckLoadPanelImage(int32_t section);
// The pixels of the current panel into the screen picture: 0, or -1.
int32_t ckUploadPanel();
// Reads bytes at a file offset, bounded by the file: 0, or -1.
int32_t ckReadAt(int32_t offset, void* out, int32_t size);
// The instrument list of a section checked: its count, or -1 with *why.
int32_t ckCheckList(int32_t section, const char** why);

void ckFreeSight();
void ckSetupGunsight(InstrumentRecord* r);
void ckDrawGunsight(InstrumentRecord* r);
void ckDrawReticle(int32_t k, int32_t a, int32_t s, int32_t c, uint16_t pixel);
void ckCameraUpdate();
void ckCameraFrame();
void ckViewDistanceChanged(int32_t value);
int32_t ckChaseDistance();
uint16_t ckLookPixel(int32_t look);
int32_t ckRefreshViewArt();
void ckResetCamera();
struct StateVar;
StateVar* ckViewDistanceVar();
int32_t ckBuildImagePixels(CkImage* image);
// Opens the art as ckLoadArt does but without the fallback, and a name that
// does not match is refused like any damage instead of ending the program
// (the fuzz target's way in): 0, -1 when missing, -2 when refused.
int32_t ckOpenArtUnchecked(const char* name);
// The panel picture laid over the screen by the last upload (one palette
// index a pixel), or null.
const uint8_t* ckPanelPicture();
