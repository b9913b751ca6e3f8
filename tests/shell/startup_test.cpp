// Program start-up: the program's folder, the game's registry key, the
// launch modes, and the start-up failures of the program itself.
#include "support/child_log.h"
#include "support/scratch_dir.h"

#include "platform/res/pf_registry.h"
#include "shell/program.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>

namespace {

// Checks start-up at two levels. The plain tests call the ws functions inside the test process,
// while the ProgramRun tests start the real executable through a shell and judge its exit status
// and standard error. Both levels meet in the registry: the helpers here read and write one key of
// whichever file pfRegSetFile last selected, so a test selects its file before it uses them.
const char kGameKey[] = "Software\\O-Strel\\OSOnline\\5a55cf10-b841-11ce-9210-00aa006c4800";

// Failures come back as marker strings instead of stopping the test, so a failed EXPECT_EQ shows
// whether the key, the value or its type was at fault.
std::string readText(const char* name) {
  PfKey key;
  if (pfRegOpenKey(HKEY_CURRENT_USER, kGameKey, &key) != PF_REG_OK) return "<no key>";
  char text[300] = {};
  // The size offered is one byte short of the zeroed buffer, so the last byte stays zero and ends
  // the text even if the stored value fills the rest.
  uint32_t type = 0, size = sizeof text - 1;
  int r = pfRegQueryValue(key, name, &type, text, &size);
  pfRegCloseKey(key);
  if (r != PF_REG_OK) return "<no value>";
  return type == REG_SZ ? text : "<not text>";
}

// A key that cannot be opened reads as 0, which cannot be mistaken for the expected 272000.
uint32_t readVersion() {
  PfKey key;
  uint32_t version = 0, type = 0, size = 4;
  if (pfRegOpenKey(HKEY_CURRENT_USER, kGameKey, &key) != PF_REG_OK) return 0;
  pfRegQueryValue(key, "version", &type, &version, &size);
  pfRegCloseKey(key);
  return version;
}

// Creates the key if need be, so a test can plant values before the first refresh. A failed ASSERT
// leaves only this function; the calling test runs on.
void writeValue(const char* name, uint32_t type, const void* data, uint32_t size) {
  PfKey key;
  ASSERT_EQ(pfRegCreateKey(HKEY_CURRENT_USER, kGameKey, &key, nullptr), PF_REG_OK);
  ASSERT_EQ(pfRegSetValue(key, name, type, data, size), PF_REG_OK);
  pfRegCloseKey(key);
}

// Declare it after the ScratchDir: locals are destroyed in reverse, so the registry file is
// deselected before the ScratchDir's destructor runs.
struct Registry {
  Registry() { pfRegSetFile("registry"); }
  ~Registry() { pfRegSetFile(nullptr); }
};

}  // namespace

TEST(ProgramPath, FolderIsThePathCutBeforeItsLastSeparator) {
  const struct {
    const char *path, *folder;
  } cases[] = {
      {"/opt/talvenor/talvenor", "/opt/talvenor"},
      {"c:\\Ostrel Online\\Talvenor\\talvenor.exe", "c:\\Ostrel Online\\Talvenor"},
      {"/opt/mixed\\dir/talvenor", "/opt/mixed\\dir"},
      {"talvenor", ""},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(wsSetProgramPath(c.path), 0);
    EXPECT_STREQ(gProgramPath, c.path);
    EXPECT_STREQ(gProgramFolder, c.folder);
  }
  // An overlong path, here 300 characters, is refused with -1.
  EXPECT_EQ(wsSetProgramPath(std::string(300, 'a').c_str()), -1);
}

TEST(LaunchMode, OnlyZeroThirtyTwoAndFortyEightStartTheClient) {
  const struct {
    int32_t mode, accepted, title;
  } cases[] = {{0, 1, 1}, {32, 1, 1}, {48, 1, 0}, {16, 0, -1}, {-1, 0, -1}, {64, 0, -1}, {1, 0, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    // The preset -1 tells a refused mode, which must leave the variable alone, from mode 48, which
    // sets it to 0.
    gTitleRunning = -1;
    EXPECT_EQ(wsAcceptLaunchMode(c.mode), c.accepted);
    EXPECT_EQ(gTitleRunning, c.title);
  }
}

// The first refresh finds no key and writes fixed defaults, whatever the program path is; only the
// second compares them with the real place and replaces them. The default folder ends in a
// separator, the real one does not.
TEST(GameKey, CreatedWithDefaultsThenRewrittenWithTheRealLowerCasedPlace) {
  ScratchDir scratch;
  Registry registry;
  wsSetProgramPath("/Games/Talvenor/TALVENOR");
  ASSERT_EQ(wsRefreshGameKey(), 0);
  EXPECT_EQ(readVersion(), 272000u);
  EXPECT_EQ(readText("exe"), "c:\\Ostrel Online\\Talvenor\\talvenor.exe");
  EXPECT_EQ(readText("path"), "c:\\Ostrel Online\\Talvenor\\");
  ASSERT_EQ(wsRefreshGameKey(), 0);
  EXPECT_EQ(readText("exe"), "/games/talvenor/talvenor");
  EXPECT_EQ(readText("path"), "/games/talvenor");
}

TEST(GameKey, ValuesAreRewrittenOnlyWhenTheyDifferBeyondCaseOrAreNotText) {
  ScratchDir scratch;
  Registry registry;
  wsSetProgramPath("/games/talvenor/talvenor");
  const uint32_t oldVersion = 1, number = 5;
  writeValue("version", REG_DWORD, &oldVersion, 4);
  // The size counts the terminator: 24 characters and the zero make 25.
  writeValue("exe", REG_SZ, "/GAMES/Talvenor/talvenor", 25);
  writeValue("path", REG_DWORD, &number, 4);
  ASSERT_EQ(wsRefreshGameKey(), 0);
  EXPECT_EQ(readVersion(), 272000u);
  EXPECT_EQ(readText("exe"), "/GAMES/Talvenor/talvenor");  // same but for case: kept
  EXPECT_EQ(readText("path"), "/games/talvenor");          // a number: rewritten as text
}

// The program itself, run as the service would start it.
class ProgramRun : public ::testing::Test {
 protected:
  // Runs the program with the arguments; its exit status, standard error in err.
  int run(const std::string& args, std::string* err, const std::string& env = "") {
    // Assignments ahead of the program's name reach that one process only. The arguments are not
    // quoted, so the shell would split them at spaces.
    std::string command = env + " XDG_CONFIG_HOME='" + scratch_.path().string() + "' " + TALVENOR + " " + args;
    std::string out = (scratch_.path() / "out").string(), errFile = (scratch_.path() / "err").string();
    int rc = std::system((command + " 2>'" + errFile + "' >'" + out + "'").c_str());
    *err = childLogRead(errFile);
    // The exit code has meaning only after a normal exit; otherwise -1 is returned, which matches
    // no status the tests expect.
    int status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    childLogKeep(command, status, childLogRead(out), *err);
    return status;
  }
  // The temporary stream closes at the end of its statement, so the text is on disk before the
  // path is returned.
  std::string file(const char* name, const char* text) {
    std::ofstream(scratch_.path() / name) << text;
    return (scratch_.path() / name).string();
  }
  // Each test gets a fresh fixture and so its own folder, but runs within one test share it, which
  // lets a second start find the first one's registry.
  ScratchDir scratch_;
};

TEST_F(ProgramRun, AnImproperLaunchEndsWithItsBox) {
  const std::string missing = (scratch_.path() / "missing.ini").string();
  const std::string mode16 = file("mode16.ini", "[game]\nflags=16\n");
  const std::string noFlags = file("noflags.ini", "[user]\nlogin=pilot\n");
  for (const std::string& args : {"-F" + missing, "-F" + mode16, "-F" + noFlags, std::string("-pflags=16")}) {
    SCOPED_TRACE(args);
    std::string err;
    // Status 2 marks a refused launch, while a missing display gives 1.
    EXPECT_EQ(run(args, &err), 2);
    EXPECT_NE(err.find("Failure: The application was improperly launched"), std::string::npos) << err;
    EXPECT_NE(err.find("\"" + args + "\""), std::string::npos) << "the refused argument is named: " << err;
  }
}

TEST_F(ProgramRun, WithoutADisplayTheProgramEndsWithItsBox) {
  std::string err;
  EXPECT_EQ(run("", &err, "SDL_VIDEODRIVER=no-such-driver"), 1);
  EXPECT_NE(err.find("No Display: Talvenor found no display to open its window on."), std::string::npos) << err;
}

TEST_F(ProgramRun, AcceptedLaunchModesGoOnToTheDisplayCheck) {
  // Without a display an accepted launch ends at the display check, with
  // that box and not the improper-launch one.
  const std::string mode32 = file("mode32.ini", "[game]\nflags=32\n");
  const std::string mode48 = file("mode48.ini", "[game]\nflags=48\n");
  for (const std::string& args : {std::string(""), "-F" + mode32, "-F" + mode48, std::string("OSQRN")}) {
    SCOPED_TRACE(args);
    std::string err;
    EXPECT_EQ(run(args, &err, "SDL_VIDEODRIVER=no-such-driver"), 1);
    EXPECT_EQ(err.find("improperly launched"), std::string::npos) << err;
    EXPECT_NE(err.find("No Display: "), std::string::npos) << err;
  }
}

TEST_F(ProgramRun, TheFirstStartCreatesTheGameKeyAndTheSecondFillsInThePlace) {
  const std::string missing = (scratch_.path() / "missing.ini").string();
  std::string err;
  // The launch is refused, yet the key must exist afterwards: the refresh does not depend on an
  // accepted launch.
  ASSERT_EQ(run("-F" + missing, &err), 2);
  std::string registryFile = (scratch_.path() / "talvenor" / "registry").string();
  pfRegSetFile(registryFile.c_str());
  EXPECT_EQ(readText("exe"), "c:\\Ostrel Online\\Talvenor\\talvenor.exe");
  // The file is deselected while the second run updates it, then selected again for the reads.
  pfRegSetFile(nullptr);
  ASSERT_EQ(run("-F" + missing, &err), 2);
  pfRegSetFile(registryFile.c_str());
  std::string program = TALVENOR;
  // The cast matters because tolower is undefined for negative char values other than EOF.
  for (char& c : program) c = (char)tolower((unsigned char)c);
  EXPECT_EQ(readText("exe"), program);
  EXPECT_EQ(readText("path"), program.substr(0, program.rfind('/')));
  EXPECT_EQ(readVersion(), 272000u);
  pfRegSetFile(nullptr);
}
