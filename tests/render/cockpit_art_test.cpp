// The cockpit art file from the data kit's compiler through the program's
// reader: the round trip, the fallbacks, the panel picture laid over the
// screen, and damaged files refused with a console line.
#include "cockpit_fixture.h"

#include "render/display_state.h"
#include "render/texture_panel.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace {

// Scrambled blocks of a file in memory: read, changed, written back.
struct ArtBytes {
  std::vector<uint8_t> f;

  static void flip(uint8_t* p, size_t n) {
    for (size_t i = 0; i < n; i++) p[i] = (uint8_t)((uint8_t)(n - 1) - p[i]);
  }
  uint32_t get(size_t at) const {
    return (uint32_t)f[at] | (uint32_t)f[at + 1] << 8 | (uint32_t)f[at + 2] << 16 | (uint32_t)f[at + 3] << 24;
  }
  void put(size_t at, uint32_t v) {
    for (int i = 0; i < 4; i++) f[at + i] = (uint8_t)(v >> (8 * i));
  }
  // Word k of a scrambled block at `at`, `n` bytes long.
  uint32_t blockWord(size_t at, size_t n, size_t k) {
    flip(&f[at], n);
    uint32_t v = get(at + 4 * k);
    flip(&f[at], n);
    return v;
  }
  void setBlockWord(size_t at, size_t n, size_t k, uint32_t v) {
    flip(&f[at], n);
    put(at + 4 * k, v);
    flip(&f[at], n);
  }
  uint32_t dir(size_t k) { return blockWord(8, 24, k); }
  void setDir(size_t k, uint32_t v) { setBlockWord(8, 24, k, v); }
  uint32_t sectionAt(int s) { return blockWord(dir(2), 772, 1 + (size_t)s); }
  void setSectionAt(int s, uint32_t v) { setBlockWord(dir(2), 772, 1 + (size_t)s, v); }
  uint32_t listAt(int s) { return blockWord(dir(2), 772, 129 + (size_t)s); }
  uint32_t imageAt(size_t i) { return blockWord(dir(4), dir(5), 2 + i); }
  // A new section at the end: its header (coded byte by byte) and pixel code.
  uint32_t appendSection(const std::vector<uint8_t>& header, const std::vector<uint8_t>& pixels) {
    std::vector<uint8_t> code;
    for (uint8_t b : header) {
      if (b >= 0xC0) code.push_back(0xC1);
      code.push_back(b);
    }
    uint32_t at = (uint32_t)f.size();
    f.resize(f.size() + 8);
    put(at, (uint32_t)code.size());
    put(at + 4, (uint32_t)pixels.size());
    f.insert(f.end(), code.begin(), code.end());
    f.insert(f.end(), pixels.begin(), pixels.end());
    return at;
  }
};

// A decoded panel header: the five words, the palette (the key at 255) and the ranges.
std::vector<uint8_t> panelHeader(const std::vector<std::array<int32_t, 3>>& ranges, int32_t count = -1) {
  std::vector<uint8_t> h(20 + 768 + 12 * ranges.size(), 0);
  int32_t n = count < 0 ? (int32_t)ranges.size() : count;
  memcpy(&h[16], &n, 4);
  h[20 + 3 * 255] = 255, h[20 + 3 * 255 + 2] = 255;
  for (size_t r = 0; r < ranges.size(); r++) memcpy(&h[20 + 768 + 12 * r], ranges[r].data(), 12);
  return h;
}

// n ranges of ten pixels each, one after another, the one at `bad` (if any)
// running off the bottom of a 640 x 480 screen.
std::vector<std::array<int32_t, 3>> tenPixelRanges(int32_t n, int32_t bad = -1) {
  std::vector<std::array<int32_t, 3>> ranges;
  for (int32_t r = 0; r < n; r++) ranges.push_back({10 * r, 10 * r + 9, 0});
  if (bad >= 0) ranges[(size_t)bad] = {640 * 480 - 2, 640 * 480, 0};
  return ranges;
}

class CockpitArtTest : public CockpitTest {
 protected:
  void SetUp() override {
    CockpitTest::SetUp();
    compile(kTestArt);
    art_.f = readBytes("cockpits/TESTA1.VEW");
    ASSERT_GT(art_.f.size(), 1000u);
  }
  // Writes the changed TESTA art and loads it.
  void loadChanged() {
    writeBytes("cockpits/TESTA1.VEW", art_.f);
    ckLoadArt("TESTA");
  }
  ArtBytes art_;
};

TEST(CockpitRle, CodesDecodeAsRunsAndLiteralsWithinTheOutput) {
  struct Case {
    std::vector<uint8_t> code;
    int32_t room;
    std::vector<uint8_t> out;
  };
  const Case cases[] = {
      {{0xC3, 0x41}, 16, {0x41, 0x41, 0x41}},
      {{0xC0, 0x41}, 16, {}},
      {{0x3F}, 16, {0x3F}},
      {{0xC1, 0xC5, 0x07}, 16, {0xC5, 0x07}},
      {{0xFF, 0x41}, 5, {0x41, 0x41, 0x41, 0x41, 0x41}},  // never past the output
      {{0x01, 0xC5}, 16, {0x01}},                         // a run cut short
      // Literals in blocks of eight: bytes with one top bit set are literals,
      // a run code anywhere in the block ends it, and the output's end holds.
      {{0x80, 0xBF, 0x40, 0x7F, 0x00, 0x3F, 0xA5, 0x5A, 0x81}, 16, {0x80, 0xBF, 0x40, 0x7F, 0x00, 0x3F, 0xA5, 0x5A, 0x81}},
      {{1, 2, 3, 4, 5, 6, 7, 0xC2, 9}, 16, {1, 2, 3, 4, 5, 6, 7, 9, 9}},
      {{0xC2, 9, 1, 2, 3, 4, 5, 6, 7, 8}, 16, {9, 9, 1, 2, 3, 4, 5, 6, 7, 8}},
      {{1, 2, 3, 4, 5, 6, 7, 8, 0xC3, 0x55}, 16, {1, 2, 3, 4, 5, 6, 7, 8, 0x55, 0x55, 0x55}},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 8, {1, 2, 3, 4, 5, 6, 7, 8}},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 9, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {{1, 2, 3, 4, 5, 6, 7, 8}, 7, {1, 2, 3, 4, 5, 6, 7}},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9}, 8, {1, 2, 3, 4, 5, 6, 7, 8}},
      {{0xC1, 0x10, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0xC2, 0x20}, 12, {0x10, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0x20, 0x20}},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> out((size_t)c.room + 1, 0xEE);
    int32_t n = ckDecodeRle(out.data(), c.room, c.code.data(), (int32_t)c.code.size());
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + n), c.out);
    EXPECT_EQ(out[(size_t)c.room], 0xEE);
  }
}

// The code read one byte at a time, as the format describes it.
std::vector<uint8_t> plainDecode(const std::vector<uint8_t>& code, size_t room) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i < code.size() && out.size() < room;) {
    uint8_t b = code[i++];
    if (b < 0xC0) {
      out.push_back(b);
    } else if (i < code.size()) {
      for (int n = b & 0x3F; n > 0 && out.size() < room; n--) out.push_back(code[i]);
      i++;
    }
  }
  return out;
}

TEST(CockpitRle, ADecodeInPiecesGivesWhatOneDecodeGives) {
  // Long and short literal stretches, runs of every length (0 and 63
  // included), a run code at the very end; cut at every point, in runs too.
  std::vector<uint8_t> code;
  uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (uint8_t)(seed >> 16); };
  for (int stretch = 0; stretch < 40; stretch++) {
    int literals = stretch % 5 == 0 ? 20 + stretch : stretch % 4;
    for (int k = 0; k < literals; k++) code.push_back((uint8_t)(next() % 0xC0));
    code.push_back((uint8_t)(0xC0 | (stretch * 13 % 64)));
    code.push_back(next());
  }
  code.push_back(0xC5);
  for (size_t room : {code.size() / 2, code.size() * 4}) {
    std::vector<uint8_t> want = plainDecode(code, room);
    std::vector<uint8_t> whole(room + 1, 0xEE);
    ASSERT_EQ(ckDecodeRle(whole.data(), (int32_t)room, code.data(), (int32_t)code.size()), (int32_t)want.size());
    EXPECT_TRUE(std::equal(want.begin(), want.end(), whole.begin()));
    EXPECT_EQ(whole[want.size()], 0xEE) << "nothing is written past what was decoded";
    // The loose decode gives the same bytes, and writes nothing past the room.
    std::vector<uint8_t> loose(room + 1, 0xEE);
    CkRleCursor all = ckRleCursor(code.data(), (int32_t)code.size());
    ASSERT_EQ(ckRleDecodeLoose(&all, loose.data(), (int32_t)room), (int32_t)want.size());
    EXPECT_TRUE(std::equal(want.begin(), want.end(), loose.begin()));
    EXPECT_EQ(loose[room], 0xEE);
    for (size_t cut = 0; cut <= want.size(); cut++) {
      std::vector<uint8_t> out(room + 1, 0xEE);
      CkRleCursor cursor = ckRleCursor(code.data(), (int32_t)code.size());
      int32_t first = ckRleDecode(&cursor, out.data(), (int32_t)cut);
      int32_t second = ckRleDecode(&cursor, out.data() + first, (int32_t)(room - (size_t)first));
      ASSERT_EQ(first, (int32_t)cut);
      ASSERT_EQ((size_t)(first + second), want.size()) << "cut at " << cut;
      ASSERT_TRUE(std::equal(want.begin(), want.end(), out.begin())) << "cut at " << cut;
    }
  }
}

TEST_F(CockpitTest, TheEmptyPanelImageCoversNothing) {
  struct Case {
    int32_t width, height, ranges;
  };
  for (Case c : {Case{640, 480, 5}, Case{1024, 768, 13}}) {
    ckShutdown();
    gDisplay.width = c.width, gDisplay.height = c.height;
    ckInit();
    EXPECT_FALSE(ckHasPanelImage());
    const PanelImage* e = gCkArt.current;
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->file, -1);
    ASSERT_EQ(e->rangeCount, c.ranges);
    for (int32_t r = 0; r < c.ranges; r++) EXPECT_GT(e->ranges[r][0], e->ranges[r][1]) << r;
    EXPECT_EQ(e->ranges[c.ranges - 1][0], 2147483647);
  }
  gDisplay.width = 640, gDisplay.height = 480;
}

TEST_F(CockpitArtTest, TheCompiledArtReadsBackAsItsDumpSays) {
  ToolRun dump = runTool(TVCOCKPIT, "dump cockpits/TESTA1.VEW");
  ASSERT_EQ(dump.status, 0) << dump.err;
  EXPECT_NE(dump.out.find("name TESTA1\n"), std::string::npos);
  EXPECT_NE(dump.out.find("image 0 30x5 pivot 0,2 transparent 0\n"), std::string::npos);
  EXPECT_NE(dump.out.find("image 1 200x20 pivot 0,0 transparent 0\n"), std::string::npos);

  ckLoadArt("TESTA");
  EXPECT_STREQ(ckLoadedArt(), "TESTA");
  EXPECT_TRUE(lines().empty());
  for (int s : {0, 4, 32}) EXPECT_TRUE(ckHasViewSection(s)) << s;
  for (int s : {1, 2, 16, 36}) EXPECT_FALSE(ckHasViewSection(s)) << s;
  EXPECT_EQ(gCkArt.imageCount, 2);
  EXPECT_TRUE(ckHasPanelImage());

  // Each record the reader loads is the line the dump prints for it.
  ASSERT_EQ(ckLoadInstruments(0), 4);
  std::istringstream listing(dump.out);
  std::string line;
  std::vector<std::string> printedRecords;
  while (std::getline(listing, line))
    if (line.rfind("  type ", 0) == 0) printedRecords.push_back(line);
  ASSERT_GE(printedRecords.size(), 4u);
  for (int32_t i = 0; i < 4; i++) {
    const int32_t* w = gCkInst.records[i].w;
    char text[160];
    snprintf(text, sizeof text, "  type %d gauge %d at %d,%d %d,%d in %d..%d out %d..%d", w[0], w[1], w[2], w[3],
             w[4], w[5], w[6], w[7], w[8], w[9]);
    EXPECT_EQ(printedRecords[(size_t)i].rfind(text, 0), 0u) << printedRecords[(size_t)i];
  }
  // The description's numbers: the airspeed needle at 70, 350 reading gauge
  // 13 over 0..500 mph onto 0..320 degrees with image 0.
  EXPECT_EQ(printedRecords[0], "  type 0 gauge 13 at 70,350 99,349 in 0..500 out 0..320 looks @0");
  EXPECT_EQ(printedRecords[1], "  type 5 gauge 20 at 373,426 386,413 in 0..1 out 0..1 looks #401010 #20E020");
}

TEST_F(CockpitArtTest, TheUploadedPanelIsThePictureAtItsOpaquePixels) {
  ckLoadArt("TESTA");
  const uint8_t* screen = ckPanelPicture();
  ASSERT_NE(screen, nullptr);
  const PanelImage* p = gCkArt.current;
  // Above the coaming the 3D view shows through; the panel fills the bottom.
  EXPECT_EQ(p->palette[screen[100 * 640 + 320]][0], 255);
  EXPECT_EQ(p->palette[screen[100 * 640 + 320]][2], 255);
  int32_t opaque = 0;
  for (int32_t i = 0; i < 640 * 480; i++) opaque += !(p->palette[screen[i]][0] == 255 && p->palette[screen[i]][2] == 255 && p->palette[screen[i]][1] == 0);
  // Every range's pixels are opaque and nothing else is.
  int32_t covered = 0;
  for (int32_t r = 0; r < p->rangeCount; r++) covered += p->ranges[r][1] - p->ranges[r][0] + 1;
  EXPECT_EQ(opaque, covered);
  EXPECT_GT(covered, 640 * 180);
  // The panel colour of the description's default at the bottom left.
  const uint8_t* c = p->palette[screen[470 * 640 + 5]];
  EXPECT_EQ((c[0] << 16) | (c[1] << 8) | c[2], 0x404040);
  // And the tiles took it.
  int32_t tiles = 0;
  rnPanelTiles(&tiles);
  EXPECT_EQ(tiles, RN_PANEL_TILES_640);
  pfRecordClear();
  rnDrawPanel();
  EXPECT_EQ(entries(PF_REC_DRAW).size(), (size_t)RN_PANEL_TILES_640);
}

// Screen positions are y x width + x at either size: points of the compiled
// panel land where the description put them (positions of a 640 x 480
// screen, scaled by 1.6 at 1024 x 768).
TEST_F(CockpitArtTest, RangesPlaceThePanelAtBothScreenSizes) {
  struct Point {
    int32_t x, y;
    uint32_t rgb;  // 0xFF00FF: the 3D view shows through
  };
  const Point points[] = {{5, 470, 0x404040}, {320, 150, 0xFF00FF}, {320, 5, 0x202020},
                          {2, 150, 0x202020}, {636, 150, 0x202020}, {320, 298, 0x202020}};
  for (int32_t width : {640, 1024}) {
    SCOPED_TRACE(width);
    ckShutdown();
    gDisplay.width = width, gDisplay.height = width * 3 / 4;
    ckInit();
    ckLoadArt("TESTA");
    ASSERT_STREQ(ckLoadedArt(), "TESTA");
    const uint8_t* screen = ckPanelPicture();
    ASSERT_NE(screen, nullptr);
    const PanelImage* p = gCkArt.current;
    for (const Point& pt : points) {
      int32_t x = pt.x * width / 640, y = pt.y * width / 640;
      const uint8_t* c = p->palette[screen[y * width + x]];
      EXPECT_EQ((uint32_t)(c[0] << 16 | c[1] << 8 | c[2]), pt.rgb) << pt.x << "," << pt.y;
    }
  }
  ckShutdown();
  gDisplay.width = 640, gDisplay.height = 480;
  ckInit();
}

// The map, the outside view and the landing view hide the panel: its tiles
// stay loaded but none is drawn until it is shown again.
TEST_F(CockpitArtTest, AHiddenPanelIsNotDrawn) {
  ckLoadArt("TESTA");
  pfRecordClear();
  rnDrawPanel();
  EXPECT_EQ(entries(PF_REC_DRAW).size(), (size_t)RN_PANEL_TILES_640);
  ckHidePanel();
  pfRecordClear();
  rnDrawPanel();
  EXPECT_TRUE(entries(PF_REC_DRAW).empty()) << "the hidden panel is still drawn";
  ckShowPanel();
  pfRecordClear();
  rnDrawPanel();
  EXPECT_EQ(entries(PF_REC_DRAW).size(), (size_t)RN_PANEL_TILES_640);
}

TEST_F(CockpitArtTest, ThePanelTilesAreSentAgainAfterALostDisplay) {
  ckLoadArt("TESTA");
  pfRecordClear();
  rnDrawPanel();
  size_t first = entries(PF_REC_UPLOAD).size();
  EXPECT_GT(first, 0u);
  pfRecordClear();
  rnDrawPanel();
  EXPECT_TRUE(entries(PF_REC_UPLOAD).empty());
  pfLoseSurfaces();
  pfRecordClear();
  rnDrawPanel();
  EXPECT_EQ(entries(PF_REC_UPLOAD).size(), first);
}

TEST_F(CockpitArtTest, MissingAndOutOfDateArtFallsBackToTheF6F5) {
  ckLoadArt("NOSUCH");
  EXPECT_TRUE(printed("\nYou have not yet downloaded the art file NOSUCH"));
  EXPECT_TRUE(printed("\nUsing the F6F-5 art instead"));
  EXPECT_STREQ(ckLoadedArt(), "F6F5");

  lines().clear();
  art_.f[0] = 2;
  loadChanged();
  EXPECT_TRUE(printed("\nArt file TESTA is out of date, please download latest version"));
  EXPECT_TRUE(printed("\nUsing the F6F-5 art instead"));
  EXPECT_STREQ(ckLoadedArt(), "F6F5");

  // The art already loaded is not read again.
  lines().clear();
  ckLoadArt("F6F5");
  EXPECT_TRUE(lines().empty());
}

TEST_F(CockpitArtTest, ANameThatDoesNotMatchEndsTheProgram) {
  writeBytes("cockpits/TESTB1.VEW", art_.f);
  apSetBoxSink([](const char* text, const char*, int) {
    fprintf(stderr, "box: %s\n", text);
    return 1;
  });
  EXPECT_EXIT(ckLoadArt("TESTB"), ::testing::ExitedWithCode(255), "box: You can not switch art files ");
  apSetBoxSink(nullptr);
}

TEST_F(CockpitArtTest, NamesThatAreNotPlainFileNamesAreMissingArt) {
  for (const char* name : {"../TESTA", "TES/TA", "", "A_NAME_OF_SIXTEEN"}) {
    EXPECT_EQ(ckArtFileExists(name), 0) << name;
  }
  EXPECT_EQ(ckArtFileExists("testa"), 1);  // names are upper-cased
}

// Each fault is refused before anything of the file is used: a console line
// says so and the F6F5 art is used instead.
TEST_F(CockpitArtTest, DamagedArtIsRefusedWithAConsoleLine) {
  struct Fault {
    const char* what;
    void (*spoil)(ArtBytes& a);
  };
  const Fault faults[] = {
      {"name block longer than 16", [](ArtBytes& a) { a.setDir(1, 17); }},
      {"name block outside the file", [](ArtBytes& a) { a.setDir(0, 0xFFFFFFF0u); }},
      {"directory not 24 bytes", [](ArtBytes& a) { a.put(4, 2000000000u); }},
      {"view table of another length", [](ArtBytes& a) { a.setDir(3, 771); }},
      {"section outside the file", [](ArtBytes& a) { a.setSectionAt(4, (uint32_t)a.f.size() - 4); }},
      {"header code longer than the file", [](ArtBytes& a) { a.put(a.sectionAt(0), 0x7FFFFFF0u); }},
      {"pixel code longer than the file", [](ArtBytes& a) { a.put(a.sectionAt(0) + 4, 0xFFFFFFF0u); }},
      {"more ranges than the header holds",
       [](ArtBytes& a) { a.setSectionAt(0, a.appendSection(panelHeader({{0, 9, 0}}, 5000), {0xC5, 1})); }},
      {"range off the screen",
       [](ArtBytes& a) { a.setSectionAt(0, a.appendSection(panelHeader({{640 * 480 - 2, 640 * 480, 0}}), {0xC3, 1})); }},
      {"range with a negative start",
       [](ArtBytes& a) { a.setSectionAt(0, a.appendSection(panelHeader({{-5, 3, 0}}), {0xC9, 1})); }},
      {"range code past the pixel code",
       [](ArtBytes& a) { a.setSectionAt(0, a.appendSection(panelHeader({{0, 9, 7}}), {0xCA, 1})); }},
      {"range 250 of 300 off the screen",
       [](ArtBytes& a) { a.setSectionAt(0, a.appendSection(panelHeader(tenPixelRanges(300, 250)), {0xC5, 1})); }},
      {"300 ranges counted, 290 there",
       [](ArtBytes& a) { a.setSectionAt(0, a.appendSection(panelHeader(tenPixelRanges(290), 300), {0xC5, 1})); }},
      {"header too short", [](ArtBytes& a) { a.setSectionAt(0, a.appendSection(std::vector<uint8_t>(100, 0), {})); }},
      {"61 instruments", [](ArtBytes& a) { a.put(a.listAt(0), 61); }},
      {"gauge index 99", [](ArtBytes& a) { a.put(a.listAt(0) + 4 + 4, 99); }},
      {"gauge index -1", [](ArtBytes& a) { a.put(a.listAt(0) + 4 + 4, 0xFFFFFFFFu); }},
      {"instrument type 16", [](ArtBytes& a) { a.put(a.listAt(0) + 4, 16); }},
      {"instrument a million pixels down", [](ArtBytes& a) { a.put(a.listAt(0) + 4 + 4 * CK_W_Y1, 1000000); }},
      {"image number past the table", [](ArtBytes& a) { a.put(a.listAt(0) + 4 + 40, 0x01000002u); }},
      {"instrument list past the file", [](ArtBytes& a) { a.f.resize(a.listAt(0) + 100); }},
      {"65 images", [](ArtBytes& a) { a.setBlockWord(a.dir(4), a.dir(5), 1, 65); }},
      {"image table longer than 64 images", [](ArtBytes& a) { a.setDir(5, 8 + 4 * 65); }},
      {"image block past the file", [](ArtBytes& a) { a.setBlockWord(a.dir(4), a.dir(5), 0, 0x7FFFFFFFu); }},
      {"image offset before the block", [](ArtBytes& a) { a.setBlockWord(a.dir(4), a.dir(5), 3, 4); }},
      {"image 0 pixels wide", [](ArtBytes& a) { a.put(a.imageAt(0) + 16, 0); }},
      {"image wider than a page", [](ArtBytes& a) { a.put(a.imageAt(1) + 16, 300); }},
      {"image taller than its record", [](ArtBytes& a) { a.put(a.imageAt(1) + 20, 256); }},
      {"image pivot outside it", [](ArtBytes& a) { a.put(a.imageAt(0) + 4, 0x80000000u); }},
  };
  const std::vector<uint8_t> good = art_.f;
  for (const Fault& fault : faults) {
    SCOPED_TRACE(fault.what);
    ckShutdown();
    ckInit();
    lines().clear();
    art_.f = good;
    fault.spoil(art_);
    loadChanged();
    EXPECT_TRUE(printed("\nArt file TESTA is damaged: "));
    EXPECT_TRUE(printed("\nUsing the F6F-5 art instead"));
    EXPECT_STREQ(ckLoadedArt(), "F6F5");
    EXPECT_TRUE(ckHasPanelImage());
  }
}

TEST_F(CockpitArtTest, APanelOfManyRangesIsTakenWhole) {
  art_.setSectionAt(0, art_.appendSection(panelHeader(tenPixelRanges(300)), {0xC5, 1}));
  loadChanged();
  EXPECT_STREQ(ckLoadedArt(), "TESTA");
  ASSERT_TRUE(ckHasPanelImage());
  const PanelImage* p = gCkArt.current;
  ASSERT_EQ(p->rangeCount, 300);
  for (int32_t r = 0; r < 300; r++) EXPECT_EQ(p->ranges[r][1], 10 * r + 9) << r;
}

TEST_F(CockpitArtTest, AHeaderCodeThatDecodesPastTheBufferStopsAtItsEnd) {
  // 1,100 runs of 63 zero bytes: 69,300 bytes for a 64,000-byte buffer. The
  // header is then all zeros: no ranges, which is a panel of nothing.
  std::vector<uint8_t> code;
  for (int i = 0; i < 1100; i++) code.push_back(0xFF), code.push_back(0);
  uint32_t at = (uint32_t)art_.f.size();
  art_.f.resize(at + 8);
  art_.put(at, (uint32_t)code.size());
  art_.put(at + 4, 0);
  art_.f.insert(art_.f.end(), code.begin(), code.end());
  art_.setSectionAt(0, at);
  loadChanged();
  EXPECT_STREQ(ckLoadedArt(), "TESTA");
  EXPECT_EQ(gCkArt.current->rangeCount, 0);
}

TEST_F(CockpitArtTest, DamagedFallbackArtLeavesTheCockpitWithoutArt) {
  std::vector<uint8_t> bytes = art_.f;
  ArtBytes a{bytes};
  a.setDir(1, 40);
  writeBytes("cockpits/F6F51.VEW", a.f);
  ckLoadArt("NOSUCH");
  EXPECT_TRUE(printed("\nArt file F6F5 is damaged: "));
  EXPECT_STREQ(ckLoadedArt(), "");
  EXPECT_FALSE(ckHasPanelImage());
  EXPECT_FALSE(ckHasViewSection(0));
}

}  // namespace
