// The fourteen definition tables: sizes by the format rules, ids in order.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "net/wire_bytes.h"

namespace {

// Checks the static message tables against the rules the layer relies on: host sizes that agree
// with the format text, ids equal to row positions, unique names and families, and the expected
// row counts. Most tests walk gMessageFamilyInfo and its rows directly; the last one registers the
// families and looks their rows up.
TEST(MessageTables, HostSizesAreFourTimesTheSlotCount) {
  for (const MessageFamilyInfo& info : gMessageFamilyInfo)
    for (int i = 0; i < info.count; i++) {
      const MessageDef& row = info.rows[i];
      EXPECT_EQ((int)row.hostSize, 4 * nmSlotCount(row.format)) << row.name;
      EXPECT_LE(row.hostSize, (uint32_t)NM_MAX_HOST_SIZE) << row.name;
    }
}

TEST(MessageTables, IdsFollowTheRowsAndNamesCarryThePrefix) {
  std::set<std::string> names;
  std::set<int> families;
  for (const MessageFamilyInfo& info : gMessageFamilyInfo) {
    EXPECT_TRUE(families.insert(info.family).second) << info.prefix;
    // Ids restart at 0 in each family, so this set is per family while names must be unique across
    // all of them.
    std::set<uint32_t> ids;
    for (int i = 0; i < info.count; i++) {
      const MessageDef& row = info.rows[i];
      EXPECT_EQ(row.id, (uint32_t)i) << row.name;
      EXPECT_TRUE(ids.insert(row.id).second) << row.name;
      EXPECT_TRUE(names.insert(row.name).second) << row.name;
      // Searching backwards from position 0 can match only at the start, so this tests for a
      // prefix.
      EXPECT_EQ(std::string(row.name).rfind(info.prefix, 0), 0u) << row.name;
      // The tables name no handler; nmSetHandler attaches one at run time.
      EXPECT_EQ(row.handler, nullptr) << row.name;
    }
  }
}

TEST(MessageTables, FamiliesHaveTheirRowCounts) {
  const int expected[][2] = {{0, 34}, {3, 4},   {6, 12},  {10, 3}, {14, 7}, {15, 7}, {16, 11},
                             {17, 12}, {18, 12}, {19, 4}, {20, 5}, {27, 2}, {29, 3}, {30, 26}};
  // Stops the test on a mismatch, so the loop cannot index past the expected list.
  ASSERT_EQ(sizeof expected / sizeof expected[0], (size_t)MESSAGE_FAMILY_KINDS);
  for (int i = 0; i < MESSAGE_FAMILY_KINDS; i++) {
    EXPECT_EQ(gMessageFamilyInfo[i].family, expected[i][0]);
    EXPECT_EQ(gMessageFamilyInfo[i].count, expected[i][1]) << gMessageFamilyInfo[i].prefix;
  }
}

TEST(MessageTables, TheLargestHostFormIsBgUpdate) {
  uint32_t largest = 0;
  for (const MessageFamilyInfo& info : gMessageFamilyInfo)
    for (int i = 0; i < info.count; i++) largest = std::max(largest, info.rows[i].hostSize);
  // The 378 slots of bgUPDATE at four bytes each.
  EXPECT_EQ(largest, 1512u);
  EXPECT_EQ(gBgMessageDefs[bgUPDATE].hostSize, 1512u);
}

TEST(MessageTables, EveryFamilyRegisters) {
  EXPECT_EQ(nmRegisterAllFamilies(), 0);
  for (const MessageFamilyInfo& info : gMessageFamilyInfo) {
    // The last id must be found and the one just past it must not.
    EXPECT_NE(nmFindMessage(info.family, info.count - 1), nullptr) << info.prefix;
    EXPECT_EQ(nmFindMessage(info.family, info.count), nullptr) << info.prefix;
  }
}

}  // namespace
