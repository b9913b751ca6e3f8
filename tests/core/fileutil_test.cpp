/*
 * Tries deletion and line reading on real files in a scratch folder. Deletion tells a missing path
 * (-1) from one that is no regular file (-2), and a long line is handed out in pieces that fit the
 * buffer.
 */
#include "core/fileutil.h"
#include "support/scratch_dir.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <sys/stat.h>

TEST(UtDeleteFile, DeletesOnlyRegularFiles) {
  ScratchDir scratch;
  mkdir("adir", 0777);
  EXPECT_EQ(utDeleteFile("adir"), -2);
  struct stat st;
  EXPECT_EQ(stat("adir", &st), 0);
  rmdir("adir");
  EXPECT_EQ(utDeleteFile("no-such-file"), -1);
  EXPECT_EQ(utDeleteFile("/dev/null"), -2);
  FILE* f = fopen("victim.txt", "w");
  fclose(f);
  EXPECT_EQ(utFileExists("victim.txt"), 1);
  EXPECT_EQ(utDeleteFile("victim.txt"), 0);
  EXPECT_EQ(utFileExists("victim.txt"), 0);
}

TEST(UtReadLine, CutsLongLinesAndDropsOnlyTheLineFeed) {
  ScratchDir scratch;
  FILE* f = fopen("lines.txt", "wb");
  fputs("abcdefg\nxy\r\nlast", f);
  fclose(f);
  f = fopen("lines.txt", "rb");
  // Five bytes hold four characters and the terminator, so "abcdefg" arrives as "abcd" and "efg";
  // the last line needs no line feed to count.
  char buf[5];
  ASSERT_NE(utReadLine(buf, 5, f), nullptr);
  EXPECT_STREQ(buf, "abcd");
  ASSERT_NE(utReadLine(buf, 5, f), nullptr);
  EXPECT_STREQ(buf, "efg");
  ASSERT_NE(utReadLine(buf, 5, f), nullptr);
  EXPECT_STREQ(buf, "xy\r");
  ASSERT_NE(utReadLine(buf, 5, f), nullptr);
  EXPECT_STREQ(buf, "last");
  EXPECT_EQ(utReadLine(buf, 5, f), nullptr);
  fclose(f);
  remove("lines.txt");
}
