// tvstrokefont: writes a screen font member from the glyph outlines text.
#include "outline.h"
#include "platform/os/pf_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "tool_cli.h"

static const char kUsage[] =
    "usage: tvstrokefont GLYPHS.txt OUT ADVANCE HEIGHT\n"
    "\n"
    "Writes the screen font member OUT (for example FONT098) from the glyph text\n"
    "GLYPHS.txt, scaled to a cell ADVANCE pixels wide (a decimal number, 1 to 64)\n"
    "and HEIGHT pixels high (a whole number, 9 to 64). The glyph text draws each\n"
    "glyph on a grid of 5 columns and up to 9 rows: '[c]' starts the glyph of the\n"
    "character c, then rows of '#' (ink) and '.' (paper); rows 1 to 7 stand on\n"
    "the baseline, rows 8 and 9 hang below it. Lines starting with '# ' are\n"
    "comments.\n"
    "\n"
    "  -h, --help  this text\n"
    "  --version   the version\n";

int main(int argc, char** argv) {
  // A result of 0 or more is the exit status of an option already dealt with; a negative one lets
  // the run go on.
  int standard = tlStandardOption(argc, argv, "tvstrokefont", kUsage);
  if (standard >= 0) return standard;
  // Options are looked for before the arguments are counted, so a mistyped option is named instead
  // of being reported as a wrong count.
  for (int i = 1; i < argc; i++)
    if (tlIsOption(argv[i])) return tlUsageError("tvstrokefont", kUsage, std::string("unknown option ") + argv[i]);
  if (argc != 5)
    return tlUsageError("tvstrokefont", kUsage, "a glyph text, an output file, an advance and a height are needed");
  char* end = nullptr;
  double advance = strtod(argv[3], &end);
  // Text left after the number fails on *end. The range is tested in the negated form because
  // strtod also reads "nan", for which both comparisons are false; an empty argument reads as 0
  // and fails the range.
  if (*end || !(advance >= 1 && advance <= 64)) {
    fprintf(stderr, "tvstrokefont: the advance must be a number from 1 to 64, not '%s'\n", argv[3]);
    return 2;
  }
  long height = strtol(argv[4], &end, 10);
  // "12.5" stops at ".5" and is refused. The lower bound of SF_ROWS gives each grid row at least
  // one pixel line.
  if (*end || height < SF_ROWS || height > 64) {
    fprintf(stderr, "tvstrokefont: the height must be a whole number from 9 to 64, not '%s'\n", argv[4]);
    return 2;
  }
  std::string text;
  if (int result = pfReadInputFile(argv[1], 16 << 20, &text); result != PF_INPUT_OK) {
    fprintf(stderr, "tvstrokefont: cannot read %s: %s\n", argv[1], pfInputResultText(result));
    return 1;
  }
  GlyphSet glyphs;
  std::string error;
  if (!sfParseGlyphs(text, &glyphs, &error)) {
    fprintf(stderr, "tvstrokefont: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  // The font is complete in memory before OUT is opened, so a fault in the glyph text leaves an
  // existing OUT as it was.
  std::vector<uint8_t> font = sfBuildFont(glyphs, advance, (int)height);
  std::ofstream out(argv[2], std::ios::binary);
  // The flush brings out errors of the buffered data while the exit status can still report them.
  if (!out.write((const char*)font.data(), (std::streamsize)font.size()) || !out.flush()) {
    fprintf(stderr, "tvstrokefont: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
