// tvsound: writes the demo data's synthesised sounds as WAVE files.
#include <cstdio>
#include <cstring>
#include <string>

#include "synth.h"
#include "tool_cli.h"

static const char kUsage[] =
    "usage: tvsound FOLDER [NAME]...\n"
    "\n"
    "Writes FOLDER/NAME.wav for each NAME given, or for every sound it knows:\n"
    "the 48 sounds of the game's sound names and ROTARY, SPLASH and CLICK.\n"
    "Sounds are 8-bit mono at 22050 Hz, synthesised; the same name always\n"
    "gives the same file.\n"
    "\n"
    "  -h, --help   this text\n"
    "  --version    the tool's version\n";

int main(int argc, char** argv) {
  int standard = tlStandardOption(argc, argv, "tvsound", kUsage);
  if (standard >= 0) return standard;
  // The whole argument list is searched for options before anything is written, so a bad option
  // after several names leaves no files behind.
  for (int i = 1; i < argc; i++)
    if (tlIsOption(argv[i])) return tlUsageError("tvsound", kUsage, std::string("unknown option ") + argv[i]);
  if (argc < 2) return tlUsageError("tvsound", kUsage, "a folder is needed");
  std::string folder = argv[1];
  std::vector<std::string> names;
  for (int i = 2; i < argc; i++) names.push_back(argv[i]);
  if (names.empty()) names = synthNames();
  for (const std::string& name : names) {
    std::vector<float> samples = synthSound(name);
    // An empty vector is synthSound's sign for an unknown name. Names earlier on the command line
    // have been written by then and stay on disk.
    if (samples.empty()) {
      std::string known;
      for (const std::string& n : synthNames()) known += " " + n;
      return tlUsageError("tvsound", kUsage, "no sound named \"" + name + "\"; the sounds are:" + known);
    }
    std::vector<uint8_t> image = waveImage(samples);
    std::string path = folder + "/" + name + ".wav";
    FILE* f = fopen(path.c_str(), "wb");
    // A failed open short-circuits past fwrite and leaves f null, hence the test before fclose
    // below.
    if (!f || fwrite(image.data(), 1, image.size(), f) != image.size()) {
      fprintf(stderr, "tvsound: cannot write %s\n", path.c_str());
      if (f) fclose(f);
      return 1;
    }
    // fclose flushes what stdio still buffers, so a full disk may show up here first, after fwrite
    // has reported success.
    if (fclose(f) != 0) {
      fprintf(stderr, "tvsound: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
