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

// Published figures the sources must carry. The aircraft described
// physically carry their stall and power as published (or the clean stall
// a plausible wing reaches); their top speed and climb at sea level come
// from the drag polar, so only the wing is given here.
struct Figures {
  int plane;
  const char* name;
  int16_t kind;
  double stallSpeed, horsePower;
  int engines;
  double span, wingArea;  // 0: not described physically
  int wings;
  double ratedAltitude;        // the supercharger's (0: none; -1: a jet)
  double maxSpeed, climbRate;  // the sources' own figures when not described physically
};
const Figures kTypes[] = {
    {1, "SPIT5", 0, 78, 1470, 1, 36.83, 242, 1, 20000, 0, 0},
    {2, "BF109E", 0, 82, 1159, 1, 32.38, 174, 1, 14560, 0, 0},
    {3, "CAMEL", 0, 48, 130, 1, 28.0, 231, 2, 0, 0, 0},
    {4, "B17", 1, 97, 1200, 4, 103.75, 1420, 1, 25000, 0, 0},
    {5, "P51", 0, 100, 1490, 1, 37.04, 235, 1, 25000, 0, 0},
    {6, "ZERO", 0, 70, 940, 1, 39.37, 241.5, 1, 14930, 0, 0},
    {7, "ME262", 0, 120, 1980, 2, 40.96, 234, 1, -1, 0, 0},
    {8, "JU88A", 1, 113, 1340, 2, 65.6, 586, 1, 17390, 0, 0},
    {9, "ZEPP", 3, 150, 210, 4, 0, 0, 0, 0, 59, 0},
    {10, "CHUTE", 2, 48, 130, 1, 0, 0, 0, 0, 113, 1085},
    {11, "PILOT", 2, 48, 130, 1, 0, 0, 0, 0, 113, 1085},
    {12, "F6F5", 0, 90, 2000, 1, 42.83, 334, 1, 23400, 0, 0},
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
  EXPECT_EQ(gPlaneTypeCount, 13);
  EXPECT_EQ(gPlaneTypes[0].present, 0) << "plane number 0 is no aircraft";
  for (const Figures& f : kTypes) {
    SCOPED_TRACE(f.name);
    EXPECT_STREQ(gPlaneTypes[f.plane].name, f.name);
    EXPECT_EQ(pdPlaneKind(f.plane), f.kind);
    EXPECT_STREQ(PlaneTable[f.plane].name, f.name);
    EXPECT_EQ(pdPlaneTableLink(f.plane, 5), -1);  // written as 40: none
    EXPECT_GT(pdPlaneTableDouble(f.plane, 5), 0.0);
    PlaneParams* p = pdGetPlaneBlock(gPlaneTypes, f.plane);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->StallSpeedMPH, f.stallSpeed);
    if (f.span == 0) {
      EXPECT_EQ(p->MaxSpeedMPH, f.maxSpeed);
      EXPECT_EQ(p->BestClimbRateFPM, f.climbRate);
    }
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
    if (f.span > 0) {
      // The drag the flight model derives from the file, D = (A a^2 + B) V^2
      // with lift k a V^2, as a physical polar on the published wing: the
      // zero-lift drag coefficient 2B / (rho S) and the span efficiency
      // 2 k^2 / (rho S pi AR A) lie within what such airframes had.
      const double rho = 0.0023769, S = f.wingArea, AR = f.span * f.span / S;
      double cd0 = 2 * rec->parasiteDragCo / (rho * S);
      double e = 2 * rec->liftSlope * rec->liftSlope / (rho * S * 3.14159265 * AR * rec->inducedDragCo);
      double clMax = 2 * p->BaseWieght / (rho * S * pow(p->StallSpeedMPH * 5280.0 / 3600, 2));
      EXPECT_GE(cd0, f.wings == 2 ? 0.030 : 0.018);
      EXPECT_LE(cd0, f.wings == 2 ? 0.060 : 0.035);
      EXPECT_GE(e, f.wings == 2 ? 0.5 : 0.65);
      EXPECT_LE(e, f.wings == 2 ? 0.85 : 0.90);
      EXPECT_GE(clMax, 0.9);
      EXPECT_LE(clMax, 2.0);
      // A type's side force is its fin's and fuselage's: well below the
      // 1 lb per (ft/s)^2 of a wall of 800 sq ft.
      EXPECT_GT(p->YawForceCo, 0.01);
      EXPECT_LT(p->YawForceCo, 0.5);
      // Thrust at 250 mph against altitude: a supercharged engine keeps most
      // of its power up to its rated altitude (the air there is half as dense
      // or less) and loses it above; an engine without one, and a jet, lose
      // thrust from sea level up.
      auto thrust = [&](double feet) { return fmThrust(p, (int32_t)feet, p->HorsePower, 250 * 1.4666, p->IsJet > 0.5); };
      double seaLevel = thrust(0);
      if (f.ratedAltitude > 0) {
        EXPECT_GE(thrust(f.ratedAltitude - 1000), seaLevel * 0.85);
        EXPECT_LT(thrust(f.ratedAltitude + 10000), thrust(f.ratedAltitude - 1000) * 0.80);
      } else {
        EXPECT_LT(thrust(10000), seaLevel * 0.85);
        EXPECT_LT(thrust(20000), thrust(10000));
      }
    }
  }
  // The jet takes its static thrust from HorsePower; the airship floats on six cells.
  EXPECT_EQ(pdGetPlaneBlock(gPlaneTypes, 7)->IsJet, 1.0);
  EXPECT_EQ(pdGetPlaneBlock(gPlaneTypes, 9)->NumGasCells, 6.0);
  // The bomber's gun positions are turrets with their traverse limits.
  const LoadoutEntry& tail = pdGetPlaneBlock(gPlaneTypes, 4)->loadouts[0].entries[3];
  EXPECT_EQ(tail.flags & 0x10, 0x10);
  EXPECT_EQ(tail.gunPosition, 4);
  // The tail gun covers the rear 60 degrees (150..210 from the nose).
  EXPECT_NEAR(tail.headingMin, 150 * 3.14159 / 180, 1e-12);
  EXPECT_NEAR(tail.headingMax, 210 * 3.14159 / 180, 1e-12);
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
    {"missing power table", "ZEPP.ppt", "", "", "ZEPP.ppt file not found"},
    {"unknown parameter", "SPIT5.pps", "MaxG ", "MaxGee ", "SPIT5.pps Line Number"},
    {"too few values", "B17.pps", "KeelPos 0, 0, 0", "KeelPos 0", "has too few parameters"},
    {"not a number", "BF109E.pps", "MaxG 8", "MaxG eight", "\"eight\" is not a number"},
    {"wing curve outside the table", "F6F5.pps", "WingNumber 0", "WingNumber 100", "F6F5: the wing-curve number 100"},
    {"climb beyond the engine", "ZEPP.pps", "BestClimbRateFPM 0", "BestClimbRateFPM 90000",
     "ZEPP: the flight-model derivation"},
    {"unended breakpoints", "ZEPP.ppt", ", -1\n", ", 160\n", "must end with a negative value"},
    {"zero-lift drag below an airframe's", "F6F5.ppa", "ZeroLiftDrag 0.0225", "ZeroLiftDrag 0.0100",
     "F6F5: zero-lift drag 0.0100 is outside 0.018..0.035"},
    {"span efficiency above 1", "P51.ppa", "SpanEfficiency 0.80", "SpanEfficiency 1.10",
     "P51: span efficiency 1.10 is outside 0.65..0.90"},
    {"a biplane as clean as a monoplane", "CAMEL.ppa", "ZeroLiftDrag 0.032", "ZeroLiftDrag 0.020",
     "CAMEL: zero-lift drag 0.0200 is outside 0.030..0.060"},
    {"a glide beyond a bomber's", "B17.ppa", "ZeroLiftDrag 0.026\nSpanEfficiency 0.75",
     "ZeroLiftDrag 0.0180\nSpanEfficiency 0.90", "B17: best glide 17.3 is outside 9..16"},
    {"a stall no wing reaches", "BF109E.pps", "StallSpeedMPH 82", "StallSpeedMPH 70",
     "BF109E: the stall speed gives a lift coefficient of 2.70"},
    {"an engine too weak to climb", "B17.ppa", "SeaLevelPower 1000", "SeaLevelPower 100",
     "B17: the aircraft cannot climb at sea level"},
    {"a physical key missing", "JU88A.ppa", "FinArea 50\n", "", "JU88A.ppa: FinArea is missing"},
    {"an unknown physical key", "ME262.ppa", "ThrustLapse", "ThrustLaps", "ME262.ppa line 14: unknown name ThrustLaps"},
    {"station without traverse limits", "B17.ppg", "4.5, 23, 1, 375, 0, 37, 0, 5, 2, 1, 0, 85, 1, -180, 180, 0",
     "4.5, 23, 1, 375, 0, 37, 0, 5", "Auto gun with out traverse info 1"},
    {"a gun loaded round by round", "SPIT5.ppg", "7, 1, 350, 0, 74", "7, 350, 1, 0, 74",
     "SPIT5: loadout 0 loads 355 records; at most 256"},
    {"a gun that fires one round a press", "P51.ppg", "0, 5, -6.5", "0, 1, -6.5",
     "P51: loadout 0 station 0: a gun fires while its trigger is held"},
    {"a gun without rounds", "ME262.ppg", "47, 1, 90, 0, 0,", "47, 1, 0, 0, 0,",
     "ME262: loadout 0 station 0: a gun needs records of rounds"},
    {"a turret without rounds", "B17.ppg", "23, 1, 365, 0, 0,", "23, 1, 0, 0, 0,",
     "B17: loadout 0 station 0: a turret needs its rounds"},
    {"loadout number 8", "SPIT5.ppg", "loadout, 0,", "loadout, 8,", "Invalid loadout 8"},
    {"plane number 63", "types.txt", "4, 1, B17", "63, 1, B17", "plane number 63 lies outside"},
    {"an aircraft at plane number 0", "types.txt", "1, 0, SPIT5", "0, 0, SPIT5", "plane number 0 lies outside"},
    {"plane table out of order", "planes.txt", "SPIT5 1 1 0 0", "SPITV 1 1 0 0", "row 1 must be the row of SPIT5"},
    {"unknown damage class", "weapons.txt", "dmgWC_TORPEDOS", "dmgWC_TORPEDO", "unknown damage class"},
    {"weapon id outside the database", "ZERO.ppg", ", 34, 1, 60,", ", 151, 1, 60,",
     "ZERO: loadout 0 station 2: the weapon id 151"},
    {"power row too short", "ZEPP.ppt", "\n0.2324, 0.4067,", "\n0.2324\n0.4067,", "an altitude row needs 8 values"},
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
    {"a power factor of inf", "ZEPP.ppt", "\n4.5002\n", "\ninfinity\n", "\"infinity\" is not a number"},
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
