// color.cfg: brightness factors, the seven settable colours and the sight
// switch. The defaults are the colour table's own, so the file is read and
// written here rather than with the other settings files (core/config.h).
#pragma once
#include <cstdint>

struct ColorConfig {
  double factors[6];   // brightness factors
  uint32_t colors[7];  // packed 0x00BBGGRR
  int32_t sightSwitch;
};

// 0, or -1 when the file is missing (the defaults were returned).
int cfReadColor(ColorConfig* out);
// 0, or -1 when the file could not be written (the old one stays).
int cfWriteColor(const ColorConfig* in);
