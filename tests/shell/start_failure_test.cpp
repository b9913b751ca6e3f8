// Starts that cannot go on end loudly: a message naming the problem on
// standard error (the text of the box) and a non-zero exit status. The
// program runs from a folder of its own, so a data file can be taken away
// or damaged without touching the build's.
#include "support/child_run.h"
#include "support/scratch_dir.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char* const kDataFiles[] = {"tvdlgs.dll", "title.dll",  "bitbut.dll",   "dlgbit.dll",  "MISC.BIN",  "def3d.trn",
                                  "def3d.tex",  "defobj.trn", "tvbanner.bmp", "dlgback.bmp", "cursor.bmp"};

// How a case changes its data file: removed, overwritten, cut to 1,000
// bytes, cut just after the archive's directory (its members now lie past
// its end), a screen font's bytes zeroed in place (the archive intact), or
// replaced by a named pipe or a link to an endless device.
enum Change { KEEP, REMOVE, DAMAGE, TRUNCATE, CUT_AFTER_DIRECTORY, ZERO_FONT, PIPE, DEVICE };

// The archive's directory: 8 bytes of head, then 600 entries of 32 bytes
// (name 12, a word, offset and size big-endian).
constexpr size_t kDirectoryBytes = 8 + 600 * 32;

uint32_t bigEndian(const std::string& b, size_t at) {
  return (uint32_t)(uint8_t)b[at] << 24 | (uint32_t)(uint8_t)b[at + 1] << 16 | (uint32_t)(uint8_t)b[at + 2] << 8 |
         (uint8_t)b[at + 3];
}

// Zeroes the bytes of the archive's member of that name.
void zeroMember(std::string* archive, const char* name) {
  const uint32_t count = bigEndian(*archive, 4);
  for (uint32_t i = 0; i < count; i++) {
    const size_t entry = 8 + (size_t)i * 32;
    if (archive->compare(entry, strlen(name), name) != 0 || (*archive)[entry + strlen(name)] != 0) continue;
    const uint32_t offset = bigEndian(*archive, entry + 16), size = bigEndian(*archive, entry + 20);
    ASSERT_LE((size_t)offset + size, archive->size());
    std::fill(archive->begin() + offset, archive->begin() + offset + size, '\0');
    return;
  }
  FAIL() << "no member " << name;
}

struct FailureStart {
  const char* what;
  std::vector<std::string> args;
  bool display;      // SDL's dummy driver asked for (else no display at all)
  const char* file;  // the data file changed, or null
  Change change;
  int status;
  std::vector<std::string> said;  // texts of the message ("{F}": the program's folder)
};

class StartFailure : public ::testing::Test {
 protected:
  // The program and its data in a folder of the scratch folder; data files
  // are links to the build's, the one a case changes a file of its own.
  std::string makeProgramFolder() {
    fs::path folder = scratch_.path() / "game";
    fs::create_directories(folder);
    std::error_code ec;
    fs::create_hard_link(TALVENOR, folder / "talvenor", ec);
    if (ec) fs::copy_file(TALVENOR, folder / "talvenor");
    for (const char* name : kDataFiles) fs::create_symlink(fs::path(TV_GAME_DIR) / name, folder / name);
    return folder.string();
  }
  ChildRun start(const std::string& folder, const FailureStart& c) {
    std::vector<std::string> argv = {folder + "/talvenor"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    ChildOptions options;
    const std::string home = scratch_.path().string();
    options.env = {"HOME=" + home, "XDG_CONFIG_HOME=" + home,
                   std::string("LSAN_OPTIONS=suppressions=") + TV_LSAN_SUPPRESSIONS};
    if (c.display)
      options.env.push_back("SDL_VIDEODRIVER=dummy");
    else
      options.unset = {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"};
    options.folder = home;
    return runChild(argv, options);
  }
  ScratchDir scratch_;
};

TEST_F(StartFailure, EachEndsWithAMessageNamingTheProblemAndANonZeroStatus) {
  const FailureStart cases[] = {
      {"no display", {}, false, nullptr, KEEP, 1, {"No Display: ", "found no display", "DISPLAY"}},
      {"launch file missing",
       {"-Fnosuch.ini"},
       true,
       nullptr,
       KEEP,
       2,
       {"improperly launched", "\"-Fnosuch.ini\"", "cannot be read"}},
      {"launch mode 16",
       {"-pflags=16"},
       true,
       nullptr,
       KEEP,
       2,
       {"improperly launched", "\"-pflags=16\"", "launch mode 16"}},
      {"dialog library missing", {}, true, "tvdlgs.dll", REMOVE, 1, {"{F}/tvdlgs.dll is missing", "folder, {F}."}},
      {"dialog library damaged", {}, true, "tvdlgs.dll", DAMAGE, 1, {"{F}/tvdlgs.dll is damaged"}},
      {"aircraft data missing", {}, true, "MISC.BIN", REMOVE, 1, {"{F}/MISC.BIN is missing"}},
      {"aircraft data cut short", {}, true, "MISC.BIN", TRUNCATE, 1, {"{F}/MISC.BIN is damaged ("}},
      {"object archive missing", {}, true, "def3d.trn", REMOVE, 1, {"{F}/def3d.trn is missing"}},
      {"object archive damaged", {}, true, "def3d.trn", DAMAGE, 1, {"{F}/def3d.trn is damaged"}},
      {"texture archive cut short", {}, true, "def3d.tex", TRUNCATE, 1, {"{F}/def3d.tex is damaged"}},
      {"object archive cut after its directory",
       {},
       true,
       "def3d.trn",
       CUT_AFTER_DIRECTORY,
       1,
       {"{F}/def3d.trn is damaged (member ", "lies past the end of the file)"}},
      {"object archive with a screen font zeroed",
       {},
       true,
       "def3d.trn",
       ZERO_FONT,
       1,
       {"{F}/def3d.trn is damaged (its screen font FONT098 is unreadable)"}},
      // Neither a pipe nor an endless device is read: the start refuses it at once.
      {"aircraft data a pipe", {}, true, "MISC.BIN", PIPE, 1, {"{F}/MISC.BIN cannot be used: it is not a regular file"}},
      {"aircraft data a device", {}, true, "MISC.BIN", DEVICE, 1,
       {"{F}/MISC.BIN cannot be used: it is not a regular file"}},
      {"dialog library a pipe", {}, true, "tvdlgs.dll", PIPE, 1, {"{F}/tvdlgs.dll cannot be used"}},
      {"object archive a device", {}, true, "def3d.trn", DEVICE, 1, {"{F}/def3d.trn cannot be used"}},
      {"texture archive a pipe", {}, true, "def3d.tex", PIPE, 1, {"{F}/def3d.tex cannot be used"}},
  };
  for (const FailureStart& c : cases) {
    SCOPED_TRACE(c.what);
    std::string folder = makeProgramFolder();
    if (c.file) {
      fs::path file = fs::path(folder) / c.file;
      fs::remove(file);
      if (c.change == DAMAGE) std::ofstream(file, std::ios::binary) << std::string(3000, '\x5A');
      if (c.change == PIPE) {
        ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
      }
      if (c.change == DEVICE) fs::create_symlink("/dev/zero", file);
      if (c.change == TRUNCATE || c.change == CUT_AFTER_DIRECTORY || c.change == ZERO_FONT) {
        std::ifstream in(fs::path(TV_GAME_DIR) / c.file, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (c.change == TRUNCATE) bytes.resize(1000);
        if (c.change == CUT_AFTER_DIRECTORY) bytes.resize(kDirectoryBytes + 100);
        if (c.change == ZERO_FONT) zeroMember(&bytes, "FONT098");
        std::ofstream(file, std::ios::binary) << bytes;
      }
    }
    ChildRun r = start(folder, c);
    EXPECT_FALSE(r.hung);
    EXPECT_EQ(r.status, c.status) << r.err;
    for (std::string text : c.said) {
      for (size_t at; (at = text.find("{F}")) != std::string::npos;) text.replace(at, 3, folder);
      EXPECT_NE(r.err.find(text), std::string::npos) << "\"" << text << "\" in:\n" << r.err;
    }
    fs::remove_all(folder);
  }
}

TEST_F(StartFailure, WithEveryDataFileInPlaceTheChecksPassAndTheDisplayDecides) {
  // SDL's dummy driver has no 3D device: the start ends there, not at the
  // data. The answer comes while the title runs (a plain start), or is
  // waited for by the session start that a launch without a title makes at
  // once; either way the box comes and the program ends.
  const FailureStart cases[] = {
      {"plain start, title running", {}, true, nullptr, KEEP, 1, {}},
      {"launch mode 48, session started at once", {"-pflags=48"}, true, nullptr, KEEP, 1, {}},
  };
  for (const FailureStart& c : cases) {
    SCOPED_TRACE(c.what);
    std::string folder = makeProgramFolder();
    ChildRun r = start(folder, c);
    EXPECT_FALSE(r.hung);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.err.find("data file"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("No 3D Acceleration: Talvenor requires 3D acceleration, please use the 2d version."),
              std::string::npos)
        << r.err;
    fs::remove_all(folder);
  }
}

}  // namespace
