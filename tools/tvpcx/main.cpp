// tvpcx: turns a binary PGM or PPM picture into the 8-bit PCX pictures the
// program reads (terrain maps, key sheets).
#include "platform/os/pf_file.h"
#include "pnm.h"

#include <cstdio>
#include <cstring>

#include "tool_cli.h"

static const char kUsage[] =
    "usage: tvpcx IN.pgm|IN.ppm OUT.pcx\n"
    "\n"
    "Writes the picture IN as an 8-bit run-length PCX file OUT with a 256-colour\n"
    "palette. A PGM (P5) keeps its grey levels as palette indices over a grey\n"
    "palette; a PPM (P6) may use at most 256 colours, which become the palette in\n"
    "the order they first appear. Only 8-bit pictures (maxval 255) are taken.\n"
    "\n"
    "  -h, --help  this text\n"
    "  --version   the version\n";

int main(int argc, char** argv) {
  // A negative result lets the run go on; zero or more ends it here as the exit status.
  int standard = tlStandardOption(argc, argv, "tvpcx", kUsage);
  if (standard >= 0) return standard;
  // Options are looked for before the count is checked, so a lone unknown option is reported as
  // such and not as a missing file.
  for (int i = 1; i < argc; i++)
    if (tlIsOption(argv[i])) return tlUsageError("tvpcx", kUsage, std::string("unknown option ") + argv[i]);
  if (argc != 3) return tlUsageError("tvpcx", kUsage, "a picture and an output file are needed");
  // The largest picture: 32,768 x 32,768 colour pixels and a header.
  std::string bytes;
  // The LL suffix makes the product 64-bit: 3 x 32768 x 32768 is 3,221,225,472, which does not fit
  // a 32-bit int.
  if (int result = pfReadInputFile(argv[1], 3LL * 32768 * 32768 + 1024, &bytes); result != PF_INPUT_OK) {
    fprintf(stderr, "tvpcx: cannot read %s: %s\n", argv[1], pfInputResultText(result));
    return 1;
  }
  // pnmToIndexed passes these bytes to isspace and isdigit, which need non-negative values, so
  // plain char would not do.
  std::vector<uint8_t> file(bytes.begin(), bytes.end());
  IndexedPicture picture;
  std::string error;
  if (!pnmToIndexed(file, &picture, &error)) {
    fprintf(stderr, "tvpcx: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  // Reached only with a fully converted picture; refused input returns before this call.
  if (!bmWritePcx(argv[2], picture.pixels.data(), picture.width, picture.height, picture.palette)) {
    fprintf(stderr, "tvpcx: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
