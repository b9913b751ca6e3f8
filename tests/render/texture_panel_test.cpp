// The cockpit panel's tiles on the recording device: the key colour taken
// from the art's palette, tiles cut from the panel picture, drawn over their
// screen rectangles with the colour key on.
#include "device_fixture.h"
#include "render/cockpit_internal.h"
#include "render/render_state.h"
#include "render/texture.h"
#include "render/texture_panel.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

class PanelTest : public DeviceTest {
 protected:
  // The cockpit shows a panel picture: the tiles are drawn once uploaded.
  void SetUp() override {
    DeviceTest::SetUp();
    shown_ = gCkArt.current;
    gCkArt.current = &picture_;
  }
  void TearDown() override {
    gCkArt.current = shown_;
    rnFreePanel();
    DeviceTest::TearDown();
  }
  uint8_t palette_[256][3] = {};
  PanelImage picture_{};
  PanelImage* shown_ = nullptr;
};

TEST_F(PanelTest, TheLastMagentaEntryIsTheKey) {
  palette_[3][0] = palette_[3][2] = 255;
  palette_[200][0] = palette_[200][2] = 255;
  ASSERT_EQ(rnLoadPanelPalette(palette_), 0);
  EXPECT_EQ(rnPanelKeyIndex(), 200);
  int32_t count = 0;
  const PanelTile* tiles = rnPanelTiles(&count);
  ASSERT_EQ(count, RN_PANEL_TILES_640);
  for (int32_t i = 0; i < count; i++) {
    ASSERT_GT(tiles[i].slot, 0);
    // No colour keys on this device: the key is alpha 0.
    EXPECT_EQ(rnTextureSlot(tiles[i].slot)->format, PF_TEXELS_1555);
  }
  // A second palette keeps the tiles.
  int32_t first = tiles[0].slot;
  palette_[200][1] = 1;
  ASSERT_EQ(rnLoadPanelPalette(palette_), 0);
  EXPECT_EQ(rnPanelKeyIndex(), 3);
  EXPECT_EQ(rnPanelTiles(&count)[0].slot, first);
}

TEST_F(PanelTest, NothingIsDrawnWithoutAPanelPicture) {
  rnDrawPanel();
  ASSERT_EQ(rnLoadPanelPalette(palette_), 0);
  rnDrawPanel();
  EXPECT_TRUE(entries(PF_REC_DRAW).empty());
  EXPECT_EQ(rnPanelKeyIndex(), -1);
  EXPECT_EQ(rnUploadPanelPixels(nullptr), -1);
}

TEST_F(PanelTest, TilesAreCutFromThePictureAndDrawnOverTheirRectangles) {
  palette_[7][0] = palette_[7][2] = 255;  // the key
  palette_[1][0] = 255;                   // red
  ASSERT_EQ(rnLoadPanelPalette(palette_), 0);
  // Two red pixels in the first tile, everything else the key.
  std::vector<uint8_t> screen(640 * 480, 7);
  screen[0] = 1;
  screen[200 * 640 + 255] = 1;
  pfRecordClear();
  ASSERT_EQ(rnUploadPanelPixels(screen.data()), 0);
  rnDrawPanel();

  auto draws = DeviceTest::draws();
  ASSERT_EQ(draws.size(), 6u);
  // The last tile, 512..640 x 256..480, shows half its width and 224 of its rows.
  const std::vector<PfTlVertex>& last = draws[5];
  EXPECT_FLOAT_EQ(last[3].sx, 512);
  EXPECT_FLOAT_EQ(last[3].sy, 256);
  EXPECT_FLOAT_EQ(last[1].sx, 640);
  EXPECT_FLOAT_EQ(last[1].sy, 480);
  EXPECT_FLOAT_EQ(last[1].tu, 0.5f);
  EXPECT_FLOAT_EQ(last[1].tv, 0.875f);
  EXPECT_FLOAT_EQ(last[3].tu, 0);
  EXPECT_FLOAT_EQ(last[3].tv, 0);

  // The first tile's texels: red opaque, the key transparent.
  int32_t count = 0;
  int32_t slot = rnPanelTiles(&count)[0].slot;
  const uint16_t* texels = nullptr;
  for (const PfRecordEntry* e : entries(PF_REC_UPLOAD))
    if (e->args[0] == slot) texels = pfRecordTexels(e);
  ASSERT_NE(texels, nullptr);
  EXPECT_EQ(texels[0], 0xFC00);
  EXPECT_EQ(texels[200 * 256 + 255], 0xFC00);
  EXPECT_EQ(texels[1], 0);
  EXPECT_EQ(texels[255 * 256 + 255], 0);

  // The key is switched on for the tiles only, with point filtering.
  std::vector<std::pair<int32_t, int32_t>> states;
  for (const PfRecordEntry* e : entries(PF_REC_STATE))
    if (e->args[0] == RN_RS_COLORKEYENABLE || e->args[0] == RN_RS_TEXTUREMAG) states.push_back({e->args[0], e->args[1]});
  const std::vector<std::pair<int32_t, int32_t>> want = {{RN_RS_TEXTUREMAG, RN_FILTER_NEAREST},
                                                          {RN_RS_COLORKEYENABLE, 1},
                                                          {RN_RS_COLORKEYENABLE, 0},
                                                          {RN_RS_TEXTUREMAG, RN_FILTER_LINEAR}};
  EXPECT_EQ(states, want);
  EXPECT_EQ(rnBoundTexture(), 0);

  rnFreePanel();
  EXPECT_EQ(rnTextureCount(), 0);
  pfRecordClear();
  rnDrawPanel();
  EXPECT_TRUE(entries(PF_REC_DRAW).empty());
}

}  // namespace
