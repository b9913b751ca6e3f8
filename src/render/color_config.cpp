// color.cfg: brightness factors, the seven settable colours and the sight switch.
#include "render/color_config.h"

#include "core/config.h"
#include "core/config_io.h"
#include "render/color.h"

#include <cmath>

static uint32_t component(int32_t value) { return (uint32_t)(value < 0 ? 0 : value > 255 ? 255 : value); }

int cfReadColor(ColorConfig* out) {
  const uint32_t defaults[7] = {gDefaultColors[CO_YELLOW], gDefaultColors[CO_RED],   gDefaultColors[CO_YELLOW],
                                gDefaultColors[CO_RED],    gDefaultColors[CO_RED],   gColorBlack,
                                gDefaultColors[CO_GREEN]};
  for (int i = 0; i < 6; i++) out->factors[i] = 1.0;
  out->factors[5] = 180.0 / 255.0;
  for (int i = 0; i < 7; i++) out->colors[i] = defaults[i];
  out->sightSwitch = 0;
  FILE* file = cfOpen("color.cfg", "rb");
  if (!file) return -1;
  char line[CF_LINE_SIZE];
  for (double& factor : out->factors) {
    const char* p = line;
    double value;
    // Only a finite factor is taken: the others would spoil every colour.
    if (cfReadLine(file, line, sizeof line) && cfParseDouble(&p, &value) && std::isfinite(value)) factor = value;
  }
  for (uint32_t& color : out->colors) {
    int32_t rgb[3];
    if (cfReadLine(file, line, sizeof line) && cfParseInts(line, rgb, 3, ',') == 3)
      color = component(rgb[0]) | component(rgb[1]) << 8 | component(rgb[2]) << 16;
  }
  cfReadInt(file, &out->sightSwitch);
  fclose(file);
  return 0;
}

int cfWriteColor(const ColorConfig* in) {
  CfWriter writer;
  if (cfBeginSettingsWrite(&writer, "color.cfg") != 0) return -1;
  // Every digit is kept, so a factor reads back exactly (180 / 255 written
  // with six decimals would read back as a panel alpha of 179).
  for (double factor : in->factors) fprintf(writer.file, "%.17g\n", factor);
  for (uint32_t color : in->colors)
    fprintf(writer.file, "%u,%u,%u\n", color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
  fprintf(writer.file, "%d\n", in->sightSwitch);
  return cfEndWrite(&writer);
}
