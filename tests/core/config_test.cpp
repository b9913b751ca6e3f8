/*
 * Runs the readers and writers of the settings files on real files, in a scratch folder made anew
 * for each test or case. A test writes a small text and reads it into a record, or writes a record
 * and then inspects the text or reads it back. Paths are relative, so the ScratchDir has to come
 * before anything that touches a file. Tests that lower a process limit do so in a child, and
 * tests that save a password choose the key file first, because sealing depends on it. The console
 * font size is kept between reads until cfReset.
 */
#include "core/config.h"
#include "render/color_config.h"

#include "platform/os/pf_secret.h"
#include "core/log.h"
#include "support/in_child.h"
#include "support/scratch_dir.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace fs = std::filesystem;

// Binary mode keeps "\n" and "\r\n" exactly as the test gives them. The stream is a temporary, so
// the file is flushed and closed before the function returns and the reader under test sees all of
// it.
static void writeText(const std::string& path, const std::string& text) {
  fs::path p(path);
  if (p.has_parent_path()) fs::create_directories(p.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Gives an empty string for a file that cannot be opened, just as for an empty one.
static std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Lowers the limit of open files so that only n more can be opened: the
// next n opens work, the one after fails.
static void withDescriptorsLeft(int n) {
  // dup takes the lowest free descriptor, which shows where the next open will land. The limit is
  // one above the highest number allowed: with 5 free and n = 1 it becomes 6, so 5 can be opened
  // and 6 cannot. The hard limit falls too, and an ordinary process cannot raise it again, which
  // is why the callers do this in a child.
  int lowest = dup(0);
  close(lowest);
  rlimit limit = {(rlim_t)(lowest + n), (rlim_t)(lowest + n)};
  setrlimit(RLIMIT_NOFILE, &limit);
}

static LoginConfig loginOf(const char* userName, const char* password) {
  // Zeroing the whole record gives the bytes behind the terminators a known value; the round trip
  // test compares them with memcmp.
  LoginConfig login{};
  snprintf(login.userName, sizeof login.userName, "%s", userName);
  snprintf(login.password, sizeof login.password, "%s", password);
  return login;
}

// ---------------------------------------------------------------- defaults

TEST(ConfigDefaults, MissingFilesGiveTheBuiltInValues) {
  ScratchDir scratch;
  NetConfig net;
  EXPECT_EQ(cfReadNet(&net), 0);
  EXPECT_EQ(net.connectionType, 1);
  EXPECT_EQ(net.numbers[0], 4);
  EXPECT_EQ(net.numbers[1], 9600);
  EXPECT_EQ(net.mode, 1);
  // The built-in host is only required not to be empty, so it can change without breaking the
  // test.
  EXPECT_GT(strlen(net.host), 0u);

  VioConfig vio;
  EXPECT_EQ(cfReadVio(&vio), 0);
  EXPECT_EQ(vio.enable, 0);
  EXPECT_EQ(vio.yawSector, 0.0f);
  EXPECT_EQ(vio.percent, 0);

  LoginConfig login;
  EXPECT_EQ(cfReadLogin(&login), 0);
  EXPECT_STREQ(login.userName, "");
  EXPECT_STREQ(login.password, "");

  VideoConfig video;
  cfReadVideo(&video);
  EXPECT_EQ(video.width, 640);
  EXPECT_EQ(video.height, 480);
  EXPECT_EQ(video.pageValues[0], 0);
  EXPECT_EQ(video.pageValues[1], 2);
  EXPECT_STREQ(video.fontSize, "medium");
  EXPECT_EQ(video.compactConsole, 0);
  EXPECT_STREQ(video.device, "");
  EXPECT_EQ(video.pageValue, -1);
  EXPECT_EQ(video.color32, 0);
  EXPECT_EQ(video.deviceOption, 0);

  SoundSettings sound;
  cfReadSound(&sound);
  EXPECT_EQ(sound.levels[0], 75);
  for (int i = 1; i < CF_SOUND_LEVELS; i++) EXPECT_EQ(sound.levels[i], 50) << i;
  EXPECT_STREQ(sound.labels[0], "Master Vol %");
  EXPECT_STREQ(sound.labels[32], "OverStress");
  EXPECT_STREQ(sound.labels[36], "Water Dump");
  EXPECT_EQ(sound.labels[37], nullptr);

  FlightConfig flight;
  cfReadFlight(&flight);
  EXPECT_EQ(flight.flags, 1);
  EXPECT_EQ(flight.number, 0);
  EXPECT_STREQ(flight.terrain, "TVAWT3.TRN");
  const int32_t options[10] = {0, 0, 1, 0, 0, 0, 0, 35, 0, 0};
  for (int i = 0; i < 10; i++) EXPECT_EQ(flight.options[i], options[i]) << i;

  StickConfig stick;
  // Filled with a pattern first, so that the zeros found below can only come from the reader.
  memset(&stick, 0x55, sizeof stick);
  // From here on a missing file is reported as -1, though the record still gets its defaults.
  // cfReadNet, cfReadVio and cfReadLogin return 0 in the same case, so their result does not tell
  // whether a file was there.
  EXPECT_EQ(cfReadStick(&stick), -1);
  StickConfig zero{};
  EXPECT_EQ(memcmp(&stick, &zero, sizeof stick), 0);

  RadioConfig radio;
  EXPECT_EQ(cfReadRadio(&radio), -1);
  const int32_t channels[4] = {101, 100, 110, 100};
  for (int i = 0; i < 4; i++) EXPECT_EQ(radio.channels[i], channels[i]);

  HeadToHeadConfig h2h;
  EXPECT_EQ(cfReadHeadToHead(&h2h), -1);
  EXPECT_STREQ(h2h.playerId, "yourid");
  EXPECT_STREQ(h2h.playerName, "yourid");
  EXPECT_EQ(h2h.airStartAltitude, 0);
  EXPECT_EQ(h2h.hostFraction, 1.0f);
  EXPECT_EQ(h2h.options[0], 0);
  EXPECT_EQ(h2h.options[1], 1);
  EXPECT_EQ(h2h.options[2], 1);

  ForceFeedbackSettings ff;
  EXPECT_EQ(cfReadForceFeedback(&ff), -1);
  EXPECT_EQ(ff.enable, 0);
  for (const ForceFeedbackGroup& g : ff.groups) {
    EXPECT_EQ(g.on, 1);
    EXPECT_EQ(g.strength, 50);
  }

  ColorConfig color;
  EXPECT_EQ(cfReadColor(&color), -1);
  for (int i = 0; i < 5; i++) EXPECT_EQ(color.factors[i], 1.0);
  EXPECT_EQ(color.factors[5], 180.0 / 255.0);
  // yellow, red, yellow, red, red, black, green
  const uint32_t colors[7] = {0x00FFFF, 0x0000FF, 0x00FFFF, 0x0000FF, 0x0000FF, 0x000000, 0x00FF00};
  // Red is the lowest byte and blue the highest: yellow, which is red plus green, is 0x00FFFF, and
  // plain red is 0x0000FF.
  for (int i = 0; i < 7; i++) EXPECT_EQ(color.colors[i], colors[i]) << i;
  EXPECT_EQ(color.sightSwitch, 0);

  // Reading creates the folder but no files.
  EXPECT_TRUE(fs::is_directory("settings"));
  EXPECT_TRUE(fs::is_empty("settings"));
}

// ---------------------------------------------------------------- net.cfg

TEST(ConfigNet, ClampsTypeAndModeAndKeepsDefaultsOfMissingLines) {
  // A type or mode out of range goes back to 1, not to the nearest valid value: type 7 gives 1
  // although 4 is accepted, and mode 3 gives 1 although 2 is. A number too large for the field, as
  // in the last case, gives the default as well.
  struct Case {
    // A line that cannot be read still uses up its place. In "2\nx\n\n2\n" the second and third
    // lines leave 4 and 9600 as they were, and the last 2 is taken as the mode.
    const char* text;
    int type, n0, n1, mode;
    const char* host;
  } cases[] = {
      {"7\n5\n19200\n3\nmy.host\n", 1, 5, 19200, 1, "my.host"},
      {"4\n1\n2\n2\nother\n", 4, 1, 2, 2, "other"},
      {"0\n", 1, 4, 9600, 1, nullptr},
      {"2\nx\n\n2\n", 2, 4, 9600, 2, nullptr},
      {"3\r\n6\r\n7\r\n2\r\nwin.host\r\n", 3, 6, 7, 2, "win.host"},
      {"99999999999\n", 1, 4, 9600, 1, nullptr},
  };
  for (const Case& c : cases) {
    ScratchDir scratch;
    writeText("settings/net.cfg", c.text);
    NetConfig net;
    EXPECT_EQ(cfReadNet(&net), 0);
    EXPECT_EQ(net.connectionType, c.type) << c.text;
    EXPECT_EQ(net.numbers[0], c.n0) << c.text;
    EXPECT_EQ(net.numbers[1], c.n1) << c.text;
    EXPECT_EQ(net.mode, c.mode) << c.text;
    // Null marks the cases whose text has no host line; the host is then not compared.
    if (c.host) {
      EXPECT_STREQ(net.host, c.host);
    }
  }
}

TEST(ConfigNet, LongHostLineIsCutToItsField) {
  ScratchDir scratch;
  writeText("settings/net.cfg", "1\n4\n9600\n1\n" + std::string(400, 'h') + "\n");
  NetConfig net;
  cfReadNet(&net);
  // The field takes 255 characters and the terminator; the other 145 of the 400 are dropped.
  EXPECT_EQ(strlen(net.host), 255u);
}

// ---------------------------------------------------------------- Video.cfg

TEST(ConfigVideo, SizeAndFontWordGiveTheConsoleFont) {
  // Width and height are accepted as a pair: 800,600 and 1024,600 and a lone 1024 all give 640 by
  // 480. An unknown word such as "huge" becomes "medium", but "smallish-and-long" is cut to ten
  // characters, kept as text, and still gets the 14 by 7 of "small" at 1024 by 768, so the
  // beginning of the word decides.
  struct Case {
    const char* text;
    int width, height;
    const char* font;
    int fontHeight, fontWidth;
  } cases[] = {
      {"800,600\n0 2\nsmall\n", 640, 480, "small", 13, 6},
      {"1024,768\n0 2\nsmall\n", 1024, 768, "small", 14, 7},
      {"1024,768\n0 2\nlarge\n", 1024, 768, "large", 20, 10},
      {"640,480\n0 2\nlarge\n", 640, 480, "large", 18, 9},
      {"1024,768\n0 2\nhuge\n", 1024, 768, "medium", 17, 8},
      {"640,480\n0 2\nmedium\n", 640, 480, "medium", 15, 7},
      {"1024,600\n", 640, 480, "medium", 15, 7},
      {"1024\n", 640, 480, "medium", 15, 7},
      {"1024,768\n0 2\nsmallish-and-long\n", 1024, 768, "smallish-a", 14, 7},
  };
  for (const Case& c : cases) {
    ScratchDir scratch;
    writeText("settings/Video.cfg", c.text);
    VideoConfig video;
    cfReadVideo(&video);
    EXPECT_EQ(video.width, c.width) << c.text;
    EXPECT_EQ(video.height, c.height) << c.text;
    EXPECT_STREQ(video.fontSize, c.font) << c.text;
    int h = 0, w = 0;
    // Asked right after cfReadVideo with no cfReset between the cases: the size returned must
    // belong to the file just read, not to the case before.
    cfGetFontSize(&h, &w);
    EXPECT_EQ(h, c.fontHeight) << c.text;
    EXPECT_EQ(w, c.fontWidth) << c.text;
  }
}

TEST(ConfigVideo, FontSizeReadsTheFileWhenNotReadYetAndIsKeptUntilReset) {
  ScratchDir scratch;
  // An earlier test in the same process may have left a size behind. Without this reset the first
  // cfGetFontSize could return that one and not open the file at all.
  cfReset();
  writeText("settings/Video.cfg", "1024,768\n0 2\nsmall\n");
  int h = 0, w = 0;
  cfGetFontSize(&h, &w);  // not read yet: reads the file
  EXPECT_EQ(h, 14);
  EXPECT_EQ(w, 7);
  writeText("settings/Video.cfg", "1024,768\n0 2\nlarge\n");
  cfGetFontSize(&h, &w);  // the size is kept once read...
  EXPECT_EQ(h, 14);
  cfReset();  // ...until forgotten, as at program start
  cfGetFontSize(&h, &w);
  EXPECT_EQ(h, 20);
  EXPECT_EQ(w, 10);
}

TEST(ConfigVideo, LongDeviceLineKeepsTheLinesAfterIt) {
  ScratchDir scratch;
  // The reader has to skip the 345 characters that do not fit the device field. If they were left
  // in the stream, they would be taken for the next line and the 7, 1 and 2 would end up in the
  // wrong fields.
  writeText("settings/Video.cfg", "1024,768\n3 4\nlarge\n1\n" + std::string(600, 'd') + "\n7\n1\n2\n");
  VideoConfig video;
  cfReadVideo(&video);
  EXPECT_EQ(strlen(video.device), 255u);
  EXPECT_EQ(video.pageValues[0], 3);
  EXPECT_EQ(video.pageValues[1], 4);
  EXPECT_EQ(video.compactConsole, 1);
  EXPECT_EQ(video.pageValue, 7);
  EXPECT_EQ(video.color32, 1);
  EXPECT_EQ(video.deviceOption, 2);
}

// ---------------------------------------------------------------- sound.cfg

TEST(ConfigSound, MissingAndUnreadableLinesGiveFifty) {
  ScratchDir scratch;
  // The fourth line is no number, so level 3 becomes 50, while the 14 after it still lands in
  // level 4. The file ends after ten lines, and the levels beyond them get 50 too.
  writeText("settings/sound.cfg", "10\n11\n12\nloud\n14\n15\n16\n17\n18\n19\n");
  SoundSettings sound;
  cfReadSound(&sound);
  const int32_t expect[10] = {10, 11, 12, 50, 14, 15, 16, 17, 18, 19};
  for (int i = 0; i < 10; i++) EXPECT_EQ(sound.levels[i], expect[i]) << i;
  for (int i = 10; i < CF_SOUND_LEVELS; i++) EXPECT_EQ(sound.levels[i], 50) << i;
}

// ---------------------------------------------------------------- flight.cfg

TEST(ConfigFlight, TerrainNameAndOptions) {
  // A file without a terrain name gives "tvawt3.trn" in lower case, whereas no file at all gives
  // "TVAWT3.TRN"; the comparison respects case, so the two defaults are told apart. The name ends
  // at the first blank, and unreadable flags give 1. Option 7 is the eighth number after the name,
  // here 88, and 35 when its line is missing.
  struct Case {
    const char* text;
    const char* terrain;
    int32_t flags, number, option7;
  } cases[] = {
      {"3\n120\n", "tvawt3.trn", 3, 120, 35},
      {"x\n5\nmyland.trn extra\n1\n2\n3\n4\n5\n6\n7\n88\n", "myland.trn", 1, 5, 88},
      {"2048\n0\n\n", "tvawt3.trn", 2048, 0, 35},
  };
  for (const Case& c : cases) {
    ScratchDir scratch;
    writeText("settings/flight.cfg", c.text);
    FlightConfig flight;
    cfReadFlight(&flight);
    EXPECT_STREQ(flight.terrain, c.terrain) << c.text;
    EXPECT_EQ(flight.flags, c.flags) << c.text;
    EXPECT_EQ(flight.number, c.number) << c.text;
    EXPECT_EQ(flight.options[7], c.option7) << c.text;
    // These two have no line in the file; the reader zeroes them, which the memcmp in the round
    // trip test also relies on.
    EXPECT_EQ(flight.unused[0], 0);
    EXPECT_EQ(flight.unused[1], 0);
  }
}

TEST(ConfigFlight, LongTerrainNameIsCutToItsField) {
  ScratchDir scratch;
  writeText("settings/flight.cfg", "1\n0\n" + std::string(100, 't') + "\n9\n");
  FlightConfig flight;
  cfReadFlight(&flight);
  EXPECT_EQ(strlen(flight.terrain), 39u);
  // The 9 stands on the line after the long name, so reading it here shows that the 61 surplus
  // characters were skipped.
  EXPECT_EQ(flight.options[0], 9);
}

// ---------------------------------------------------------------- wstick.cfg

static const char kStickFile[] =
    "ORIGAN 1 2 3 4\n"
    "JS_MIN 5 6 7 8\n"
    "JS_MAX 9 10 11 12\n"
    "READMODE 1 \n"
    "STICKTYPE 0x10001 \n"
    "HATPRESETS 1 2 3 4 5\n"
    "DEADBANDS 20 21 22 23 \n"
    "MAX_SPIKE 30  \n"
    "MAXREADS 31  \n"
    "SCALE0 0 10 20 30 40 50 60 70 80 250\n"
    "SCALE1 1 2 3\n"
    "SCALE2 5 5 5 5 5 5 5 5 5 5\n"
    "USEFORCEFF 1 \n"
    "FFPORT 2 \n"
    "FFRATE 3 \n";

// Incomplete lines are treated in two ways. DAMPING needs all three numbers: "10 20" is discarded
// and gives 100, 100, 100. A SCALE line keeps what it has: "1 2 3" fills the first three points
// and the other seven become 100. Among the last three settings a missing mouse Y line means 1,
// while the hold and UseMouse settings fall back to 0.
TEST(ConfigStick, ReadsByPositionWithLimitsAndDefaults) {
  struct Case {
    const char* tail;
    int32_t damping[3];
    int32_t hold, mouseY, useMouse;
  } cases[] = {
      {"DAMPING 10 20 30 \nHOLD_MOUSE_BUTTON_TO_STEER 1  \nMOUSE_Y_AXIS_BOTTOM_IS_PITCH_UP 0  \nUseMouse 1 \n",
       {10, 20, 30}, 1, 0, 1},
      {"DAMPING 10 20 \nHOLD_MOUSE_BUTTON_TO_STEER 0  \nMOUSE_Y_AXIS_BOTTOM_IS_PITCH_UP 0  \nUseMouse \n",
       {100, 100, 100}, 0, 0, 0},
      {"DAMPING 1 2 3\nHOLD_MOUSE_BUTTON_TO_STEER 1\n", {1, 2, 3}, 1, 1, 0},
      {"", {100, 100, 100}, 0, 1, 0},
  };
  for (const Case& c : cases) {
    ScratchDir scratch;
    writeText("settings/wstick.cfg", std::string(kStickFile) + c.tail);
    StickConfig stick;
    ASSERT_EQ(cfReadStick(&stick), 0);
    EXPECT_EQ(stick.origin[3], 4);
    EXPECT_EQ(stick.jsMin[0], 5);
    EXPECT_EQ(stick.jsMax[2], 11);
    EXPECT_EQ(stick.readMode, 1);
    EXPECT_EQ(stick.stickType, 0x10001);
    EXPECT_EQ(stick.hatPresets[4], 5);
    EXPECT_EQ(stick.deadbands[1], 21);
    EXPECT_EQ(stick.maxSpike, 30);
    EXPECT_EQ(stick.maxReads, 31);
    EXPECT_EQ(stick.scale[0][8], 80);
    EXPECT_EQ(stick.scale[0][9], 100);  // 250 is limited to 100
    EXPECT_EQ(stick.scale[1][2], 3);
    EXPECT_EQ(stick.scale[1][3], 100);  // missing points give 100
    EXPECT_EQ(stick.scale[2][9], 5);
    EXPECT_EQ(stick.useForceFeedback, 1);
    EXPECT_EQ(stick.ffPort, 2);
    EXPECT_EQ(stick.ffRate, 3);
    for (int i = 0; i < 3; i++) EXPECT_EQ(stick.damping[i], c.damping[i]) << c.tail;
    // The DAMPING line holds three numbers; the fourth element is not stored and reads back as 0.
    EXPECT_EQ(stick.damping[3], 0);
    EXPECT_EQ(stick.holdMouseButtonToSteer, c.hold) << c.tail;
    EXPECT_EQ(stick.mouseYAxisBottomIsPitchUp, c.mouseY) << c.tail;
    EXPECT_EQ(stick.useMouse, c.useMouse) << c.tail;
  }
}

TEST(ConfigStick, WriterUsesTheFileFormats) {
  ScratchDir scratch;
  StickConfig stick{};
  stick.stickType = 0x30001;
  stick.damping[0] = 50;
  // The rest of the record is zero, so the curves need values of their own for the SCALE2 check to
  // tell them from the other numbers.
  for (auto& curve : stick.scale)
    for (int32_t& point : curve) point = 100;
  ASSERT_EQ(cfWriteStick(&stick), 0);
  std::string text = readText("settings/wstick.cfg");
  // The type is written in hexadecimal with its prefix. The blanks before the line feed, one or
  // two depending on the line, are part of the format and are compared as well.
  EXPECT_NE(text.find("STICKTYPE 0x30001 \n"), std::string::npos);
  EXPECT_NE(text.find("READMODE 0 \n"), std::string::npos);
  EXPECT_NE(text.find("MAX_SPIKE 0  \n"), std::string::npos);
  EXPECT_NE(text.find("SCALE2 100 100 100 100 100 100 100 100 100 100\n"), std::string::npos);
  EXPECT_NE(text.find("DAMPING 50 0 0 \n"), std::string::npos);
  EXPECT_NE(text.find("UseMouse 0 \n"), std::string::npos);
  // With a start position of 0 rfind can match only at the very beginning, so this tests that the
  // file starts with this word.
  EXPECT_EQ(text.rfind("ORIGAN", 0), 0u);
}

// ---------------------------------------------------------------- radio, h2h, ff, color

TEST(ConfigRadio, MissingLinesKeepDefaults) {
  ScratchDir scratch;
  // The empty second line keeps the default 100 but counts as a line, so 12 goes to the third
  // channel. The fourth line is missing and its channel stays 100.
  writeText("settings/radio.cfg", "7\n\n12\n");
  RadioConfig radio;
  EXPECT_EQ(cfReadRadio(&radio), 0);
  EXPECT_EQ(radio.channels[0], 7);
  EXPECT_EQ(radio.channels[1], 100);
  EXPECT_EQ(radio.channels[2], 12);
  EXPECT_EQ(radio.channels[3], 100);
}

TEST(ConfigHeadToHead, FractionIsLimitedAndTextsAreCut) {
  // Numbers are limited to the range 0 to 1, so "inf" gives 1. Not-a-number gives 0, since it must
  // not pass through a comparison unnoticed, and text that is no number at all leaves the default
  // of 1.
  struct Case {
    const char* fraction;
    float expect;
  } cases[] = {{"1.5", 1.0f}, {"-0.2", 0.0f}, {"0.25", 0.25f}, {"nan", 0.0f}, {"inf", 1.0f}, {"abc", 1.0f}};
  for (const Case& c : cases) {
    ScratchDir scratch;
    writeText("settings/h2h.cfg", std::string("ABCDEFGHIJKL\n") + std::string(50, 'n') + " x\n3000\n" +
                                      c.fraction + "\n1\n0\n0\n");
    HeadToHeadConfig h2h;
    EXPECT_EQ(cfReadHeadToHead(&h2h), 0);
    EXPECT_EQ(h2h.hostFraction, c.expect) << c.fraction;
    // The id is cut to 9 characters and the name to 29. The altitude and options checked after
    // them show that the cut-off parts did not spill into the following lines.
    EXPECT_STREQ(h2h.playerId, "ABCDEFGHI");
    EXPECT_EQ(std::string(h2h.playerName), std::string(29, 'n'));
    EXPECT_EQ(h2h.airStartAltitude, 3000);
    EXPECT_EQ(h2h.options[0], 1);
    EXPECT_EQ(h2h.options[1], 0);
    EXPECT_EQ(h2h.options[2], 0);
  }
}

TEST(ConfigForceFeedback, FileOrderMapsToTheGroups) {
  ScratchDir scratch;
  // rumble, bomb, rocket, hit, stall, buffet, cannon, guns, springs
  writeText("settings/ff.cfg", "1\n0,11\n1,12\n0,13\n1,14\n0,15\n1,18\n0,16\n1,17\n0,10\n");
  ForceFeedbackSettings ff;
  EXPECT_EQ(cfReadForceFeedback(&ff), 0);
  EXPECT_EQ(ff.enable, 1);
  // Each strength in the text is 10 plus the index of its group, which makes the mapping visible:
  // the first line, "0,11", belongs in group 1, the sixth, "1,18", in group 8, and the last,
  // "0,10", in group 0.
  for (int i = 0; i < 9; i++) EXPECT_EQ(ff.groups[i].strength, 10 + i) << i;
  EXPECT_EQ(ff.groups[0].on, 0);  // springs
  EXPECT_EQ(ff.groups[8].on, 1);  // buffet
}

TEST(ConfigForceFeedback, ShortLinesKeepWhatWasNotRead) {
  ScratchDir scratch;
  // "0" switches group 1 off and leaves its strength at 50. In "x,5" the first number cannot be
  // read, so the 5 behind it is not taken either and group 2 keeps both defaults.
  writeText("settings/ff.cfg", "1\n0\nx,5\n");
  ForceFeedbackSettings ff;
  cfReadForceFeedback(&ff);
  EXPECT_EQ(ff.groups[1].on, 0);
  EXPECT_EQ(ff.groups[1].strength, 50);
  EXPECT_EQ(ff.groups[2].on, 1);
  EXPECT_EQ(ff.groups[2].strength, 50);
}

TEST(ConfigColor, ColoursNeedAllThreeNumbersAndStayInRange) {
  ScratchDir scratch;
  // Factors that are not finite or not numbers keep the default, but 2 is accepted, so 1 is no
  // upper limit. Each colour component is limited to 0 to 255: "300,-4,255" becomes 255, 0, 255,
  // that is 0xFF00FF. Blanks around the commas are allowed, and the empty line leaves the fourth
  // colour at its default red.
  writeText("settings/color.cfg",
            "0.5\nnan\ninf\nx\n2\n0.25\n"
            "1,2,3\n4,5\n300,-4,255\n\n10, 20 ,30\n7,8,9\n9,9,9\n1\n");
  ColorConfig color;
  EXPECT_EQ(cfReadColor(&color), 0);
  EXPECT_EQ(color.factors[0], 0.5);
  EXPECT_EQ(color.factors[1], 1.0);
  EXPECT_EQ(color.factors[2], 1.0);
  EXPECT_EQ(color.factors[3], 1.0);
  EXPECT_EQ(color.factors[4], 2.0);
  EXPECT_EQ(color.factors[5], 0.25);
  EXPECT_EQ(color.colors[0], 0x030201u);
  EXPECT_EQ(color.colors[1], 0x0000FFu);  // two numbers: the default red stays
  EXPECT_EQ(color.colors[2], 0xFF00FFu);
  EXPECT_EQ(color.colors[3], 0x0000FFu);
  EXPECT_EQ(color.colors[4], 0x1E140Au);
  EXPECT_EQ(color.colors[5], 0x090807u);
  EXPECT_EQ(color.colors[6], 0x090909u);
  EXPECT_EQ(color.sightSwitch, 1);
}

// ---------------------------------------------------------------- round trips

TEST(ConfigRoundTrip, WrittenRecordsReadBackUnchanged) {
  ScratchDir scratch;
  pfSetSecretKeyFile("test.key");

  NetConfig net{}, net2;
  net = {3, {7, 57600}, 2, "play.example.org"};
  ASSERT_EQ(cfWriteNet(&net), 0);
  cfReadNet(&net2);
  // memcmp looks at every byte, so the part of the host field behind the terminator must agree
  // too. The initialiser zeroes it in net, and the reader has to do the same in net2.
  EXPECT_EQ(memcmp(&net, &net2, sizeof net), 0);

  VioConfig vio = {1, 2, 30.0f, 15.0f, 40}, vio2;
  ASSERT_EQ(cfWriteVio(&vio), 0);
  // Unlike the other settings this file lies directly in the program folder, not in the settings
  // folder.
  EXPECT_TRUE(fs::exists("vio.cfg"));
  cfReadVio(&vio2);
  EXPECT_EQ(memcmp(&vio, &vio2, sizeof vio), 0);

  LoginConfig login = loginOf("pilot one", "s3cret pass"), login2;
  ASSERT_EQ(cfWriteLogin(&login), 0);
  cfReadLogin(&login2);
  EXPECT_EQ(memcmp(&login, &login2, sizeof login), 0);

  VideoConfig video = {1024, 768, {1, 3}, "large", 1, "Adapter 2", 5, 1, 2}, video2;
  ASSERT_EQ(cfWriteVideo(&video), 0);
  cfReadVideo(&video2);
  EXPECT_EQ(video2.width, 1024);
  EXPECT_EQ(video2.height, 768);
  EXPECT_EQ(video2.pageValues[0], 1);
  EXPECT_EQ(video2.pageValues[1], 3);
  EXPECT_STREQ(video2.fontSize, "large");
  EXPECT_EQ(video2.compactConsole, 1);
  EXPECT_STREQ(video2.device, "Adapter 2");
  EXPECT_EQ(video2.pageValue, 5);
  EXPECT_EQ(video2.color32, 1);
  EXPECT_EQ(video2.deviceOption, 2);

  SoundSettings sound, sound2;
  // The record also holds pointers to the labels, which this first read fills in. The memcmp below
  // includes them, so both reads must give the same pointers.
  cfReadSound(&sound);
  for (int i = 0; i < CF_SOUND_LEVELS; i++) sound.levels[i] = i * 2;
  ASSERT_EQ(cfWriteSound(&sound), 0);
  cfReadSound(&sound2);
  EXPECT_EQ(memcmp(&sound, &sound2, sizeof sound), 0);

  FlightConfig flight{}, flight2;
  flight = {0x821, {0, 0}, -5, "island.trn", {1, 2, 3, 4, 5, 6, 7, 8, 9, -10}};
  ASSERT_EQ(cfWriteFlight(&flight), 0);
  cfReadFlight(&flight2);
  EXPECT_EQ(memcmp(&flight, &flight2, sizeof flight), 0);

  StickConfig stick, stick2;
  int32_t words[65];
  // A different number in every field makes two swapped fields show up in the comparison. The 65
  // words must cover the whole record, because memcpy takes sizeof stick bytes from them; a field
  // added to StickConfig needs a larger array here.
  for (int i = 0; i < 65; i++) words[i] = i + 1;
  memcpy(&stick, words, sizeof stick);
  for (auto& curve : stick.scale)
    for (int32_t& point : curve) point %= 100;
  // The top bit is set to check that a value which is negative as a signed number survives being
  // written in hexadecimal and read again.
  stick.stickType = (int32_t)0x80030001u;
  stick.damping[3] = 0;
  ASSERT_EQ(cfWriteStick(&stick), 0);
  ASSERT_EQ(cfReadStick(&stick2), 0);
  EXPECT_EQ(memcmp(&stick, &stick2, sizeof stick), 0);

  RadioConfig radio = {{1, 2, 1234567, 4}}, radio2;
  ASSERT_EQ(cfWriteRadio(&radio), 0);
  ASSERT_EQ(cfReadRadio(&radio2), 0);
  EXPECT_EQ(memcmp(&radio, &radio2, sizeof radio), 0);

  HeadToHeadConfig h2h{}, h2h2;
  h2h = {"ABCDEF", "RedBaron", 20000, 0.5f, {1, 0, 1}};
  ASSERT_EQ(cfWriteHeadToHead(&h2h), 0);
  ASSERT_EQ(cfReadHeadToHead(&h2h2), 0);
  EXPECT_EQ(memcmp(&h2h, &h2h2, sizeof h2h), 0);

  ForceFeedbackSettings ff, ff2;
  ff.enable = 1;
  for (int i = 0; i < 9; i++) ff.groups[i] = {i % 2, 10 * i};
  ASSERT_EQ(cfWriteForceFeedback(&ff), 0);
  ASSERT_EQ(cfReadForceFeedback(&ff2), 0);
  EXPECT_EQ(memcmp(&ff, &ff2, sizeof ff), 0);

  ColorConfig color, color2;
  cfReadColor(&color);
  // Neither 0.1 nor one third is exact in binary, so they come back bit for bit only if the writer
  // prints enough digits to identify the double.
  color.factors[0] = 0.1;
  color.factors[3] = 1.0 / 3.0;
  color.colors[6] = 0x123456;
  color.sightSwitch = 1;
  ASSERT_EQ(cfWriteColor(&color), 0);
  ASSERT_EQ(cfReadColor(&color2), 0);
  EXPECT_EQ(memcmp(&color, &color2, sizeof color), 0);
  // The default translucency survives a save.
  EXPECT_EQ((int)(color2.factors[5] * 255), 180);

  // No temporary file is left behind.
  for (auto& e : fs::directory_iterator("settings"))
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

// ---------------------------------------------------------------- moving old files

TEST(ConfigOpen, FileInTheProgramFolderMovesIntoSettings) {
  ScratchDir scratch;
  writeText("flight.cfg", "5\n0\nold.trn\n");
  FlightConfig flight;
  // With nothing in the settings folder the reader takes the file from the program folder and
  // moves it, text unchanged, before reading.
  cfReadFlight(&flight);
  EXPECT_EQ(flight.flags, 5);
  EXPECT_STREQ(flight.terrain, "old.trn");
  EXPECT_FALSE(fs::exists("flight.cfg"));
  EXPECT_EQ(readText("settings/flight.cfg"), "5\n0\nold.trn\n");
}

TEST(ConfigOpen, EmptyOldFileMovesToo) {
  ScratchDir scratch;
  writeText("radio.cfg", "");
  RadioConfig radio;
  // An existing file counts as read even when it is empty, so the result is 0, not -1, and the
  // channels still get their defaults.
  EXPECT_EQ(cfReadRadio(&radio), 0);
  EXPECT_FALSE(fs::exists("radio.cfg"));
  EXPECT_TRUE(fs::exists("settings/radio.cfg"));
  EXPECT_EQ(radio.channels[0], 101);
}

TEST(ConfigOpen, OldFileStaysWhenTheCopyFails) {
  ScratchDir scratch;
  writeText("flight.cfg", "5\n0\nold.trn\n");
  fs::create_directories("settings");
  // The old file can be read, the copy's temporary file cannot be made.
  int result = inChild([] {
    // The one remaining descriptor goes to the old file, and creating the copy then fails.
    withDescriptorsLeft(1);
    FlightConfig flight;
    cfReadFlight(&flight);
    // The upper-case name is the default for a missing file, so nothing of the old file was used
    // when the move failed.
    return strcmp(flight.terrain, "TVAWT3.TRN") == 0 ? 0 : 1;
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(readText("flight.cfg"), "5\n0\nold.trn\n");
  EXPECT_FALSE(fs::exists("settings/flight.cfg"));
  EXPECT_TRUE(fs::is_empty("settings"));
}

TEST(ConfigOpen, SettingsFileWinsOverAnOldCopy) {
  ScratchDir scratch;
  writeText("flight.cfg", "5\n");
  writeText("settings/flight.cfg", "7\n");
  FlightConfig flight;
  cfReadFlight(&flight);
  EXPECT_EQ(flight.flags, 7);
  // An old file is moved only when the settings folder has none; here it is neither read nor
  // removed.
  EXPECT_TRUE(fs::exists("flight.cfg"));
}

TEST(ConfigOpen, OpensAnyNamedFileForOtherModules) {
  ScratchDir scratch;
  writeText("keymap.asc", "HOLDDOWNS\n");
  // Finds a file in the program folder just as the settings readers do. The caller owns the stream
  // and closes it. For a name found nowhere, reading gives null and creates nothing.
  FILE* f = cfOpen("keymap.asc", "r");
  ASSERT_NE(f, nullptr);
  char line[32] = "";
  EXPECT_NE(fgets(line, sizeof line, f), nullptr);
  EXPECT_STREQ(line, "HOLDDOWNS\n");
  fclose(f);
  EXPECT_EQ(cfOpen("missing.asc", "r"), nullptr);
  EXPECT_FALSE(fs::exists("settings/missing.asc"));
}

// ---------------------------------------------------------------- safe writing

TEST(ConfigWrite, OldFileSurvivesAWriterThatCannotCreateItsFile) {
  ScratchDir scratch;
  writeText("settings/flight.cfg", "9\n");
  FlightConfig flight;
  cfReadFlight(&flight);
  flight.flags = 3;
  // The folder opens, the temporary file cannot be made.
  EXPECT_EQ(inChild([&] {
              withDescriptorsLeft(1);
              // The writer returns -1 on failure; the sign is turned because an exit status holds
              // only 0 to 255.
              return -cfWriteFlight(&flight);
            }),
            1);
  EXPECT_EQ(readText("settings/flight.cfg"), "9\n");
  // The only entry left is the old file, so the failed write left no temporary behind.
  EXPECT_EQ(std::distance(fs::directory_iterator("settings"), fs::directory_iterator()), 1);
}

TEST(ConfigWrite, OldFileSurvivesAWriteThatFailsHalfWay) {
  ScratchDir scratch;
  writeText("settings/color.cfg", "0.5\n");
  ColorConfig color;
  cfReadColor(&color);
  // The disk fills after a few bytes: the write fails and the temporary goes.
  EXPECT_EQ(inChild([&] {
              // Writing past the file size limit raises this signal, which by default ends the
              // process. Once it is ignored, the write returns an error and the writer's own
              // handling of the failure is what gets tested.
              signal(SIGXFSZ, SIG_IGN);
              rlimit few = {8, 8};
              setrlimit(RLIMIT_FSIZE, &few);
              return -cfWriteColor(&color);
            }),
            1);
  EXPECT_EQ(readText("settings/color.cfg"), "0.5\n");
  EXPECT_EQ(std::distance(fs::directory_iterator("settings"), fs::directory_iterator()), 1);
}

TEST(ConfigWrite, TextFieldsWithoutTerminatorOrWithLineFeedsStayOneLine) {
  ScratchDir scratch;
  NetConfig net{};
  net.connectionType = 2;
  net.mode = 2;
  // Every byte of the field is in use, so the writer must stop at the field's size and not look
  // for a terminator.
  memset(net.host, 'x', sizeof net.host);  // no terminator
  ASSERT_EQ(cfWriteNet(&net), 0);
  NetConfig back;
  cfReadNet(&back);
  EXPECT_EQ(std::string(back.host), std::string(255, 'x'));

  HeadToHeadConfig h2h;
  cfReadHeadToHead(&h2h);
  // Written as it is, the line feed would split the name over two lines, and "name" would be read
  // as the altitude. The text is cut at the line feed, and 1234 coming back shows that the lines
  // stayed in step.
  snprintf(h2h.playerName, sizeof h2h.playerName, "bad\nname");
  h2h.airStartAltitude = 1234;
  ASSERT_EQ(cfWriteHeadToHead(&h2h), 0);
  HeadToHeadConfig h2hBack;
  cfReadHeadToHead(&h2hBack);
  EXPECT_STREQ(h2hBack.playerName, "bad");
  EXPECT_EQ(h2hBack.airStartAltitude, 1234);
}

// ---------------------------------------------------------------- login.cfg

TEST(ConfigLogin, PasswordIsNeverStoredInClear) {
  ScratchDir scratch;
  pfSetSecretKeyFile("test.key");
  LoginConfig login = loginOf("flyer", "hunter2-password");
  ASSERT_EQ(cfWriteLogin(&login), 0);
  std::string text = readText("settings/login.cfg");
  EXPECT_EQ(text.find("hunter2"), std::string::npos);
  // Only the password is sealed; the user name stays readable on the first line.
  EXPECT_EQ(text.rfind("flyer\n", 0), 0u);
  LoginConfig back;
  cfReadLogin(&back);
  EXPECT_STREQ(back.password, "hunter2-password");
}

TEST(ConfigLogin, EmptyPasswordWritesAnEmptyLine) {
  ScratchDir scratch;
  pfSetSecretKeyFile("test.key");
  LoginConfig login = loginOf("flyer", "");
  ASSERT_EQ(cfWriteLogin(&login), 0);
  // An empty password is not sealed: its line is left blank but still written, so it needs no key
  // to be read back.
  EXPECT_EQ(readText("settings/login.cfg"), "flyer\n\n");
}

TEST(ConfigLogin, OldClearTextLineIsTakenOnceAndProtectedAtTheNextSave) {
  ScratchDir scratch;
  pfSetSecretKeyFile("test.key");
  writeText("settings/login.cfg", "flyer\r\nold clear pw\r\n");
  LoginConfig login;
  cfReadLogin(&login);
  // The carriage returns of the old file must not become part of the name or the password, or the
  // login would no longer match.
  EXPECT_STREQ(login.userName, "flyer");
  EXPECT_STREQ(login.password, "old clear pw");
  ASSERT_EQ(cfWriteLogin(&login), 0);
  EXPECT_EQ(readText("settings/login.cfg").find("old clear pw"), std::string::npos);
  LoginConfig back;
  cfReadLogin(&back);
  EXPECT_STREQ(back.password, "old clear pw");
}

TEST(ConfigLogin, PasswordSealedWithALostKeyIsDropped) {
  ScratchDir scratch;
  pfSetSecretKeyFile("first.key");
  LoginConfig login = loginOf("flyer", "pw");
  ASSERT_EQ(cfWriteLogin(&login), 0);
  // Another key file means another key, so the stored line cannot be opened. The user name does
  // not depend on the key and is still returned.
  pfSetSecretKeyFile("second.key");
  LoginConfig back;
  cfReadLogin(&back);
  EXPECT_STREQ(back.userName, "flyer");
  EXPECT_STREQ(back.password, "");
}

// Without a usable key the save is refused and reported; the old file, with
// the password saved earlier, stays as it was.
TEST(ConfigLogin, NoKeyKeepsTheOldFile) {
  ScratchDir scratch;
  pfSetSecretKeyFile("test.key");
  LoginConfig login = loginOf("flyer", "first");
  ASSERT_EQ(cfWriteLogin(&login), 0);
  std::string before = readText("settings/login.cfg");
  pfSetSecretKeyFile("no-such-folder/test.key");
  login = loginOf("flyer", "topsecret");
  ASSERT_EQ(lgOpen("login.log"), 0);
  // A missing key has its own result, -2, so a caller can tell it from the -1 of a failed write.
  EXPECT_EQ(cfWriteLogin(&login), -2);
  lgOpen("no-such-folder/none.log");  // records go back to the error stream
  EXPECT_NE(readText("login.log").find(kCfLoginKeyText), std::string::npos);
  EXPECT_EQ(readText("settings/login.cfg"), before);
  EXPECT_FALSE(std::filesystem::exists("settings/login.cfg.tmp"));
  pfSetSecretKeyFile("test.key");
  LoginConfig back;
  cfReadLogin(&back);
  // The earlier password still opens with its own key, which shows that the refused save did not
  // damage the stored line.
  EXPECT_STREQ(back.password, "first");
  // With no file yet, none is written.
  std::filesystem::remove("settings/login.cfg");
  pfSetSecretKeyFile("no-such-folder/test.key");
  EXPECT_EQ(cfWriteLogin(&login), -2);
  EXPECT_FALSE(std::filesystem::exists("settings/login.cfg"));
  // An empty text would be found in any log, and the search above would then prove nothing.
  EXPECT_STRNE(kCfLoginKeyText, "");
}

// At program start a clear password left by an older version is sealed, in
// the settings folder and in the program's folder, or dropped without a key.
TEST(ConfigLogin, ClearPasswordIsSealedAtStart) {
  struct Case {
    const char* what;
    const char* settingsFile;  // null: none
    const char* folderFile;    // null: none
    bool key;
    // Counts files, not passwords recovered: without a key both files are still rewritten, with
    // the password line emptied, so the result is 2.
    int rewritten;
  } cases[] = {
      {"old file in the folder moves and is sealed", nullptr, "flyer\r\nclear pw\r\n", true, 1},
      {"file in settings is sealed", "flyer\nclear pw\n", nullptr, true, 1},
      {"both are sealed", "flyer\nclear pw\n", "flyer\nclear pw\n", true, 2},
      {"without a key the line is dropped", "flyer\nclear pw\n", "flyer\nclear pw\n", false, 2},
      {"no password, nothing to do", "flyer\n\n", nullptr, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir scratch;
    pfSetSecretKeyFile(c.key ? "test.key" : "no-such-folder/test.key");
    std::filesystem::create_directory("settings");
    if (c.settingsFile) writeText("settings/login.cfg", c.settingsFile);
    if (c.folderFile) writeText("login.cfg", c.folderFile);
    EXPECT_EQ(cfSealOldLogin(), c.rewritten);
    for (const char* path : {"settings/login.cfg", "login.cfg"}) {
      if (!std::filesystem::exists(path)) continue;
      std::string text = readText(path);
      EXPECT_EQ(text.find("clear pw"), std::string::npos) << path;
      // The first case has "\r\n" line ends, so this also checks that the rewritten file uses
      // plain line feeds.
      EXPECT_EQ(text.rfind("flyer\n", 0), 0u) << path;
    }
    LoginConfig back;
    cfReadLogin(&back);
    EXPECT_STREQ(back.userName, "flyer");
    // The password is expected back only where one was stored and a key existed to seal it; in the
    // other two cases it reads as empty.
    EXPECT_STREQ(back.password, c.key && c.rewritten ? "clear pw" : "");
    EXPECT_EQ(cfSealOldLogin(), 0);  // once sealed, left alone
  }
}

TEST(ConfigLogin, LongLinesAreCut) {
  ScratchDir scratch;
  pfSetSecretKeyFile("test.key");
  // Both lines are longer than their fields, and each must be skipped to its end: the rest of the
  // 300-character name must not be taken for the password.
  writeText("settings/login.cfg", std::string(300, 'u') + "\n" + std::string(2000, 'P') + "\n");
  LoginConfig login;
  cfReadLogin(&login);
  EXPECT_EQ(strlen(login.userName), 255u);
  EXPECT_EQ(strlen(login.password), 255u);
}
