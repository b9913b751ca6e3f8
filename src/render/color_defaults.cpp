#include "render/color.h"

const uint32_t gDefaultColors[CO_DEFAULT_COLORS] = {
    0xFFFFFF,  // white
    0xBEBEBE,  // light grey
    0x808080,  // grey
    0x404040,  // dark grey
    0x0000FF,  // red
    0x00FF00,  // green
    0x006400,  // dark green
    0xFF0000,  // blue
    0x00FFFF,  // yellow
    0x80FFFF,  // pale yellow
    0x0686FF,  // orange
    0xAD33AB,  // purple
    0xFF8C00,  // azure
    0x709FBF,  // tan
    0x4B9797,  // olive
    0x003366,  // brown
};

const uint32_t gColorBlack = 0x000000;

// Country 0 is grey; countries 1 to 4 own entries 15 to 18.
const int32_t gCountryColor[CO_COUNTRIES] = {2, 15, 16, 17, 18};
