// Stand-ins for the renderer's calls that the dialog skins make (a texture
// made from a skin bitmap, textured and plain rectangles, texture-font text,
// filled ellipses and lines) until the Direct3D renderer exists. They draw
// nothing; each call is kept in a short log so that what the skins ask of
// the renderer can be followed. The renderer replaces this file.
#pragma once
#include <cstdint>

struct RnRect {
  int32_t left, top, right, bottom;
};
struct RnTexRect {
  float u0, v0, u1, v1;
};

// A texture slot made from a skin bitmap (ui/skin_bitmap.h), with keyIndex as
// its transparent palette index (-1: none); -1 when no slot is free.
int32_t rnNewTextureFromBitmap(int32_t bitmap, int32_t keyIndex);
void rnDrawTexturedRect(const RnRect* rect, int32_t slot, const RnTexRect* tex);
// Packed colours 0x00BBGGRR.
void rnFillRect(const RnRect* rect, uint32_t color);
int rnText(const char* text, int32_t x, int32_t y, int32_t size, uint32_t color);
int32_t rnTextWidth(const char* text, int32_t n, int32_t size);
int32_t rnFontHeight(int32_t size);
// The height of texture font 0..2.
int32_t rnGetFontSize(int32_t font);
// Pixel words of the screen's format.
void grFillEllipse(int32_t cx, int32_t cy, int32_t rx, int32_t ry, uint16_t pixel);
void grLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t pixel);

// The log of the calls above, oldest first.
enum RnStubCallKind { RN_CALL_NEW_TEXTURE, RN_CALL_TEXTURED_RECT, RN_CALL_FILL_RECT, RN_CALL_TEXT, RN_CALL_ELLIPSE,
                      RN_CALL_LINE };
enum { RN_STUB_LOG = 64, RN_STUB_TEXT = 64 };
struct RnStubCall {
  RnStubCallKind kind;
  int32_t a[6];     // the integer arguments in order (a rectangle as 4)
  RnTexRect tex;
  uint32_t color;   // colour or pixel
  char text[RN_STUB_TEXT];
};
int rnStubLogCount();
const RnStubCall* rnStubLogEntry(int index);
void rnStubLogClear();
