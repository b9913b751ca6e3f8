// tvtex: writes the data kit's texture files: the material table STDOBJ.mat,
// the kit's small textures, and texture sets described in text.
#include "platform/os/pf_file.h"
#include "texkit.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "tool_cli.h"

static const char kUsage[] =
    "usage: tvtex DIR\n"
    "       tvtex set TEXT OUT\n"
    "\n"
    "  DIR     writes into DIR the members of the texture archive the data kit\n"
    "          makes: STDOBJ.mat (the material table) and the textures\n"
    "          CHECKER.htx, PLANKS.htx and WATER.htx (64 x 64, palettised) and\n"
    "          the sprite sheet sprites.htx (128 x 128, 4 x 4 cells)\n"
    "  set     writes the texture set (.txf) described in TEXT to OUT and prints\n"
    "          the offset of each coordinate record, the value of a polygon's\n"
    "          texture word. TEXT has one item a line: \"image NAME\" (at most\n"
    "          50), \"coords T u v u v ...\" (T: the image, from 0), \"notable\"\n"
    "\n"
    "  -h, --help  this text\n"
    "  --version   the version\n";

// A texture-set description is a short text.
static const long long kMaxTextBytes = 16 << 20;

// The stream is closed before it is tested, so a failed open, a short write and a failed last
// flush all end in the one error message. Opening empties an existing file, so a failed write can
// leave a partial one.
static bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write((const char*)bytes.data(), (std::streamsize)bytes.size());
  out.close();
  if (out) return true;
  fprintf(stderr, "tvtex: cannot write %s\n", path.c_str());
  return false;
}

// Reading and parsing finish before the output is opened, so a bad description leaves an existing
// OUT untouched. The result is the exit status of main.
static int writeSet(const char* textPath, const char* out) {
  std::string text;
  if (int result = pfReadInputFile(textPath, kMaxTextBytes, &text); result != PF_INPUT_OK) {
    fprintf(stderr, "tvtex: cannot read %s: %s\n", textPath, pfInputResultText(result));
    return 1;
  }
  TkTextureSet set;
  std::string error;
  if (!tkParseTextureSet(text, &set, &error)) {
    fprintf(stderr, "tvtex: %s: %s\n", textPath, error.c_str());
    return 1;
  }
  std::vector<int32_t> offsets;
  if (!writeFile(out, tkWriteTextureSet(set, &offsets))) return 1;
  // Offsets count from the start of the coordinate data, not of the file: after a first record of
  // three pairs (8 + 24 bytes), record 1 prints 32.
  for (size_t i = 0; i < offsets.size(); i++) printf("record %zu texture %d\n", i, offsets[i]);
  return 0;
}

int main(int argc, char** argv) {
  int standard = tlStandardOption(argc, argv, "tvtex", kUsage);
  if (standard >= 0) return standard;
  for (int i = 1; i < argc; i++)
    if (tlIsOption(argv[i])) return tlUsageError("tvtex", kUsage, std::string("unknown option ") + argv[i]);
  // The word "set" in first place picks the command, so a folder of that name has to be given as
  // ./set.
  if (argc >= 2 && strcmp(argv[1], "set") == 0) {
    if (argc != 4) return tlUsageError("tvtex", kUsage, "set needs a text and an output file");
    return writeSet(argv[2], argv[3]);
  }
  if (argc != 2) return tlUsageError("tvtex", kUsage, "give one folder to write into");
  std::string dir = argv[1];
  // The folder must already exist, since opening a file does not create it.
  bool ok = writeFile(dir + "/STDOBJ.mat", tkWriteMaterials(tkStandardMaterials()));
  // These names must match the patterns of tkPatternImage, which returns no bytes for an unknown
  // one. After a failure the remaining files are skipped, while those already written stay.
  for (const char* name : {"CHECKER", "PLANKS", "WATER"})
    ok = ok && writeFile(dir + "/" + name + ".htx", tkPatternImage(name, 64));
  ok = ok && writeFile(dir + "/sprites.htx", tkSpriteSheet(128));
  return ok ? 0 : 1;
}
