// The 2D client's display: no 3D device, no back buffer and no flip. One
// 16-bit CPU surface of the platform layer is the screen; the span
// rasteriser draws every view into it, writing only the pixels that changed
// since the last frame, the blits draw the cockpit's instruments and
// pictures straight into it (saving and restoring what moving parts cover),
// and the frame's end shows its changed rows in the main window through the
// drawing subset, under the window's dialogs.
//
// The shared code calls the display, port and overlay operations of the
// renderer by their usual names; the program hands the renderer this
// library's forms of them (render/display_2d.h).
#pragma once
#include "platform/res/pf_resource.h"
#include "platform/win/pf_winmsg.h"
#include "display2d/span_pool.h"
#include "render/image.h"
#include "render/overlay.h"
#include "render/render_port.h"

#include <cstdint>

// ---- the display layer (d2_display.cpp) ----

enum {
  D2_ERR_STARTED = -1,  // already started
  D2_ERR_MODE = -2,     // the screen mode was refused
  D2_ERR_SURFACE = -3,  // the surface could not be made
  D2_ERR_RESTORE = -4,  // the surface could not be restored
  D2_ERR_DEVICE = -5,   // the display device could not be opened
  D2_FONT_TERMINAL = 1, // the instruments' font
  D2_FONT_COURIER = 2,  // the console's font
};

// Starts the display at width x height, 16 bits a pixel: 0, or D2_ERR_...
// with everything released again.
int d2Init(int32_t width, int32_t height);
// Releases the surface, the device and the fonts: 1 for step code 0, else 0;
// 0 when not started.
int d2Release(int32_t stepCode);
int d2Started();
// The counted lock of the surface: its first pixel, or null (not started, or
// it stayed lost or busy). Sets gDisplay.pitch.
uint8_t* d2Lock();
void d2Unlock();
// Rows [first, end) of the surface changed and are shown at the next present.
void d2MarkRows(int32_t first, int32_t end);
void d2MarkAll();
// Shows the changed rows of the surface in the main window: the rows shown.
int32_t d2Present();
// Writes the surface as a 16-bit BMP: 0, or -1 when it cannot be locked or written.
int d2SaveScreenshot(const char* fileName);
// The system cursor with a hide count: show takes one off (the arrow when it
// was 1; the count may go below 0), hide removes the cursor at a count of 0
// and adds one. Activation keeps the count and applies it again.
int32_t d2ShowCursor();
int32_t d2HideCursor();
int32_t d2CursorCount();
int32_t d2CursorShown();
void d2SetActive();
void d2SetInactive();
// Text in a font (D2_FONT_...) with its bottom at y, transparent background.
void d2Text(const char* text, int32_t x, int32_t y, int32_t font, uint16_t pixel);
// The font's cell height in pixels (0 for a font not made: index 0, 3, or a
// screen that is neither 640 nor 1024 wide), and the console font's height.
int32_t d2FontHeight(int32_t font);
int32_t d2ConsoleFontHeight();

// ---- blits (d2_blit.cpp): screen pixels; what lies off the surface is skipped ----

// Save-buffer bytes of a rotated image of that size: 14 w h / 5 + 10.
int32_t d2RotatedSaveSize(int32_t width, int32_t height);
// The image turned by the 16-bit angle about its pivot, the pivot on the
// screen point, the pixels it covers saved first; with restore set, the
// pixels saved by the same draw are put back. An 8-bit image's pixels go
// through the cache, else a table made from the palette.
int d2DrawRotatedImage(int32_t pivotX, int32_t pivotY, int32_t width, int32_t height, int32_t angle, int32_t screenX,
                       int32_t screenY, const uint8_t* pixels, GrSaveBuffer* save, int32_t transparent,
                       int32_t eightBit, const uint16_t* cache, const BmColor* palette, int32_t restore);
// A line with both ends; the pixels it covers go to the save buffer first
// (null: none), and d2RestoreLine with the same ends puts them back.
void d2DrawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t pixel, GrSaveBuffer* save);
void d2RestoreLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const GrSaveBuffer* save);
// Left beyond the width or bottom beyond the height: nothing, 1. Else the
// corners ordered, the rectangle (both corners included) clipped to the
// screen and filled; 0.
int d2FillRectClipped(const PfRect* rect, uint16_t pixel);
// A filled ellipse of those radii about the centre (lamps).
void d2FillEllipse(int32_t cx, int32_t cy, int32_t rx, int32_t ry, uint16_t pixel);
// The rectangle's corners in any order, both included, row by row.
int d2SaveBackground(int32_t x0, int32_t y0, int32_t x1, int32_t y1, GrSaveBuffer* save);
int d2RestoreBackground(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const GrSaveBuffer* save);
// An 8-bit picture over the rectangle, read row after row (-1 without pixels
// or surface, else 0); d2DrawImage skips the transparent index (the low byte).
int d2BlitBitmap(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const uint8_t* pixels, const BmColor* palette,
                 const uint16_t* table);
int d2DrawImage(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const uint8_t* pixels, const BmColor* palette,
                const uint16_t* table, int32_t transparent);
// The window sx0..sx1, sy0..sy1 of an image (clipped to it) with its top
// left corner at the screen point, every pixel.
int d2DrawImageStrip(int32_t sx0, int32_t sy0, int32_t sx1, int32_t sy1, int32_t imageWidth, int32_t imageHeight,
                     int32_t screenX, int32_t screenY, const uint8_t* pixels, const uint16_t* table,
                     const BmColor* palette);
// The 256 display pixels of a palette (zeros without one).
void d2PixelTable(const BmColor* palette, uint16_t table[256]);

// ---- the span rasteriser (span_insert.cpp, span_draw.cpp) ----

// A port with its pool of capacity records (RS_POOL_CAPACITY for 0) and two
// span buffers, or null; rnFreePort frees it all.
RenderPort* rsAllocPort(int32_t capacity, int32_t pitch, int32_t x, int32_t y, int32_t width, int32_t height);
// Inserts a primitive list (records {header, colour, points}, ended by a 0
// word) into the port: the first inserted is in front.
void rsAddPrimitives(const int32_t* list, RenderPort* port);
void rsPortLine(RenderPort* port, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t pixel);
void rsPortPolyline(RenderPort* port, const PfPoint* points, int32_t count, uint16_t pixel);
void rsPortFillRect(RenderPort* port, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t pixel);
// Points of three words (x, y and one unused); colour bytes r, g, b: 0, or 1
// without points.
int rsFillPolygon(RenderPort* port, int32_t r, int32_t g, int32_t b, const int32_t* points, int32_t count);
// Screen-font text (font 0 or 1); rsPortText keeps characters 5 pixels and
// more from the port's sides, rsPortTextEx 1 and more with a box of the
// background pixel behind the text.
void rsScreenText(RenderPort* port, int32_t x, int32_t y, const char* text, uint16_t pixel, int32_t font);
void rsPortText(RenderPort* port, int32_t x, int32_t y, const char* text, uint16_t pixel, int32_t font);
void rsPortTextMargins(RenderPort* port, int32_t x, int32_t y, const char* text, uint16_t pixel, int32_t font,
                       int32_t left, int32_t other);
void rsPortTextEx(RenderPort* port, int32_t x, int32_t y, const char* text, uint16_t pixel, int32_t font,
                  uint16_t background);
void rsPortTextCentred(RenderPort* port, int32_t x, int32_t y, const char* text, uint16_t pixel, int32_t font);
// Draws the port's spans into the surface and empties its pool: the new
// buffer parity. rsFlushPort first covers the whole port in the pixel.
int32_t rsFinishView(RenderPort* port);
int32_t rsFlushPort(RenderPort* port, uint16_t pixel);
void rsDrawSpans(RenderPort* port);
// The next frame treats the port as showing the pixel everywhere.
void rsResetPortSpans(RenderPort* port, uint16_t pixel);
// The background pixel (a negative one only reads it).
int rsSetPortBackground(RenderPort* port, int32_t pixel);
// count pixels on a screen line from a column, skipping the cockpit panel.
void rsDrawRun(uint16_t pixel, int32_t count, int32_t position, int32_t line, int32_t column);
// Pixels the port's last sweep wrote, and what its pool could not take
// since the last call.
int32_t rsPixelsWritten(const RenderPort* port);
SpanOverflow rsTakeOverflow(RenderPort* port);

// ---- the cockpit panel (d2_panel.cpp) ----

// The art palette as display pixels (through the display ramp while the
// art's shading is on).
int rsLoadPanelPalette(const uint8_t palette[256][3]);
// The current panel picture into the surface, and the main view redrawn
// around it at the next frame.
int rsUploadPanel();
