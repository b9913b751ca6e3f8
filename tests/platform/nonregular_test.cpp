// Every way the program opens a file to read it, given a named pipe, an
// endless device (a link to /dev/zero) or a folder where the file belongs:
// it answers at once that there is no file, and never waits on the pipe.
#include "platform/os/pf_file.h"
#include "platform/os/pf_library.h"
#include "platform/os/pf_path.h"
#include "support/in_child.h"
#include "support/scratch_dir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

struct Opener {
  const char* what;
  bool (*opens)(const char* name);  // whether the name opened as a file
};

bool closeIf(FILE* f) {
  if (f) fclose(f);
  return f != nullptr;
}

const Opener kOpeners[] = {
    {"pfOpenFile", [](const char* n) { return closeIf(pfOpenFile(n, "rb")); }},
    {"pfOpenFile, another case", [](const char* n) { return closeIf(pfOpenFile(("X" + std::string(n + 1)).c_str(), "r")); }},
    {"pfOpenExact", [](const char* n) { return closeIf(pfOpenExact(n, "rb")); }},
    {"pfOpenPlainFile", [](const char* n) { return closeIf(pfOpenPlainFile(n)); }},
    {"pfOpenPlainFileAnyCase", [](const char* n) { return closeIf(pfOpenPlainFileAnyCase(n)); }},
    {"pfOpenInputFile",
     [](const char* n) {
       FILE* f = nullptr;
       return pfOpenInputFile(n, 1 << 20, &f) == PF_INPUT_OK && closeIf(f);
     }},
    {"pfLibraryOpen", [](const char* n) { return pfLibraryOpen(("./" + std::string(n)).c_str()) != nullptr; }},
};

TEST(NonRegularFiles, EveryOpenerRefusesPipesDevicesAndFoldersAtOnce) {
  ScratchDir scratch;
  ASSERT_EQ(mkfifo("xpipe", 0600), 0);
  fs::create_symlink("/dev/zero", "xzero");
  fs::create_directory("xfolder");
  std::ofstream("xfile") << "bytes";
  for (const Opener& o : kOpeners) {
    for (const char* name : {"xpipe", "xzero", "xfolder"}) {
      // The link to the device is followed by the openers that follow links;
      // none of them may take what it finds for a file.
      int result = inChild([&] { return o.opens(name) ? 1 : 0; }, 20);
      EXPECT_EQ(result, 0) << o.what << " on " << name << (result == IN_CHILD_HUNG ? ": it waited" : "");
    }
  }
  // A regular file still opens (the library loader aside: bytes are no library).
  for (const Opener& o : kOpeners) {
    if (std::string(o.what) != "pfLibraryOpen") {
      EXPECT_TRUE(o.opens("xfile")) << o.what;
    }
  }
}

}  // namespace
