/*
 * Checks how models find their texture sets, how coordinates are fitted to stored texture sizes,
 * and that damaged sets, images and material tables are refused. The fixture writes a model
 * archive and a texture archive, closes them, and only then starts the object system and opens
 * both for loading. Tests then follow a polygon's texture word, a byte offset, into the coordinate
 * data of its model's set, and from there to an image slot. Teardown compares texture and
 * reference counts, so a test must give back whatever it loads.
 */
#include "model_support.h"
#include "render/device_fixture.h"
#include "render/texture.h"
#include "scene/archives.h"
#include "scene/materials.h"
#include "scene/place.h"
#include "scene/texture_set.h"
#include "core/pack.h"
#include "support/scratch_dir.h"
#include "texkit.h"

#include <cstring>

namespace {

// A crate whose six faces share the coordinate record at offset 0, and a
// plank that names the second record.
const char* kCrate = "node CRATE kind 8\n box -100 -100 -100 100 100 100 texture 0\nend\n";
// A record takes 8 bytes plus 8 for each u v pair, so the crate's four-pair record fills bytes 0
// to 39 and the second one starts at 40.
const char* kPlank = "node PLANK kind 8\n box -100 0 -10 100 10 10 texture 40\nend\n";

// Four u v pairs in a row: index 2 is the u of the second corner, index 5 the v of the third.
std::vector<float> square(float s) { return {0, 0, s, 0, s, s, 0, s}; }

class Textures : public ::testing::Test {
 protected:
  void SetUp() override {
    openDeviceDisplay(nullptr);  // textures are made on the recording device
    ASSERT_EQ(pkOpenMain("models.trn", 1), 1);
    put(compileModel(kCrate), "CRATE");
    put(compileModel(kPlank), "PLANK");
    put(compileModel(kCrate), "BARE");  // texture words, but no set
    pkCloseMain();
    // The crate, plank and bare models are in the first archive by now; from here on put() fills
    // the second.
    ASSERT_EQ(pkOpenMain("models.tex", 1), 1);
    // Record 0 names image 1 (48 x 40: stored at 64 x 64, so scaled); record 1 image 0.
    TkTextureSet set;
    // MISSING.htx is never written to the archive, which gives the set an entry whose image cannot
    // load.
    set.images = {"CHECKER.htx", "ODD.htx", "MISSING.htx"};
    set.records = {{1, square(1)}, {0, square(2)}};
    std::vector<int32_t> offsets;
    put(tkWriteTextureSet(set, &offsets), "CRATE.txf");
    // Ties the writer's layout to the literal 40 in kPlank; if the record size changed, the plank
    // would name no valid record.
    ASSERT_EQ(offsets[1], 40);
    put(tkWriteTextureSet(set, nullptr), "PLANK.txf");
    put(tkPatternImage("CHECKER", 64), "CHECKER.htx");
    uint8_t palette[256][3] = {};
    put(tkWriteImage(48, 40, std::vector<uint8_t>(48 * 40, 1), palette, 0), "ODD.htx");
    put(tkWriteMaterials(tkStandardMaterials()), "STDOBJ.mat");
    pkCloseMain();
    ASSERT_EQ(obInit(), 1);
    ASSERT_EQ(obOpenArchives("models.trn", "models.tex"), 1);
    // Taken after start-up, so textures that exist before a test loads anything do not count
    // against it.
    baseline = rnTextureCount();
  }
  void TearDown() override {
    obShutdown();
    obCloseArchives();
    obFreeMaterials();
    // Compared after shutdown but before the device closes: a texture still held here is a leak.
    EXPECT_EQ(rnTextureCount(), baseline);
    EXPECT_EQ(obRefCount(), 0);
    closeDeviceDisplay();
  }
  // Writes to whichever archive is open as main. A failed ASSERT leaves only this function, so
  // SetUp carries on with its next step.
  static void put(const std::vector<uint8_t>& bytes, const char* name) {
    ASSERT_EQ(pkWriteMainMember(bytes.data(), name, (int32_t)bytes.size(), 0), 1);
  }
  // Looks at the root polygon of the first node only. That is enough for the crate, whose faces
  // all share one record.
  static TexCoordRecord* coordsOf(SceneModel* m) {
    return obTexCoords(obTextureSetAt(m->textureSet), obPolygonTree(obFirstNode(m))->texture);
  }
  ScratchDir scratch;
  int32_t baseline = 0;
};

// The use count goes 2 after two loads, 3 with the clone, still 3 after the reset, 1 once the copy
// and the first model are freed, and 0 with the last, which releases the textures.
TEST_F(Textures, TwoLoadsShareOneSetAndFreeItsTexturesOnce) {
  SceneModel* a = obLoadObject("CRATE");
  SceneModel* b = obLoadObject("CRATE");
  ASSERT_TRUE(a && b);
  ASSERT_NE(a->textureSet, 0);
  EXPECT_EQ(a->textureSet, b->textureSet);
  // Kept apart from the models, because the last lookup comes after both have been freed.
  int32_t handle = a->textureSet;
  TextureSet* set = obTextureSetAt(handle);
  EXPECT_EQ(set->useCount, 2);
  ASSERT_EQ(set->count, 3);
  EXPECT_GT(set->table[0].slot, 0);
  EXPECT_GT(set->table[1].slot, 0);
  EXPECT_EQ(set->table[2].slot, -1);  // the image that is missing
  // Three images are named but only two load, and the second model adds none.
  EXPECT_EQ(rnTextureCount(), baseline + 2);
  EXPECT_EQ(obShading(obFirstNode(a))->textureSet, a->textureSet);
  SceneModel* copy = obCloneObject(nullptr, a);
  EXPECT_EQ(set->useCount, 3);
  EXPECT_EQ(obCloneObject(copy, a), copy);  // a reset gives back its use first
  EXPECT_EQ(set->useCount, 3);
  obFreeObject(copy);
  obFreeObject(a);
  EXPECT_EQ(set->useCount, 1);
  EXPECT_EQ(rnTextureCount(), baseline + 2);
  // Copied before the last model goes, since the set must not be read after that.
  int32_t slot = set->table[0].slot;
  obFreeObject(b);
  EXPECT_EQ(rnTextureCount(), baseline);
  EXPECT_EQ(rnFreeTexture(slot), -1);  // released already
  EXPECT_EQ(obTextureSetAt(handle), nullptr);
}

// The 48 x 40 image sits in a 64 x 64 texture, so u shrinks by 48/64 = 0.75 and v by 40/64 =
// 0.625. Scaling once per face would leave u at about 0.18, and scaling again on the second load
// at 0.5625.
TEST_F(Textures, CoordinatesOfScaledTexturesAreScaledOnce) {
  // Six faces share the record of the 48-pixel image: 0.75 once, not per face.
  SceneModel* a = obLoadObject("CRATE");
  ASSERT_NE(a, nullptr);
  TexCoordRecord* r = coordsOf(a);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->texture, 1);
  ASSERT_EQ(r->count, 4);
  EXPECT_FLOAT_EQ(obTexCoordPairs(r)[2], 0.75f);  // u of the second vertex
  EXPECT_FLOAT_EQ(obTexCoordPairs(r)[5], 0.625f);  // v: 40 of 64
  SceneModel* b = obLoadObject("CRATE");          // found in the cache: not again
  EXPECT_FLOAT_EQ(obTexCoordPairs(r)[2], 0.75f);
  // The record of the unscaled image keeps its values.
  SceneModel* plank = obLoadObject("PLANK");
  TexCoordRecord* p = coordsOf(plank);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->texture, 0);
  // The plank's record was written with square(2) and names the 64-pixel image, so u stays 2.
  EXPECT_FLOAT_EQ(obTexCoordPairs(p)[2], 2.0f);
  obFreeObject(a);
  obFreeObject(b);
  obFreeObject(plank);
}

// No BARE.txf exists, so the polygons lose their texture words and become -1. Setting the textured
// colour returns 0 here just as it does for the crate; only the polygon's unchanged colour shows
// that it was passed over.
TEST_F(Textures, WithoutASetPolygonsAreUntextured) {
  SceneModel* bare = obLoadObject("BARE");
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->textureSet, 0);
  EXPECT_EQ(obPolygonTree(obFirstNode(bare))->texture, -1);
  EXPECT_EQ(obSetTexturedColor(bare, 0x11223344), 0);
  EXPECT_NE(obPolygonTree(obFirstNode(bare))->color, 0x11223344u);
  obFreeObject(bare);
  // A name of 16 characters or more gets no set.
  EXPECT_EQ(obLoadTextureSet(nullptr, "ABCDEFGHIJKLMNOP"), 0);
}

TEST_F(Textures, TexturedColour) {
  SceneModel* a = obLoadObject("CRATE");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(obSetTexturedColor(a, 0x11223344), 0);
  EXPECT_EQ(obPolygonTree(obFirstNode(a))->color, 0x11223344u);
  obFreeObject(a);
}

// Each case spoils one field of a set that is otherwise good, so a refusal can be traced to that
// field.
TEST_F(Textures, DamagedSetsAndTextureWords) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    int loads;  // 1: the set loads
  };
  TkTextureSet good;
  good.images = {"CHECKER.htx"};
  good.records = {{0, square(1)}};
  std::vector<uint8_t> cut = tkWriteTextureSet(good, nullptr);
  // The only record needs 40 bytes and 37 remain.
  cut.resize(cut.size() - 3);
  std::vector<uint8_t> huge = tkWriteTextureSet(good, nullptr);
  huge[1218 + 4] = 0x7F;  // n of the record
  std::vector<uint8_t> table = tkWriteTextureSet(good, nullptr);
  // The count is stored high byte first: 0 * 256 + 51.
  table[16] = 0x00, table[17] = 51;  // 51 entries
  std::vector<uint8_t> data = tkWriteTextureSet(good, nullptr);
  data[12] = 0x7F;  // coordinate data far outside
  TkTextureSet noTable = good;
  noTable.table = false;
  const Case cases[] = {
      {"good", tkWriteTextureSet(good, nullptr), 1}, {"no table", tkWriteTextureSet(noTable, nullptr), 1},
      {"cut short", cut, 0}, {"record too long", huge, 0}, {"table too long", table, 0},
      {"data outside", data, 0}, {"empty", {}, 0},
  };
  for (const Case& c : cases) {
    // For the empty case the size is 0 and data() may be a null pointer.
    int32_t h = obAddTextureSet(nullptr, c.what, c.bytes.data(), (uint32_t)c.bytes.size());
    EXPECT_EQ(h != 0, c.loads == 1) << c.what;
    TextureSet* set = obTextureSetAt(h);
    // Refused sets have handle 0 and stop here; the checks below are for the two that load.
    if (!set) continue;
    // The first record lies at offset 0; a word past the data names nothing.
    EXPECT_NE(obTexCoords(set, 0), nullptr);
    // Offset 2 falls inside the first record, not at its start.
    EXPECT_EQ(obTexCoords(set, 2), nullptr);
    EXPECT_EQ(obTexCoords(set, set->coordBytes), nullptr);
    // A set with its table is 1218 + 40 = 1258 bytes long. Without the table it is shorter and has
    // no images, yet its coordinates must still be found.
    EXPECT_EQ(set->count, c.bytes.size() > 1218 ? 1 : 0) << c.what;
    obReleaseTextureSet(h);
    EXPECT_EQ(obTextureSetAt(h), nullptr);
  }
}

// Needs neither device nor archives, hence no fixture. An image number of -1 stands for no image
// and is accepted.
TEST(TextureSetText, ParsesWhatTheWriterWrites) {
  TkTextureSet set;
  std::string error;
  ASSERT_TRUE(tkParseTextureSet("# a crate\nimage CHECKER.htx\ncoords 0 0 0 1 0 1 1 0 1\ncoords -1 0 0\n", &set, &error))
      << error;
  ASSERT_EQ(set.images.size(), 1u);
  ASSERT_EQ(set.records.size(), 2u);
  EXPECT_EQ(set.records[1].texture, -1);
  std::vector<int32_t> offsets;
  std::vector<uint8_t> member = tkWriteTextureSet(set, &offsets);
  EXPECT_EQ(offsets, (std::vector<int32_t>{0, 40}));
  // The four-pair record takes 8 + 32 = 40 bytes, the one-pair record 8 + 8 = 16.
  EXPECT_EQ(member.size(), 1218u + 40 + 16);
  struct Bad {
    const char* text;
    const char* error;
  } bad[] = {
      {"image\n", "line 1: an image needs a name of 1 to 16 characters"},
      {"coords 0 1\n", "line 1: coords needs pairs of numbers u v"},
      {"\ncoords 0 1 x\n", "line 2: coords needs pairs of numbers u v"},
      {"coords 50 1 1\n", "line 1: coords needs an image number"},
      {"paint 1\n", "line 1: unknown item \"paint\""},
  };
  // Blank lines count towards the reported line number, and an odd number of coordinates is an
  // error.
  for (const Bad& b : bad) {
    EXPECT_FALSE(tkParseTextureSet(b.text, &set, &error)) << b.text;
    EXPECT_EQ(error, b.error);
  }
}

TEST_F(Textures, DamagedImagesAreRefused) {
  uint8_t palette[256][3] = {};
  std::vector<uint8_t> image = tkWriteImage(8, 8, std::vector<uint8_t>(64, 3), palette, -1);
  std::vector<uint8_t> far = image, alpha = image, wide = image;
  far[1061] = 0x10;    // pixels past the end
  alpha[1064] = 0x10;  // an alpha plane past the end
  wide[12] = 0x40;     // width 64 against 8-byte rows
  // TearDown calls this again, so closing has to allow a second call.
  obCloseArchives();
  ASSERT_EQ(pkOpenMain("images.trn", 1), 1);
  ASSERT_EQ(pkWriteMainMember(image.data(), "GOOD", (int32_t)image.size(), 0), 1);
  ASSERT_EQ(pkWriteMainMember(far.data(), "FAR", (int32_t)far.size(), 0), 1);
  ASSERT_EQ(pkWriteMainMember(alpha.data(), "ALPHA", (int32_t)alpha.size(), 0), 1);
  ASSERT_EQ(pkWriteMainMember(wide.data(), "WIDE", (int32_t)wide.size(), 0), 1);
  // The edits above reach byte 1064 of the image, so its first 1000 bytes are an incomplete copy.
  ASSERT_EQ(pkWriteMainMember(image.data(), "SHORT", 1000, 0), 1);
  pkCloseMain();
  PackFile* archive = pkOpen("images.trn", 0);
  ASSERT_NE(archive, nullptr);
  int32_t slot = obLoadTexture(archive, "GOOD");
  EXPECT_GT(slot, 0);
  for (const char* bad : {"FAR", "ALPHA", "WIDE", "SHORT", "NONE"}) EXPECT_EQ(obLoadTexture(archive, bad), -1) << bad;
  // No set owns a texture loaded directly; left in place, it would upset the count in TearDown.
  rnFreeTexture(slot);
  pkClose(archive);
}

TEST_F(Textures, Materials) {
  ASSERT_EQ(obLoadMaterials("STDOBJ.mat"), 1);
  ASSERT_EQ(gMaterialCount, 4);
  std::vector<TkMaterial> written = tkStandardMaterials();
  for (int i = 0; i < 4; i++) {
    const Material& m = gMaterials[i];
    EXPECT_FLOAT_EQ(m.diffuse[0], written[i].colors[1][0]);
    EXPECT_FLOAT_EQ(m.shininess, written[i].shininess);
    EXPECT_EQ(m.value, written[i].value);
    // The writer holds one alpha per material, which must appear as the fourth component of all
    // four colours.
    for (const float* c : {m.ambient, m.diffuse, m.specular, m.emissive}) EXPECT_FLOAT_EQ(c[3], written[i].alpha);
  }
  // Absent or cut short: the table loaded before stays.
  EXPECT_EQ(obLoadMaterials("NONE.mat"), 0);
  std::vector<uint8_t> cut = tkWriteMaterials(written);
  cut.pop_back();
  EXPECT_EQ(obSetMaterials(cut.data(), (uint32_t)cut.size()), 0);
  // One byte is too short even for the two-byte count.
  EXPECT_EQ(obSetMaterials(cut.data(), 1), 0);
  EXPECT_EQ(gMaterialCount, 4);
  const uint8_t none[2] = {0, 0};
  // A count of zero is a valid table, unlike the cut ones: it replaces the four materials with
  // none.
  EXPECT_EQ(obSetMaterials(none, 2), 1);
  EXPECT_EQ(gMaterialCount, 0);
}

}  // namespace
