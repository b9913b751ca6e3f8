// miscgen: writes the aircraft data file MISC.BIN from the aircraft sources
// kept as text (see usage).
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "aircraft_text.h"
#include "airframe.h"
#include "flight/misc_write.h"
#include "hit_grid.h"
#include "scene/model.h"
#include "table_text.h"
#include "text_input.h"
#include "tool_cli.h"
#include "type_check.h"

// Fills one MiscSource from the text tables, then takes each present aircraft type through its
// parameter text, its optional physical description, the type check and, with --models, its hit
// grid. Readers and checks report faults through txError and carry on, so one run can list the
// faults of many types. The shared count gTextErrors is tested once, after the last type, and a
// count above zero ends the run before the image is built. Output goes through a temporary file
// that replaces the target only when complete.
static const char kUsage[] =
    "usage: miscgen SOURCEDIR OUTFILE [--models MODELDIR]\n"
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
    "  NAME.ppa      when present, the type described physically: wing, drag\n"
    "                polar, engine power against altitude, propeller and side\n"
    "                areas. It replaces NAME.ppt, the war-emergency factors\n"
    "                (with WepPower), YawForceCo and the sea-level top speed\n"
    "                and best climb that the flight model derives its drag\n"
    "                from; the polar and the performance it predicts are\n"
    "                printed, and a polar outside the bounds of its kind is\n"
    "                refused\n"
    "With --models, MODELDIR holds the compiled models (one file per model,\n"
    "named like the type's shape): each type's weapon block, the hit grid of\n"
    "its damage parts, is made from its model; a type whose model has no\n"
    "damage parts gets none. Without it no weapon blocks are written.\n"
    "Every type is checked as the program checks it when it is read, and its\n"
    "flight-model coefficients are derived; any fault is reported and nothing\n"
    "is written.\n"
    "\n"
    "  -h, --help  this text\n"
    "  --version   the version\n";

// Writes beside the target and renames at the end, so a failed write leaves a file already at path
// as it was.
static bool writeFile(const char* path, const std::vector<uint8_t>& bytes) {
  std::string temporary = std::string(path) + ".tmp";
  FILE* f = fopen(temporary.c_str(), "wb");
  bool ok = f && fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Buffered bytes may reach the disk only at fclose, so its result counts as part of the write;
  // the file must also be closed before the rename.
  if (f && fclose(f) != 0) ok = false;
  if (ok && rename(temporary.c_str(), path) != 0) ok = false;
  if (!ok) {
    fprintf(stderr, "miscgen: cannot write %s\n", path);
    remove(temporary.c_str());
  }
  return ok;
}

// Reads the compiled model of the type's shape from the folder and makes
// its hit grid: true when the grid holds a part (errors are counted).
static bool hitGrid(const char* folder, const PlaneDirEntry& e, uint8_t* grid) {
  // The extra byte stays zero and ends the string even when shapeName fills its whole array.
  char shape[sizeof e.shapeName + 1] = "";
  memcpy(shape, e.shapeName, sizeof e.shapeName);
  std::string path = std::string(folder) + "/" + shape;
  FILE* f = fopen(path.c_str(), "rb");
  std::vector<uint8_t> member;
  if (f) {
    uint8_t chunk[65536];
    // Reading stops once the limit is passed, so a huge file is not read whole, yet member ends up
    // longer than the limit and is refused below.
    for (size_t n; (n = fread(chunk, 1, sizeof chunk, f)) > 0 && member.size() <= OB_MAX_MODEL_BYTES;)
      member.insert(member.end(), chunk, chunk + n);
    fclose(f);
  }
  SceneModel* model = member.empty() || member.size() > OB_MAX_MODEL_BYTES
                          ? nullptr
                          : obConvertModel(member.data(), (uint32_t)member.size(), shape);
  if (!model) {
    txError("no usable model %s for %s", path.c_str(), e.name);
    return false;
  }
  int filled = mgBuildHitGrid(model, shape, grid);
  obFreeObject(model);
  // A negative result is a fault, while 0 means a model without damage parts: no error, only no
  // weapon block.
  if (filled < 0) txError("%s: the model has no node %s of positive radius", path.c_str(), shape);
  return filled > 0;
}

int main(int argc, char** argv) {
  int standard = tlStandardOption(argc, argv, "miscgen", kUsage);
  if (standard >= 0) return standard;
  const char* models = nullptr;
  // The option is accepted only after both paths. Cutting argc from 5 to 3 hides it from the
  // option scan and the count check below.
  if (argc == 5 && strcmp(argv[3], "--models") == 0) {
    models = argv[4];
    argc = 3;
  }
  for (int i = 1; i < argc; i++)
    if (tlIsOption(argv[i])) return tlUsageError("miscgen", kUsage, std::string("unknown option ") + argv[i]);
  if (argc != 3) return tlUsageError("miscgen", kUsage, "give the source folder and the output file");
  std::string dir = argv[1];
  auto source = std::make_unique<MiscSource>();
  MiscSource& s = *source;
  s.typeCount = pdLoadTypesText((dir + "/types.txt").c_str(), s.directory);
  pdLoadWingLift((dir + "/winglco.asc").c_str(), s.wingCurves);
  int rows = pdLoadPlanesTxt((dir + "/planes.txt").c_str(), s.planeTable);
  dmLoadWeaponsText((dir + "/weapons.txt").c_str(), s.damageTable);

  // Owns the parameter blocks that s.params points to; it must live until the image is built.
  std::vector<std::unique_ptr<PlaneParams>> blocks;
  std::vector<std::vector<uint8_t>> grids;  // s.weaponBlocks points into these
  grids.reserve(kMaxPlaneTypes);
  for (int i = 0; i < kMaxPlaneTypes && s.typeCount > 0; i++) {
    const PlaneDirEntry& e = s.directory[i];
    if (!e.present) continue;
    // Slot i of the directory and row i of the plane table must name the same plane. Testing the
    // row count first keeps an unread row from being compared.
    if (i >= rows || strcmp(s.planeTable[i].name, e.name) != 0)
      txError("planes.txt: row %d must be the row of %s", i, e.name);
    blocks.push_back(std::make_unique<PlaneParams>());
    PlaneParams* block = blocks.back().get();
    std::string base = dir + "/" + e.name;
    Airframe airframe;
    // The text must come first: mgApplyAirframe takes weight, stall speed and HorsePower from the
    // block and overwrites its power table.
    if (pdLoadPlaneText(base.c_str(), block) == 0) {
      int physical = mgLoadAirframe(base.c_str(), &airframe);
      // With no .ppa (0) the block is checked as read; with one (1) only after it was applied
      // without fault; after a failed read (-1) not at all.
      if (physical == 0 || (physical > 0 && mgApplyAirframe(e.name, airframe, block, stdout))) mgCheckType(e, block);
    }
    s.params[i] = block;
    if (models) {
      grids.emplace_back(kHitGridCells);
      if (hitGrid(models, e, grids.back().data())) s.weaponBlocks[i] = grids.back().data();
    }
  }
  if (s.typeCount == 0) txError("%s/types.txt names no aircraft type", dir.c_str());
  if (gTextErrors) {
    fprintf(stderr, "miscgen: %d error(s); %s not written\n", gTextErrors, argv[2]);
    return 1;
  }
  return writeFile(argv[2], pdBuildMiscImage(s)) ? 0 : 1;
}
