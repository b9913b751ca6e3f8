// Image files: the RLE8 start picture drawn into a 16-bit surface, the
// screenshot as a 16-bit BMP with colour masks, and 8-bit PCX pictures (key
// sheets, terrain maps) read and written.
#pragma once
#include <cstdint>

// A palette entry: each channel holds its 8-bit value in the high byte.
struct BmColor {
  uint16_t red, green, blue;
};
enum { BM_PALETTE_COLORS = 256, BM_PCX_HEADER = 128 };

// Draws RLE8 data bottom-up into 16-bit pixels (width x height, pixelsPerLine
// apart), colours through the palette and the screen's pixel format. The
// data is checked first: a line longer than width or data that ends before
// the picture does is refused (-1) and nothing is drawn; 0 when drawn.
int bmDecodeRle8ToSurface(uint16_t* pixels, int32_t width, int32_t height, int32_t pixelsPerLine,
                          const BmColor* palette, const uint8_t* data, int32_t size);
// Draws a start picture: a bitmap resource (info header, colour table, RLE8
// bits) of size bytes. 0 when drawn; -1 when it is not RLE8-compressed or is
// damaged, and then the pixels are untouched.
int bmDrawStartPicture(const uint8_t* bitmap, int32_t size, uint16_t* pixels, int32_t width, int32_t height,
                       int32_t pixelsPerLine);

// Writes the screen as a 16-bit BMP (BI_BITFIELDS with the three masks),
// rows bottom-up. 0, or -1 when the file cannot be written (nothing is left).
int bmWriteScreenBmp(const char* fileName, const uint16_t* pixels, int32_t width, int32_t height,
                     int32_t pixelsPerLine, uint32_t redMask, uint32_t greenMask, uint32_t blueMask);

// Decodes a PCX picture of size bytes into a new block of 8-bit pixels from
// utAlloc (the caller frees it), rows of the even-rounded width reported in
// *width. Null for anything but a whole, well-formed version 2 or 5 picture;
// a bad version is reported on the standard output. The palette (256
// entries) is filled when asked for and the file has one.
uint8_t* bmDecodePcx(const uint8_t* image, int32_t size, BmColor* palette, int32_t* width, int32_t* height);
// The size a PCX picture's header declares, as bmDecodePcx would give it (the
// width rounded up to even), without decoding: 1, or 0 when the header is
// short, of another version or declares no pixels (nothing is printed).
int bmPcxSize(const uint8_t* image, int32_t size, int32_t* width, int32_t* height);
// Reads a PCX picture a row at a time, for readers that keep only part of
// each row and need no block for the whole picture. bmPcxBegin checks the
// header as bmDecodePcx does (a bad version is reported the same way): 1, or
// 0 when bmDecodePcx would refuse it from its header and length alone.
// bmPcxNextRow decodes the next of the height rows into row (evenWidth bytes;
// the byte past an odd width is left as it was): 1, or 0 when the data is
// damaged. bmPcxSkipRows passes over count rows as bmPcxNextRow would read
// them, keeping no pixel: 1, or 0 when one is damaged. After the last row,
// bmPcxPalette fills the 256 entries when the file has a palette there (1),
// else leaves them (0).
struct BmPcxReader {
  const uint8_t* data;  // the coded rows not yet read
  int32_t left;         // bytes from data to the end of the file
  int32_t width, evenWidth, height;
};
int bmPcxBegin(BmPcxReader* reader, const uint8_t* image, int32_t size);
int bmPcxNextRow(BmPcxReader* reader, uint8_t* row);
int bmPcxSkipRows(BmPcxReader* reader, int32_t count);
int bmPcxPalette(const BmPcxReader* reader, BmColor* palette);
// The same for a file.
uint8_t* bmReadPcxFile(const char* fileName, BmColor* palette, int32_t* width, int32_t* height);
// Decodes one row of width pixels from size bytes of PCX runs: the bytes
// used, or -1 when a run passes the row's end or the data ends first.
int32_t bmDecodePcxRun(const uint8_t* data, int32_t size, uint8_t* row, int32_t width);
// Decodes count rows, pitch bytes apart: the bytes used, or -1.
int32_t bmDecodePcxRow(const uint8_t* data, int32_t size, uint8_t* rows, int32_t width, int32_t pitch,
                       int32_t count);
// Writes 8-bit pixels (width x height, rows packed) with the palette as a PCX
// file: 1, or 0 when memory or the file fails or the size cannot be stored
// (at most 32,768 x 32,768 pixels).
int bmWritePcx(const char* fileName, const uint8_t* pixels, int32_t width, int32_t height, const BmColor* palette);

// The whole file in a new block 100 bytes longer than the file (utAlloc), its
// length in *size; null when it cannot be read.
uint8_t* bmLoadFile(const char* fileName, int32_t* size);
