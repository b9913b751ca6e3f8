// FreeType faces of the packaged sans-serif face (DejaVu Sans, regular and
// bold) at one cell height each. FreeType itself is loaded on the first
// face opened, so a program that draws only with the built-in glyphs never
// maps it. Used by the font pool (pf_font.cpp) and by the data kit's glyph
// table writer, so both rasterise the same way.
#pragma once
#include "platform/os/pf_font.h"

struct PfFace;

// The face at a pixel height (ascent plus descent), bold or not; null when
// FreeType or the face file cannot be loaded.
PfFace* pfFaceOpen(int32_t pixelHeight, int32_t bold);
void pfFaceClose(PfFace* face);
// Ascent and descent (positive, pixels) and the line height.
void pfFaceMetrics(PfFace* face, int32_t* ascent, int32_t* descent, int32_t* lineHeight);
// One code point as 8-bit coverage rows, as pfFontGlyph: 0, or -1.
int pfFaceGlyph(PfFace* face, uint32_t codepoint, PfGlyph* glyph, uint8_t* coverage, int32_t capacity);
// The code point's advance in whole pixels, as text is measured; 0 when it has no glyph.
int32_t pfFaceAdvance(PfFace* face, uint32_t codepoint);
