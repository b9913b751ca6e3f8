// Ground-object names and kinds, and the task-group table and path names.
#include "scene/scene.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

struct KindCase {
  const char* name;
  int32_t kind;
};

TEST(GroundObjectNames, KindOfName) {
  const KindCase kCases[] = {
      {"F01G000", WD_KIND_FLAK88}, {"F05RD00", WD_KIND_RADAR}, {"C02HQ00", WD_KIND_HQ}, {"F01XHG1", WD_KIND_LINK},
      {"F01XZZ1", WD_KIND_LINK},   {"F01CB01", WD_KIND_CARRIER}, {"F01ZZ00", WD_KIND_NONE}, {"F0", WD_KIND_NONE},
      {"", WD_KIND_NONE},          {"F01C100", WD_KIND_CAPITAL},
  };
  for (const KindCase& c : kCases) EXPECT_EQ(wdKindOfName(c.name), c.kind) << c.name;
  EXPECT_EQ(wdKindOfName(nullptr), WD_KIND_NONE);
}

TEST(GroundObjectNames, KindColumnsAreRangeChecked) {
  EXPECT_EQ(wdKindStrength(WD_KIND_TOWER), 20000);
  EXPECT_EQ(wdKindRebuildTime(WD_KIND_CARRIER), 7200000);
  EXPECT_EQ(wdKindPoints(WD_KIND_TOWER), 1000);
  EXPECT_EQ(wdKindExtra(WD_KIND_FLAK88), 20000);
  for (int32_t bad : {-1, 27, 1 << 30}) {
    EXPECT_EQ(wdKindStrength(bad), 0);
    char name[24] = "x";
    EXPECT_EQ(wdKindName(bad, name), 0);
  }
  char name[24];
  ASSERT_EQ(wdKindName(WD_KIND_ROID, name), 1);
  EXPECT_STREQ(name, "'Roid");
}

TEST(GroundObjectNames, NumbersAndNameMakers) {
  EXPECT_EQ(wdFieldNumber("F05HG00"), 4);
  EXPECT_EQ(wdFieldNumber("C05HG00"), -1);
  EXPECT_EQ(wdCountryNumber("C03HQ00"), 3);
  EXPECT_EQ(wdCountryNumber("Cxx"), -1);
  char out[8];
  EXPECT_EQ(wdFormatSpawnName(out, 0, 2), 0);
  EXPECT_STREQ(out, "F01E002");
  EXPECT_EQ(wdFormatDamageName(out, 9, 1), 0);
  EXPECT_STREQ(out, "F10DM01");
  EXPECT_EQ(wdFormatFieldCenterName(out, 2), 0);
  EXPECT_STREQ(out, "F03C000");
  EXPECT_EQ(wdFormatCountryObjectName(out, 4), 0);
  EXPECT_STREQ(out, "C04C100");
  EXPECT_EQ(wdFormatKindObjectName(out, 0, WD_KIND_BUILDING, 3), 0);
  EXPECT_STREQ(out, "F01XHG3");
  wdLinkTargetName("F01XHG3", out);
  EXPECT_STREQ(out, "F01HG03");
  // Numbers that would not fit a node's name are refused.
  EXPECT_EQ(wdFormatSpawnName(out, 99, 0), -1);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(wdFormatCountryObjectName(out, 100), -1);
  EXPECT_EQ(wdFormatKindObjectName(out, 0, 40, 1), -1);
}

TEST(TaskGroupTable, RowsAndRefusedLines) {
  const char kText[] = "# key station boat path field\n0000 A A 00 01\n0001 B B 00 01\n"
                       "bad row\n0002 b B 00 01\n0003 B B 0 01\n0004 B B 00 00\n0005 B B 00 01 extra\n"
                       "0006 C C 12 07   # a comment\n";
  TaskGroupRow rows[8];
  ASSERT_EQ(wdParseTaskGroupTable(kText, sizeof kText - 1, rows, 8), 3);
  EXPECT_STREQ(rows[1].key, "0001");
  EXPECT_EQ(rows[2].boat, 'C');
  EXPECT_EQ(std::string(rows[2].path, 2), "12");
  EXPECT_EQ(std::string(rows[2].field, 2), "07");
  // No more rows than room.
  EXPECT_EQ(wdParseTaskGroupTable(kText, sizeof kText - 1, rows, 1), 1);
  // A text without a final newline, and one with a NUL.
  EXPECT_EQ(wdParseTaskGroupTable("0000 A A 00 01", 14, rows, 8), 1);
  const std::string withNul("00\0" "00 A A 00 01\n", 16);
  EXPECT_EQ(wdParseTaskGroupTable(withNul.data(), (uint32_t)withNul.size(), rows, 8), 0);
}

// Lines are split into words as "%15s %3s ..." splits them: any white space
// between words, and a word longer than its field goes on in the next one.
TEST(TaskGroupTable, WordsSplitAsTheScannerSplitsThem) {
  struct Case {
    const char* line;
    int32_t rows;
  };
  const Case kCases[] = {
      {"\t0000\vA\fA\r00 01", 1},  // every kind of white space
      {"000A A 00 01", 0},             // four words
      {"0000AA 00 01", 0},             // three words
      {"0123456789ABCDEFA 00 01", 0},  // past 15 letters the key goes on as the station
      {"0123456789ABCDE A A 00 01", 0},  // a 15-letter key is too long for a row
      {"00000 ABC A 00 01", 0},        // a station of three letters
      {"00000 ABCD 00 01", 0},         // the fourth letter of a station is the boat
      {"00000 A B 001 01", 0},         // a path of three digits
      {"00000 A B 00 011", 0},         // a field of three digits
      {"00000 A B 00 01", 1},
      {"   ", 0},
      {"\xA0\xA0\xA0\xA0 A B 00 01", 1},  // high bytes are letters of a word, not space
  };
  for (const Case& c : kCases) {
    TaskGroupRow rows[2];
    EXPECT_EQ(wdParseTaskGroupTable(c.line, (uint32_t)strlen(c.line), rows, 2), c.rows) << c.line;
  }
}

struct PathNameCase {
  const char* name;
  int32_t path, segment, next;
};

TEST(PathNames, DecimalDigits) {
  const PathNameCase kCases[] = {
      {"P00000", 0, 0, 0}, {"P12345", 12, 3, 45}, {"P99999", 99, 9, 99}, {"P0A000", -1, 0, 0},
      {"P0000", -1, 0, 0}, {"P000000", -1, 0, 0}, {"Q00000", -1, 0, 0},
  };
  for (const PathNameCase& c : kCases) {
    int32_t segment = 0, next = 0;
    EXPECT_EQ(wdParsePathName(c.name, &segment, &next), c.path) << c.name;
    if (c.path >= 0) {
      EXPECT_EQ(segment, c.segment) << c.name;
      EXPECT_EQ(next, c.next) << c.name;
    }
  }
}

}  // namespace
