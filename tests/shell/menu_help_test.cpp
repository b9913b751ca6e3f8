// The main menu's help command: the desktop's document opener is started on
// the manual from an argument vector in the program's folder, so a blank in
// the folder's name is kept; without an opener a box says where the manual is.
#include "shell_fixture.h"

#include "shell/mainwnd.h"
#include "shell/program.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

// The text of the file once a started program has written it (at most about
// ten seconds later), else empty.
std::string awaitFile(const std::filesystem::path& path) {
  for (int i = 0; i < 1000; i++) {
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!text.empty() && text.back() == '\n' && text.find("end\n") != std::string::npos) return text;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return "";
}

}  // namespace

TEST_F(ShellTest, HelpStartsTheOpenerOnTheManualFromAnArgumentVectorInTheProgramsFolder) {
  ASSERT_EQ(useDialogLibrary(), 1);
  // A stand-in opener on the path that notes its folder and arguments.
  const std::filesystem::path bin = scratch_.path() / "bin dir";
  const std::filesystem::path folder = scratch_.path() / "my games";
  std::filesystem::create_directories(bin);
  std::filesystem::create_directories(folder);
  const std::filesystem::path out = scratch_.path() / "viewer.out";
  std::ofstream(bin / "xdg-open") << "#!/bin/sh\nprintf '%s\\n' \"$(pwd)\" \"$#\" \"$@\" end > '" << out.string()
                                  << "'\n";
  std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
  const std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
  setenv("PATH", (bin.string() + ":" + oldPath).c_str(), 1);
  char oldProgram[sizeof gProgramPath];
  snprintf(oldProgram, sizeof oldProgram, "%s", gProgramPath);
  ASSERT_EQ(wsSetProgramPath((folder / "talvenor").c_str()), 0);

  answerDialogs({{1024}, {1015}});  // Help, then Exit
  EXPECT_EQ(wsRunMainMenu(), 0);
  EXPECT_EQ(dialogAnswersUsed(), 2u);
  EXPECT_EQ(awaitFile(out), folder.string() + "\n1\n" + folder.string() + "/manual.md\nend\n");

  setenv("PATH", oldPath.c_str(), 1);
  wsSetProgramPath(oldProgram);
}

TEST_F(ShellTest, HelpWithoutAnOpenerSaysWhereTheManualIs) {
  ASSERT_EQ(useDialogLibrary(), 1);
  const std::filesystem::path empty = scratch_.path() / "no openers";
  std::filesystem::create_directories(empty);
  const std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
  setenv("PATH", empty.c_str(), 1);
  char oldProgram[sizeof gProgramPath];
  snprintf(oldProgram, sizeof oldProgram, "%s", gProgramPath);
  ASSERT_EQ(wsSetProgramPath((scratch_.path() / "talvenor").c_str()), 0);

  answerDialogs({{1024}, {1015}});  // Help, then Exit
  testing::internal::CaptureStderr();
  EXPECT_EQ(wsRunMainMenu(), 0);
  std::string boxes = testing::internal::GetCapturedStderr();
  EXPECT_EQ(dialogAnswersUsed(), 2u);
  EXPECT_NE(boxes.find("Help: No program to open the manual was found (xdg-open)."), std::string::npos) << boxes;
  EXPECT_NE(boxes.find("The manual is " + scratch_.path().string() + "/manual.md."), std::string::npos) << boxes;

  setenv("PATH", oldPath.c_str(), 1);
  wsSetProgramPath(oldProgram);
}

// An opener that is there but cannot show the file (no viewer for it, no
// desktop: xdg-open ends with status 3 or 4) is a failure the player is told
// about; one that ends well, or keeps running as the viewer, is not.
TEST_F(ShellTest, HelpSaysSoWhenTheOpenerFails) {
  ASSERT_EQ(useDialogLibrary(), 1);
  const std::filesystem::path bin = scratch_.path() / "openers";
  std::filesystem::create_directories(bin);
  const std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
  setenv("PATH", bin.c_str(), 1);
  char oldProgram[sizeof gProgramPath];
  snprintf(oldProgram, sizeof oldProgram, "%s", gProgramPath);
  ASSERT_EQ(wsSetProgramPath((scratch_.path() / "talvenor").c_str()), 0);
  const struct {
    const char* script;
    bool box;
  } cases[] = {{"exit 3", true}, {"exit 4", true}, {"exit 0", false},
                 {"exec >/dev/null 2>&1 </dev/null\nexec /bin/sleep 8", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    std::ofstream(bin / "xdg-open") << "#!/bin/sh\n" << c.script << "\n";
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    answerDialogs({{1024}, {1015}});  // Help, then Exit
    testing::internal::CaptureStderr();
    EXPECT_EQ(wsRunMainMenu(), 0);
    std::string boxes = testing::internal::GetCapturedStderr();
    EXPECT_EQ(dialogAnswersUsed(), 2u);
    EXPECT_EQ(boxes.find("Help: The manual could not be opened") != std::string::npos, c.box) << boxes;
    if (c.box) {
      EXPECT_NE(boxes.find("The manual is " + scratch_.path().string() + "/manual.md."), std::string::npos);
    }
  }
  setenv("PATH", oldPath.c_str(), 1);
  wsSetProgramPath(oldProgram);
}
