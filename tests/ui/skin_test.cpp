// Button skins loaded from a library, placed on windows of the headless
// window system, and drawn through the drawing stand-ins and the renderer
// (on the recording device).
#include "platform/win/pf_controls.h"
#include "platform/win/pf_dialog.h"
#include "platform/win/pf_dlgtemplate.h"
#include "platform/window_fixture.h"
#include "render/device_fixture.h"
#include "render/texture.h"
#include "shell/program.h"
#include "skin_bytes.h"
#include "support/scratch_dir.h"
#include "ui/skin.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using skin_bytes::bitmap8;
using skin_bytes::text;

// Bitmaps: 101 a 120 x 48 button with magenta at index 2; 102 the same with
// NUMSTATE:1; 103 with a faulty definition; 104 a button without magenta;
// 105 a damaged bitmap; 110 a background.
const std::vector<uint32_t> kColors = {0x000000, 0x808080, 0xFF00FF, 0xFF00FF};

// The bitmap less its last byte.
std::vector<uint8_t> cut(std::vector<uint8_t> bytes) {
  bytes.pop_back();
  return bytes;
}

class SkinTest : public DeviceTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(skin_bytes::writeLibrary(
        "skins.dll", {
                         {RT_BITMAP, 101, bitmap8(120, 48, kColors)},
                         text(101, "TRANS:1|TEXTRECT:4,20,10,110"),
                         {RT_BITMAP, 102, bitmap8(120, 48, kColors)},
                         text(102, "numstate:1"),
                         {RT_BITMAP, 103, bitmap8(120, 48, kColors)},
                         text(103, "TRANS:1|NUMSTATE:x|TEXTRECT:1,2,3,4"),
                         {RT_BITMAP, 104, bitmap8(60, 20, {0x000000, 0xFFFFFF})},
                         text(104, "TRANS:1"),
                         {RT_BITMAP, 105, cut(bitmap8(120, 48, kColors))},
                         {RT_BITMAP, 110, bitmap8(320, 272, kColors)},
                     }));
    lib_ = pfResLoad("skins.dll");
    ASSERT_NE(lib_, 0u);
    DeviceTest::SetUp();
  }
  void TearDown() override {
    DeviceTest::TearDown();
    pfResFree(lib_);
  }

  ScratchDir scratch_;
  WindowSystem windows_;
  PfResLib lib_ = 0;
};

TEST_F(SkinTest, LoadFillsTheSkinFromBitmapAndDefinition) {
  struct Case {
    uint16_t id;
    int result;
    int32_t width, stateHeight, trans, numState, textLeft, textTop, textRight, textBottom;
  };
  const Case cases[] = {
      {101, 0, 120, 24, 1, 2, 10, 4, 110, 20},
      {102, 0, 120, 48, 0, 1, 0, 0, 120, 48},   // one state: the whole bitmap
      {103, 0, 120, 24, 1, 2, 0, 0, 120, 24},   // fields before the error stay
      {105, -1, 0, 0, 0, 2, 0, 0, 0, 0},        // damaged: as if missing
      {999, -1, 0, 0, 0, 2, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    ButtonSkin s;
    EXPECT_EQ(skLoadButton(lib_, c.id, &s), c.result);
    EXPECT_EQ(s.bitmap != 0, c.result == 0);
    EXPECT_EQ(s.width, c.width);
    EXPECT_EQ(s.stateHeight, c.stateHeight);
    EXPECT_EQ(s.trans, c.trans);
    EXPECT_EQ(s.numState, c.numState);
    EXPECT_EQ(s.textLeft, c.textLeft);
    EXPECT_EQ(s.textTop, c.textTop);
    EXPECT_EQ(s.textRight, c.textRight);
    EXPECT_EQ(s.textBottom, c.textBottom);
    EXPECT_EQ(s.texture, -1);
    skFreeButton(&s);
    EXPECT_EQ(s.bitmap, 0);
  }
}

TEST_F(SkinTest, FreedBitmapsGoBackToThePool) {
  // More rounds than bitmaps in the pool and texture slots in the renderer.
  const PfRect rect = {0, 0, 1, 1};
  for (int i = 0; i < 600; i++) {
    ButtonSkin s;
    ASSERT_EQ(skLoadButton(lib_, 101, &s), 0) << i;
    skDrawButtonTexture(&s, 0, "", &rect);
    ASSERT_GT(s.texture, 0) << i;
    skFreeButton(&s);
    EXPECT_EQ(s.texture, -1);
  }
  SkBitmap b = skLoadBitmap(lib_, pfResNum(110), nullptr);
  EXPECT_EQ(skDeleteBitmap(b), 0);
  EXPECT_EQ(skDeleteBitmap(b), 0);  // stale: nothing
  EXPECT_EQ(skDeleteBitmap(0), 0);
}

TEST_F(SkinTest, DamagedBitmapsAreRefused) {
  std::vector<uint8_t> good = bitmap8(8, 4, kColors);
  EXPECT_TRUE(skBitmapValid(good.data(), (uint32_t)good.size()));
  struct Case {
    const char* what;
    size_t offset;
    uint8_t value;
  };
  const Case cases[] = {
      {"header size past the end", 0, 0xFF}, {"width 0", 4, 0},          {"height 0", 8, 0},
      {"7 bits a pixel", 14, 7},             {"colour count 300", 33, 1}, {"unknown compression", 16, 9},
      {"huge width", 7, 0x7F},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bad = good;
    bad[c.offset] = c.value;
    EXPECT_FALSE(skBitmapValid(bad.data(), (uint32_t)bad.size())) << c.what;
  }
  EXPECT_FALSE(skBitmapValid(good.data(), (uint32_t)good.size() - 1)) << "rows cut";
  EXPECT_FALSE(skBitmapValid(good.data(), 39));
  EXPECT_FALSE(skBitmapValid(nullptr, 100));
}

TEST_F(SkinTest, PlainBitmapsHaveNoColourTable) {
  SkBitmap dib = skLoadBitmap(lib_, pfResNum(101), nullptr);
  skSetPlainBitmaps(1);
  SkBitmap plain = skLoadBitmap(lib_, pfResNum(101), nullptr);
  skSetPlainBitmaps(0);
  EXPECT_EQ(skBitmapBits(dib), 8);
  EXPECT_EQ(skBitmapColorIndex(dib, 0xFF00FF), 2);  // the first of two
  EXPECT_EQ(skBitmapBits(plain), 16);
  EXPECT_EQ(skBitmapColorIndex(plain, 0xFF00FF), -1);
  skDeleteBitmap(dib);
  skDeleteBitmap(plain);
}

TEST_F(SkinTest, PlacingButtonsAndWindows) {
  gMainWindow = WindowSystem::make();
  pfMoveWindow(gMainWindow, 100, 50, 640, 480);
  PfWindow dialog = WindowSystem::make(gMainWindow);
  PfWindow button = WindowSystem::make(dialog, 1020);
  pfMoveWindow(button, 30, 40, 70, 18);
  ButtonSkin s;
  ASSERT_EQ(skLoadButton(lib_, 101, &s), 0);
  skPlaceButton(button, &s);
  PfRect r;
  pfGetWindowRect(button, &r);
  PfRect parent;
  pfGetWindowRect(dialog, &parent);
  EXPECT_EQ(r.left - parent.left, 30);  // stays where it is
  EXPECT_EQ(r.right - r.left, 120);
  EXPECT_EQ(r.bottom - r.top, 24);
  skFreeButton(&s);

  ButtonSkin missing;
  EXPECT_EQ(skLoadButton(lib_, 999, &missing), -1);
  skPlaceButton(button, &missing);  // the skin takes the control's size
  EXPECT_EQ(missing.width, 120);
  EXPECT_EQ(missing.stateHeight, 24);
  EXPECT_EQ(missing.textRight, 120);
  EXPECT_EQ(missing.textBottom, 24);

  SkBitmap back = skLoadBitmap(lib_, pfResNum(110), nullptr);
  skSetOrigin(148, 188);
  EXPECT_EQ(skFitWindowToBitmap(dialog, back), 0);
  PfPoint at = {0, 0};
  pfClientToScreen(dialog, &at);
  PfPoint origin = {148, 188};
  pfClientToScreen(gMainWindow, &origin);
  pfGetWindowRect(dialog, &r);
  EXPECT_EQ(r.left, origin.x);
  EXPECT_EQ(r.top, origin.y);
  EXPECT_EQ(r.right - r.left, 320);
  EXPECT_EQ(r.bottom - r.top, 272);
  pfMoveWindow(dialog, 5, 6, 10, 10);
  EXPECT_EQ(skSizeWindowToBitmap(dialog, back), 0);
  pfGetWindowRect(dialog, &r);
  EXPECT_EQ(r.right - r.left, 320);
  EXPECT_EQ(skSizeWindowToBitmap(dialog, 0), -1);
  EXPECT_EQ(skFitWindowToBitmap(dialog, 0), -1);
  skDeleteBitmap(back);
}

// The main menu of the data kit's dialog library, laid out as the front end
// does it: every button lands at its template place, doubled, and takes the
// skin's size.
TEST_F(SkinTest, MainMenuLayoutFromTheDialogLibrary) {
  PfResLib dialogs = pfResLoad((std::string(TV_GAME_DIR) + "/tvdlgs.dll").c_str());
  PfResLib buttons = pfResLoad((std::string(TV_GAME_DIR) + "/bitbut.dll").c_str());
  ASSERT_NE(dialogs, 0u);
  gMainWindow = WindowSystem::make();
  PfWindow menu = pfCreateDialog(dialogs, 217, gMainWindow, nullptr, 0);
  ASSERT_NE(menu, 0u);
  for (int32_t id : {1020, 1024, 5, 1021, 1022, 1015, 3, 1025}) pfMoveWindow(pfGetDlgItem(menu, id), 0, 0, 1, 1);
  EXPECT_EQ(skLayoutDialog(dialogs, 217, menu), 0);
  ButtonSkin s;
  ASSERT_EQ(skLoadButton(buttons, 101, &s), 0);
  PfResource res = pfResFind(dialogs, pfResNum(RT_DIALOG), pfResNum(217));
  const uint8_t* t = (const uint8_t*)pfResLock(dialogs, res);
  uint32_t size = pfResSize(dialogs, res);
  int count = 0;
  for (int32_t at = uiFirstDialogItem(t, size); at >= 0; at = uiNextDialogItem(t, size, at), count++) {
    PfDlgItem item;
    ASSERT_GT(pfDlgReadItem(t, size, (uint32_t)at, &item), 0);
    PfWindow control = pfGetDlgItem(menu, item.id);
    skPlaceButton(control, &s);
    PfRect r, d;
    pfGetWindowRect(control, &r);
    pfGetWindowRect(menu, &d);
    EXPECT_EQ(r.left - d.left, item.x * 2) << item.id;
    EXPECT_EQ(r.top - d.top, item.y * 2) << item.id;
    EXPECT_EQ(r.right - r.left, s.width);
    EXPECT_EQ(r.bottom - r.top, s.stateHeight);
  }
  EXPECT_EQ(count, 8);
  EXPECT_EQ(skLayoutDialog(dialogs, 999, menu), -1);
  skFreeButton(&s);
  pfDestroyWindow(menu);
  pfResFree(dialogs);
  pfResFree(buttons);
}

TEST_F(SkinTest, TemplateItemWalkStopsAtTheEnd) {
  PfResLib dialogs = pfResLoad((std::string(TV_GAME_DIR) + "/tvdlgs.dll").c_str());
  PfResource res = pfResFind(dialogs, pfResNum(RT_DIALOG), pfResNum(128));
  std::vector<uint8_t> t((const uint8_t*)pfResLock(dialogs, res),
                         (const uint8_t*)pfResLock(dialogs, res) + pfResSize(dialogs, res));
  pfResFree(dialogs);
  int32_t first = uiFirstDialogItem(t.data(), (uint32_t)t.size());
  ASSERT_GT(first, 0);
  EXPECT_EQ(first % 4, 0);
  // A template cut inside its second item: the walk ends there.
  int32_t second = uiNextDialogItem(t.data(), (uint32_t)t.size(), first);
  ASSERT_GT(second, first);
  EXPECT_EQ(uiNextDialogItem(t.data(), (uint32_t)second + 6, second), -1);
  EXPECT_EQ(uiFirstDialogItem(t.data(), 10), -1);
  EXPECT_EQ(uiNextDialogItem(t.data(), (uint32_t)t.size(), -4), -1);
}

// A memory device context over a width x height bitmap filled with one colour.
struct Canvas {
  Canvas(int32_t width, int32_t height, uint32_t rgb) : bitmap(pfCreateBitmap(width, height)) {
    pfSelectBitmap(dc, bitmap);
    PfGdiObj brush = pfCreateSolidBrush(rgb);
    PfRect all = {0, 0, width, height};
    pfFillRect(dc, &all, brush);
    pfDeleteObject(brush);
  }
  ~Canvas() {
    pfDeleteDC(dc);
    pfDeleteBitmap(bitmap);
  }
  uint32_t at(int32_t x, int32_t y) const { return pfGetPixel(dc, x, y); }
  // The bounding box of the pixels that are not the colour; empty when none.
  PfRect differing(uint32_t rgb) const {
    int32_t width, height;
    pfGetSurfaceSize(dc, &width, &height);
    PfRect box = {width, height, 0, 0};
    for (int32_t y = 0; y < height; y++)
      for (int32_t x = 0; x < width; x++)
        if (at(x, y) != rgb)
          box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
    return box;
  }
  PfBitmap bitmap;
  PfDC dc = pfCreateCompatibleDC(0);
};

// Buttons of three bands: rows 0..15, 16..23 and 24..47, and a magenta
// left edge of 10 columns.
const uint32_t kBand0 = 0x204060, kBand1 = 0x406020, kBand2 = 0x602040, kWhite = 0xFFFFFF;
const std::vector<uint32_t> kBandColors = {0x000000, kBand0, kBand1, kBand2, 0xFF00FF};
uint8_t bandOf(int32_t x, int32_t y) { return x < 10 ? 4 : y < 16 ? 1 : y < 24 ? 2 : 3; }

TEST_F(SkinTest, OwnerDrawnButtonsTakeTheirStateAndLabel) {
  ASSERT_TRUE(skin_bytes::writeLibrary("bands.dll", {{RT_BITMAP, 101, bitmap8(120, 48, kBandColors, bandOf)},
                                                     text(101, "TEXTRECT:4,20,10,110"),
                                                     {RT_BITMAP, 102, bitmap8(120, 48, kBandColors, bandOf)},
                                                     text(102, "numstate:1|TEXTRECT:4,20,10,110")}));
  PfResLib bands = pfResLoad("bands.dll");
  PfWindow dialog = WindowSystem::make();
  PfWindow button = WindowSystem::make(dialog, 1020);
  pfSetWindowText(button, "Play");
  ButtonSkin s;
  ASSERT_EQ(skLoadButton(bands, 101, &s), 0);
  ButtonSkin one;
  ASSERT_EQ(skLoadButton(bands, 102, &one), 0);
  struct Case {
    ButtonSkin* skin;
    int32_t pushed;
    uint32_t top, bottom;  // colours of the drawn state's first and last rows
    int32_t drawnHeight;
  };
  const Case cases[] = {{&s, 0, kBand0, kBand1, 24}, {&s, 1, kBand2, kBand2, 24}, {&one, 1, kBand0, kBand2, 48}};
  PfRect labels[3];
  for (int i = 0; i < 3; i++) {
    const Case& c = cases[i];
    SCOPED_TRACE(i);
    Canvas canvas(130, 60, kWhite);
    skDrawOwnerButton(canvas.dc, button, c.skin, c.pushed);
    EXPECT_EQ(canvas.at(115, 0), c.top);
    EXPECT_EQ(canvas.at(115, c.drawnHeight - 1), c.bottom);
    EXPECT_EQ(canvas.at(115, c.drawnHeight), kWhite);  // one state only
    EXPECT_EQ(canvas.at(120, 0), kWhite);
    EXPECT_EQ(c.skin->state, c.pushed);
    // The label: the only pixels in the label rectangle (10..110) not of the
    // face's bands, in its light grey at full cover somewhere.
    Canvas face(130, 60, kWhite);
    ButtonSkin plain = *c.skin;
    PfWindow unlabelled = WindowSystem::make(dialog, 1);
    pfSetWindowText(unlabelled, "");
    skDrawOwnerButton(face.dc, unlabelled, &plain, c.pushed);
    PfRect box = {130, 60, 0, 0};
    bool grey = false;
    for (int32_t y = 0; y < 60; y++)
      for (int32_t x = 0; x < 130; x++)
        if (canvas.at(x, y) != face.at(x, y)) {
          box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
          grey = grey || canvas.at(x, y) == 0xBEBEBE;
        }
    EXPECT_TRUE(grey);
    labels[i] = box;
  }
  // Centred on the rectangle's middle (60, 12); a pushed label moves 2 right and 2 down.
  EXPECT_NEAR((labels[0].left + labels[0].right) / 2, 60, 2);
  EXPECT_NEAR((labels[0].top + labels[0].bottom) / 2, 12, 3);
  EXPECT_EQ(labels[1].left - labels[0].left, 2);
  EXPECT_EQ(labels[1].top - labels[0].top, 2);
  // Without a bitmap: a grey rectangle of the skin's size; no text, no label.
  ButtonSkin missing;
  skLoadButton(lib_, 999, &missing);
  skPlaceButton(button, &missing);
  pfSetWindowText(button, "");
  Canvas canvas(300, 200, kWhite);
  skDrawOwnerButton(canvas.dc, button, &missing, 0);
  PfRect grey = canvas.differing(kWhite);
  EXPECT_EQ(grey.right, missing.width);
  EXPECT_EQ(grey.bottom, missing.stateHeight);
  EXPECT_EQ(canvas.at(0, 0), 0x808080u);
  skFreeButton(&s);
  skFreeButton(&one);
  pfResFree(bands);
}

TEST_F(SkinTest, TransparentButtonsDrawOverTheBackground) {
  // The background's upper 40 rows differ from the rest, so the part under
  // the control (placed at 30, 40) shows which rows were taken.
  const uint32_t kUpper = 0x101010, kLower = 0x303030;
  ASSERT_TRUE(skin_bytes::writeLibrary(
      "bands.dll", {{RT_BITMAP, 101, bitmap8(120, 48, kBandColors, bandOf)},
                    {RT_BITMAP, 110, bitmap8(320, 272, {kUpper, kLower}, [](int32_t, int32_t y) { return y < 40 ? 0 : 1; })}}));
  PfResLib bands = pfResLoad("bands.dll");
  PfWindow dialog = WindowSystem::make();
  PfWindow button = WindowSystem::make(dialog, 7);
  pfSetWindowText(button, "");
  pfMoveWindow(button, 30, 40, 120, 24);
  SkBitmap back = skLoadBitmap(bands, pfResNum(110), nullptr);
  ButtonSkin s;
  ASSERT_EQ(skLoadButton(bands, 101, &s), 0);
  struct Case {
    int32_t numState, pushed, part;
    uint32_t first, last;  // colours of the part's first and last rows
  };
  // NUMSTATE 0 passes the parser; it is drawn as two states, never divided by.
  const Case cases[] = {{2, 1, 24, kBand2, kBand2}, {3, 1, 16, kBand1, kBand2}, {1, 1, 48, kBand0, kBand2},
                        {0, 1, 24, kBand2, kBand2}, {2, 0, 24, kBand0, kBand1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.numState * 10 + c.pushed);
    s.numState = c.numState;
    Canvas canvas(130, 60, kWhite);
    skDrawTransparentButton(canvas.dc, button, &s, c.pushed, back);
    EXPECT_EQ(canvas.at(60, 0), c.first);
    EXPECT_EQ(canvas.at(60, c.part - 1), c.last);
    EXPECT_EQ(canvas.at(60, c.part), kWhite);
    // Magenta shows the background at the control's place.
    EXPECT_EQ(canvas.at(5, 0), kLower);
  }
  skFreeButton(&s);
  skDeleteBitmap(back);
  pfResFree(bands);
}

TEST_F(SkinTest, BackgroundsAndTitlePaintWhole) {
  SkBitmap back = skLoadBitmap(lib_, pfResNum(110), nullptr);
  Canvas canvas(400, 300, kWhite);
  EXPECT_EQ(skPaintBackground(canvas.dc, 0), 0);
  EXPECT_EQ(canvas.differing(kWhite).right, 0);  // nothing drawn
  EXPECT_EQ(skPaintBackground(canvas.dc, back), 1);
  EXPECT_EQ(canvas.differing(kWhite).right, 320);
  EXPECT_EQ(canvas.differing(kWhite).bottom, 272);
  Canvas title(400, 300, kWhite);
  EXPECT_EQ(skPaintTitle(lib_, title.dc, 999), 0);
  EXPECT_EQ(skPaintTitle(lib_, title.dc, 110), 1);
  EXPECT_EQ(title.differing(kWhite).bottom, 272);
  skDeleteBitmap(back);
}

TEST_F(SkinTest, TexturedButtonsAreMadeOnceAndDrawTheirHalf) {
  ButtonSkin s;
  ASSERT_EQ(skLoadButton(lib_, 101, &s), 0);
  const PfRect rect = {100, 200, 340, 248};  // twice the skin's size
  skDrawButtonTexture(&s, 0, "Play", &rect);
  int32_t made = s.texture;
  skDrawButtonTexture(&s, 1, "Play", &rect);
  ASSERT_GT(s.texture, 0);
  EXPECT_EQ(s.texture, made);  // made once
  // TRANS with magenta at index 2: a keyed texture, so one alpha bit.
  EXPECT_EQ(rnTextureSlot(s.texture)->format, PF_TEXELS_1555);
  EXPECT_FLOAT_EQ(s.uRight, 120.0f / 128);
  EXPECT_FLOAT_EQ(s.vTop, 48.0f / 64);
  auto quads = draws();
  ASSERT_EQ(quads.size(), 2u);  // no text without fonts
  // Fans start at the bottom left; the up state is the upper half of the bitmap.
  EXPECT_FLOAT_EQ(quads[0][3].sx, 100);
  EXPECT_FLOAT_EQ(quads[0][3].sy, 200);
  EXPECT_FLOAT_EQ(quads[0][3].tv, s.vTop);
  EXPECT_FLOAT_EQ(quads[0][0].tv, s.vTop / 2);
  EXPECT_FLOAT_EQ(quads[0][1].tu, s.uRight);
  EXPECT_FLOAT_EQ(quads[1][3].tv, s.vTop / 2);
  EXPECT_FLOAT_EQ(quads[1][0].tv, 0);
  skFreeButton(&s);
  EXPECT_EQ(rnTextureSlot(made), nullptr);

  // Without magenta no transparent index: no alpha.
  ButtonSkin plain;
  ASSERT_EQ(skLoadButton(lib_, 104, &plain), 0);
  skDrawButtonTexture(&plain, 0, nullptr, &rect);
  ASSERT_GT(plain.texture, 0);
  EXPECT_EQ(rnTextureSlot(plain.texture)->format, PF_TEXELS_565);
  skFreeButton(&plain);

  // Without a bitmap the rectangle is filled blue.
  ButtonSkin missing{};
  pfRecordClear();
  skDrawButtonTexture(&missing, 0, "", &rect);
  quads = draws();
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_EQ(quads[0][0].color, 0xFF0000FFu);
}

TEST_F(SkinTest, RadioButtonsAndCheckBoxes) {
  PfWindow control = WindowSystem::make();
  pfMoveWindow(control, 10, 20, 100, 16);
  pfSetWindowText(control, "Flaps");
  struct Case {
    bool check;
    uint32_t state;
    size_t shapes;  // lines of the discs, or squares and tick lines
  };
  // Radio: r = 4, discs at (15, 28) of 9 and 5 rows (5 more for the dot).
  // Check box: h = 17, q = 4: grey square 11, 24 .. 19, 32.
  const Case cases[] = {
      {false, 0, 14},
      {false, SK_STATE_PUSHED, 19},
      {false, SK_STATE_CHECKED, 19},
      {true, 0, 2},
      {true, SK_STATE_CHECKED, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    pfRecordClear();
    if (c.check) skDrawCheckBox(control, c.state);
    else skDrawRadioButton(control, c.state);
    auto shapes = draws();
    ASSERT_EQ(shapes.size(), c.shapes);
    if (!c.check) {
      // The outer disc's lowest row: half-width round(4 cos 1) = 2.
      EXPECT_FLOAT_EQ(shapes[0][0].sx, 13);
      EXPECT_FLOAT_EQ(shapes[0][0].sy, 32);
      EXPECT_FLOAT_EQ(shapes[0][1].sx, 18);
    } else {
      EXPECT_FLOAT_EQ(shapes[0][3].sx, 11);
      EXPECT_FLOAT_EQ(shapes[0][3].sy, 24);
      EXPECT_FLOAT_EQ(shapes[0][1].sx, 19);
      EXPECT_FLOAT_EQ(shapes[0][1].sy, 32);
    }
  }
}

}  // namespace
