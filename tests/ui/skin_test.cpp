// Button skins loaded from a library, placed on windows of the headless
// window system, and drawn through the drawing and renderer stand-ins.
#include "platform/pf_controls.h"
#include "platform/pf_dialog.h"
#include "platform/pf_dlgtemplate.h"
#include "platform/window_fixture.h"
#include "render/skin_render_stub.h"
#include "shell/program.h"
#include "skin_bytes.h"
#include "support/scratch_dir.h"
#include "ui/skin.h"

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

class SkinTest : public ::testing::Test {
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
    rnStubLogClear();
    gdStubLogClear();
  }
  void TearDown() override { pfResFree(lib_); }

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

TEST_F(SkinTest, OwnerDrawnButtonsTakeTheirStateAndLabel) {
  PfWindow dialog = WindowSystem::make();
  PfWindow button = WindowSystem::make(dialog, 1020);
  pfSetWindowText(button, "Play");
  ButtonSkin s;
  ASSERT_EQ(skLoadButton(lib_, 101, &s), 0);
  ButtonSkin one;
  ASSERT_EQ(skLoadButton(lib_, 102, &one), 0);
  struct Case {
    ButtonSkin* skin;
    int32_t pushed;
    int32_t sourceRow, labelX, labelY;
  };
  // Label: centre of the rectangle (10..110, 4..20) less half the text height (7).
  const Case cases[] = {{&s, 0, 0, 60, 5}, {&s, 1, 24, 62, 7}, {&one, 1, 0, 62, 19}};
  for (const Case& c : cases) {
    gdStubLogClear();
    skDrawOwnerButton(77, button, c.skin, c.pushed);
    ASSERT_EQ(gdStubLogCount(), 2);
    const GdStubCall* blit = gdStubLogEntry(0);
    EXPECT_EQ(blit->kind, GD_CALL_BLIT);
    EXPECT_EQ(blit->dc, 77u);
    EXPECT_EQ(blit->a[2], 120);
    EXPECT_EQ(blit->a[3], c.skin->stateHeight);
    EXPECT_EQ(blit->a[6], c.sourceRow);
    const GdStubCall* label = gdStubLogEntry(1);
    EXPECT_EQ(label->kind, GD_CALL_TEXT);
    EXPECT_STREQ(label->text, "Play");
    EXPECT_EQ(label->a[0], c.labelX);
    EXPECT_EQ(label->a[1], c.labelY);
    EXPECT_EQ(label->color, 0xBEBEBEu);
    EXPECT_EQ(c.skin->state, c.pushed);
  }
  // Without a bitmap: a grey rectangle of the skin's size; no text, no label.
  ButtonSkin missing;
  skLoadButton(lib_, 999, &missing);
  skPlaceButton(button, &missing);
  pfSetWindowText(button, "");
  gdStubLogClear();
  skDrawOwnerButton(77, button, &missing, 0);
  ASSERT_EQ(gdStubLogCount(), 1);
  EXPECT_EQ(gdStubLogEntry(0)->kind, GD_CALL_FILL);
  EXPECT_EQ(gdStubLogEntry(0)->color, 0x808080u);
  skFreeButton(&s);
  skFreeButton(&one);
}

TEST_F(SkinTest, TransparentButtonsDrawOverTheBackground) {
  PfWindow dialog = WindowSystem::make();
  PfWindow button = WindowSystem::make(dialog, 7);
  pfMoveWindow(button, 30, 40, 120, 24);
  SkBitmap back = skLoadBitmap(lib_, pfResNum(110), nullptr);
  ButtonSkin s;
  ASSERT_EQ(skLoadButton(lib_, 101, &s), 0);
  struct Case {
    int32_t numState, pushed, part, sourceRow;
  };
  // NUMSTATE 0 passes the parser; it is drawn as two states, never divided by.
  const Case cases[] = {{2, 1, 24, 24}, {3, 1, 16, 16}, {1, 1, 48, 0}, {0, 1, 24, 24}, {2, 0, 24, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.numState);
    s.numState = c.numState;
    gdStubLogClear();
    skDrawTransparentButton(5, button, &s, c.pushed, back);
    ASSERT_GE(gdStubLogCount(), 2);
    const GdStubCall* under = gdStubLogEntry(0);
    EXPECT_EQ(under->kind, GD_CALL_BLIT);
    EXPECT_EQ(under->a[4], back);
    EXPECT_EQ(under->a[5], 30);  // the control's place in its parent
    EXPECT_EQ(under->a[6], 40);
    const GdStubCall* over = gdStubLogEntry(1);
    EXPECT_EQ(over->kind, GD_CALL_BLIT_KEYED);
    EXPECT_EQ(over->a[3], c.part);
    EXPECT_EQ(over->a[6], c.sourceRow);
    EXPECT_EQ(over->color, 0xFF00FFu);
  }
  skFreeButton(&s);
  skDeleteBitmap(back);
}

TEST_F(SkinTest, BackgroundsAndTitlePaintWhole) {
  SkBitmap back = skLoadBitmap(lib_, pfResNum(110), nullptr);
  EXPECT_EQ(skPaintBackground(3, back), 1);
  EXPECT_EQ(skPaintBackground(3, 0), 0);
  EXPECT_EQ(skPaintTitle(lib_, 3, 110), 1);
  EXPECT_EQ(skPaintTitle(lib_, 3, 999), 0);
  ASSERT_EQ(gdStubLogCount(), 2);
  EXPECT_EQ(gdStubLogEntry(1)->a[2], 320);
  EXPECT_EQ(gdStubLogEntry(1)->a[3], 272);
  skDeleteBitmap(back);
}

TEST_F(SkinTest, TexturedButtonsAreMadeOnceAndDrawTheirHalf) {
  ButtonSkin s;
  ASSERT_EQ(skLoadButton(lib_, 101, &s), 0);
  const PfRect rect = {100, 200, 340, 248};  // twice the skin's size
  skDrawButtonTexture(&s, 0, "Play", &rect);
  skDrawButtonTexture(&s, 1, "Play", &rect);
  ASSERT_EQ(rnStubLogCount(), 5);
  const RnStubCall* made = rnStubLogEntry(0);
  EXPECT_EQ(made->kind, RN_CALL_NEW_TEXTURE);
  EXPECT_EQ(made->a[1], 2);  // magenta's index, TRANS being set
  EXPECT_GT(s.texture, 0);
  EXPECT_FLOAT_EQ(s.uRight, 120.0f / 128);
  EXPECT_FLOAT_EQ(s.vTop, 48.0f / 64);
  const RnStubCall* up = rnStubLogEntry(1);
  EXPECT_EQ(up->kind, RN_CALL_TEXTURED_RECT);
  EXPECT_FLOAT_EQ(up->tex.v0, s.vTop);
  EXPECT_FLOAT_EQ(up->tex.v1, s.vTop / 2);
  const RnStubCall* label = rnStubLogEntry(2);
  EXPECT_EQ(label->kind, RN_CALL_TEXT);
  // Label rectangle 10..110 x 4..20 scaled by 2: centre (220, 224); text 24 wide.
  EXPECT_EQ(label->a[0], 100 + 120 - 12);
  EXPECT_EQ(label->a[1], 200 + 24 + 5);
  EXPECT_EQ(label->color, 0x00FFFFFFu);
  const RnStubCall* down = rnStubLogEntry(3);
  EXPECT_FLOAT_EQ(down->tex.v0, s.vTop / 2);
  EXPECT_FLOAT_EQ(down->tex.v1, 0);
  EXPECT_EQ(rnStubLogEntry(4)->a[0], label->a[0] + 2);
  skFreeButton(&s);

  // Without TRANS, or without magenta, no transparent index.
  ButtonSkin plain;
  ASSERT_EQ(skLoadButton(lib_, 104, &plain), 0);
  rnStubLogClear();
  skDrawButtonTexture(&plain, 0, nullptr, &rect);
  EXPECT_EQ(rnStubLogEntry(0)->a[1], -1);
  skFreeButton(&plain);

  // Without a bitmap the rectangle is filled blue.
  ButtonSkin missing{};
  rnStubLogClear();
  skDrawButtonTexture(&missing, 0, "", &rect);
  ASSERT_EQ(rnStubLogCount(), 1);
  EXPECT_EQ(rnStubLogEntry(0)->kind, RN_CALL_FILL_RECT);
  EXPECT_EQ(rnStubLogEntry(0)->color, 0x00FF0000u);
}

TEST_F(SkinTest, RadioButtonsAndCheckBoxes) {
  PfWindow control = WindowSystem::make();
  pfMoveWindow(control, 10, 20, 100, 16);
  pfSetWindowText(control, "Flaps");
  struct Case {
    bool check;
    uint32_t state;
    int shapes;       // discs or squares and lines before the label
    int32_t labelX, labelY;
  };
  // Radio: r = 4, discs at (15, 28); label at 10 + 16 + 2, 20 + 8 + 4.
  // Check box: h = 17, q = 4; label at 10 + 16 + 2.
  const Case cases[] = {
      {false, 0, 2, 28, 32},
      {false, SK_STATE_PUSHED, 3, 28, 32},
      {false, SK_STATE_CHECKED, 3, 30, 34},
      {true, 0, 2, 28, 32},
      {true, SK_STATE_CHECKED, 4, 30, 34},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    rnStubLogClear();
    if (c.check) skDrawCheckBox(control, c.state);
    else skDrawRadioButton(control, c.state);
    ASSERT_EQ(rnStubLogCount(), c.shapes + 1);
    if (!c.check) {
      EXPECT_EQ(rnStubLogEntry(0)->a[0], 15);
      EXPECT_EQ(rnStubLogEntry(0)->a[1], 28);
      EXPECT_EQ(rnStubLogEntry(0)->a[2], 4);
    } else {
      EXPECT_EQ(rnStubLogEntry(0)->a[0], 11);
      EXPECT_EQ(rnStubLogEntry(0)->a[1], 24);
      EXPECT_EQ(rnStubLogEntry(0)->a[2], 19);
      EXPECT_EQ(rnStubLogEntry(0)->a[3], 32);
    }
    const RnStubCall* label = rnStubLogEntry(c.shapes);
    EXPECT_STREQ(label->text, "Flaps");
    EXPECT_EQ(label->a[0], c.labelX);
    EXPECT_EQ(label->a[1], c.labelY);
  }
}

}  // namespace
