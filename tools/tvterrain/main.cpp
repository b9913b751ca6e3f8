// tvterrain: makes a terrain archive and its texture archive from a text
// description (see docs/terrain.md).
#include "terrain_gen.h"

#include "tool_cli.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

static const char kUsage[] =
    "usage: tvterrain DESCRIPTION FOLDER\n"
    "\n"
    "  Reads the terrain description DESCRIPTION and writes NAME.trn (the\n"
    "  elevation, surface-type and colour pictures TTMELV, TTMTYP, TTMCLR and the\n"
    "  models GRND3D and SKY3D) and NAME.TEX (the field textures fld000.htx to\n"
    "  fld016.htx) into FOLDER, NAME being the description's name. The same\n"
    "  description always gives the same bytes. The format is in docs/terrain.md.\n"
    "\n"
    "  -h, --help  this text\n"
    "  --version   the tool's version\n";

int main(int argc, char** argv) {
  int standard = tlStandardOption(argc, argv, "tvterrain", kUsage);
  if (standard >= 0) return standard;
  // Checked before the argument count, so a mistyped option is named in the message instead of
  // being counted as a path.
  for (int i = 1; i < argc; i++)
    if (tlIsOption(argv[i])) return tlUsageError("tvterrain", kUsage, std::string("unknown option ") + argv[i]);
  if (argc != 3) return tlUsageError("tvterrain", kUsage, "a description and a folder are needed");
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    fprintf(stderr, "tvterrain: cannot read %s\n", argv[1]);
    return 1;
  }
  std::stringstream text;
  // An empty file leaves text empty, which tgParse then rejects for its missing name.
  text << in.rdbuf();
  TgDescription d;
  std::string error;
  // d is filled in only when parsing succeeds; otherwise error holds the line number and the
  // reason, printed here after the file's name.
  if (!tgParse(text.str(), &d, &error)) {
    fprintf(stderr, "tvterrain: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  // Failure is reported through the returned text; an empty string means that both archives were
  // written.
  error = tgWriteTerrain(d, argv[2]);
  if (!error.empty()) {
    fprintf(stderr, "tvterrain: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
