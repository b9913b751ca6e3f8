// The generated terrains read through the program's own loaders: the three
// pictures into the terrain map, the ground and sky models, and every field
// texture; and damaged or misshapen pictures refused without loading.
#include "render/device_fixture.h"
#include "render/texture.h"
#include "scene/model.h"
#include "scene/terrain_load.h"
#include "scene/terrain_map.h"
#include "scene/texture_set.h"
#include "core/pack.h"
#include "support/scratch_dir.h"
#include "terrain_gen.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::string terrainPath(const char* file) {
  if (std::string(file).rfind("tvtiny", 0) == 0) return std::string(TV_TERRAIN_DIR) + "/" + file;
  return std::string(TV_GAME_DIR) + "/" + file;
}

uint8_t cellByte(int32_t cx, int32_t cz, int k) { return gTerrainMap[4 * ((cx & 0xFF) << 8 | (cz & 0xFF)) + k]; }
int32_t kindOf(int32_t cx, int32_t cz) { return cellByte(cx, cz, 3) >> 4; }

class TerrainArchives : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override { openDeviceDisplay(nullptr); }
  void TearDown() override {
    trFreeFieldTextures();
    trFreeTerrain();
    closeDeviceDisplay();
  }
};

TEST_P(TerrainArchives, EveryMemberLoads) {
  std::string base = GetParam();
  PackFile* trn = pkOpen(terrainPath((base + ".trn").c_str()).c_str(), 0);
  PackFile* tex = pkOpen(terrainPath((base + ".TEX").c_str()).c_str(), 0);
  ASSERT_NE(trn, nullptr);
  ASSERT_NE(tex, nullptr);
  ASSERT_EQ(trLoadMaps(trn), 1);
  ASSERT_TRUE(trHasMaps());
  ASSERT_NE(gTerrainColors, nullptr);

  // Sea, land and runway cells, each with the surface kind the flight model reads.
  int sea = 0, land = 0, runway = 0, flatRunway = 0;
  for (int32_t cx = -128; cx < 128; cx++) {
    for (int32_t cz = -128; cz < 128; cz++) {
      int32_t kind = kindOf(cx, cz);
      uint8_t centre = cellByte(cx, cz, 1);
      if (centre <= TG_SEA_CODE) {
        sea++;
        EXPECT_EQ(kind, TG_KIND_WATER) << cx << "," << cz;
      } else {
        land++;
        EXPECT_NE(kind, TG_KIND_WATER) << cx << "," << cz;
      }
      if (kind == TG_KIND_RUNWAY) {
        runway++;
        // A runway lies on level ground: all five points at one height and
        // every triangle's normal straight up.
        bool level = cellByte(cx, cz, 0) == centre && cellByte(cx + 1, cz, 0) == centre &&
                     cellByte(cx, cz + 1, 0) == centre && cellByte(cx + 1, cz + 1, 0) == centre;
        const int16_t* n = gTerrainNormals + 12 * ((cx & 0xFF) << 8 | (cz & 0xFF));
        bool up = true;
        for (int t = 0; t < 4; t++) up = up && n[3 * t] == 0 && n[3 * t + 1] == 16384 && n[3 * t + 2] == 0;
        flatRunway += level && up;
      }
    }
  }
  EXPECT_GT(sea, land);  // islands in a sea
  EXPECT_GT(land, 10);
  EXPECT_GT(runway, 0);
  EXPECT_EQ(flatRunway, runway);
  // Land seen from the air: the grass under a field is green, the sea blue.
  uint32_t seaColour = gTerrainColors[cellByte(-120, -120, 2)];
  EXPECT_GT(seaColour >> 16 & 0xFF, seaColour & 0xFF);  // blue above red

  // The ground and sky models.
  for (const char* name : {"GRND3D", "SKY3D"}) {
    SceneModel* m = obLoadModel(trn, nullptr, name);
    ASSERT_NE(m, nullptr) << name;
    EXPECT_NE(obFirstNode(m), nullptr);
    obFreeObject(m);
  }
  // The sky's three nodes in order: disk, horizon band, cloud layer.
  SceneModel* sky = obLoadModel(trn, nullptr, "SKY3D");
  ASSERT_NE(sky, nullptr);
  SceneNode* disk = obFirstNode(sky);
  ASSERT_NE(obSibling(disk), nullptr);
  ASSERT_NE(obSibling(obSibling(disk)), nullptr);
  EXPECT_STREQ(obSibling(obSibling(disk))->name, "CLOUDS");
  obFreeObject(sky);

  // Every field texture becomes a renderer texture.
  int32_t before = rnTextureCount();
  trLoadFieldTextures(tex, 0);
  for (int32_t n = 0; n < TR_FIELD_TEXTURES; n++) EXPECT_GT(trFieldTexture(n), 0) << n;
  EXPECT_EQ(rnTextureCount(), before + TR_FIELD_TEXTURES);
  // A second load releases the first one's textures before loading again.
  trLoadFieldTextures(tex, 0);
  EXPECT_EQ(rnTextureCount(), before + TR_FIELD_TEXTURES);
  // A field without textures leaves every slot empty.
  trLoadFieldTextures(tex, 9);
  for (int32_t n = 0; n < TR_FIELD_TEXTURES; n++) EXPECT_EQ(trFieldTexture(n), -1);
  EXPECT_EQ(rnTextureCount(), before);
  pkClose(trn);
  pkClose(tex);
}

INSTANTIATE_TEST_SUITE_P(Generated, TerrainArchives, ::testing::Values("tvtiny", "tvawt3"));

// A 512 x 512 picture of one value, optionally reshaped or with its first
// row's run made to pass the row's end.
std::vector<uint8_t> picture(int32_t width, int32_t height, uint8_t value) {
  return tgEncodePcx(std::vector<uint8_t>((size_t)width * height, value), width, height, nullptr);
}

struct BadPicture {
  const char* name;
  int which;  // the member spoiled: 0 elevation, 1 type, 2 colour
  std::vector<uint8_t> bytes;
  const char* line;
};

TEST(TerrainPictures, MisshapenOrDamagedPicturesAreRefused) {
  std::vector<uint8_t> overrun = picture(512, 512, 200);
  overrun[128] = 0xC0 | 63;  // the first run now passes the end of the row
  overrun[129] = 7;
  for (size_t i = 130; i < 130 + 2 * 8; i += 2) overrun[i] = 0xC0 | 63, overrun[i + 1] = 7;
  std::vector<uint8_t> badVersion = picture(512, 512, 200);
  badVersion[1] = 3;
  const BadPicture kCases[] = {
      {"wide and low", 0, picture(1024, 256, 200), "TTMELV is 1024 x 256, not 512 x 512"},
      {"small", 1, picture(256, 256, 200), "TTMTYP is 256 x 256, not 512 x 512"},
      {"rows overrun", 2, overrun, "TTMCLR is damaged"},
      {"bad version", 0, badVersion, "TTMELV is damaged"},
      {"empty", 1, {}, "TTMTYP is damaged"},
  };
  std::vector<uint8_t> good = picture(512, 512, 200);
  for (const BadPicture& c : kCases) {
    const uint8_t* bytes[3] = {good.data(), good.data(), good.data()};
    uint32_t sizes[3] = {(uint32_t)good.size(), (uint32_t)good.size(), (uint32_t)good.size()};
    bytes[c.which] = c.bytes.data();
    sizes[c.which] = (uint32_t)c.bytes.size();
    testing::internal::CaptureStderr();
    EXPECT_EQ(trMapsFromMembers(bytes, sizes), 0) << c.name;
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(c.line), std::string::npos) << c.name << ": " << said;
    EXPECT_FALSE(trHasMaps()) << c.name;
    EXPECT_EQ(gTerrainColors, nullptr) << c.name;
    // A check alone refuses the same members with the same line.
    testing::internal::CaptureStderr();
    EXPECT_EQ(trCheckMaps(bytes, sizes), 0) << c.name;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), said) << c.name;
  }
  // The good pictures load, and a refused load afterwards leaves no map.
  const uint8_t* bytes[3] = {good.data(), good.data(), good.data()};
  uint32_t sizes[3] = {(uint32_t)good.size(), (uint32_t)good.size(), (uint32_t)good.size()};
  EXPECT_EQ(trCheckMaps(bytes, sizes), 1);
  EXPECT_FALSE(trHasMaps());  // a check loads nothing
  ASSERT_EQ(trMapsFromMembers(bytes, sizes), 1);
  EXPECT_EQ(cellByte(0, 0, 0), 55);
  sizes[2] = 10;
  testing::internal::CaptureStderr();
  EXPECT_EQ(trMapsFromMembers(bytes, sizes), 0);
  testing::internal::GetCapturedStderr();
  EXPECT_FALSE(trHasMaps());
}

// Every pixel different: each map byte comes from its own pixel of its own
// picture (corners from odd rows and even columns, centres from even rows and
// odd columns, rows top down from cz 127), and the colours from the palette.
TEST(TerrainPictures, EachMapByteComesFromItsPixel) {
  auto pixel = [](int picture, int32_t x, int32_t y) { return (uint8_t)(x * 7 + y * 13 + picture * 101); };
  uint8_t palette[256][3];
  for (int k = 0; k < 256; k++) palette[k][0] = (uint8_t)k, palette[k][1] = (uint8_t)(255 - k), palette[k][2] = (uint8_t)(k * 3);
  std::vector<uint8_t> members[3];
  for (int m = 0; m < 3; m++) {
    std::vector<uint8_t> pixels(512 * 512);
    for (int32_t y = 0; y < 512; y++)
      for (int32_t x = 0; x < 512; x++) pixels[(size_t)y * 512 + x] = pixel(m, x, y);
    members[m] = tgEncodePcx(pixels, 512, 512, m == 2 ? palette : nullptr);
  }
  const uint8_t* bytes[3] = {members[0].data(), members[1].data(), members[2].data()};
  uint32_t sizes[3] = {(uint32_t)members[0].size(), (uint32_t)members[1].size(), (uint32_t)members[2].size()};
  ASSERT_EQ(trMapsFromMembers(bytes, sizes), 1);
  int wrong = 0;
  for (int32_t cx = -128; cx < 128; cx++)
    for (int32_t cz = -128; cz < 128; cz++) {
      int32_t cornerX = 2 * cx + 256, cornerY = 255 - 2 * cz, centreX = cornerX + 1, centreY = cornerY - 1;
      wrong += cellByte(cx, cz, 0) != (uint8_t)(255 - pixel(0, cornerX, cornerY));
      wrong += cellByte(cx, cz, 1) != (uint8_t)(255 - pixel(0, centreX, centreY));
      wrong += cellByte(cx, cz, 2) != pixel(2, centreX, centreY);
      wrong += cellByte(cx, cz, 3) != (uint8_t)(255 - pixel(1, cornerX, cornerY));
    }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(gTerrainColors[0], 0x00FF00u);
  EXPECT_EQ(gTerrainColors[100], (uint32_t)(100 | 155 << 8 | 44 << 16));
  trFreeTerrain();
}

TEST(TerrainPictures, MissingMemberIsRefused) {
  ScratchDir scratch;
  ASSERT_EQ(pkOpenMain("part.trn", 1), 1);
  std::vector<uint8_t> good = picture(512, 512, 200);
  ASSERT_EQ(pkWriteMainMember(good.data(), "TTMELV", (int32_t)good.size(), 0), 1);
  ASSERT_EQ(pkWriteMainMember(good.data(), "TTMTYP", (int32_t)good.size(), 0), 1);
  pkCloseMain();
  PackFile* trn = pkOpen("part.trn", 0);
  ASSERT_NE(trn, nullptr);
  testing::internal::CaptureStderr();
  EXPECT_EQ(trLoadMaps(trn), 0);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("TTMCLR is missing"), std::string::npos);
  EXPECT_FALSE(trHasMaps());
  pkClose(trn);
}

TEST(TerrainSettings, DetailAndLevel) {
  trSetDetail(0x7FFFFFFF);
  EXPECT_EQ(trGetDetail(), TR_MAX_DETAIL);
  trSetDetail(1000);
  EXPECT_EQ(trGetDetail(), 1000);
  trSetDetail(TR_MAX_DETAIL);
  int32_t first = trSetLevel(2);
  EXPECT_EQ(trSetLevel(5), -1);
  EXPECT_EQ(trSetLevel(first), 2);
}

}  // namespace
