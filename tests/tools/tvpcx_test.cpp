// tvpcx: PGM and PPM pictures into PCX files the program reads back.
#include "render/image.h"
#include "core/alloc.h"
#include "support/child_log.h"
#include "support/scratch_dir.h"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

// Turns small PGM and PPM pictures, written byte by byte into a scratch folder, into PCX files by
// running tvpcx, and reads the results back with the program's own bmReadPcxFile. The tests
// compare size, pixels and palette, and for input that must be refused check that no PCX file
// appears. The size limits are tried both through the tool and directly on bmWritePcx. Only the
// exit status comes back from a run; what the tool printed goes to the child log.
int tvpcx(const std::string& args) {
  std::string cmd = std::string("'") + TVPCX + "' " + args;
  int rc = std::system((cmd + " >out.txt 2>err.txt").c_str());
  int status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  childLogKeep(cmd, status, childLogRead("out.txt"), childLogRead("err.txt"));
  return status;
}

// The length comes from the string, so zero bytes are written too. The function returns nothing
// because ASSERT_NE leaves it with a plain return; the calling test goes on.
void writeBytes(const char* name, const std::string& bytes) {
  FILE* f = fopen(name, "wb");
  ASSERT_NE(f, nullptr);
  fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
}

struct Picture {
  int32_t width = 0, height = 0;
  std::vector<uint8_t> pixels;
  BmColor palette[BM_PALETTE_COLORS] = {};
};

// Reads a PCX file back the way the program does; false when it cannot.
bool readBack(const char* name, Picture* out) {
  uint8_t* px = bmReadPcxFile(name, out->palette, &out->width, &out->height);
  if (!px) return false;
  // The pixels are copied so that the reader's buffer can be freed here. The size used is the one
  // the reader reported, which may be wider than the picture written.
  out->pixels.assign(px, px + out->width * out->height);
  utFree(px);
  return true;
}

}  // namespace

TEST(Tvpcx, GreyPictureKeepsItsLevels) {
  ScratchDir scratch;
  // The pixels are a separate string with its length given, since the first of the six is a zero
  // byte.
  writeBytes("map.pgm", std::string("P5\n# terrain\n3 2\n255\n") + std::string("\x00\x10\xff\x01\x02\x03", 6));
  ASSERT_EQ(tvpcx("map.pgm map.pcx"), 0);
  Picture pic;
  ASSERT_TRUE(readBack("map.pcx", &pic));
  EXPECT_EQ(pic.width, 4);  // rows come back rounded to an even length
  EXPECT_EQ(pic.height, 2);
  // The rows 00 10 FF and 01 02 03 each gain one zero at the end to reach the even length of 4.
  EXPECT_EQ(pic.pixels, (std::vector<uint8_t>{0, 0x10, 0xFF, 0, 1, 2, 3, 0}));
  // Palette parts are 16 bits wide with the 8-bit level in the upper byte, so grey 0x10 reads as
  // 0x1000.
  EXPECT_EQ(pic.palette[0x10].green, 0x1000);
}

TEST(Tvpcx, ColourPictureGetsAPalette) {
  ScratchDir scratch;
  writeBytes("keys.ppm", std::string("P6 2 1 255\n") + std::string("\xff\x00\x00\x00\x00\xff", 6));
  ASSERT_EQ(tvpcx("keys.ppm keys.pcx"), 0);
  Picture pic;
  ASSERT_TRUE(readBack("keys.pcx", &pic));
  // Colours take palette places in the order they first appear: red gets 0 and blue gets 1.
  EXPECT_EQ(pic.pixels[0], 0);
  EXPECT_EQ(pic.pixels[1], 1);
  EXPECT_EQ(pic.palette[0].red, 0xFF00);
  EXPECT_EQ(pic.palette[1].blue, 0xFF00);
  EXPECT_EQ(pic.palette[1].red, 0);
}

TEST(Tvpcx, RefusesWhatItCannotWrite) {
  ScratchDir scratch;
  EXPECT_EQ(tvpcx("--help"), 0);
  EXPECT_NE(tvpcx(""), 0);
  EXPECT_NE(tvpcx("missing.pgm out.pcx"), 0);
  // A 4 by 4 picture needs 16 bytes of pixels and only two follow.
  writeBytes("short.pgm", "P5 4 4 255\n\x01\x02");
  EXPECT_NE(tvpcx("short.pgm out.pcx"), 0);
  writeBytes("deep.pgm", "P5 1 1 65535\n\x01\x02");
  EXPECT_NE(tvpcx("deep.pgm out.pcx"), 0);
  std::string many = "P6 257 1 255\n";
  // The count is spread over two colour parts so that all 257 pixels differ: 256 becomes (0, 1,
  // 0), not (0, 0, 0) again. That is one colour more than an 8-bit pixel can number.
  for (int i = 0; i < 257; i++) many += std::string{(char)i, (char)(i >> 8), 0};
  writeBytes("many.ppm", many);
  EXPECT_NE(tvpcx("many.ppm out.pcx"), 0);
  EXPECT_EQ(fopen("out.pcx", "rb"), nullptr);
}

// The reader takes a PCX picture's extents as signed 16-bit numbers, so
// nothing wider or higher than 32,768 pixels is written.
TEST(Tvpcx, RefusesPicturesTheReaderCannotTake) {
  ScratchDir scratch;
  struct {
    int width, height;
    bool written;
  } cases[] = {{32768, 1, true}, {1, 32768, true}, {32769, 1, false}, {1, 32769, false}, {65535, 1, false}};
  for (const auto& c : cases) {
    std::string name = std::to_string(c.width) + "x" + std::to_string(c.height);
    std::string header = "P5 " + std::to_string(c.width) + " " + std::to_string(c.height) + " 255\n";
    writeBytes("in.pgm", header + std::string((size_t)c.width * c.height, '\x07'));
    // Without this, a refused case would read back the picture left by the case before it.
    std::remove("out.pcx");
    EXPECT_EQ(tvpcx("in.pgm out.pcx"), c.written ? 0 : 1) << name;
    Picture pic;
    EXPECT_EQ(readBack("out.pcx", &pic), c.written) << name;
    // Only the height is compared, because a width of 1 comes back rounded to 2.
    if (c.written) {
      EXPECT_EQ(pic.height, c.height) << name;
    }
    // The writer itself refuses such a size too.
    std::vector<uint8_t> pixels((size_t)c.width * c.height, 7);
    BmColor palette[BM_PALETTE_COLORS] = {};
    EXPECT_EQ(bmWritePcx("direct.pcx", pixels.data(), c.width, c.height, palette), c.written ? 1 : 0) << name;
  }
}
