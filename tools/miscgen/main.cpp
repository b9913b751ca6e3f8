// miscgen: writes the aircraft data file MISC.BIN from the aircraft sources
// kept as text (see usage).
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "aircraft_text.h"
#include "flight/misc_write.h"
#include "table_text.h"
#include "text_input.h"
#include "type_check.h"

static const char kUsage[] =
    "usage: miscgen SOURCEDIR OUTFILE\n"
    "\n"
    "Writes the aircraft data file (MISC.BIN) OUTFILE from the text sources in\n"
    "SOURCEDIR:\n"
    "  types.txt     the aircraft types: plane,kind,name,cockpitArt,cockpitArtAlt,\n"
    "                shape,longName,shortName (one line each)\n"
    "  winglco.asc   the wing lift curves\n"
    "  planes.txt    the plane table (part strengths and links), one row per\n"
    "                plane number from 0\n"
    "  weapons.txt   the damage table, one weapon id per line from 0\n"
    "  NAME.pps (or NAME.pp), NAME.ppt, NAME.ppc, NAME.ppw, NAME.ppg\n"
    "                the parameters, power table, control points, war-emergency\n"
    "                power and loadouts of each type NAME\n"
    "Every type is checked as the program checks it when it is read, and its\n"
    "flight-model coefficients are derived; any fault is reported and nothing\n"
    "is written.\n";

static bool writeFile(const char* path, const std::vector<uint8_t>& bytes) {
  std::string temporary = std::string(path) + ".tmp";
  FILE* f = fopen(temporary.c_str(), "wb");
  bool ok = f && fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  if (f && fclose(f) != 0) ok = false;
  if (ok && rename(temporary.c_str(), path) != 0) ok = false;
  if (!ok) {
    fprintf(stderr, "miscgen: cannot write %s\n", path);
    remove(temporary.c_str());
  }
  return ok;
}

int main(int argc, char** argv) {
  if (argc == 2 && (strcmp(argv[1], "--help") == 0 || strcmp(argv[1], "-h") == 0)) {
    fputs(kUsage, stdout);
    return 0;
  }
  if (argc != 3) {
    fprintf(stderr, "miscgen: give the source folder and the output file\n%s", kUsage);
    return 2;
  }
  std::string dir = argv[1];
  auto source = std::make_unique<MiscSource>();
  MiscSource& s = *source;
  s.typeCount = pdLoadTypesText((dir + "/types.txt").c_str(), s.directory);
  pdLoadWingLift((dir + "/winglco.asc").c_str(), s.wingCurves);
  int rows = pdLoadPlanesTxt((dir + "/planes.txt").c_str(), s.planeTable);
  dmLoadWeaponsText((dir + "/weapons.txt").c_str(), s.damageTable);

  std::vector<std::unique_ptr<PlaneParams>> blocks;
  for (int i = 0; i < kMaxPlaneTypes && s.typeCount > 0; i++) {
    const PlaneDirEntry& e = s.directory[i];
    if (!e.present) continue;
    if (i >= rows || strcmp(s.planeTable[i].name, e.name) != 0)
      txError("planes.txt: row %d must be the row of %s", i, e.name);
    blocks.push_back(std::make_unique<PlaneParams>());
    PlaneParams* block = blocks.back().get();
    if (pdLoadPlaneText((dir + "/" + e.name).c_str(), block) == 0) mgCheckType(e, block);
    s.params[i] = block;
  }
  if (s.typeCount == 0) txError("%s/types.txt names no aircraft type", dir.c_str());
  if (gTextErrors) {
    fprintf(stderr, "miscgen: %d error(s); %s not written\n", gTextErrors, argv[2]);
    return 1;
  }
  return writeFile(argv[2], pdBuildMiscImage(s)) ? 0 : 1;
}
