// A named pipe or an endless device (a link to /dev/zero) in the place of
// each file the program reads: the reader answers at once as for a file it
// cannot use, and never waits on the pipe or reads the device for ever. Each
// reader runs in a child process, so that one that waits fails its case.
#include "core/config.h"
#include "core/pack.h"
#include "devices/keymap.h"
#include "devices/sound_engine.h"
#include "flight/misc_file.h"
#include "net/launch.h"
#include "platform/os/pf_audio.h"
#include "platform/os/pf_secret.h"
#include "platform/res/pf_registry.h"
#include "platform/res/pf_resource.h"
#include "platform/win/pf_gdi.h"
#include "render/image.h"
#include "shell/mainwnd.h"
#include "support/in_child.h"
#include "support/scratch_dir.h"
#include "ui/panels.h"
#include "weapons/damage_model.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// A reader: 0 when it refused the entry as no usable file, else 1.
struct DataFile {
  const char* what;
  const char* path;  // where the entry is put
  int (*read)();
};

void PrintTo(const DataFile& f, std::ostream* os) { *os << f.what; }

void countLine(const char*, void* count) { ++*(int*)count; }

const DataFile kFiles[] = {
    {"the aircraft data", "MISC.BIN", [] { return pdLoadMisc() > 0 ? 1 : 0; }},  // refusal is fatal: exit 255
    {"the display file", "display.txt",
     [] {
       int lines = 0;
       return apReadDisplayFile(countLine, &lines) >= 0 ? 1 : 0;
     }},
    {"a loose sound file", "sounds/GUN.wav",
     [] {
       pfAudioSetPulled(1);
       if (!sdCreateDevice()) return 2;
       return sdLoadNode(0, 0, 1001, "sounds\\GUN.wav") == 0 ? 1 : 0;
     }},
    {"the password key", "secret.key",
     [] {
       pfSetSecretKeyFile("secret.key");
       char hex[256];
       return pfProtectText("password", hex, sizeof hex) == 0 ? 1 : 0;
     }},
    {"a settings file", "settings/flight.cfg",
     [] {
       FlightConfig flight;
       cfReadFlight(&flight);
       return 0;  // the defaults, at once
     }},
    {"the key map", "settings/keymap.asc", [] { return kmLoadKeyMap("keymap.asc") >= 0 ? 1 : 0; }},
    {"the registry file", "registry.txt",
     [] {
       pfRegSetFile("registry.txt");
       PfKey key;
       return pfRegCreateKey(HKEY_CURRENT_USER, "Software\\Test", &key, nullptr) == PF_REG_OK ? 1 : 0;
     }},
    {"a launch file", "launch.ini",
     [] {
       LaunchRecord record{};
       return lsReadLaunchFile(&record, "-Flaunch.ini") >= 0 ? 1 : 0;
     }},
    {"weapons.txt", "weapons.txt", [] { return dmLoadWeaponsTxt("."); }},  // the built-in table, 0
    {"an archive", "terrain.trn",
     [] {
       PackFile* archive = pkOpen("terrain.trn", 0);
       pkClose(archive);
       return archive ? 1 : 0;
     }},
    {"a resource library", "bitbut.dll", [] { return pfResLoad("bitbut.dll") ? 1 : 0; }},
    {"a PCX picture", "views.pcx",
     [] {
       BmColor palette[BM_PALETTE_COLORS];
       int32_t w, h;
       return bmReadPcxFile("views.pcx", palette, &w, &h) ? 1 : 0;
     }},
    {"a bitmap file", "cursor.bmp", [] { return pfLoadBitmapFile("cursor.bmp") ? 1 : 0; }},
    {"the banner", "tvbanner.bmp",
     [] {
       wsDrawBanner(0, 1);
       return wsDrawBanner(0, 0);  // draws nothing either way: not waiting is the test
     }},
};

class DataFiles : public ::testing::TestWithParam<DataFile> {};

TEST_P(DataFiles, APipeOrAnEndlessDeviceInItsPlaceIsRefusedAtOnce) {
  ScratchDir scratch;
  const DataFile& f = GetParam();
  fs::path path = f.path;
  if (path.has_parent_path()) fs::create_directories(path.parent_path());
  for (bool pipe : {true, false}) {
    SCOPED_TRACE(pipe ? "a pipe" : "an endless device");
    fs::remove(path);
    if (pipe)
      ASSERT_EQ(mkfifo(f.path, 0600), 0);
    else
      fs::create_symlink("/dev/zero", path);
    int result = inChild(f.read, 20);
    ASSERT_NE(result, IN_CHILD_HUNG) << f.what << ": the reader waited";
    EXPECT_TRUE(result == 0 || result == 255) << f.what << ": " << result;  // 255: a refusal that ends the program
  }
}

INSTANTIATE_TEST_SUITE_P(EachFile, DataFiles, ::testing::ValuesIn(kFiles), [](const auto& info) {
  std::string name = info.param.what;
  for (char& c : name)
    if (!isalnum((unsigned char)c)) c = '_';
  return name;
});

}  // namespace
