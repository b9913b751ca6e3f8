// The dialog toolkit's three fonts and the glyph atlas the renderer makes
// its texture fonts from (render/texture_font.h).
#pragma once
#include <cstdint>

struct TextureFont;

enum { UI_FONTS = 3, UI_ATLAS_START = 128, UI_ATLAS_GROWTH = 128 };

// A font of that cell height (a platform font handle), or -1.
int32_t uiCreateFont(int32_t height);
// Names the three dialog fonts: heights 18, 15, 12 when the screen is 1024
// wide, else 16, 13, 10. Fonts already made are replaced. Each font is made
// at its first use (uiFont), so a program that draws none holds none.
void uiCreateDialogFonts(int32_t screenWidth);
// Closes the dialog fonts made and forgets those named.
void uiDeleteFonts();
// Font 0..2, made now when it was named and not made yet; -1 when it was
// not named, cannot be made, or the index is bad.
int32_t uiFont(int32_t index);
// The dialog font the renderer uses for text of that size.
int32_t uiFontForSize(int32_t size);

// Rasterises characters 32..255 (code page 1252) of a font into a bottom-up
// 8-bit image: white glyphs (255) on black (0), each in a cell one text
// height high and its advance wide, one pixel apart, rows left to right.
// Starts at *width x *height and grows by 128 (height while square, else
// width) until every glyph fits. *pixels receives a new block (utAlloc) the
// caller frees; the record gets the glyph boxes and texture rectangles.
// Returns the image's size in bytes, 0 when the font is bad or memory fails.
int32_t uiBuildFontAtlas(uint8_t** pixels, int32_t* height, int32_t* width, TextureFont* record, int32_t font);
