// h2h.cfg: the own player of the head-to-head game.
#include "core/config.h"

#include "core/config_io.h"

#include <cstring>

int cfReadHeadToHead(HeadToHeadConfig* out) {
  memset(out, 0, sizeof *out);
  snprintf(out->playerId, sizeof out->playerId, "yourid");
  snprintf(out->playerName, sizeof out->playerName, "yourid");
  out->hostFraction = 1.0f;
  out->options[1] = 1;
  out->options[2] = 1;
  FILE* file = cfOpen("h2h.cfg", "rb");
  if (!file) return -1;
  cfReadWord(file, out->playerId, sizeof out->playerId);
  cfReadWord(file, out->playerName, sizeof out->playerName);
  cfReadInt(file, &out->airStartAltitude);
  char line[CF_LINE_SIZE];
  const char* p = line;
  double fraction;
  if (cfReadLine(file, line, sizeof line) && cfParseDouble(&p, &fraction))
    out->hostFraction = fraction > 1 ? 1.0f : fraction >= 0 ? (float)fraction : 0.0f;  // nan gives 0
  for (int32_t& option : out->options) cfReadInt(file, &option);
  fclose(file);
  return 0;
}

int cfWriteHeadToHead(const HeadToHeadConfig* in) {
  CfWriter writer;
  if (cfBeginSettingsWrite(&writer, "h2h.cfg") != 0) return -1;
  cfPutText(writer.file, in->playerId, sizeof in->playerId);
  cfPutText(writer.file, in->playerName, sizeof in->playerName);
  fprintf(writer.file, "%d\n%f\n", in->airStartAltitude, (double)in->hostFraction);
  for (int32_t option : in->options) fprintf(writer.file, "%d\n", option);
  return cfEndWrite(&writer);
}
