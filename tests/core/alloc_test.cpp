#include "core/alloc.h"

#include <gtest/gtest.h>

TEST(UtAlloc, GivesZeroFilledBlocksAndNullForNoSize) {
  EXPECT_EQ(utAlloc(0), nullptr);
  EXPECT_EQ(utAlloc(-1), nullptr);
  unsigned char* p = (unsigned char*)utAlloc(4096);
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < 4096; i++) ASSERT_EQ(p[i], 0);
  EXPECT_EQ(utFree(p), 1);
  EXPECT_EQ(utFree(nullptr), 0);
}

TEST(UtFatalDeathTest, ShowsTheTextAndExitsWithMinusOne) {
  EXPECT_EXIT(utFatal("maInit Failed"), ::testing::ExitedWithCode(255), "Error: maInit Failed");
}

TEST(UtQuitDeathTest, ExitsWithOne) {
  EXPECT_EXIT(utQuit(), ::testing::ExitedWithCode(1), "");
}
