// miscgen run as the build runs it, and its output read back by the
// program's reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "flight/misc_file.h"
#include "flight/param_names.h"
#include "flight/params_derive.h"
#include "flight/plane_record.h"
#include "hit_grid.h"
#include "scene/model.h"
#include "scene/nodes.h"
#include "scene/parts.h"
#include "support/case_name.h"
#include "support/scratch_dir.h"
#include "support/tool_run.h"
#include "weapons/damage_table.h"

namespace {

ToolRun miscgen(const std::string& args) { return runTool(MISCGEN, args); }

// Published figures the sources must carry.
struct Figures {
  int plane;
  const char* name;
  int16_t kind;
  double maxSpeed, stallSpeed, climbRate, horsePower;
  int engines;
};
const Figures kTypes[] = {
    {0, "F6F5", 0, 380, 84, 2980, 2000, 1},   {1, "SPIT5", 0, 371, 73, 2665, 1470, 1},
    {2, "BF109E", 0, 348, 87, 3100, 1100, 1}, {3, "CAMEL", 0, 113, 48, 1085, 130, 1},
    {4, "B17", 1, 287, 95, 900, 1200, 4},     {5, "P51", 0, 437, 100, 3200, 1490, 1},
    {6, "ZERO", 0, 331, 71, 3100, 950, 1},    {7, "ME262", 0, 541, 120, 3900, 1980, 2},
    {8, "JU88A", 1, 292, 100, 770, 1401, 2},  {9, "ZEPP", 3, 59, 150, 0, 210, 4},
    {10, "CHUTE", 2, 113, 48, 1085, 130, 1},  {11, "PILOT", 2, 113, 48, 1085, 130, 1},
};

}  // namespace

TEST(Miscgen, AnswersHelpAndRefusesBadArguments) {
  ScratchDir scratch;
  EXPECT_EQ(miscgen("--help").status, 0);
  EXPECT_NE(readText("stdout.txt").find("usage: miscgen SOURCEDIR OUTFILE [--models MODELDIR]"), std::string::npos);
  ToolRun r = miscgen("");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("give the source folder"), std::string::npos);
}

TEST(Miscgen, TheAircraftSourcesRoundTripThroughTheReader) {
  ScratchDir scratch;
  ToolRun r = miscgen(std::string("'") + AIRCRAFT_DIR + "' MISC.BIN");
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(pdLoadMisc(), 261);
  EXPECT_EQ(gPlaneTypeCount, 12);
  for (const Figures& f : kTypes) {
    SCOPED_TRACE(f.name);
    EXPECT_STREQ(gPlaneTypes[f.plane].name, f.name);
    EXPECT_EQ(pdPlaneKind(f.plane), f.kind);
    EXPECT_STREQ(PlaneTable[f.plane].name, f.name);
    EXPECT_EQ(pdPlaneTableLink(f.plane, 5), -1);  // written as 40: none
    EXPECT_GT(pdPlaneTableDouble(f.plane, 5), 0.0);
    PlaneParams* p = pdGetPlaneBlock(gPlaneTypes, f.plane);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->MaxSpeedMPH, f.maxSpeed);
    EXPECT_EQ(p->StallSpeedMPH, f.stallSpeed);
    EXPECT_EQ(p->BestClimbRateFPM, f.climbRate);
    EXPECT_EQ(p->HorsePower, f.horsePower);
    EXPECT_EQ(p->EngCnt, f.engines);
    if (f.kind == 0 || f.kind == 1) {
      // With a full tank and the pilot's 150 lb an aircraft flies at its design weight.
      EXPECT_EQ(p->Wieght + p->FuelGalons * 6 + 150, p->BaseWieght);
    } else {
      EXPECT_EQ(p->Wieght, p->BaseWieght);
    }
    EXPECT_EQ(p->powerRowCount, kPowerRows);
    EXPECT_GT(p->speedBreakpoints[0], 0);
    EXPECT_EQ(p->loadoutCount >= 1, f.kind != 2);  // the parachute and pilot carry nothing
    auto rec = std::make_unique<PlaneRecord>();
    EXPECT_EQ(fmLoadPlaneParams(rec.get(), p), 0);
    EXPECT_GT(rec->inducedDragCo, 0.0);
    EXPECT_GT(rec->parasiteDragCo, 0.0);
  }
  // The jet takes its static thrust from HorsePower; the airship floats on six cells.
  EXPECT_EQ(pdGetPlaneBlock(gPlaneTypes, 7)->IsJet, 1.0);
  EXPECT_EQ(pdGetPlaneBlock(gPlaneTypes, 9)->NumGasCells, 6.0);
  // The bomber's gun positions are turrets with their traverse limits.
  const LoadoutEntry& tail = pdGetPlaneBlock(gPlaneTypes, 4)->loadouts[0].entries[3];
  EXPECT_EQ(tail.flags & 0x10, 0x10);
  EXPECT_EQ(tail.gunPosition, 4);
  EXPECT_NEAR(tail.headingMax, 30 * 3.14159 / 180, 1e-12);
  EXPECT_STREQ(gDamageTable[21].name, "50 Cal M2");
  EXPECT_EQ(gDamageTable[67].weight, 500.0);
  EXPECT_EQ(gDamageTable[0].blastRadius, 1);   // a radius below 1 becomes 1
  EXPECT_EQ(gDamageTable[36].damageClass, 7);  // dmgWC_CANNONS
  pdFreePlaneBlocks();
}

// Each fault in a copy of the sources is reported, and nothing is written.
struct SourceFault {
  const char* what;
  const char* file;
  const char* find;  // text replaced (empty: the file is removed)
  const char* replace;
  const char* message;
};

void PrintTo(const SourceFault& f, std::ostream* os) { *os << f.what; }

const SourceFault kFaults[] = {
    {"missing power table", "CAMEL.ppt", "", "", "CAMEL.ppt file not found"},
    {"unknown parameter", "SPIT5.pps", "MaxG ", "MaxGee ", "SPIT5.pps Line Number"},
    {"too few values", "B17.pps", "KeelPos 0, 0, 0", "KeelPos 0", "has too few parameters"},
    {"not a number", "BF109E.pps", "MaxG 8", "MaxG eight", "\"eight\" is not a number"},
    {"wing curve outside the table", "F6F5.pps", "WingNumber 0", "WingNumber 100", "F6F5: the wing-curve number 100"},
    {"climb beyond the engine", "F6F5.pps", "BestClimbRateFPM 2980", "BestClimbRateFPM 9000",
     "F6F5: the flight-model derivation"},
    {"unended breakpoints", "CAMEL.ppt", ", -1\n", ", 160\n", "must end with a negative value"},
    {"station without traverse limits", "B17.ppg", "4.5, 23, 375, 1, 0, 37, 0, 5, 2, 1, 0, 85, 1, -180, 180, 0",
     "4.5, 23, 375, 1, 0, 37, 0, 5", "Auto gun with out traverse info 1"},
    {"loadout number 8", "SPIT5.ppg", "loadout, 0,", "loadout, 8,", "Invalid loadout 8"},
    {"plane number 63", "types.txt", "4, 1, B17", "63, 1, B17", "plane number 63 lies outside"},
    {"plane table out of order", "planes.txt", "SPIT5 1 1 0 0", "SPITV 1 1 0 0", "row 1 must be the row of SPIT5"},
    {"unknown damage class", "weapons.txt", "dmgWC_TORPEDOS", "dmgWC_TORPEDO", "unknown damage class"},
    {"weapon id outside the database", "ZERO.ppg", ", 34, 60,", ", 151, 60,",
     "ZERO: loadout 0 station 2: the weapon id 151"},
    {"power row too short", "SPIT5.ppt", "\n0.3402, 0.4698,", "\n0.3402\n0.4698,", "an altitude row needs 11 values"},
    {"control point line too short", "P51.ppc", "100, 1.000, 1.000, 1.000", "100, 1.000",
     "Bad line # 2 in control file"},
    {"wing curve too long", "winglco.asc", "WING 1", "1.0\nWING 1", "Max deg exceded"},
    {"war-emergency texts missing", "CAMEL.ppw", "War emergency power off\nNo war emergency power\n", "",
     "the on, off and refused texts"},
    {"flap positions below 0", "SPIT5.pps", "NumberFlapPositions 1", "NumberFlapPositions -2",
     "SPIT5: the flap position count -2"},
    {"flap positions beyond 4", "P51.pps", "NumberFlapPositions 3", "NumberFlapPositions 5",
     "P51: the flap position count 5"},
    {"gas cells beyond 6", "ZEPP.pps", "NumGasCells 6", "NumGasCells 7", "ZEPP: the gas-cell count 7"},
    {"a parameter of nan", "BF109E.pps", "MaxG 8", "MaxG nan", "\"nan\" is not a number"},
    {"a parameter of inf", "SPIT5.pps", "MaxG 8", "MaxG -inf", "\"-inf\" is not a number"},
    {"a power factor of inf", "SPIT5.ppt", "\n2.6251\n", "\ninfinity\n", "\"infinity\" is not a number"},
};

class MiscgenFaults : public ::testing::TestWithParam<SourceFault> {};

TEST_P(MiscgenFaults, AreReportedAndNothingIsWritten) {
  ScratchDir scratch;
  const SourceFault& f = GetParam();
  std::filesystem::copy(AIRCRAFT_DIR, "src");
  std::string path = std::string("src/") + f.file;
  if (!*f.find) {
    std::filesystem::remove(path);
  } else {
    std::string text = readText(path.c_str());
    size_t at = text.find(f.find);
    ASSERT_NE(at, std::string::npos) << f.find;
    text.replace(at, strlen(f.find), f.replace);
    std::ofstream(path) << text;
  }
  ToolRun r = miscgen("src MISC.BIN");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find(f.message), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists("MISC.BIN"));
}

INSTANTIATE_TEST_SUITE_P(Cases, MiscgenFaults, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return caseName(info.param.what); });

// A source that is a folder, or an endless device, is refused by name.
TEST(Miscgen, SourcesMustBeRegularFiles) {
  ScratchDir scratch;
  std::filesystem::copy(AIRCRAFT_DIR, "src");
  std::filesystem::remove("src/SPIT5.pps");
  std::filesystem::create_directory("src/SPIT5.pps");
  std::filesystem::remove("src/weapons.txt");
  std::filesystem::create_symlink("/dev/zero", "src/weapons.txt");
  ToolRun r = miscgen("src MISC.BIN");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("cannot read src/SPIT5.pps: it is not a regular file"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("cannot read src/weapons.txt: it is not a regular file"), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists("MISC.BIN"));
}

TEST(Miscgen, PlanesWithoutPartsHaveNoLinks) {
  ScratchDir scratch;
  std::filesystem::copy(AIRCRAFT_DIR, "src");
  std::string text = readText("src/planes.txt");
  size_t at = text.find("CAMEL 1 1 0 0");
  ASSERT_NE(at, std::string::npos);
  size_t end = text.find('\n', text.find('\n', text.find('\n', at) + 1) + 1);
  text.replace(at, end - at, "CAMEL 0 1 0 0");
  std::ofstream("src/planes.txt") << text;
  ToolRun r = miscgen("src MISC.BIN");
  ASSERT_EQ(r.status, 0) << r.err;
  pdLoadMisc();
  for (int part = 0; part < kPlaneParts; part++) {
    EXPECT_EQ(pdPlaneTableLink(3, part), -1);
    EXPECT_EQ(pdPlaneTableDouble(3, part), 0.0);
  }
  EXPECT_GT(pdPlaneTableDouble(4, 0), 0.0);
}

TEST(Miscgen, ReadsThePositionalParameterFormToo) {
  ScratchDir scratch;
  std::filesystem::copy(AIRCRAFT_DIR, "src");
  ASSERT_EQ(miscgen("src MISC.BIN").status, 0);
  pdLoadMisc();
  auto named = std::make_unique<PlaneParams>();
  *named = *pdGetPlaneBlock(gPlaneTypes, 1);
  pdFreePlaneBlocks();

  // The same type written as ".pp": every parameter on its own line, in order.
  std::ofstream pp("src/SPIT5.pp");
  pp.precision(17);
  pp << "# SPIT5 in table order\n";
  for (int i = 0; i < kNamedParams; i++) {
    pp << pdGetParam(named.get(), i, 0);
    if (kParamNames[i].kind == 2) pp << "," << pdGetParam(named.get(), i, 1) << "," << pdGetParam(named.get(), i, 2);
    pp << "\n";
  }
  pp.close();
  std::filesystem::remove("src/SPIT5.pps");
  ToolRun r = miscgen("src MISC.BIN");
  ASSERT_EQ(r.status, 0) << r.err;
  pdLoadMisc();
  EXPECT_EQ(memcmp(pdGetPlaneBlock(gPlaneTypes, 1), named.get(), sizeof(PlaneParams)), 0);
  pdFreePlaneBlocks();

  // One line short: reported.
  std::string text = readText("src/SPIT5.pp");
  text.erase(text.rfind('\n', text.size() - 2) + 1);
  std::ofstream("src/SPIT5.pp") << text;
  r = miscgen("src MISC2.BIN");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("SPIT5.pp ends before parameter Eng4CanReverse"), std::string::npos) << r.err;
}

namespace {

// A compiled model of the build's model folder, as the scene converts it.
SceneModel* modelOf(const char* name) {
  std::ifstream in(std::string(MODEL_DIR) + "/" + name, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.empty()) return nullptr;
  return obConvertModel((const uint8_t*)bytes.data(), (uint32_t)bytes.size(), name);
}

// The centre of the box around a part's vertices in the model's innermost
// node; false when the node has no such part.
bool partCentre(SceneModel* model, const char* name, int part, double centre[3]) {
  SceneNode* node = obFindNodeInTree(obFirstNode(model), name);
  while (node && obChild(node)) node = obChild(node);
  uint16_t index[OB_MAX_NODE_VERTICES];
  int32_t count = node ? obCollectPartVertices(index, OB_MAX_NODE_VERTICES, node, part) : 0;
  double low[3] = {1e300, 1e300, 1e300}, high[3] = {-1e300, -1e300, -1e300};
  for (int32_t i = 0; i < count; i++)
    for (int k = 0; k < 3; k++) {
      low[k] = std::min(low[k], (double)obImageVertices(node)[3 * index[i] + k]);
      high[k] = std::max(high[k], (double)obImageVertices(node)[3 * index[i] + k]);
    }
  for (int k = 0; k < 3; k++) centre[k] = (low[k] + high[k]) / 2;
  return count > 0;
}

}  // namespace

TEST(Miscgen, WeaponBlocksAreTheHitGridsOfTheModels) {
  ScratchDir scratch;
  ToolRun r = miscgen(std::string("'") + AIRCRAFT_DIR + "' MISC.BIN --models '" + MODEL_DIR + "'");
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(pdLoadMisc(), 261);
  for (const Figures& f : kTypes) {
    SCOPED_TRACE(f.name);
    auto record = std::make_unique<PlaneRecord>();
    record->planeType = f.plane;
    const uint8_t* block = pdWeaponBlock(record.get());
    if (f.kind == 2) {
      // The parachutist and the pilot have no damage parts to hit.
      EXPECT_EQ(gPlaneTypes[f.plane].weaponBlockOffset, 0);
      EXPECT_EQ(block, nullptr);
      continue;
    }
    ASSERT_NE(block, nullptr);
    SceneModel* model = modelOf(f.name);
    ASSERT_NE(model, nullptr);
    std::vector<uint8_t> grid(kHitGridCells);
    EXPECT_GT(mgBuildHitGrid(model, f.name, grid.data()), 0);
    EXPECT_EQ(memcmp(block, grid.data(), kHitGridCells), 0) << "the reader gives the grid written";
    // Engine 1, both wing tips and the rear of the fin lie where the hit
    // tests look for them; the airship's engine cars share their cells with
    // the larger gas cells, which are probed instead.
    int32_t radius = obFindNodeInTree(obFirstNode(model), f.name)->radius;
    const std::vector<int> probes = f.kind == 3 ? std::vector<int>{109, 111, 113, 114} : std::vector<int>{101, 113, 114, 111};
    for (int part : probes) {
      double c[3];
      ASSERT_TRUE(partCentre(model, f.name, part, c)) << part;
      int column = (int)floor(16 + 16 * c[0] / radius), row = (int)floor(16 - 16 * c[2] / radius);
      int layer = (int)floor(2 + 16 * c[1] / radius);
      ASSERT_TRUE(column >= 0 && column < 32 && row >= 0 && row < 32 && layer >= 0 && layer < 8) << part;
      EXPECT_EQ(block[column + 32 * (row + 32 * layer)], part - 100) << part;
    }
    obFreeObject(model);
  }
  pdFreePlaneBlocks();
}

TEST(Miscgen, AMissingModelIsReported) {
  ScratchDir scratch;
  ToolRun r = miscgen(std::string("'") + AIRCRAFT_DIR + "' MISC.BIN --models .");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("no usable model ./F6F5 for F6F5"), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists("MISC.BIN"));
}
