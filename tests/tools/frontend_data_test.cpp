// The front end's libraries as the build leaves them in the program's folder:
// every resource the start-up, the title, the menu and the set-up dialogs
// ask for is there, in the form its reader takes.
#include "platform/win/pf_dlgtemplate.h"
#include "platform/res/pf_resource.h"
#include "render/image.h"
#include "core/byteorder.h"
#include "render/pixel_format.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

class Library {
 public:
  explicit Library(const char* name) : lib_(pfResLoad((std::string(TV_GAME_DIR) + "/" + name).c_str())) {}
  ~Library() { pfResFree(lib_); }
  PfResLib lib() const { return lib_; }
  // The bytes of a numbered resource; empty when it is missing.
  std::vector<uint8_t> get(uint16_t type, uint16_t id) const {
    PfResource r = pfResFind(lib_, pfResNum(type), pfResNum(id));
    const uint8_t* p = (const uint8_t*)pfResLock(lib_, r);
    return p ? std::vector<uint8_t>(p, p + pfResSize(lib_, r)) : std::vector<uint8_t>();
  }

 private:
  PfResLib lib_;
};

struct BitmapInfo {
  int32_t width, height;
  uint16_t bits;
  uint32_t compression, colors;
};

// The info header of a bitmap resource (no file header).
BitmapInfo infoOf(const std::vector<uint8_t>& bmp) {
  if (bmp.size() < 40) return BitmapInfo{0, 0, 0, 0, 0};
  return BitmapInfo{(int32_t)utGetLE32(&bmp[4]), (int32_t)utGetLE32(&bmp[8]), utGetLE16(&bmp[14]),
                    utGetLE32(&bmp[16]), utGetLE32(&bmp[32])};
}

TEST(FrontendData, StartPicturesAreRle8AndDrawWhole) {
  Library title("title.dll");
  ASSERT_NE(title.lib(), 0u);
  grSetPixelMasks(0xF800, 0x07E0, 0x001F);
  struct Case {
    uint16_t id;
    int32_t width, height;
  };
  for (Case c : {Case{101, 640, 480}, Case{102, 1024, 768}}) {
    SCOPED_TRACE(c.id);
    std::vector<uint8_t> bmp = title.get(RT_BITMAP, c.id);
    BitmapInfo info = infoOf(bmp);
    EXPECT_EQ(info.width, c.width);
    EXPECT_EQ(info.height, c.height);
    EXPECT_EQ(info.bits, 8);
    EXPECT_EQ(info.compression, 1u);  // BI_RLE8
    EXPECT_GT(info.colors, 1u);       // a colour count of 0 would draw black
    // Drawn at the screen size the picture is for: the whole screen is
    // covered (the sentinel value survives nowhere) and it is not one colour.
    std::vector<uint16_t> screen((size_t)c.width * (size_t)c.height, 0xBEEF);
    ASSERT_EQ(bmDrawStartPicture(bmp.data(), (int32_t)bmp.size(), screen.data(), c.width, c.height, c.width), 0);
    EXPECT_EQ(std::count(screen.begin(), screen.end(), (uint16_t)0xBEEF), 0);
    EXPECT_NE(std::count(screen.begin(), screen.end(), screen[0]), (long)screen.size());
  }
}

TEST(FrontendData, TitleStripScrollsThroughTheTitleRectangle) {
  Library title("title.dll");
  BitmapInfo strip = infoOf(title.get(RT_BITMAP, 103));
  EXPECT_GT(strip.height, 149);  // taller than the title rectangle
  EXPECT_EQ(strip.width, 151);   // as wide as the rectangle 12..163
  EXPECT_EQ(strip.compression, 0u);
}

TEST(FrontendData, ButtonAndBackgroundsArePresent) {
  Library buttons("bitbut.dll"), backgrounds("dlgbit.dll");
  BitmapInfo button = infoOf(buttons.get(RT_BITMAP, 101));
  EXPECT_GT(button.width, 0);
  EXPECT_EQ(button.height % 2, 0);  // two stacked states
  char def[256];
  EXPECT_GT(pfLoadString(buttons.lib(), 101, def, sizeof def), 0);
  EXPECT_NE(strstr(def, "TEXTRECT:"), nullptr);
  BitmapInfo menu = infoOf(backgrounds.get(RT_BITMAP, 101));
  BitmapInfo front = infoOf(backgrounds.get(RT_BITMAP, 103));
  EXPECT_EQ(front.width, 640);
  EXPECT_EQ(front.height, 480);
  // The menu sits at (148, 188) of the 640 x 480 client area.
  EXPECT_LE(148 + menu.width, 640);
  EXPECT_LE(188 + menu.height, 480);
}

TEST(FrontendData, BannerIsAColumnOfStrips) {
  std::ifstream in(std::string(TV_GAME_DIR) + "/tvbanner.bmp", std::ios::binary);
  std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(file.size(), 54u);
  ASSERT_EQ(file[0], 'B');
  BitmapInfo info = infoOf(std::vector<uint8_t>(file.begin() + 14, file.end()));
  EXPECT_EQ(info.width, 468);
  EXPECT_EQ(info.height % 60, 0);
  EXPECT_GE(info.height, 120);
  EXPECT_LE(info.bits, 8);  // only palette pictures are shown
  EXPECT_EQ(utGetLE32(&file[2]), file.size());
}

// Every template of the dialog library parses, and names the controls its
// dialog procedure works with.
TEST(FrontendData, DialogTemplatesHoldTheirControls) {
  Library dialogs("tvdlgs.dll");
  struct Case {
    uint16_t id;
    std::set<uint16_t> controls;
  };
  const Case cases[] = {
      {217, {1020, 1024, 5, 1021, 1022, 1015, 3, 1025}},
      {110, {1000, 1002, 1003}},
      {126, {1018, 1019, 3, 4, 2}},
      {127, {1020, 1021, 2}},
      {128, {1001, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    std::vector<uint8_t> t = dialogs.get(RT_DIALOG, c.id);
    PfDlgHeader header;
    int at = pfDlgReadHeader(t.data(), (uint32_t)t.size(), &header);
    ASSERT_GT(at, 0);
    EXPECT_TRUE(header.style & DS_SETFONT);
    std::set<uint16_t> ids;
    for (int i = 0; i < header.count; i++) {
      PfDlgItem item;
      at = pfDlgReadItem(t.data(), (uint32_t)t.size(), (uint32_t)at, &item);
      ASSERT_GT(at, 0);
      EXPECT_NE(item.classAtom, 0);
      if (item.id != 0xFFFF) ids.insert(item.id);
      if (c.id == 217) {
        EXPECT_EQ(item.style & 0xF, 0xBu) << "menu buttons are owner-drawn";
      }
    }
    EXPECT_EQ(ids, c.controls);
  }
}

}  // namespace
