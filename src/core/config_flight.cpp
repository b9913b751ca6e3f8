// flight.cfg: the flight options and the terrain of offline sessions.
#include "core/config.h"

#include "core/config_io.h"

#include <cctype>
#include <cstring>

static const char kDefaultTerrain[] = "tvawt3.trn";

void cfReadFlight(FlightConfig* out) {
  static const int32_t kOptions[10] = {0, 0, 1, 0, 0, 0, 0, 35, 0, 0};
  memset(out, 0, sizeof *out);
  out->flags = 1;
  memcpy(out->options, kOptions, sizeof kOptions);
  snprintf(out->terrain, sizeof out->terrain, "%s", kDefaultTerrain);
  FILE* file = cfOpen("flight.cfg", "rb");
  if (!file) {
    // Without the file the archive and field names are used in upper case.
    for (char* c = out->terrain; *c; c++) *c = (char)toupper((unsigned char)*c);
    return;
  }
  cfReadInt(file, &out->flags);
  cfReadInt(file, &out->number);
  cfReadWord(file, out->terrain, sizeof out->terrain);
  for (int32_t& option : out->options) cfReadInt(file, &option);
  fclose(file);
}

int cfWriteFlight(const FlightConfig* in) {
  CfWriter writer;
  if (cfBeginSettingsWrite(&writer, "flight.cfg") != 0) return -1;
  fprintf(writer.file, "%d\n%d\n", in->flags, in->number);
  cfPutText(writer.file, in->terrain, sizeof in->terrain);
  for (int32_t option : in->options) fprintf(writer.file, "%d\n", option);
  return cfEndWrite(&writer);
}
