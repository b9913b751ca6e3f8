// The map in a view over the generated terrain: switching a view into and
// out of map mode, the zoom moving the camera node, the overlay's marks as
// drawn (through a recording painter), and picking a field by its place on
// the screen.
#include "core/console.h"
#include "core/matab.h"
#include "core/session_flags.h"
#include "render/color.h"
#include "render/device_fixture.h"
#include "render/pixel_format.h"
#include "render/render_port.h"
#include "scene/archives.h"
#include "scene/nodes.h"
#include "scene/scene.h"
#include "support/scratch_dir.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct Line {
  int32_t x0, y0, x1, y1;
  uint16_t pixel;
};
struct Text {
  int32_t x, y;
  std::string text;
  uint16_t pixel;
  int32_t size;
};
std::vector<Line> gLines;
std::vector<Text> gTexts;
std::vector<std::string> gConsole;

void recordLine(RenderPort*, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t pixel) {
  gLines.push_back({x0, y0, x1, y1, pixel});
}
void recordText(RenderPort*, int32_t x, int32_t y, const char* text, uint16_t pixel, int32_t size) {
  gTexts.push_back({x, y, text, pixel, size});
}
void recordConsole(int, const char* text) { gConsole.push_back(text); }
const MapPainter kRecorder = {recordLine, recordText};

const Text* findText(const std::string& text) {
  for (const Text& t : gTexts)
    if (t.text == text) return &t;
  return nullptr;
}
int32_t linesIn(uint16_t pixel) {
  return (int32_t)std::count_if(gLines.begin(), gLines.end(), [&](const Line& l) { return l.pixel == pixel; });
}

class MapView : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* f : {"tvawt3.trn", "tvawt3.TEX"})
      std::filesystem::copy_file(std::string(TV_GAME_DIR) + "/" + f, f);
    openDeviceDisplay(nullptr);
    grSetPixelMasks(0xF800, 0x07E0, 0x001F);  // 5:6:5, so that the table's colours differ
    ASSERT_EQ(obOpenArchives(TV_GAME_DIR "/def3d.trn", TV_GAME_DIR "/def3d.tex"), 1);
    ASSERT_EQ(maInit(2000), 1);
    ASSERT_EQ(coInit(), 1);
    ASSERT_EQ(obInit(), 1);
    ASSERT_EQ(vwInitScene(3, 12), 1);
    ASSERT_EQ(rnNewPort(0, 1280, 0, 0, 640, 480), 1);
    ASSERT_EQ(rnNewPort(1, 1280, 0, 0, 640, 480), 1);
    ASSERT_EQ(vwInitViewer(), 1);
    ASSERT_EQ(wdLoadField("tvawt3.trn", "tvawt3"), 0);
    mpInit();
    mpSetOptions(0, 0);
    gFlying = 0;
    gOwnCountry = 1;
    gMapVector[0] = gMapVector[1] = -1;
    gLines.clear(), gTexts.clear(), gConsole.clear();
    mpSetPainter(&kRecorder);
    apSetPrintSink(recordConsole);
    opened = true;
  }
  void TearDown() override {
    apSetPrintSink(nullptr);
    mpSetPainter(nullptr);
    gMapVector[0] = gMapVector[1] = -1;
    gOwnCountry = 0;
    if (!opened) return;
    mpShutdown();
    wdUnloadField();
    vwFreeViewer();
    vwFreeScene();
    obShutdown();
    obCloseArchives();
    coShutdown();
    maFree();
    closeDeviceDisplay();
  }
  // View 1 as a map centred on (x, z).
  void openAt(int32_t x, int32_t z) {
    WorldVector p = {x, gMapHeight, z};
    ASSERT_EQ(mpOpenInView(1, &p), 0);
    gLines.clear(), gTexts.clear();
  }
  void draw() { mpDrawOverlay(vwGetCamera(1)); }
  ScratchDir scratch;
  bool opened = false;
};

TEST_F(MapView, TheToggleSwitchesViewZeroIntoMapModeAndBack) {
  ASSERT_EQ(vwPlaceTowerView(0, 1), 0);
  const uint32_t before = vwGetViewFlags(0);
  EXPECT_EQ(mpToggle(), 0);
  EXPECT_EQ(gMapShown, 1);
  EXPECT_EQ(vwGetViewFlags(0), (uint32_t)CAM_MAP_FLAGS);
  SceneNode* node = mpViewNode(0);
  ASSERT_NE(node, nullptr);
  EXPECT_STREQ(node->name, "MAPV0");
  EXPECT_EQ(node->position.x, gObserverNode->position.x);
  EXPECT_EQ(node->position.z, gObserverNode->position.z);
  EXPECT_EQ(node->position.y, 48000000);
  ASSERT_NE(obOrientation(node), nullptr);
  EXPECT_EQ(obOrientation(node)->angles.pitch, (int16_t)0xC000) << "the camera node looks straight down";
  // The zoom moves the node and asks for the background again.
  vwSetViewFlag(0, CAM_MAP_REDRAW, 0);
  svSet(&gMapZoom, 2);
  EXPECT_EQ(node->position.y, 24000000);
  EXPECT_TRUE(vwGetViewFlags(0) & CAM_MAP_REDRAW);
  // The viewer moves: the node follows it every frame.
  gObserverNode->position.x += 500000;
  mpFollowViewer();
  EXPECT_EQ(node->position.x, gObserverNode->position.x);
  // Off again: the flags the view had (with the redraw request it was given).
  EXPECT_EQ(mpToggle(), 0);
  EXPECT_EQ(gMapShown, 0);
  EXPECT_EQ(vwGetViewFlags(0), before | CAM_MAP_REDRAW);
}

TEST_F(MapView, OpeningTwiceStillRestoresTheViewsOwnFlags) {
  const uint32_t before = vwGetViewFlags(1);
  openAt(0, 0);
  openAt(MP_SQUARE, 0);
  EXPECT_EQ(vwGetViewFlags(1), (uint32_t)CAM_MAP_FLAGS);
  // Another view than 0 is fixed to the node from above.
  EXPECT_EQ(vwGetCamera(1)->position.x, MP_SQUARE);
  EXPECT_EQ(vwGetCamera(1)->position.y, gMapHeight);
  mpCloseInView(1);
  EXPECT_EQ(vwGetViewFlags(1), before | CAM_MAP_REDRAW);
  mpCloseInView(1);  // not in map mode: nothing
  EXPECT_EQ(vwGetViewFlags(1), before | CAM_MAP_REDRAW);
  WorldVector p = {0, 0, 0};
  EXPECT_EQ(mpOpenInView(3, &p), -1);
  EXPECT_EQ(mpOpenInView(-1, &p), -1);
}

struct GridCase {
  int32_t zoom, labels;
};

// The grid: 4a squares a side for a = height / 20 miles, none from zoom 3;
// the square labelled 6,6 has its corner at the world origin.
TEST_F(MapView, GridSquaresAndTheirNumbers) {
  const GridCase kCases[] = {{1, 144}, {2, 16}, {3, 0}, {10, 0}};
  for (const GridCase& c : kCases) {
    svSet(&gMapZoom, c.zoom);
    openAt(0, 0);
    draw();
    const int32_t labels = (int32_t)std::count_if(gTexts.begin(), gTexts.end(), [](const Text& t) {
      return t.size == 12 && t.text.find(',') != std::string::npos;
    });
    EXPECT_EQ(labels, c.labels) << "zoom " << c.zoom;
    EXPECT_EQ(linesIn(coGetPixel(4)), 2 * c.labels) << "two edges a square, zoom " << c.zoom;
    if (c.labels) {
      const Text* origin = findText("6,6");
      ASSERT_NE(origin, nullptr);
      EXPECT_EQ(origin->x, 2);
      EXPECT_EQ(origin->y, 2);
      ASSERT_NE(findText("7,6"), nullptr);
      int32_t sx, sy;
      mpProjectMapPoint(vwGetCamera(1), gMapHeight, MP_SQUARE, 0, &sx, &sy);
      EXPECT_EQ(findText("7,6")->x, sx + 2) << "east of 6,6";
      EXPECT_EQ(findText("7,6")->y, 2);
      EXPECT_GT(findText("6,7")->y, 2) << "north is up";
    }
  }
}

TEST_F(MapView, FieldNumbersAtTheirTowers) {
  svSet(&gMapZoom, 1);
  SceneNode* tower = obFindNode("F01TW00");
  ASSERT_NE(tower, nullptr);
  openAt(tower->position.x, tower->position.z);
  draw();
  const Text* one = findText("1");
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->size, 14);
  EXPECT_LE(std::abs(one->x), 1);
  EXPECT_LE(std::abs(one->y), 1);
  EXPECT_EQ(one->pixel, coGetPixel(gCountryColor[gGroundObjects[wdGroundObjectIndex(tower)].country]));
  for (int32_t n = 2; n <= gFieldCount; n++) EXPECT_NE(findText(std::to_string(n)), nullptr) << "field " << n;
}

TEST_F(MapView, TheViewersMarkerAndTheArenasArrows) {
  ASSERT_EQ(vwPlaceTowerView(0, 1), 0);
  svSet(&gMapZoom, 5);
  openAt(gObserverNode->position.x, gObserverNode->position.z);
  gMapVector[0] = 0, gMapVector[1] = 90;
  draw();
  const uint16_t marker = coGetPixel(5), second = coGetPixel(9);
  ASSERT_GE(gLines.size(), 9u);
  // The marker right below the camera: its first stroke above the centre
  // (y - 4 to y - 12), nine strokes in all.
  const Line& first = gLines[0];
  EXPECT_EQ(first.x0, first.x1);
  EXPECT_EQ(first.y0 - first.y1, 8);
  EXPECT_LE(std::abs(first.x0), 1);
  EXPECT_EQ(linesIn(marker), 9 + 4);
  EXPECT_EQ(linesIn(second), 4);
  // The second arrow (90 degrees) first, 80 pixels long; the first (0) 60.
  const Line* shaft = nullptr;
  for (const Line& l : gLines)
    if (l.pixel == second) {
      shaft = &l;
      break;
    }
  ASSERT_NE(shaft, nullptr);
  EXPECT_NEAR(shaft->y1 - shaft->y0, 80, 1);
  EXPECT_NEAR(shaft->x1 - shaft->x0, 0, 1);
}

TEST_F(MapView, ContactsAsDotsOrCountsPerSquare) {
  svSet(&gMapZoom, 1);
  openAt(0, 0);
  for (int32_t i = 0; i < 3; i++) {
    WorldVector p = {1000000 + i * 100000, 100000, 1000000};
    mpStoreContact(i, &p, 0, 0, i == 2 ? 2 : 1, 0);
  }
  // No count option: three dots, two rows each on a 640-pixel port.
  draw();
  EXPECT_EQ(linesIn(coGetPixel(gCountryColor[1])) + linesIn(coGetPixel(gCountryColor[2])), 6);
  // Own country counted on the ground: one count of 2, the other a dot.
  mpSetOptions(0, MP_COUNT_OWN_GROUND);
  gLines.clear(), gTexts.clear();
  draw();
  const Text* two = findText("  2");
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(two->size, 10);
  int32_t sx, sy;
  mpProjectMapPoint(vwGetCamera(1), gMapHeight, 0, MP_SQUARE, &sx, &sy);
  EXPECT_EQ(two->x, 2);
  EXPECT_EQ(two->y, sy - 12);
  EXPECT_EQ(linesIn(coGetPixel(gCountryColor[2])), 2);
  // Both counted: counts and no dots at all.
  mpSetOptions(0, MP_COUNT_OWN_GROUND | MP_COUNT_OTHER_GROUND);
  gLines.clear(), gTexts.clear();
  draw();
  EXPECT_NE(findText("  1"), nullptr);
  EXPECT_EQ(linesIn(coGetPixel(gCountryColor[2])), 0);
  EXPECT_EQ(linesIn(coGetPixel(gCountryColor[1])), 0);
  // The flight's options do not apply on the ground.
  mpSetOptions(0, MP_COUNT_OWN_FLIGHT | MP_COUNT_OTHER_FLIGHT);
  gLines.clear(), gTexts.clear();
  draw();
  EXPECT_EQ(findText("  2"), nullptr);
  EXPECT_EQ(linesIn(coGetPixel(gCountryColor[1])), 4);
}

TEST_F(MapView, RadarRangeCircles) {
  ASSERT_GT(gRadarStationCount, 0);
  SceneNode* station = gRadarStations[0];
  const int32_t country = gGroundObjects[wdGroundObjectIndex(station)].country;
  svSet(&gMapZoom, 2);
  openAt(station->position.x, station->position.z);
  mpSetRadarRange(country, 50000);
  gOwnCountry = country;
  const uint16_t pixel = coGetPixel(gCountryColor[country]);
  // Ranges off on the ground: no circle; on, for own stations: 32 segments.
  mpSetOptions(0, MP_RANGES_FLIGHT | MP_RANGES_OWN);
  draw();
  const int32_t without = linesIn(pixel);
  mpSetOptions(0, MP_RANGES_GROUND | MP_RANGES_OWN);
  gLines.clear(), gTexts.clear();
  draw();
  EXPECT_EQ(linesIn(pixel) - without, 32);
  // The circle's radius: 50,000 feet at this height.
  const int32_t r = mpProjectMapLength(vwGetCamera(1), gMapHeight, 50000);
  EXPECT_GT(r, 10);
  int32_t far = 0;
  for (const Line& l : gLines)
    if (l.pixel == pixel) far = std::max(far, std::abs(l.x0));
  EXPECT_NEAR(far, r, 2);
  // Only other countries' stations: none.
  mpSetOptions(0, MP_RANGES_GROUND | MP_RANGES_OTHER);
  gLines.clear(), gTexts.clear();
  draw();
  EXPECT_EQ(linesIn(pixel), without);
}

TEST_F(MapView, PickingAFieldByItsPlaceOnTheMap) {
  svSet(&gMapZoom, 1);
  SceneNode* two = obFindNode("F02E000");
  ASSERT_NE(two, nullptr);
  openAt(two->position.x, two->position.z);
  // The spawn point of field 2 lies at the centre of the port: a click
  // there, or a few pixels off, picks it.
  EXPECT_EQ(mpPickField(1, 320, 240), 1);
  EXPECT_EQ(mpPickField(1, 326, 236), 1);
  // Far from any field still picks the nearest one on the map.
  EXPECT_GE(mpPickField(1, 0, 0), 0);
  // A view without a port says so.
  EXPECT_EQ(mpPickField(2, 10, 10), -1);
  ASSERT_FALSE(gConsole.empty());
  EXPECT_NE(gConsole.back().find("Null port for selector 2"), std::string::npos);
}

}  // namespace
