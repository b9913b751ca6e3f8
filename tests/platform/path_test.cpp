// Program paths: "\" separators and names matched without case.
#include "platform/os/pf_path.h"
#include "platform/os/pf_file.h"
#include "support/scratch_dir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// One row of the table: asked goes to pfResolvePath, which must return result and leave resolved
// in the output buffer. The text is checked for PF_PATH_MISSING rows too, since a name about to be
// created needs its folder spelled as on the disk.
struct PathCase {
  const char* name;
  const char* asked;
  int result;
  const char* resolved;
};

// In a folder holding "Sounds/Engine.WAV", "tvawt3.trn", "def3d.tex" and "def3d.TEX".
const PathCase kCases[] = {
    {"Exact", "tvawt3.trn", PF_PATH_FOUND, "tvawt3.trn"},
    {"OtherCase", "TVAWT3.TRN", PF_PATH_FOUND, "tvawt3.trn"},
    {"BackslashAndCase", "sounds\\engine.wav", PF_PATH_FOUND, "Sounds/Engine.WAV"},
    {"MixedSeparators", ".\\SOUNDS/ENGINE.wav", PF_PATH_FOUND, "./Sounds/Engine.WAV"},
    {"DoubledSeparators", "Sounds\\\\Engine.WAV", PF_PATH_FOUND, "Sounds/Engine.WAV"},
    {"ExactWinsOverOtherCase", "def3d.TEX", PF_PATH_FOUND, "def3d.TEX"},
    {"FirstInByteOrderWhenNoneExact", "DEF3D.Tex", PF_PATH_FOUND, "def3d.TEX"},
    {"MissingFileKeepsFolderSpelling", "sounds\\new.wav", PF_PATH_MISSING, "Sounds/new.wav"},
    {"MissingFolder", "nothing\\here.txt", PF_PATH_MISSING, "nothing/here.txt"},
};

// gtest builds the scratch_ member before it calls SetUp, so the relative names made there land in
// the scratch folder and go with it.
class PfPath : public ::testing::TestWithParam<PathCase> {
 protected:
  void SetUp() override {
    std::filesystem::create_directory("Sounds");
    // Two of the names differ only in letter case, so the test needs a file system that tells them
    // apart. For "DEF3D.Tex" neither is exact, and "def3d.TEX" is chosen because 'T' (0x54) sorts
    // before 't' (0x74).
    for (const char* f : {"Sounds/Engine.WAV", "tvawt3.trn", "def3d.tex", "def3d.TEX"}) std::ofstream(f) << f;
  }
  ScratchDir scratch_;
};

TEST_P(PfPath, Resolves) {
  char out[256];
  EXPECT_EQ(pfResolvePath(GetParam().asked, out, sizeof out), GetParam().result);
  EXPECT_STREQ(out, GetParam().resolved);
}

INSTANTIATE_TEST_SUITE_P(Names, PfPath, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

TEST(PfPathFiles, OpensAndCreatesThroughTheProgramsSpelling) {
  ScratchDir scratch;
  std::filesystem::create_directory("Settings");
  // The folder exists under another case and the file does not exist, so the folder takes its disk
  // spelling and the new file keeps the one asked for.
  FILE* f = pfOpenFile("SETTINGS\\Video.cfg", "w");
  ASSERT_NE(f, nullptr);
  fputs("640\n", f);
  fclose(f);
  EXPECT_TRUE(std::filesystem::exists("Settings/Video.cfg"));
  f = pfOpenFile("settings/VIDEO.CFG", "r");
  ASSERT_NE(f, nullptr);
  char line[16];
  EXPECT_NE(fgets(line, sizeof line, f), nullptr);
  EXPECT_STREQ(line, "640\n");
  fclose(f);
  EXPECT_EQ(pfOpenFile("settings\\missing.cfg", "r"), nullptr);
}

TEST(PfPathFiles, AbsolutePathsAndLengthLimits) {
  ScratchDir scratch;
  std::ofstream("Data.BIN") << "x";
  // Only the last part differs in case from the disk. The scratch folder's own path must come back
  // unchanged.
  std::string abs = (scratch.path() / "data.bin").string();
  char out[4096];
  ASSERT_EQ(pfResolvePath(abs.c_str(), out, sizeof out), PF_PATH_FOUND);
  EXPECT_EQ(std::string(out), (scratch.path() / "Data.BIN").string());
  // "Data.BIN" is 8 characters and needs 9 bytes with its terminator, so a size of 8 is one short.
  EXPECT_EQ(pfResolvePath("Data.BIN", out, 8), PF_PATH_TOO_LONG);
  // The 300 characters would fit the 4096-byte buffer, so this refusal comes from a limit other
  // than the caller's size.
  EXPECT_EQ(pfResolvePath(std::string(300, 'a').c_str(), out, sizeof out), PF_PATH_TOO_LONG);
  EXPECT_EQ(pfOpenFile(std::string(5000, 'b').c_str(), "r"), nullptr);
}

// Reads the whole stream; "(none)" when it did not open.
std::string readAll(FILE* f) {
  // The marker keeps a refused open apart from an empty file, which reads as "".
  if (!f) return "(none)";
  std::string text;
  // c is an int so that a 0xFF byte is not taken for EOF.
  for (int c; (c = fgetc(f)) != EOF;) text += (char)c;
  fclose(f);
  return text;
}

// Memory files are not tied to the scratch folder, so the test removes the ones it put in.
TEST(PfPathFiles, MemoryFolderShadowsTheDiskForReadingOnly) {
  ScratchDir scratch;
  std::ofstream("Misc.bin") << "on disk";
  static const char kBytes[] = "in memory";
  // 9 is the length of "in memory" without its terminator; the size given decides what is read
  // back.
  ASSERT_EQ(pfPutMemoryFile("Misc.bin", kBytes, 9), 0);
  EXPECT_TRUE(pfIsMemoryFile("Misc.bin"));
  EXPECT_FALSE(pfIsMemoryFile("MISC.BIN"));  // compared exactly
  EXPECT_EQ(readAll(pfOpenFile("Misc.bin", "rb")), "in memory");
  // The exact comparison misses the memory file, and the search without case then finds Misc.bin
  // on the disk.
  EXPECT_EQ(readAll(pfOpenFile("MISC.BIN", "rb")), "on disk");
  // Writing goes to the disk; the memory folder is never written.
  FILE* f = pfOpenFile("Misc.bin", "r+b");
  ASSERT_NE(f, nullptr);
  fclose(f);
  // An empty file, a replaced one, one removed.
  ASSERT_EQ(pfPutMemoryFile("empty", nullptr, 0), 0);
  EXPECT_EQ(readAll(pfOpenFile("empty", "r")), "");
  // Skipping "in " leaves the 6 bytes "memory". Putting a name that is already there replaces its
  // entry.
  ASSERT_EQ(pfPutMemoryFile("Misc.bin", kBytes + 3, 6), 0);
  EXPECT_EQ(readAll(pfOpenFile("Misc.bin", "r")), "memory");
  pfRemoveMemoryFile("Misc.bin");
  pfRemoveMemoryFile("empty");
  EXPECT_EQ(readAll(pfOpenFile("Misc.bin", "r")), "on disk");
  EXPECT_EQ(readAll(pfOpenFile("empty", "r")), "(none)");
  // Bad entries and a full folder are refused.
  EXPECT_EQ(pfPutMemoryFile("", kBytes, 1), -1);
  EXPECT_EQ(pfPutMemoryFile("x", nullptr, 3), -1);
  EXPECT_EQ(pfPutMemoryFile(std::string(300, 'a').c_str(), kBytes, 1), -1);
  std::vector<std::string> names;
  // The count comes out right only if the folder is empty here: an entry left from above would
  // make one of these puts fail.
  for (int i = 0; i < PF_MEMORY_FILES; i++) names.push_back("m" + std::to_string(i));
  for (const std::string& n : names) EXPECT_EQ(pfPutMemoryFile(n.c_str(), kBytes, 1), 0);
  EXPECT_EQ(pfPutMemoryFile("one-more", kBytes, 1), -1);
  for (const std::string& n : names) pfRemoveMemoryFile(n.c_str());
}

TEST(PfPathFiles, MemoryFolderStandsForTheDiskWhenOnly) {
  ScratchDir scratch;
  std::ofstream("on-disk") << "disk";
  // A failed ASSERT returns from the test early, and the destructor still switches the mode off.
  // After a full run both names are already gone, so removing an absent name has to be harmless.
  struct MemoryOnly {  // off again however the test ends
    MemoryOnly() { pfUseMemoryFolder(1); }
    ~MemoryOnly() {
      pfUseMemoryFolder(0);
      pfRemoveMemoryFile("settings/x");
      pfRemoveMemoryFile("settings/x.tmp");
    }
  } memoryOnly;
  // Nothing of the disk is seen or changed.
  EXPECT_EQ(readAll(pfOpenFile("on-disk", "rb")), "(none)");
  EXPECT_EQ(readAll(pfOpenExact("on-disk", "rb")), "(none)");
  EXPECT_EQ(pfPathKind("on-disk"), PF_PATH_NONE);
  EXPECT_EQ(pfRemoveFile("on-disk"), -1);
  // Success is reported but nothing reaches the disk: "folder" is looked for again once the mode
  // is off.
  EXPECT_EQ(pfMakeDir("folder"), 0);
  EXPECT_EQ(pfOpenExact("a/new", "ab"), nullptr);  // only new files are written
  EXPECT_EQ(pfOpenExact("a/new", "r+b"), nullptr);
  // A file written, read back, renamed over another, removed.
  FILE* f = pfOpenExact("settings/x.tmp", "wb");
  ASSERT_NE(f, nullptr);
  fputs("written", f);
  EXPECT_EQ(pfSyncFile(f), 0);
  fclose(f);
  static const char kOld[] = "old";
  ASSERT_EQ(pfPutMemoryFile("settings/x", kOld, 3), 0);
  // Nobody made this folder. It exists because a memory file's name starts with "settings/", and
  // it goes when the last such file is removed. "setting" is no folder, as the match has to end at
  // a separator.
  EXPECT_EQ(pfPathKind("settings"), PF_PATH_DIR);
  EXPECT_EQ(pfPathKind("settings/"), PF_PATH_DIR);
  EXPECT_EQ(pfPathKind("settings/x.tmp"), PF_PATH_FILE);
  EXPECT_EQ(pfPathKind("setting"), PF_PATH_NONE);
  EXPECT_EQ(readAll(pfOpenFile("settings/x.tmp", "r")), "written");
  // The target already holds "old"; the rename replaces it and leaves no entry under the source
  // name.
  EXPECT_EQ(pfRename("settings/x.tmp", "settings/x"), 0);
  EXPECT_EQ(pfPathKind("settings/x.tmp"), PF_PATH_NONE);
  EXPECT_EQ(readAll(pfOpenExact("settings/x", "rb")), "written");
  EXPECT_EQ(pfRename("settings/x.tmp", "settings/y"), -1);
  // Written again, empty: it reads as empty.
  f = pfOpenExact("settings/x", "w");
  ASSERT_NE(f, nullptr);
  fclose(f);
  EXPECT_EQ(readAll(pfOpenExact("settings/x", "rb")), "");
  EXPECT_EQ(pfRemoveFile("settings/x"), 0);
  EXPECT_EQ(pfRemoveFile("settings/x"), -1);
  EXPECT_EQ(pfPathKind("settings"), PF_PATH_NONE);
  // Switched off by hand so that the disk can be looked at: "on-disk" must have outlived the
  // pfRemoveFile above, and neither folder may have appeared.
  pfUseMemoryFolder(0);
  EXPECT_EQ(pfMemoryFolderOnly(), 0);
  EXPECT_EQ(readAll(pfOpenFile("on-disk", "rb")), "disk");
  EXPECT_EQ(pfPathKind("folder"), PF_PATH_NONE);
  EXPECT_EQ(pfPathKind("settings"), PF_PATH_NONE);
}

}  // namespace
