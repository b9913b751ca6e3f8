// The built-in colours the colour table starts from, packed 0x00BBGGRR.
// Stand-in until the colour module arrives with the display layer.
#pragma once
#include <cstdint>

enum CoDefaultColor {
  CO_WHITE, CO_LIGHT_GREY, CO_GREY, CO_DARK_GREY, CO_RED, CO_GREEN, CO_DARK_GREEN, CO_BLUE,
  CO_YELLOW, CO_PALE_YELLOW, CO_ORANGE, CO_PURPLE, CO_AZURE, CO_TAN, CO_OLIVE, CO_BROWN,
  CO_DEFAULT_COLORS
};

extern const uint32_t gDefaultColors[CO_DEFAULT_COLORS];
// Colour-table black, the dark end of every sky blend.
extern const uint32_t gColorBlack;
