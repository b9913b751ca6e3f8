// The 2D client's display in place of the 3D device. That program has no 3D
// device: its display, its render ports and its overlay operations draw on
// the CPU into one 16-bit surface. The 2D display library (a floor above
// this one) hands its forms of them over with rnSetDisplay2D; from then on
// the operations of the display (gr_init.h, display_lock.h,
// display_input.h, start_picture.h), the ports (render_port.h), the
// overlay (overlay.h) and the cockpit panel (texture_panel.h) run them
// instead of their 3D forms. Without a table (the 3D client) nothing changes.
#pragma once
#include "platform/res/pf_resource.h"
#include "platform/win/pf_winmsg.h"
#include "render/image.h"

#include <cstdint>

struct RenderPort;
struct GrSaveBuffer;

struct RnDisplay2D {
  // The display.
  int (*init)(int32_t width, int32_t height);
  int (*release)(int32_t stepCode);
  int (*started)();
  uint8_t* (*lock)();
  void (*unlock)();
  int32_t (*present)();
  int (*saveScreenshot)(const char* fileName);
  int32_t (*showCursor)();
  int32_t (*hideCursor)();
  int32_t (*cursorCount)();
  void (*setActive)();
  void (*setInactive)();
  // Render ports.
  RenderPort* (*allocPort)(int32_t capacity, int32_t pitch, int32_t x, int32_t y, int32_t width, int32_t height);
  void (*screenText)(RenderPort* port, int32_t x, int32_t y, const char* text, uint16_t pixel, int32_t font);
  void (*portText)(RenderPort* port, int32_t x, int32_t y, const char* text, uint16_t pixel, int32_t font);
  void (*portTextEx)(RenderPort* port, int32_t x, int32_t y, const char* text, uint16_t pixel, int32_t font,
                     uint16_t background);
  void (*portTextCentred)(RenderPort* port, int32_t x, int32_t y, const char* text, uint16_t pixel, int32_t font);
  void (*portLine)(RenderPort* port, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t pixel);
  void (*portPolyline)(RenderPort* port, const PfPoint* points, int32_t count, uint16_t pixel);
  void (*portFillRect)(RenderPort* port, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t pixel);
  int (*fillPolygon)(RenderPort* port, int32_t r, int32_t g, int32_t b, const int32_t* points, int32_t count);
  int (*setPortBackground)(RenderPort* port, int32_t pixel);
  int32_t (*flushPort)(RenderPort* port, uint16_t pixel);
  void (*resetPortSpans)(RenderPort* port, uint16_t pixel);
  void (*addPrimitives)(const int32_t* list, RenderPort* port);
  // Overlay shapes and pictures in screen pixels.
  void (*drawLine)(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t pixel, GrSaveBuffer* save);
  void (*restoreLine)(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const GrSaveBuffer* save);
  int (*fillRectClipped)(const PfRect* rect, uint16_t pixel);
  void (*fillEllipse)(int32_t cx, int32_t cy, int32_t rx, int32_t ry, uint16_t pixel);
  int (*saveBackground)(int32_t x0, int32_t y0, int32_t x1, int32_t y1, GrSaveBuffer* save);
  int (*restoreBackground)(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const GrSaveBuffer* save);
  int (*drawImage)(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const uint8_t* pixels, const BmColor* palette,
                   const uint16_t* table, int32_t transparent);
  int (*drawImageStrip)(int32_t sx0, int32_t sy0, int32_t sx1, int32_t sy1, int32_t imageWidth, int32_t imageHeight,
                        int32_t screenX, int32_t screenY, const uint8_t* pixels, const uint16_t* table,
                        const BmColor* palette);
  int (*drawRotatedImage)(int32_t pivotX, int32_t pivotY, int32_t width, int32_t height, int32_t angle,
                          int32_t screenX, int32_t screenY, const uint8_t* pixels, GrSaveBuffer* save,
                          int32_t transparent, int32_t eightBit, const uint16_t* cache, const BmColor* palette,
                          int32_t restore);
  int32_t (*rotatedSaveSize)(int32_t width, int32_t height);
  void (*text)(const char* text, int32_t x, int32_t y, int32_t font, uint16_t pixel);
  // The cockpit panel.
  int (*loadPanelPalette)(const uint8_t palette[256][3]);
  int (*uploadPanel)();
};

// The table the 2D display fills (copied); null gives the 3D forms back.
void rnSetDisplay2D(const RnDisplay2D* table);
// The table in use, or null.
const RnDisplay2D* rnDisplay2D();
