// Which sound a channel gets: the default library, the aircraft's library,
// loose files and string-table aliases, in their order; and the volumes of
// the sound settings.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "devices/sound.h"
#include "devices/sound_channels.h"
#include "devices/sound_engine.h"
#include "platform/res/pf_reswrite.h"
#include "core/config.h"
#include "sound_fixture.h"

namespace {

// A WAVE image of n 8-bit samples: the sample count tells where a channel's
// sound came from.
std::vector<uint8_t> wave(uint32_t n) {
  // The fixed part describes uncompressed mono sound, 22050 samples a second (0x5622, low byte
  // first) and one byte a sample. With the length that follows "data" the header is 44 bytes, the
  // number the size checks further down add to a channel's sample bytes.
  std::vector<uint8_t> b = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0,
                            1, 0, 1, 0, 0x22, 0x56, 0, 0, 0x22, 0x56, 0, 0, 1, 0, 8, 0, 'd', 'a', 't', 'a'};
  for (int k = 0; k < 4; k++) b.push_back((uint8_t)(n >> (8 * k)));
  b.insert(b.end(), n, 140);
  // RIFF chunks are padded to an even length, while the length written after "data" stays n. For n
  // = 1111 the image is 44 + 1111 + 1 = 1156 bytes, and the RIFF size, which leaves out the first
  // 8 bytes, becomes 1148.
  if (n & 1) b.push_back(0);
  uint32_t riff = (uint32_t)b.size() - 8;
  for (int k = 0; k < 4; k++) b[4 + k] = (uint8_t)(riff >> (8 * k));
  return b;
}

// Creates the folders on the way, so a case can write into sounds/TESTPL right after it was
// removed. The assertion ends just this helper: the calling test runs on with the failure
// recorded.
void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent);
  FILE* f = fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
}

class SoundChannels : public SoundSession {};

TEST_F(SoundChannels, ResolveFollowsTheFiveSteps) {
  // The sizes differ from each other, so the sample count found in the channel names the step that
  // supplied it. Odd and even ones both occur, which takes the pad byte through loading as well.
  enum : uint32_t { PLANE_LOOSE = 1111, PLANE_RES = 2222, ALIAS_LOOSE = 3333, OWN_LOOSE = 4444 };
  // Zero is a marker and is not compared with a size: it sends the case to the branch that looks
  // up wantId in the default library.
  const uint32_t fromDefault = 0;  // the default library's own sound (any size but these)
  const struct {
    const char* what;
    bool planeLoose, planeResource, aliasLoose, ownLoose;
    const char* alias;  // string 1001 in the aircraft library (GUN's id), or null
    uint32_t want;
    int wantId;  // default-library resource expected when want is fromDefault
  } cases[] = {
      {"nothing of the aircraft's: the default library", false, false, false, false, nullptr, fromDefault, 1001},
      {"the aircraft's loose file first", true, true, true, false, "50cal1", PLANE_LOOSE, 0},
      {"then the aircraft library's sound", false, true, true, false, "50cal1", PLANE_RES, 0},
      {"then the alias's loose file", false, false, true, false, "50cal1", ALIAS_LOOSE, 0},
      {"then the alias in the default library", false, false, false, false, "50cal1", fromDefault, 1039},
      {"an alias is upper-cased", false, false, false, false, "20Mm2", fromDefault, 1042},
      {"an unknown alias: the sound itself", false, false, false, false, "KAZOO", fromDefault, 1001},
      {"the sound's own loose file without alias", false, false, false, true, nullptr, OWN_LOOSE, 0},
  };
  PfResLib defaults = pfResLoad("sounds\\SOUND.DLL");
  ASSERT_NE(defaults, 0u);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Loose files come before other sources, so one left by the case before would win and hide the
    // step under test. The folder and both files are removed first, then just the ones this case
    // names are written.
    std::filesystem::remove_all("sounds/TESTPL");
    std::filesystem::remove("sounds/50CAL1.wav");
    std::filesystem::remove("sounds/GUN.wav");
    if (c.planeLoose) writeFile("sounds/TESTPL/GUN.wav", wave(PLANE_LOOSE));
    if (c.aliasLoose) writeFile("sounds/50CAL1.wav", wave(ALIAS_LOOSE));
    if (c.ownLoose) writeFile("sounds/GUN.wav", wave(OWN_LOOSE));
    // The entry below holds a pointer to these bytes, not a copy, so the vector has to live until
    // pfResWrite has written the library.
    std::vector<uint8_t> planeWave = wave(PLANE_RES);
    std::vector<PfResEntry> entries;
    if (c.planeResource) entries.push_back({pfResNamed("WAV"), pfResNum(1001), planeWave.data(), (uint32_t)planeWave.size()});
    if (c.alias) entries.push_back({pfResNum(RT_STRING), pfResNum(1001), c.alias, (uint32_t)strlen(c.alias)});
    const char dummy[] = "x";
    // Cases with neither a sound nor an alias would otherwise hand over an empty list; this
    // unrelated entry gives the library one resource in every case.
    entries.push_back({pfResNamed("NOTE"), pfResNum(1), dummy, 1});
    ASSERT_EQ(pfResWrite("plane.dll", entries.data(), (int)entries.size(), nullptr), PF_RESW_OK);
    PfResLib plane = pfResLoad("plane.dll");
    ASSERT_NE(plane, 0u);
    // The session has already given the gun a sound, and the last round gave it another; the node
    // is emptied so that what is found afterwards comes from this resolve.
    sdFreeNode(SC_GUN);
    ASSERT_EQ(sdResolveNodeSound("TESTPL", plane, SC_GUN), 0);
    const SoundNode& n = gSoundNodes[SC_GUN];
    if (c.want != fromDefault) {
      EXPECT_EQ((uint32_t)n.sampleBytes, c.want);
    } else {
      PfResource r = pfResFind(defaults, pfResNamed("WAV"), pfResNum((uint16_t)c.wantId));
      ASSERT_NE(r, 0u);
      EXPECT_EQ(n.source, (int32_t)sdDefaultLibrary());
      // The resource is the whole WAVE image, so the header and the pad byte are added back before
      // comparing: 1111 sample bytes would stand for a resource of 1156.
      EXPECT_EQ((uint32_t)n.sampleBytes + 44 + (n.sampleBytes & 1), pfResSize(defaults, r));
    }
    // With the alias "50cal1" the sound comes from resource 1039, yet the node still says 1001:
    // the alias changes where the sound is taken from, not which channel it is.
    EXPECT_EQ(n.resourceId, SD_FIRST_ID + 1) << "the channel keeps its own id";
    // A node's source can be the aircraft library's handle, so the node is given up before the
    // library is freed.
    sdFreeNode(SC_GUN);
    pfResFree(plane);
  }
  pfResFree(defaults);
}

TEST_F(SoundChannels, AnAircraftNameThatIsNotAPlainNameNeverBuildsAPath) {
  writeFile("GUN.wav", wave(1234));  // would be reached by "sounds\..\GUN.wav"
  sdFreeNode(SC_GUN);
  // Zero stands for no aircraft library. A refused name is no error: the call still returns 0, and
  // the sound must merely not be the 1234 samples lying outside sounds/.
  ASSERT_EQ(sdResolveNodeSound("..", 0, SC_GUN), 0);
  EXPECT_NE(gSoundNodes[SC_GUN].sampleBytes, 1234);
}

TEST_F(SoundChannels, TheDemoLibrariesAliasTheirEnginesAndGuns) {
  // The flight start takes the aircraft's name from the directory; resolve
  // with the library of a demo type directly.
  const struct {
    const char* plane;
    int ch;
    const char* sound;  // expected default-library sound, or null for the aircraft's own
  } cases[] = {{"B17", SC_ENGINE1, "RADIAL2"}, {"B17", SC_GUN, "50CAL1"}, {"BF109E", SC_CANNON, "20MM1"},
               {"ME262", SC_ENGINE1, "JETENG"}, {"CAMEL", SC_ENGINE1, nullptr}, {"CAMEL", SC_STALL, "STALL"}};
  PfResLib defaults = pfResLoad("sounds\\SOUND.DLL");
  for (const auto& c : cases) {
    std::string path = std::string("sounds\\") + c.plane + ".DLL";
    PfResLib lib = pfResLoad(path.c_str());
    ASSERT_NE(lib, 0u) << c.plane;
    sdFreeNode(c.ch);
    if (c.ch == SC_ENGINE1) gSoundNodes[c.ch].resourceId = SD_FIRST_ID;
    ASSERT_EQ(sdResolveNodeSound(c.plane, lib, c.ch), 0);
    const SoundNode& n = gSoundNodes[c.ch];
    if (c.sound) {
      // A default-library sound has the id SD_FIRST_ID plus its place in the name table: RADIAL2
      // is at 34, so its resource is 1034.
      PfResource r = pfResFind(defaults, pfResNamed("WAV"), pfResNum((uint16_t)(SD_FIRST_ID + sdSoundIndex(c.sound))));
      EXPECT_EQ(n.source, (int32_t)sdDefaultLibrary()) << c.plane;
      EXPECT_EQ((uint32_t)n.sampleBytes + 44 + (n.sampleBytes & 1), pfResSize(defaults, r)) << c.plane << " " << c.sound;
    } else {
      EXPECT_EQ(n.source, (int32_t)lib) << c.plane;
    }
    sdFreeNode(c.ch);
    pfResFree(lib);
  }
  pfResFree(defaults);
}

TEST_F(SoundChannels, VolumesFollowTheSettings) {
  // No sound.cfg: master 75, every level 50, so every channel 37 %.
  for (int ch = 0; ch < SD_CHANNELS; ch++) EXPECT_EQ(gSoundNodes[ch].baseVolume, 37) << ch;
  SoundSettings s;
  // Without a sound.cfg this yields the defaults, so a level not set below stays at 50. Entry 0 is
  // the master and channel ch has entry 1 + ch; with the master at 100 a channel's level becomes
  // its volume unchanged.
  cfReadSound(&s);
  s.levels[0] = 100;
  s.levels[1 + SC_EXP1] = 80;
  s.levels[1 + SC_EXP2] = 10;
  s.levels[1 + SC_FLAK3] = 5;
  s.levels[1 + SC_ENGINE3] = 0;
  s.levels[1 + SC_GUN] = 60;
  sdApplyVolumes(&s);
  const struct {
    int ch, volume;
  } cases[] = {{SC_EXP1, 80}, {SC_EXP2, 80}, {SC_EXP3, 80}, {SC_FLAK3, 50}, {SC_ENGINE3, 50}, {SC_GUN, 60}};
  // Explosions, flak and engines are set as groups. SC_EXP2 gets the 80 of SC_EXP1 and not its own
  // 10, while the 5 for SC_FLAK3 and the 0 for SC_ENGINE3 have no effect and both stay at 50.
  for (auto c : cases) {
    EXPECT_EQ(gSoundNodes[c.ch].baseVolume, c.volume) << c.ch;
    EXPECT_EQ(gSoundNodes[c.ch].volume, c.volume) << c.ch;
  }
}

TEST_F(SoundChannels, ChannelTableMatchesTheNames) {
  const struct {
    int ch;
    const char* sound;
    int category;
    bool loops;
  } cases[] = {{SC_ENGINE1, "ENGINE", 1, true}, {SC_GUN, "GUN", 2, true},   {SC_ORD, "ORD", 3, false},
               {SC_SECONDARY, "EXP1", 3, false}, {SC_BAIL, "DEATH", 4, false}, {SC_TURRET, "TURRENT", 1, true},
               {SC_FLAPS, "FLAPS", 4, true},  {SC_WATRDUMP, "WATRDUMP", 3, true}};
  for (auto c : cases) {
    EXPECT_STREQ(kSoundNames[kSoundChannels[c.ch].sound], c.sound);
    EXPECT_EQ(kSoundChannels[c.ch].category, c.category);
    EXPECT_EQ(kSoundChannels[c.ch].loops != 0, c.loops);
  }
  // The second engine has no sound of its own in the table, hence -1, which must not be used as an
  // index into kSoundNames; its node is a duplicate of the first engine's.
  EXPECT_EQ(kSoundChannels[SC_ENGINE2].sound, -1);
  EXPECT_EQ(sdSoundIndex("RADIAL2"), 34);
  // The lookup is case-sensitive and answers -1 for an unknown name, so an alias has to be
  // upper-cased before it gets here, as the "20Mm2" case above expects of the resolve.
  EXPECT_EQ(sdSoundIndex("radial2"), -1);
}

}  // namespace
