// Replacing a file whole: what is found where the temporary goes, what is
// left from writers that were killed, and a file made only where none is.
#include "platform/os/pf_file.h"
#include "support/scratch_dir.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

int replace(const char* path, const std::string& text) {
  return pfReplaceFile(path, text.data(), text.size());
}

// Every entry of the folder, by name.
std::set<std::string> entries(const fs::path& folder = ".") {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

TEST(Replace, LinksWhereTheTemporaryOrTheFileGoesAreNeverWrittenThrough) {
  ScratchDir scratch;
  writeFile("victim", "kept");
  fs::create_directory("settings");
  // The name earlier versions wrote their temporary under, and the file's own.
  fs::create_symlink("../victim", "settings/a.cfg.tmp");
  fs::create_symlink("../victim", "settings/b.cfg");
  PfReplace r;
  ASSERT_EQ(pfBeginReplace(&r, "settings/a.cfg"), 0);
  fputs("new a", r.file);
  ASSERT_EQ(pfEndReplace(&r), 0);
  ASSERT_EQ(pfBeginReplace(&r, "settings/b.cfg"), 0);
  fputs("new b", r.file);
  ASSERT_EQ(pfEndReplace(&r), 0);
  EXPECT_EQ(readAll("victim"), "kept");
  EXPECT_EQ(readAll("settings/a.cfg"), "new a");
  EXPECT_FALSE(fs::is_symlink("settings/b.cfg")) << "the link itself is replaced by the file";
  EXPECT_EQ(readAll("settings/b.cfg"), "new b");
  // A link is not a temporary of ours: it stays where it was planted.
  EXPECT_TRUE(fs::is_symlink("settings/a.cfg.tmp"));
}

TEST(Replace, TemporariesNobodyHoldsAreRemovedByTheNextWriterOthersStay) {
  ScratchDir scratch;
  for (const char* name : {"f.cfg.tmp", "f.cfg.tmp.Ab3dE5gH", "f.cfg.tmp.HELD0000", "f.cfg.tmp.short", "g.cfg.tmp",
                           "g.cfg.tmp.Ab3dE5gH", "f.cfg.tmp.Ab3dE5gH.bak"})
    writeFile(name, "left over");
  fs::create_symlink("f.cfg.tmp", "f.cfg.tmp.L1nk0000");
  // A writer still at work holds its temporary locked.
  int held = open("f.cfg.tmp.HELD0000", O_RDONLY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  ASSERT_EQ(replace("f.cfg", "text"), 0);
  close(held);
  EXPECT_EQ(entries(), (std::set<std::string>{"f.cfg", "f.cfg.tmp.HELD0000", "f.cfg.tmp.short", "g.cfg.tmp",
                                              "g.cfg.tmp.Ab3dE5gH", "f.cfg.tmp.Ab3dE5gH.bak",
                                              "f.cfg.tmp.L1nk0000"}));
  ASSERT_EQ(replace("f.cfg", "again"), 0);
  EXPECT_EQ(entries().count("f.cfg.tmp.HELD0000"), 0u) << "released, it is stale now";
  EXPECT_EQ(readAll("f.cfg"), "again");
}

TEST(Replace, AGivenUpWriteLeavesTheOldFileAndNoTemporary) {
  ScratchDir scratch;
  writeFile("f.cfg", "old");
  PfReplace r;
  ASSERT_EQ(pfBeginReplace(&r, "f.cfg"), 0);
  fputs("half", r.file);
  EXPECT_EQ(entries().size(), 2u);
  pfAbortReplace(&r);
  EXPECT_EQ(entries(), std::set<std::string>{"f.cfg"});
  EXPECT_EQ(readAll("f.cfg"), "old");
  // A folder that is not there: nothing is begun.
  EXPECT_EQ(pfBeginReplace(&r, "no-such-folder/f.cfg"), -1);
  EXPECT_EQ(r.file, nullptr);
}

TEST(Replace, ACreatedFileGoesInOnlyWhereNoneIs) {
  ScratchDir scratch;
  PfReplace first, second;
  ASSERT_EQ(pfBeginReplace(&first, "key"), 0);
  ASSERT_EQ(pfBeginReplace(&second, "key"), 0);
  fputs("first", first.file);
  fputs("second", second.file);
  EXPECT_EQ(pfEndCreate(&first), 0);
  EXPECT_EQ(pfEndCreate(&second), -2);
  EXPECT_EQ(readAll("key"), "first");
  EXPECT_EQ(entries(), std::set<std::string>{"key"});
}

}  // namespace
