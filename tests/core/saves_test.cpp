// Every file the program saves whole (settings, the login, the head
// tracker's file, the registry, screenshots, pictures, the password key):
// a link planted where its temporary or the file goes is never written
// through, and a save killed half-way leaves the old file whole and nothing
// behind once the next save has run. The kill is real: the save runs in a
// child process whose file-size limit ends it (SIGXFSZ) at its first write.
#include "core/config.h"
#include "platform/os/pf_secret.h"
#include "platform/res/pf_registry.h"
#include "render/image.h"
#include "support/in_child.h"
#include "support/scratch_dir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

int saveSettings(int round) {
  SoundSettings s;
  cfReadSound(&s);
  s.levels[0] = round;
  return cfWriteSound(&s);
}

int saveLogin(int round) {
  LoginConfig login{};
  snprintf(login.userName, sizeof login.userName, "flyer%d", round);
  snprintf(login.password, sizeof login.password, "secret%d", round);
  return cfWriteLogin(&login);
}

int saveVio(int round) {
  VioConfig vio{};
  vio.comPort = round + 1;
  vio.percent = 50;
  return cfWriteVio(&vio);
}

int saveRegistry(int round) {
  PfKey key;
  if (pfRegCreateKey(HKEY_CURRENT_USER, "Software\\Test", &key, nullptr) != PF_REG_OK) return -1;
  uint32_t value = (uint32_t)round;
  int r = pfRegSetValue(key, "round", REG_DWORD, &value, 4);
  pfRegCloseKey(key);
  return r == PF_REG_OK ? 0 : -1;
}

int saveScreenshot(int round) {
  std::vector<uint16_t> pixels(64 * 48, (uint16_t)(round * 1000 + 7));
  return bmWriteScreenBmp("Scr0000.bmp", pixels.data(), 64, 48, 64, 0xF800, 0x07E0, 0x001F);
}

int savePicture(int round) {
  std::vector<uint8_t> pixels(40 * 30, (uint8_t)round);
  BmColor palette[BM_PALETTE_COLORS] = {};
  return bmWritePcx("picture.pcx", pixels.data(), 40, 30, palette) == 1 ? 0 : -1;
}

struct Save {
  const char* what;
  const char* file;  // as the save writes it
  int (*save)(int round);
  bool linkAtFile;  // a link planted at the file itself (not for a file that is read before it is written)
};

void PrintTo(const Save& s, std::ostream* os) { *os << s.what; }

const Save kSaves[] = {
    {"a settings file", "settings/sound.cfg", saveSettings, true},
    {"the login", "settings/login.cfg", saveLogin, true},
    {"the head tracker's file", "vio.cfg", saveVio, true},
    {"the registry", "registry.txt", saveRegistry, false},
    {"a screenshot", "Scr0000.bmp", saveScreenshot, true},
    {"a picture", "picture.pcx", savePicture, true},
};

class Saves : public ::testing::TestWithParam<Save> {
 protected:
  void SetUp() override {
    fs::create_directory("settings");
    pfSetSecretKeyFile("user.key");
    pfRegSetFile("registry.txt");
  }
  void TearDown() override {
    pfSetSecretKeyFile(nullptr);
    pfRegSetFile(nullptr);
  }
  // The names in the file's folder that are no file of a save.
  std::set<std::string> strays() {
    std::set<std::string> names;
    fs::path folder = fs::path(GetParam().file).parent_path();
    for (const auto& e : fs::directory_iterator(folder.empty() ? "." : folder)) {
      std::string name = e.path().filename().string();
      bool known = name == "settings" || name == "user.key" || name == "victim" || name == "victim2";
      for (const Save& s : kSaves) known = known || name == fs::path(s.file).filename().string();
      if (!known) names.insert(name);
    }
    return names;
  }
  ScratchDir scratch_;
};

TEST_P(Saves, ALinkPlantedWhereTheFileOrItsTemporaryGoesIsNotWrittenThrough) {
  const Save& s = GetParam();
  std::ofstream("victim") << "kept";
  std::ofstream("victim2") << "kept too";
  fs::path file = s.file, target = file.has_parent_path() ? "../victim" : "victim";
  fs::create_symlink(target, file.string() + ".tmp");
  if (s.linkAtFile) fs::create_symlink(target.string() + "2", file);
  ASSERT_EQ(s.save(1), 0);
  EXPECT_EQ(readAll("victim"), "kept");
  EXPECT_EQ(readAll("victim2"), "kept too");
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
}

TEST_P(Saves, AKillDuringTheSaveLeavesTheOldFileWholeAndNothingAfterTheNextSave) {
  const Save& s = GetParam();
  ASSERT_EQ(s.save(1), 0);
  const std::string before = readAll(s.file);
  ASSERT_FALSE(before.empty());
  int ended = inChild([&] {
    rlimit none = {0, 0};
    setrlimit(RLIMIT_CORE, &none);
    setrlimit(RLIMIT_FSIZE, &none);
    s.save(2);
    return 0;
  });
  ASSERT_EQ(ended, 1000 + SIGXFSZ) << "the save was not killed at its first write";
  EXPECT_EQ(readAll(s.file), before) << "the old file is whole after the kill";
  ASSERT_EQ(s.save(3), 0);
  EXPECT_EQ(strays(), std::set<std::string>{}) << "left behind";
  EXPECT_NE(readAll(s.file), before);
}

INSTANTIATE_TEST_SUITE_P(EachFile, Saves, ::testing::ValuesIn(kSaves), [](const auto& info) {
  std::string name = info.param.what;
  for (char& c : name)
    if (!isalnum((unsigned char)c)) c = '_';
  return name;
});

// The key that seals passwords, killed while it is made: no empty key is left
// that would fail every later password save, and the next save makes a key.
TEST(SaveKey, AKillWhileTheKeyIsMadeLeavesNoKeyThatFailsLaterSaves) {
  ScratchDir scratch;
  pfSetSecretKeyFile("user.key");
  int ended = inChild([] {
    rlimit none = {0, 0};
    setrlimit(RLIMIT_CORE, &none);
    setrlimit(RLIMIT_FSIZE, &none);
    char hex[512];
    pfProtectText("password", hex, sizeof hex);
    return 0;
  });
  ASSERT_EQ(ended, 1000 + SIGXFSZ);
  char hex[512], back[64];
  ASSERT_EQ(pfProtectText("password", hex, sizeof hex), 0);
  ASSERT_EQ(pfUnprotectText(hex, back, sizeof back), 0);
  EXPECT_STREQ(back, "password");
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(".")) names.insert(e.path().filename().string());
  EXPECT_EQ(names, std::set<std::string>{"user.key"});
  pfSetSecretKeyFile(nullptr);
}

}  // namespace
