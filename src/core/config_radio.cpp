// radio.cfg: the channels of the four radios.
#include "core/config.h"

#include "core/config_io.h"

void cfDefaultRadio(RadioConfig* out) {
  static const int32_t kDefaults[4] = {101, 100, 110, 100};
  for (int i = 0; i < 4; i++) out->channels[i] = kDefaults[i];
}

// Callers get a full set of channels even when -1 reports a missing file, because the defaults are
// stored first.
int cfReadRadio(RadioConfig* out) {
  cfDefaultRadio(out);
  FILE* file = cfOpen("radio.cfg", "rb");
  if (!file) return -1;
  // Nothing on a line names its radio; the position alone decides, as in cfWriteRadio.
  for (int32_t& channel : out->channels) cfReadInt(file, &channel);
  fclose(file);
  return 0;
}

int cfWriteRadio(const RadioConfig* in) {
  CfWriter writer;
  if (cfBeginSettingsWrite(&writer, "radio.cfg") != 0) return -1;
  for (int32_t channel : in->channels) fprintf(writer.file, "%d\n", channel);
  return cfEndWrite(&writer);
}
