// Creating a file in a folder of the current folder without following links.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/os/pf_file.h"
#include "support/scratch_dir.h"

namespace {

// Reads a file back in chunks of up to 256 bytes and gives an empty string when it cannot be
// opened. The tests use it, with direct looks at the disk, to check both what pfCreateFileInFolder
// returns and what it leaves behind.
std::string contents(const char* path) {
  std::string text;
  if (FILE* f = fopen(path, "rb")) {
    char buffer[256];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    fclose(f);
  }
  return text;
}

TEST(CreateFileInFolder, MakesTheFolderAndEmptiesAnOldFile) {
  ScratchDir scratch;
  FILE* f = pfCreateFileInFolder("cif_new", "a.txt");
  ASSERT_NE(f, nullptr);
  fputs("first", f);
  fclose(f);
  // Without emptying the old file, the shorter text would leave "twost".
  f = pfCreateFileInFolder("cif_new", "a.txt");
  ASSERT_NE(f, nullptr);
  fputs("two", f);
  fclose(f);
  EXPECT_EQ(contents("cif_new/a.txt"), "two");
}

TEST(CreateFileInFolder, RefusesLinksAndPathsThatAreNotPlainNames) {
  ScratchDir scratch;
  mkdir("cif_real", 0755);
  unlink("cif_link");
  ASSERT_EQ(symlink("cif_real", "cif_link"), 0);
  EXPECT_EQ(pfCreateFileInFolder("cif_link", "b.txt"), nullptr);
  // A null result is not enough: nothing may have been made through the link either.
  EXPECT_NE(access("cif_real/b.txt", F_OK), 0);
  unlink("cif_real/c.txt");
  // The target is absent and relative to cif_real, so following this link would create
  // elsewhere.txt in the current folder.
  ASSERT_EQ(symlink("../elsewhere.txt", "cif_real/c.txt"), 0);
  EXPECT_EQ(pfCreateFileInFolder("cif_real", "c.txt"), nullptr);
  EXPECT_NE(access("elsewhere.txt", F_OK), 0);
  for (const char* bad : {"", ".", "..", "a/b", "/tmp"}) {
    EXPECT_EQ(pfCreateFileInFolder(bad, "d.txt"), nullptr) << bad;
    EXPECT_EQ(pfCreateFileInFolder("cif_real", bad), nullptr) << bad;
  }
  EXPECT_EQ(pfCreateFileInFolder(nullptr, "d.txt"), nullptr);
  unlink("cif_link");
  unlink("cif_real/c.txt");
}

}  // namespace
