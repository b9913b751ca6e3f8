// ff.cfg: force feedback on or off and each effect group's on flag and strength.
#include "core/config.h"

#include "core/config_io.h"

// The groups in file order: rumble and jolts, bomb release, rocket launch,
// hit, stall shake, buffet, cannon, guns, centering springs.
static const int kFileOrder[9] = {1, 2, 3, 4, 5, 8, 6, 7, 0};

int cfReadForceFeedback(ForceFeedbackSettings* out) {
  out->enable = 0;
  for (ForceFeedbackGroup& group : out->groups) group = {1, 50};
  FILE* file = cfOpen("ff.cfg", "rb");
  if (!file) return -1;
  cfReadInt(file, &out->enable);
  for (int index : kFileOrder) {
    char line[CF_LINE_SIZE];
    int32_t pair[2] = {out->groups[index].on, out->groups[index].strength};
    if (cfReadLine(file, line, sizeof line)) cfParseInts(line, pair, 2, ',');
    out->groups[index] = {pair[0], pair[1]};
  }
  fclose(file);
  return 0;
}

int cfWriteForceFeedback(const ForceFeedbackSettings* in) {
  CfWriter writer;
  if (cfBeginSettingsWrite(&writer, "ff.cfg") != 0) return -1;
  fprintf(writer.file, "%d\n", in->enable);
  for (int index : kFileOrder) fprintf(writer.file, "%d,%d\n", in->groups[index].on, in->groups[index].strength);
  return cfEndWrite(&writer);
}
