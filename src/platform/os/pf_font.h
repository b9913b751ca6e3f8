// Text rasterised with FreeType from the packaged sans-serif face (DejaVu
// Sans, regular and bold): glyph coverage bitmaps, metrics and widths, and the
// code page 1252 mapping the program's strings use.
#pragma once
#include <cstdint>

struct PfGlyph {
  int32_t width, height;  // coverage bitmap size in pixels
  int32_t left, top;      // from the pen: left bearing, rows above the baseline
  int32_t advance;        // pen advance in whole pixels
};

enum { PF_FONT_MAX = 32 };  // fonts open at once

// Opens the packaged sans-serif face at a pixel height (cell height), bold or not: a handle >= 0, or -1.
int pfFontOpen(int32_t pixelHeight, int32_t bold);
void pfFontClose(int font);
// Ascent and descent (positive, pixels) and the line height.
int pfFontMetrics(int font, int32_t* ascent, int32_t* descent, int32_t* lineHeight);
// Rasterises one character (a code point) as 8-bit coverage rows of glyph->width bytes into
// coverage (capacity bytes): 0, or -1 when it does not fit or the font is bad.
int pfFontGlyph(int font, uint32_t codepoint, PfGlyph* glyph, uint8_t* coverage, int32_t capacity);
// The advance width of text in code page 1252 (length bytes, or up to its NUL when length < 0).
int32_t pfFontTextWidth(int font, const char* text, int32_t length);
// Code page 1252 byte -> Unicode code point (0x80..0x9F per the code page; undefined ones give U+FFFD).
uint32_t pfCp1252ToUnicode(uint8_t c);
