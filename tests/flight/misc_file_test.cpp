/*
 * Runs the MISC.BIN reader against real files built from MiscFixture. A test writes an image, has
 * pdLoadMisc fill the global tables, and may then request a type's parameter or weapon block,
 * which is read from the file at first use and cached through words in gPlaneTypes. The tests
 * cover lookups, caching, reloading and recovery after a refusal. Files that must end the program
 * are tried in death tests, whose child process exits while the parent goes on.
 */
#include "flight/misc_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "support/case_name.h"
#include "flight/plane_record.h"
#include "misc_fixture.h"
#include "core/alloc.h"
#include "core/scramble.h"
#include "core/session_flags.h"
#include "support/scratch_dir.h"
#include "weapons/damage_table.h"

// A failed ASSERT returns from this helper only, not from the calling test, which is also why the
// function must return void.
static void writeFile(const char* path, const std::vector<uint8_t>& bytes) {
  FILE* f = fopen(path, "wb");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
  fclose(f);
}

class MiscFile : public ::testing::Test {
 protected:
  ScratchDir scratch;
  MiscFixture fixture;
  // The cached blocks hang on globals that outlive the test, so they are released here, even when
  // an ASSERT has ended the body early.
  void TearDown() override { pdFreePlaneBlocks(); }
};

TEST_F(MiscFile, LoadsTheTablesAsWritten) {
  writeFile("MISC.BIN", fixture.image());
  // The return value is the file's version, the same number that the damaged-file cases below
  // change to 260 and 262.
  ASSERT_EQ(pdLoadMisc(), 261);
  // The count is the highest type number plus one; types 2 to 4 are empty entries within it.
  EXPECT_EQ(gPlaneTypeCount, 6);
  EXPECT_STREQ(gPlaneTypes[5].name, "TESTB");
  EXPECT_EQ(gPlaneTypes[0].planeBlock, 0);
  EXPECT_EQ(gWingCurves[42][17], 42.17);
  // Type 5 is the fixture's third plane (i = 2), so part 31 has strength 10 * 32 + 2 = 322.
  EXPECT_EQ(pdPlaneTableDouble(5, 31), 322.0);
  EXPECT_EQ(pdPlaneTableLink(1, 4), 5);
  // Part 31 is the last one, and -1 ends the chain of links.
  EXPECT_EQ(pdPlaneTableLink(1, 31), -1);
  EXPECT_STREQ(pdPlaneTableRow(1)->name, "SHIP");
  EXPECT_EQ(gDamageTable[3].blastRadius, 25);
  EXPECT_STREQ(gDamageTable[3].name, "Bomb");
}

TEST_F(MiscFile, RangeChecksTheLookups) {
  writeFile("MISC.BIN", fixture.image());
  pdLoadMisc();
  struct {
    int plane;
    int16_t kind;
  } kinds[] = {{1, 3}, {0, 1}, {2, 0}, {64, -1}, {-1, -1}};
  // An empty entry inside the table reports kind 0, while a number outside 0 to 63 reports -1.
  for (auto k : kinds) EXPECT_EQ(pdPlaneKind(k.plane), k.kind) << k.plane;
  // Each pair breaks one limit at a time: the type on either side of 0 to 63, then the part on
  // either side of 0 to 31.
  for (auto pp : {std::make_pair(64, 0), std::make_pair(-1, 0), std::make_pair(0, 32), std::make_pair(0, -1)}) {
    EXPECT_EQ(pdPlaneTableDouble(pp.first, pp.second), 0.0);
    EXPECT_EQ(pdPlaneTableLink(pp.first, pp.second), -1);
  }
  EXPECT_EQ(pdPlaneTableRow(64), nullptr);
  // Types 2 and 63 are within the table but not present, and get the same null as numbers outside
  // it.
  for (int plane : {-1, 2, 63, 64}) EXPECT_EQ(pdGetPlaneBlock(gPlaneTypes, plane), nullptr) << plane;
  PlaneParams buffer;
  EXPECT_EQ(pdReadPlaneBlock(64, &buffer), -1);
  EXPECT_EQ(pdReadPlaneBlock(3, &buffer), -1);
}

TEST_F(MiscFile, ParameterBlockIsReadOnceAndCached) {
  writeFile("MISC.BIN", fixture.image());
  pdLoadMisc();
  PlaneParams* block = pdGetPlaneBlock(gPlaneTypes, 5);
  ASSERT_NE(block, nullptr);
  // The fixture's params slots 0, 1 and 2 belong to types 0, 1 and 5, so slot 2 is the one to
  // compare.
  EXPECT_EQ(memcmp(block, fixture.params[2].get(), sizeof(PlaneParams)), 0);
  EXPECT_EQ(block->loadouts[0].entries[0].mount[0], -4.25);
  EXPECT_STREQ(block->wepOnText, "WEP on");
  // A non-zero word marks the block as cached; type 5 gives 6, and 0 means that nothing is held.
  EXPECT_EQ(gPlaneTypes[5].planeBlock, 6);
  remove("MISC.BIN");  // a second call must not read the file
  EXPECT_EQ(pdGetPlaneBlock(gPlaneTypes, 5), block);

  PlaneParams copy;
  memset(&copy, 0, sizeof copy);  // padding too, for the comparison
  writeFile("MISC.BIN", fixture.image());
  // pdReadPlaneBlock fills the caller's buffer and leaves the directory's cache word alone, so the
  // file has to exist again for it.
  EXPECT_EQ(pdReadPlaneBlock(1, &copy), 0);
  EXPECT_EQ(memcmp(&copy, fixture.params[1].get(), sizeof copy), 0);
  EXPECT_EQ(gPlaneTypes[1].planeBlock, 0);  // not cached
}

TEST_F(MiscFile, WeaponBlocks) {
  writeFile("MISC.BIN", fixture.image());
  pdLoadMisc();
  EXPECT_EQ(pdLoadWeaponBlock(gPlaneTypes, 1), -1);  // the airship has none
  EXPECT_EQ(pdLoadWeaponBlock(gPlaneTypes, 2), -1);  // no type 2
  EXPECT_EQ(gPlaneTypes[1].weaponBlock, 0);
  PlaneRecord* rec = new PlaneRecord();
  rec->planeType = 1;
  EXPECT_EQ(pdWeaponBlock(rec), nullptr);
  rec->planeType = 0;
  // No load call comes first: pdWeaponBlock reads the block itself when the type has one that is
  // not yet held.
  const uint8_t* block = pdWeaponBlock(rec);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(memcmp(block, fixture.weapon.data(), kWeaponBlockBytes), 0);
  // -1 therefore does not always mean that the type has no weapons; a block already held gives it
  // too.
  EXPECT_EQ(pdLoadWeaponBlock(gPlaneTypes, 0), -1);  // already loaded
  EXPECT_EQ(pdWeaponBlock(rec), block);
  rec->planeType = 64;
  EXPECT_EQ(pdWeaponBlock(rec), nullptr);
  delete rec;
}

TEST_F(MiscFile, SessionEndFreesTheCacheAndReloadReadsAgain) {
  writeFile("MISC.BIN", fixture.image());
  pdLoadMisc();
  ASSERT_NE(pdGetPlaneBlock(gPlaneTypes, 0), nullptr);
  // A zeroed record has planeType 0, the one type with a weapon block.
  PlaneRecord rec{};
  ASSERT_NE(pdWeaponBlock(&rec), nullptr);
  pdFreePlaneBlocks();
  // Both words must return to 0, or a later request would take the freed block for a cached one.
  EXPECT_EQ(gPlaneTypes[0].planeBlock, 0);
  EXPECT_EQ(gPlaneTypes[0].weaponBlock, 0);
  // The fixture's value for type 0 is 350, so a stale block would be noticed.
  fixture.params[0]->MaxSpeedMPH = 401;
  writeFile("MISC.BIN", fixture.image());
  pdLoadMisc();
  EXPECT_EQ(pdGetPlaneBlock(gPlaneTypes, 0)->MaxSpeedMPH, 401);
}

// A file read again replaces what was cached from the one before: each type
// reads its blocks again (into the same memory) from the new file, and a type
// whose weapon block the new file lacks has none.
TEST_F(MiscFile, ReloadReadsEveryBlockAgainFromTheNewFile) {
  writeFile("MISC.BIN", fixture.image());
  pdLoadMisc();
  const PlaneParams* params = pdGetPlaneBlock(gPlaneTypes, 0);
  ASSERT_NE(params, nullptr);
  PlaneRecord rec{};
  ASSERT_NE(pdWeaponBlock(&rec), nullptr);

  fixture.params[0]->MaxSpeedMPH = 401;
  // The fixture's source points at this vector, so the next image carries the flipped byte.
  fixture.weapon[5] ^= 0xff;
  writeFile("MISC.BIN", fixture.image());
  // Nothing is freed in between here: loading the tables must itself drop the cache words.
  pdLoadMisc();
  EXPECT_EQ(gPlaneTypes[0].planeBlock, 0);
  EXPECT_EQ(gPlaneTypes[0].weaponBlock, 0);
  EXPECT_EQ(pdGetPlaneBlock(gPlaneTypes, 0)->MaxSpeedMPH, 401);
  const uint8_t* weapon = pdWeaponBlock(&rec);
  ASSERT_NE(weapon, nullptr);
  EXPECT_EQ(memcmp(weapon, fixture.weapon.data(), kWeaponBlockBytes), 0);

  fixture.source->weaponBlocks[0] = nullptr;
  writeFile("MISC.BIN", fixture.image());
  pdLoadMisc();
  // The memory of the earlier block may still be there, but its old contents must not be handed
  // out for a type without weapons.
  EXPECT_EQ(pdWeaponBlock(&rec), nullptr);
  EXPECT_EQ(pdLoadWeaponBlock(gPlaneTypes, 0), -1);
}

// A refusal that an exit hook turns back instead of ending the program (a
// fuzz target does so) leaves nothing lost: the type's block is read again,
// sound, once the file is.
namespace {
struct Refused {};
// Throwing out of the hook carries control back to the test before the process ends.
[[noreturn]] void refuse() { throw Refused{}; }
}  // namespace

TEST_F(MiscFile, BlocksRefusedThroughAnExitHookAreReadAgain) {
  double maxSpeed = fixture.params[2]->MaxSpeedMPH;
  // A NaN makes the parameter check refuse the block, while the tables still load.
  fixture.params[2]->MaxSpeedMPH = NAN;
  writeFile("MISC.BIN", fixture.image());
  pdLoadMisc();
  ASSERT_EQ(utAtExit(refuse), 1);
  EXPECT_THROW(pdGetPlaneBlock(gPlaneTypes, 5), Refused);
  gQuitRequested = 0;
  // A refused read must leave the word at 0; otherwise the next call would return the bad block as
  // cached.
  EXPECT_EQ(gPlaneTypes[5].planeBlock, 0);

  fixture.params[2]->MaxSpeedMPH = maxSpeed;
  writeFile("MISC.BIN", fixture.image());
  // The tables are not loaded again: only a value inside the block has changed, so the offsets in
  // the directory still hold.
  PlaneParams* block = pdGetPlaneBlock(gPlaneTypes, 5);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(memcmp(block, fixture.params[2].get(), sizeof(PlaneParams)), 0);
  EXPECT_EQ(gPlaneTypes[5].planeBlock, 6);

  // A weapon block that cannot be read whole, then can.
  std::vector<uint8_t> image = fixture.image();
  // Cuts the file 10 bytes into the weapon block. The tables are already in memory, so only the
  // block's own read meets the short file.
  image.resize((size_t)gPlaneTypes[0].weaponBlockOffset + 10);
  writeFile("MISC.BIN", image);
  ASSERT_EQ(utAtExit(refuse), 1);
  EXPECT_THROW(pdLoadWeaponBlock(gPlaneTypes, 0), Refused);
  gQuitRequested = 0;
  EXPECT_EQ(gPlaneTypes[0].weaponBlock, 0);
  writeFile("MISC.BIN", fixture.image());
  ASSERT_EQ(pdLoadWeaponBlock(gPlaneTypes, 0), 0);
  PlaneRecord rec{};
  const uint8_t* weapons = pdWeaponBlock(&rec);
  ASSERT_NE(weapons, nullptr);
  EXPECT_EQ(memcmp(weapons, fixture.weapon.data(), kWeaponBlockBytes), 0);
}

// Each damaged file ends the program with the fatal box and exit code -1.
struct Damage {
  const char* what;
  void (*apply)(MiscFixture& f, std::vector<uint8_t>& image);
  // A regular expression looked for in the child's error output, so a dot matches any character.
  const char* message;
};

// googletest finds this overload by the argument's type and prints the case's text instead of its
// raw bytes.
static void PrintTo(const Damage& d, std::ostream* os) { *os << d.what; }

static const Damage kDamagedFiles[] = {
    {"version 260", [](MiscFixture&, std::vector<uint8_t>& b) { pdPutLE32(&b[0], 260); },
     "Error: Incorect version in MISC.BIN"},
    {"version 262", [](MiscFixture&, std::vector<uint8_t>& b) { pdPutLE32(&b[0], 262); },
     "Error: Incorect version in MISC.BIN"},
    {"count 64", [](MiscFixture&, std::vector<uint8_t>& b) { pdPutLE32(&b[4], 64); }, "type count 64"},
    {"count -1", [](MiscFixture&, std::vector<uint8_t>& b) { pdPutLE32(&b[4], -1); }, "type count -1"},
    {"empty file", [](MiscFixture&, std::vector<uint8_t>& b) { b.clear(); }, "too short"},
    {"truncated tables", [](MiscFixture&, std::vector<uint8_t>& b) { b.resize(kMiscDamageOffset + 100); }, "truncated"},
    {"block beyond the end", [](MiscFixture&, std::vector<uint8_t>& b) { b.resize(b.size() - kPlaneParamsBytes / 2); },
     "aircraft 5 .TESTB. .* lies outside the file"},
    {"block inside the tables",
     [](MiscFixture&, std::vector<uint8_t>& b) {
       // Rewrite the directory so plane 0's block overlaps the fixed part.
       utUnscrambleBlock(&b[kMiscDirectoryOffset], kMiscDirectoryBytes);
       // A directory entry begins with its block offset, so this write at the start of the
       // directory changes type 0's.
       pdPutLE32(&b[kMiscDirectoryOffset], 100);
       // The same call scrambles the bytes again, leaving the directory as the reader expects it
       // apart from the patched offset.
       utUnscrambleBlock(&b[kMiscDirectoryOffset], kMiscDirectoryBytes);
     },
     "aircraft 0 .TESTA. at 100 lies outside"},
};

class MiscFileDamaged : public ::testing::TestWithParam<Damage> {};

TEST_P(MiscFileDamaged, IsRefusedAtSessionStart) {
  ScratchDir scratch;
  MiscFixture fixture;
  std::vector<uint8_t> image = fixture.image();
  GetParam().apply(fixture, image);
  writeFile("MISC.BIN", image);
  // Exit code -1 is seen as 255 because only its low eight bits reach the parent.
  EXPECT_EXIT(pdLoadMisc(), ::testing::ExitedWithCode(255), GetParam().message);
}

// googletest needs unique names made of letters, digits and underscores, so the case texts, which
// contain spaces and signs, pass through caseName.
INSTANTIATE_TEST_SUITE_P(Cases, MiscFileDamaged, ::testing::ValuesIn(kDamagedFiles),
                         [](const auto& info) { return caseName(info.param.what); });

TEST(MiscFileMissing, IsFatalAtStartAndLater) {
  ScratchDir scratch;
  EXPECT_EXIT(pdLoadMisc(), ::testing::ExitedWithCode(255), "Error: MISC.BIN file not found");
  MiscFixture fixture;
  writeFile("MISC.BIN", fixture.image());
  pdLoadMisc();
  remove("MISC.BIN");
  // The tables are in memory, but a block's first read opens the file again by name and so meets
  // the missing file.
  EXPECT_EXIT(pdGetPlaneBlock(gPlaneTypes, 0), ::testing::ExitedWithCode(255), "Error: MISC.BIN file not found");
  pdFreePlaneBlocks();
}

// Parameter blocks whose values would index outside a table or divide by
// zero are refused when first read.
struct BadParams {
  const char* what;
  // Unlike Damage, this edits the parameters before the image is built, so the bad value goes
  // through the normal encoder.
  void (*apply)(PlaneParams* p);
  const char* message;
};

static void PrintTo(const BadParams& d, std::ostream* os) { *os << d.what; }

// Several cases touch slots beyond the fixture's counts: loadoutCount is 1, yet bad values in
// loadouts 2 and 7 must be refused. The reader therefore has to check the whole block, not just
// the part in use. Infinity is refused with the same message as NaN.
static const BadParams kBadParams[] = {
    {"wing curve 100", [](PlaneParams* p) { p->WingNumber = 100; }, "wing-curve number 100"},
    {"wing curve -1", [](PlaneParams* p) { p->WingNumber = -1; }, "wing-curve number -1"},
    {"no engine", [](PlaneParams* p) { p->EngCnt = 0; }, "engine count 0"},
    {"five engines", [](PlaneParams* p) { p->EngCnt = 5; }, "engine count 5"},
    {"nine loadouts", [](PlaneParams* p) { p->loadoutCount = 9; }, "loadout count 9"},
    {"seventeen stations", [](PlaneParams* p) { p->loadouts[7].entryCount = 17; }, "loadout 7 has 17"},
    {"unended breakpoints",
     [](PlaneParams* p) {
       // The values 100, 101 and so on ascend properly, so the missing terminator is the only
       // thing wrong.
       for (int i = 0; i < kSpeedBreakpoints; i++) p->speedBreakpoints[i] = 100 + i;
     },
     "ended by a negative"},
    {"breakpoint 0", [](PlaneParams* p) { p->speedBreakpoints[0] = 0; }, "positive and ascending"},
    {"equal breakpoints", [](PlaneParams* p) { p->speedBreakpoints[1] = 100; }, "positive and ascending"},
    {"terminator first", [](PlaneParams* p) { p->speedBreakpoints[0] = -1; }, "ended by a negative"},
    {"stall speed 0", [](PlaneParams* p) { p->StallSpeedMPH = 0; }, "StallSpeedMPH must be above 0"},
    {"no fuel", [](PlaneParams* p) { p->FuelGalons = 0; }, "FuelGalons must be above 0"},
    {"pitch moment 0", [](PlaneParams* p) { p->PitchMoment = 0; }, "PitchMoment must not be 0"},
    {"NaN weight", [](PlaneParams* p) { p->Wieght = NAN; }, "Wieght is not a number"},
    {"NaN engine point", [](PlaneParams* p) { p->EngPoints[2][2] = INFINITY; }, "Eng3Points is not a number"},
    {"NaN power", [](PlaneParams* p) { p->powerTable[79][19] = NAN; }, "not a number"},
    {"NaN mount", [](PlaneParams* p) { p->loadouts[2].entries[15].headingMax = NAN; }, "loadout 2 station 15"},
    {"weapon id 151", [](PlaneParams* p) { p->loadouts[0].entries[0].weaponId = 151; }, "weapon id 151"},
    {"gun position 7", [](PlaneParams* p) { p->loadouts[0].entries[0].gunPosition = 7; }, "gun position 7"},
    {"system bit 33", [](PlaneParams* p) { p->loadouts[0].entries[0].systemBit = 33; }, "system bit 33"},
    {"flap positions -2", [](PlaneParams* p) { p->NumberFlapPositions = -2; }, "flap position count -2"},
    {"flap positions 5", [](PlaneParams* p) { p->NumberFlapPositions = 5; }, "flap position count 5"},
    {"gas cells -1", [](PlaneParams* p) { p->NumGasCells = -1; }, "gas-cell count -1"},
    {"gas cells 7", [](PlaneParams* p) { p->NumGasCells = 7; }, "gas-cell count 7"},
};

class MiscFileBadParams : public ::testing::TestWithParam<BadParams> {};

TEST_P(MiscFileBadParams, IsRefusedWhenRead) {
  ScratchDir scratch;
  MiscFixture fixture;
  GetParam().apply(fixture.params[2].get());
  writeFile("MISC.BIN", fixture.image());
  pdLoadMisc();
  // Shows that the check happens per block at its first read, and not in pdLoadMisc.
  EXPECT_NE(pdGetPlaneBlock(gPlaneTypes, 0), nullptr);  // the other types still load
  EXPECT_EXIT(pdGetPlaneBlock(gPlaneTypes, 5), ::testing::ExitedWithCode(255),
              std::string("aircraft 5 .TESTB.: .*") + GetParam().message);
  // There is no TearDown in this suite, so type 0's block, loaded in the parent, is released here.
  pdFreePlaneBlocks();
}

INSTANTIATE_TEST_SUITE_P(Cases, MiscFileBadParams, ::testing::ValuesIn(kBadParams),
                         [](const auto& info) { return caseName(info.param.what); });
