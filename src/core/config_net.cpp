// net.cfg: the connection settings and the game server's host name.
#include "core/config.h"

#include "core/config_io.h"

#include <cstring>

// The service's game server, used until the network page chooses another.
static const char kDefaultHost[] = "arena.talvenor.net";

// The defaults go in before the file is opened, so a missing net.cfg still returns 0 with a filled
// result.
int cfReadNet(NetConfig* out) {
  memset(out, 0, sizeof *out);
  out->connectionType = 1;
  out->numbers[0] = 4;
  out->numbers[1] = 9600;
  out->mode = 1;
  snprintf(out->host, sizeof out->host, "%s", kDefaultHost);
  FILE* file = cfOpen("net.cfg", "rb");
  if (!file) return 0;
  int32_t* values[4] = {&out->connectionType, &out->numbers[0], &out->numbers[1], &out->mode};
  // The numbers are read by position; the first missing line ends the loop and leaves the later
  // values at their defaults.
  for (int32_t* value : values) {
    char line[80];
    if (!cfReadLine(file, line, sizeof line)) break;
    const char* p = line;
    cfParseInt(&p, value);
  }
  // Out-of-range choices go back to 1, so a stored connectionType of 7 becomes 1.
  if (out->connectionType < 1 || out->connectionType > 4) out->connectionType = 1;
  if (out->mode != 1 && out->mode != 2) out->mode = 1;
  cfReadLine(file, out->host, sizeof out->host);
  fclose(file);
  return 0;
}

int cfWriteNet(const NetConfig* in) {
  CfWriter writer;
  if (cfBeginSettingsWrite(&writer, "net.cfg") != 0) return -1;
  // The line order must match the values array in cfReadNet, with the host last.
  fprintf(writer.file, "%d\n%d\n%d\n%d\n", in->connectionType, in->numbers[0], in->numbers[1], in->mode);
  cfPutText(writer.file, in->host, sizeof in->host);
  return cfEndWrite(&writer);
}
