// The key map and stick map files: defaults, reading, writing and lookups.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "core/keys.h"
#include "devices/keymap.h"
#include "support/scratch_dir.h"

namespace {

// Lines the loaders refuse are gathered here through keepReport, which copies each text. It lives
// outside the fixture because the sink is a free function with no object to write to, so SetUp
// must empty it before each test.
std::vector<std::string> gReports;
void keepReport(const char* text) { gReports.push_back(text); }

// The key map is one global, gKeyMap, shared by the whole test program. It is therefore set to its
// defaults both before a test and after it, and the sink is taken out again so that later tests do
// not add to gReports.
class KeyMapFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    kmResetDefaults();
    gReports.clear();
    kmSetReportSink(keepReport);
  }
  void TearDown() override {
    kmSetReportSink(nullptr);
    kmResetDefaults();
  }
  // The folder is made first because an ofstream creates no directories. The temporary stream
  // closes at the end of its statement, so the text is in the file before a loader opens it.
  // Taking a std::string keeps zero bytes inside the text.
  void write(const char* name, const std::string& text) {
    std::filesystem::create_directories("settings");
    std::ofstream(std::string("settings/") + name) << text;
  }
  // A file that cannot be opened reads as an empty string, so a failed save shows up in the
  // searches of the text.
  std::string read(const char* name) {
    std::ifstream in(std::string("settings/") + name);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static int32_t key(const char* name) { return kmFindKey(name); }
  ScratchDir dir_;
};

// Counts over all codes and all modifier slots, so a function bound in two slots would count
// twice. Any default added or dropped changes the 83.
TEST(KeyMapDefaults, BindingsHoldDownsAndStickSets) {
  kmResetDefaults();
  int bound = 0;
  for (auto& k : gKeyMap.bindings)
    for (uint8_t f : k) bound += f != KF_VOID;
  EXPECT_EQ(bound, 83);
  EXPECT_EQ(kmLookupKey(34), KF_GEAR);
  EXPECT_EQ(kmLookupKey(2 | KB_ALT), KF_TOGGLEENG1);
  EXPECT_EQ(kmLookupKey(55), KF_STOP_VENTING);
  EXPECT_EQ(gKeyMap.holdDown[HD_BREAKS], 57);
  EXPECT_EQ(gKeyMap.holdDown[HD_MIC_SWITCH], 210);
  EXPECT_EQ(gKeyMap.holdDown[HD_RIGHTBACKUPVIEW], 0);
  // Sets and tags count from 0: stickSets[0] is SET1, and tag 16 is HAT_LEFTUP.
  EXPECT_EQ(gKeyMap.stickSets[0][16].keys[0], 71);  // SET1 HAT_LEFTUP PAD_7
  EXPECT_EQ(gKeyMap.stickSets[2][16].keys[0], 73);  // SET3 HAT_LEFTUP PAD_9
  EXPECT_EQ(gKeyMap.stickSets[3][10].keys[1], 76);  // HAT_FWD PAD_8 with PAD_5
  EXPECT_EQ(gKeyMap.stickySelect, 0);
}

// Key code 2 has a different function in each of its four slots, so the result tells which slot
// was read. With several modifiers down one slot wins: Shift, then Alt, then Ctrl.
TEST(KeyMapLookup, ModifierPrecedence) {
  kmResetDefaults();
  struct Case {
    int32_t event, function;
  } cases[] = {
      {2, KF_THROTTLEZERO},
      {2 | KB_SHIFT, KF_SELECTENG1},
      {2 | KB_CTRL, KF_SELECT_CELL1},
      {2 | KB_ALT, KF_TOGGLEENG1},
      {2 | KB_SHIFT | KB_ALT, KF_SELECTENG1},   // Shift before Alt
      {2 | KB_CTRL | KB_ALT, KF_TOGGLEENG1},    // Alt before Ctrl
      {2 | KB_SHIFT | KB_CTRL, KF_SELECTENG1},  // Shift before Ctrl
      {0x1FF, KF_VOID},                          // code 255 with Shift: unbound
  };
  for (const Case& c : cases) EXPECT_EQ(kmLookupKey(c.event), c.function) << std::hex << c.event;
}

// Every name of every table is found as its own id; names that differ from
// one only in their end, their case or their length are not found.
TEST(KeyMapLookup, EveryNameFindsItsIdAndNearMissesFindNothing) {
  struct Table {
    const char* what;
    int32_t count;
    const char* (*name)(int32_t);
    int32_t (*find)(const char*);
  } tables[] = {
      {"functions", KF_COUNT, kmFunctionName, kmFindFunction},
      {"hold-downs", HD_COUNT, kmHoldDownName, kmFindHoldDown},
      {"stick tags", KM_STICK_TAGS, kmStickTagName, kmFindStickTag},
      {"keys", 256, kmKeyName, kmFindKey},
  };
  for (const Table& t : tables) {
    SCOPED_TRACE(t.what);
    int named = 0;
    for (int32_t id = 0; id < t.count; id++) {
      const char* name = t.name(id);
      // An id may have no name; it is skipped, and the count of named ids below keeps a table of
      // nothing but gaps from passing.
      if (!name) continue;
      named++;
      EXPECT_EQ(t.find(name), id) << name;
      std::string longer = std::string(name) + "X", shorter(name, strlen(name) - 1), lower(name);
      for (char& c : lower) c = (char)tolower((unsigned char)c);
      EXPECT_EQ(t.find(longer.c_str()), -1) << longer;
      // A name less its last letter may be another valid name. The id found must then carry
      // exactly that shorter name, which still rules out a match by prefix.
      if (t.find(shorter.c_str()) >= 0) {
        EXPECT_EQ(t.name(t.find(shorter.c_str())), shorter);
      }
      // The find functions heed case, although a key map line in small letters loads. A name
      // without capitals equals its lowered form and is left out here.
      if (lower != name) {
        EXPECT_EQ(t.find(lower.c_str()), -1) << lower;
      }
    }
    EXPECT_GT(named, 0);
    EXPECT_EQ(t.find(""), -1);
    EXPECT_EQ(t.find("~~~~"), -1);
  }
}

// Codes run from 0 to 255, slots from 0 to 3 and functions stay below KF_COUNT. A refused call
// returns -1 and leaves the old binding; an accepted one moves the function, so code 34 loses
// KF_GEAR when 255 gets it.
TEST(KeyMapLookup, BindRefusesCodesOutsideTheTable) {
  kmResetDefaults();
  EXPECT_EQ(kmBind(256, KM_PLAIN, KF_GEAR), -1);
  EXPECT_EQ(kmBind(-1, KM_PLAIN, KF_GEAR), -1);
  EXPECT_EQ(kmBind(30, 4, KF_GEAR), -1);
  EXPECT_EQ(kmBind(30, KM_PLAIN, KF_COUNT), -1);
  EXPECT_EQ(kmLookupKey(34), KF_GEAR);  // nothing moved
  EXPECT_EQ(kmBind(255, KM_PLAIN, KF_GEAR), 0);
  EXPECT_EQ(kmLookupKey(255), KF_GEAR);
  EXPECT_EQ(kmLookupKey(34), KF_VOID);
}

// Each row loads one line over fresh defaults and looks at one slot. The same text appears twice
// where both the slot that gains the function and one that must stay or become empty matter.
TEST_F(KeyMapFiles, LinesRebindAndClear) {
  struct Case {
    const char* text;
    int32_t code, slot, function;  // a slot to check after loading
  } cases[] = {
      {"kf_gear , key_h\n", 35, KM_PLAIN, KF_GEAR},
      {"kf_gear , key_h\n", 34, KM_PLAIN, KF_VOID},          // the old key lost it
      {"KF_GEAR,KEY_H,SHIFT\n", 35, KM_SHIFT, KF_GEAR},
      {"KF_GEAR,KEY_H,SHIFT\n", 35, KM_PLAIN, KF_VOID},      // KEY_H had nothing
      {"KF_GEAR,KEY_1,SHIFT\n", 2, KM_PLAIN, KF_THROTTLEZERO},  // the plain slot keeps its function
      {"KF_VOID,KEY_G\n", 34, KM_PLAIN, KF_VOID},
      {"KF_GEAR,NOSUCHKEY\n", 34, KM_PLAIN, KF_GEAR},        // a bad line changes nothing
      {"# KF_GEAR,KEY_H\n", 34, KM_PLAIN, KF_GEAR},
      {"KF_GEAR,KEY_H,META\n", 35, KM_PLAIN, KF_GEAR},       // an unknown modifier is none
      {"KF_GEAR,\n", 34, KM_PLAIN, KF_VOID},                 // unbound by the player
  };
  for (const Case& c : cases) {
    kmResetDefaults();
    write("keymap.asc", c.text);
    // The loader returns the number of refused lines, so rows with a bad line give more than 0;
    // only -1, no file read, is ruled out.
    EXPECT_GE(kmLoadKeyMap("keymap.asc"), 0);
    EXPECT_EQ(gKeyMap.bindings[c.code][c.slot], c.function) << c.text;
  }
}

TEST_F(KeyMapFiles, HoldDownLines) {
  // The headings switch the kind of line that follows. HD_FIREGUNS without a key ends at 0, no
  // key, while the unknown key NOSUCH is the one refused line and leaves HD_FIRESPECIAL at 48.
  write("keymap.asc", "HOLDDOWNS\nhd_breaks,key_z\nHD_FIREGUNS\nHD_FIRESPECIAL,NOSUCH\nKEYFUNCTIONS\nKF_GEAR,KEY_J\n");
  EXPECT_EQ(kmLoadKeyMap("keymap.asc"), 1);
  EXPECT_EQ(gKeyMap.holdDown[HD_BREAKS], key("KEY_Z"));
  EXPECT_EQ(gKeyMap.holdDown[HD_FIREGUNS], 0);
  EXPECT_EQ(gKeyMap.holdDown[HD_FIRESPECIAL], 48);
  EXPECT_EQ(kmLookupKey(36), KF_GEAR);
}

TEST_F(KeyMapFiles, MalformedLinesAreReportedWithTheirNumbersAndTheRestLoads) {
  write("keymap.asc", "KF_GEAR,KEY_H\nKF_NOSUCH,KEY_A\n\nKF_EJECT,NOWHERE\nKF_WEP,KEY_Z\n");
  EXPECT_EQ(kmLoadKeyMap("keymap.asc"), 2);
  ASSERT_EQ(gReports.size(), 2u);
  EXPECT_NE(gReports[0].find("line 2"), std::string::npos) << gReports[0];
  EXPECT_NE(gReports[1].find("line 4"), std::string::npos) << gReports[1];
  EXPECT_EQ(kmLookupKey(35), KF_GEAR);
  EXPECT_EQ(kmLookupKey(44), KF_WEP);
  EXPECT_EQ(kmLookupKey(28), KF_EJECT);
}

TEST_F(KeyMapFiles, MissingOrDamagedFileLeavesTheDefaults) {
  EXPECT_EQ(kmLoadKeyMap("keymap.asc"), -1);
  EXPECT_EQ(kmLoadStickMap("win95.asc"), -1);
  static const char kDamaged[] = "\x01\xff\x80,,,\0\0garbage,,\n";
  // The length is given because the text holds zero bytes, at which a plain C string would end;
  // the 1 taken off is the literal's own terminator.
  write("keymap.asc", std::string(kDamaged, sizeof kDamaged - 1));
  EXPECT_GE(kmLoadKeyMap("keymap.asc"), 0);
  EXPECT_EQ(kmLookupKey(34), KF_GEAR);
  EXPECT_EQ(kmLookupKey(2), KF_THROTTLEZERO);
}

TEST_F(KeyMapFiles, SaveAndLoadRoundTripKeepsUnbindingsAndUnnamedDefaults) {
  kmBind(35, KM_ALT, KF_GEAR);              // a modified binding
  for (auto& k : gKeyMap.bindings)          // the player unbinds the ejection
    for (uint8_t& f : k)
      if (f == KF_EJECT) f = KF_VOID;
  gKeyMap.holdDown[HD_BREAKS] = 0;
  KeyMap saved = gKeyMap;
  ASSERT_EQ(kmSaveKeyMap("keymap.asc"), 0);
  std::string text = read("keymap.asc");
  // A function without a key is written with nothing after the comma. Left out of the file, it
  // would get its default key back on loading, since the defaults are restored first. The leading
  // newline in the search text ties the match to the start of a line.
  EXPECT_NE(text.find("\nKF_EJECT,\n"), std::string::npos);
  EXPECT_NE(text.find("\nKF_GEAR,KEY_H,ALT\n"), std::string::npos);
  EXPECT_NE(text.find("\nKF_STOP_VENTING,PAD_MULTIPLY\n"), std::string::npos);
  EXPECT_EQ(text.find("KF_VOID"), std::string::npos);
  kmResetDefaults();
  EXPECT_EQ(kmLoadKeyMap("keymap.asc"), 0);
  EXPECT_EQ(memcmp(gKeyMap.bindings, saved.bindings, sizeof saved.bindings), 0);
  EXPECT_EQ(memcmp(gKeyMap.holdDown, saved.holdDown, sizeof saved.holdDown), 0);
  EXPECT_FALSE(std::filesystem::exists("settings/keymap.asc.tmp"));
}

TEST_F(KeyMapFiles, KeyTextNamesTheBinding) {
  char text[24];
  kmKeyText(KF_SELECTENG1, text, sizeof text);
  EXPECT_STREQ(text, "KEY_1,SHIFT");
  // The buffer still holds KEY_1,SHIFT here, so the empty result shows that kmKeyText writes the
  // terminator even when it has no key to name.
  kmKeyText(KF_PAUSE, text, sizeof text);
  EXPECT_STREQ(text, "");
}

TEST_F(KeyMapFiles, StickMapLines) {
  write("win95.asc",
        "# buttons\nset2\nBUT3,STROKE,KEY_G,NOSUCHKEY\nBUT1,hold,key_a,key_s,key_d,key_w\nBUT2,HOLD,KEY_Q\n"
        "NOTATAG,HOLD,KEY_A\nBUT4,PRESS,KEY_A\nBUT5,STROKE\nSTICKY_SELECT\n");
  gKeyMap.stickSets[1][2].keys[1] = 99;
  EXPECT_EQ(kmLoadStickMap("win95.asc"), 4);
  const StickEntry* s = gKeyMap.stickSets[1];
  EXPECT_EQ(s[2].stroke, SA_STROKE);
  EXPECT_EQ(s[2].keys[0], key("KEY_G"));
  EXPECT_EQ(s[2].keys[1], 99);  // the bad key and those after it stay
  EXPECT_EQ(s[0].keys[3], key("KEY_W"));
  EXPECT_EQ(s[1].keys[0], key("KEY_Q"));
  EXPECT_EQ(s[1].keys[1], 0);
  EXPECT_EQ(gKeyMap.stickSets[0][0].keys[0], key("KEY_F"));  // SET1 untouched
  EXPECT_EQ(gKeyMap.stickySelect, 1);
  ASSERT_EQ(gReports.size(), 4u);
  const char* lines[] = {"line 3", "line 6", "line 7", "line 8"};
  for (int i = 0; i < 4; i++) EXPECT_NE(gReports[i].find(lines[i]), std::string::npos) << gReports[i];
}

TEST_F(KeyMapFiles, StickMapRoundTrip) {
  gKeyMap.stickSets[3][5] = {SA_STROKE, {key("KEY_G"), 0, 0, 0}};
  gKeyMap.stickySelect = 1;
  KeyMap saved = gKeyMap;
  ASSERT_EQ(kmSaveStickMap("win95.asc"), 0);
  // Cleared to zero rather than to the defaults, so that an entry the file failed to carry cannot
  // be hidden by an equal default.
  memset(gKeyMap.stickSets, 0, sizeof gKeyMap.stickSets);
  gKeyMap.stickySelect = 0;
  EXPECT_EQ(kmLoadStickMap("win95.asc"), 0);
  EXPECT_EQ(memcmp(gKeyMap.stickSets, saved.stickSets, sizeof saved.stickSets), 0);
  EXPECT_EQ(gKeyMap.stickySelect, 1);
}

TEST_F(KeyMapFiles, OldCopyInTheProgramFolderMovesToSettings) {
  // Written beside the settings folder rather than through write(), so the loader has to find it
  // there and leave a copy under settings.
  std::ofstream("keymap.asc") << "KF_GEAR,KEY_H\n";
  EXPECT_EQ(kmLoadKeyMap("keymap.asc"), 0);
  EXPECT_EQ(kmLookupKey(35), KF_GEAR);
  EXPECT_TRUE(std::filesystem::exists("settings/keymap.asc"));
}

}  // namespace
