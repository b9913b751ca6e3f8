// tvart: draws the front end's pictures as 8-bit BMP files.
#include <cstdio>
#include <cstring>
#include <string>

#include "art.h"
#include "bmp8.h"
#include "tool_cli.h"

static const char kUsage[] =
    "usage: tvart FOLDER\n"
    "       tvart --list\n"
    "\n"
    "Draws the front end's pictures into FOLDER as 8-bit palette BMP files\n"
    "(the start pictures RLE8-compressed). --list names them.\n"
    "\n"
    "  -h, --help  this text\n"
    "  --version   the version\n";

int main(int argc, char** argv) {
  int standard = tlStandardOption(argc, argv, "tvart", kUsage);
  if (standard >= 0) return standard;
  // Handled before the unknown-option test below; it needs no folder and draws nothing.
  if (argc == 2 && strcmp(argv[1], "--list") == 0) {
    for (int i = 0; i < kArtPictureCount; i++)
      printf("%-15s %4d x %-4d %s\n", kArtPictures[i].file, kArtPictures[i].width, kArtPictures[i].height,
             kArtPictures[i].what);
    return 0;
  }
  if (argc == 2 && tlIsOption(argv[1])) return tlUsageError("tvart", kUsage, std::string("unknown option ") + argv[1]);
  if (argc != 2) return tlUsageError("tvart", kUsage, "expected a folder");
  for (int i = 0; i < kArtPictureCount; i++) {
    const ArtPicture& a = kArtPictures[i];
    // Each picture starts with a fresh palette, so the colours of one take no entries from the
    // next.
    Picture8 picture = picNew(a.width, a.height);
    a.draw(&picture);
    std::string path = std::string(argv[1]) + "/" + a.file;
    // The first failure ends the run and leaves the pictures already written in place. FOLDER must
    // exist, since writing only opens the file and creates no directory.
    if (!writeBytes(path, bmpFile(picture, a.rle8))) {
      fprintf(stderr, "tvart: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
