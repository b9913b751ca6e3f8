#include "core/alloc.h"

#include <gtest/gtest.h>

#include <cstdio>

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

namespace {
void hookA() { fputs("[hook A]", stderr); }
void hookB() { fputs("[hook B]", stderr); }
void hookC() { fputs("[hook C]", stderr); }
// A hook that ends in a fatal error of its own must not run itself again.
void hookFatal() {
  fputs("[hook fatal]", stderr);
  utFatal("second");
}
}  // namespace

// The display registers its release when it starts; a fatal error or the quit
// key undoes what was registered, newest first, once each, before the box.
TEST(UtExitHooksDeathTest, RunNewestFirstOnceEachAndNotWhenRemoved) {
  EXPECT_EXIT(
      {
        utAtExit(hookA);
        utAtExit(hookB);
        utAtExit(hookA);  // already there: kept once
        utAtExit(hookC);
        utRemoveExitHook(hookC);
        utFatal("stop");
      },
      ::testing::ExitedWithCode(255), "\\[hook B\\]\\[hook A\\].*Error: stop");
  EXPECT_EXIT(
      {
        utAtExit(hookA);
        utQuit();
      },
      ::testing::ExitedWithCode(1), "\\[hook A\\]");
  EXPECT_EXIT(
      {
        utAtExit(hookA);
        utAtExit(hookFatal);
        utFatal("first");
      },
      ::testing::ExitedWithCode(255), "\\[hook fatal\\]\\[hook A\\].*Error: second");
}

TEST(UtExitHooks, TheTableHasRoomForItsSizeOnly) {
  static void (*const hooks[])() = {
      [] {}, [] {}, [] {}, [] {}, [] {}, [] {}, [] {}, [] {}, [] {},
  };
  static_assert(sizeof hooks / sizeof hooks[0] == kExitHooks + 1, "one more than the table holds");
  for (int i = 0; i < kExitHooks; i++) EXPECT_EQ(utAtExit(hooks[i]), 1) << i;
  EXPECT_EQ(utAtExit(hooks[kExitHooks]), 0);
  EXPECT_EQ(utAtExit(nullptr), 0);
  for (auto hook : hooks) utRemoveExitHook(hook);
  EXPECT_EQ(utAtExit(hooks[kExitHooks]), 1);
  utRemoveExitHook(hooks[kExitHooks]);
}
