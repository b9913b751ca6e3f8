// The file-backed registry: round trips, names without case, types, and
// damaged files.
#include "platform/res/pf_registry.h"
#include "platform/os/pf_file.h"
#include "support/archive_bytes.h"
#include "support/scratch_dir.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

using archive_bytes::readFile;
using archive_bytes::writeFile;

const char kGameKey[] = "Software\\O-Strel\\OSOnline\\5a55cf10-b841-11ce-9210-00aa006c4800";

// scratch_ is built before SetUp and destroyed after TearDown, so the registry is pointed at a
// file inside the scratch folder and turned away from it while the folder still exists. The
// helpers check their own calls, and reload makes the tree come from the file again; the tests
// open their keys anew after it.
class PfRegistry : public ::testing::Test {
 protected:
  void SetUp() override { pfRegSetFile("reg.txt"); }
  void TearDown() override { pfRegSetFile(nullptr); }
  // Reads the tree again from its file.
  static void reload() { pfRegSetFile("reg.txt"); }

  // Uses EXPECT because ASSERT cannot stand in a function that returns a value. On failure the
  // handle returned may still be 0.
  static PfKey create(PfKey root, const char* path) {
    PfKey k = 0;
    EXPECT_EQ(pfRegCreateKey(root, path, &k, nullptr), PF_REG_OK);
    return k;
  }
  static std::string text(PfKey k, const char* name) {
    char buf[PF_REG_MAX_DATA];
    uint32_t type = 0, size = sizeof buf;
    if (pfRegQueryValue(k, name, &type, buf, &size) != PF_REG_OK || type != REG_SZ) return "<none>";
    EXPECT_EQ(size, strlen(buf) + 1);
    return buf;
  }
  // The size passed includes the terminator, so that reading it back gives the same count.
  static void setText(PfKey k, const char* name, const char* value) {
    EXPECT_EQ(pfRegSetValue(k, name, REG_SZ, value, (uint32_t)strlen(value) + 1), PF_REG_OK);
  }
  static void setNumber(PfKey k, const char* name, uint32_t value) {
    EXPECT_EQ(pfRegSetValue(k, name, REG_DWORD, &value, 4), PF_REG_OK);
  }
  ScratchDir scratch_;
};

// Setting a value to what it already holds writes nothing; any change is
// written at once. The file is taken away between the sets to see which
// ones write it.
TEST_F(PfRegistry, OnlyAChangedValueIsWrittenToTheFile) {
  PfKey k = create(HKEY_CURRENT_USER, kGameKey);
  setNumber(k, "version", 272000);
  setText(k, "exe", "c:\\talvenor\\talvenor.exe");
  // written tells whether the file must be there again after the set. Rows build on each other:
  // each one starts from the values the earlier rows left.
  struct SetCase {
    const char* what;
    const char* name;
    const char* text;  // null: the number is set
    uint32_t number;
    bool written;
  };
  const SetCase cases[] = {
      {"the same number", "version", nullptr, 272000, false},
      {"the same text", "exe", "c:\\talvenor\\talvenor.exe", 0, false},
      {"another number", "version", nullptr, 272001, true},
      {"the text in other letter case", "exe", "C:\\talvenor\\talvenor.exe", 0, true},
      {"a number where text was", "exe", nullptr, 5, true},
  };
  for (const SetCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Taking the file away does not touch the tree in memory. A set that changes something writes
    // the whole tree again, so the key and the other value come back with it.
    std::filesystem::remove("reg.txt");
    if (c.text) setText(k, c.name, c.text);
    else setNumber(k, c.name, c.number);
    EXPECT_EQ(std::filesystem::exists("reg.txt"), c.written);
  }
  pfRegCloseKey(k);
  // The last row has to be one that writes, since the loop removed the file just before it and
  // this reload depends on it.
  reload();
  PfKey again = 0;
  ASSERT_EQ(pfRegOpenKey(HKEY_CURRENT_USER, kGameKey, &again), PF_REG_OK);
  uint32_t type = 0, size = 4, value = 0;
  ASSERT_EQ(pfRegQueryValue(again, "exe", &type, &value, &size), PF_REG_OK);
  EXPECT_EQ(type, (uint32_t)REG_DWORD);
  EXPECT_EQ(value, 5u);
  pfRegCloseKey(again);
}

TEST_F(PfRegistry, ValuesSurviveReloading) {
  int created = 0;
  PfKey k;
  ASSERT_EQ(pfRegCreateKey(HKEY_CURRENT_USER, kGameKey, &k, &created), PF_REG_OK);
  EXPECT_EQ(created, 1);
  setNumber(k, "version", 272000);
  setText(k, "exe", "c:\\Ostrel Online\\Talvenor\\talvenor.exe");
  // A null name and an empty one mean the same unnamed value: it is set with null here and read
  // with "" below.
  setText(k, nullptr, "unnamed");
  // Tab and newline separate fields and lines in the file, and the backslash starts an escape, so
  // these characters have to be escaped to survive. The space after \x01 ends the C escape;
  // without it the 'e' would be read as another hex digit.
  setText(k, "odd", "tab\there\nline\\ \x01 end");
  pfRegCloseKey(k);
  PfKey other = create(HKEY_LOCAL_MACHINE, "Network\\Logon");
  setText(other, "username", "pilot");
  reload();

  ASSERT_EQ(pfRegOpenKey(HKEY_CURRENT_USER, kGameKey, &k), PF_REG_OK);
  uint32_t type = 0, value = 0, size = 4;
  ASSERT_EQ(pfRegQueryValue(k, "version", &type, &value, &size), PF_REG_OK);
  EXPECT_EQ(type, REG_DWORD);
  EXPECT_EQ(value, 272000u);
  EXPECT_EQ(text(k, "exe"), "c:\\Ostrel Online\\Talvenor\\talvenor.exe");
  EXPECT_EQ(text(k, ""), "unnamed");
  EXPECT_EQ(text(k, "odd"), "tab\there\nline\\ \x01 end");
  // The case differs from the one used at creation, so names also match without case in a tree
  // read from the file.
  ASSERT_EQ(pfRegOpenKey(HKEY_LOCAL_MACHINE, "network\\LOGON", &other), PF_REG_OK);
  EXPECT_EQ(text(other, "UserName"), "pilot");
  // Roots are apart: the same path under another root is another key.
  EXPECT_EQ(pfRegOpenKey(HKEY_CLASSES_ROOT, kGameKey, &k), PF_REG_NO_KEY);
}

TEST_F(PfRegistry, MissingKeyAndMissingValueAreDistinct) {
  PfKey k;
  EXPECT_EQ(pfRegOpenKey(HKEY_CURRENT_USER, kGameKey, &k), PF_REG_NO_KEY);
  k = create(HKEY_CURRENT_USER, kGameKey);
  uint32_t type, size = 0;
  // The key is there now, so the answer changes from no key to no value. The next line shows that
  // a new key has no unnamed value either.
  EXPECT_EQ(pfRegQueryValue(k, "exe", &type, nullptr, &size), PF_REG_NO_VALUE);
  EXPECT_EQ(pfRegQueryValue(k, nullptr, &type, nullptr, &size), PF_REG_NO_VALUE);
  reload();  // an empty key is kept too
  EXPECT_EQ(pfRegOpenKey(HKEY_CURRENT_USER, kGameKey, &k), PF_REG_OK);
}

TEST_F(PfRegistry, NamesMatchWithoutCaseAndKeepTheirFirstSpelling) {
  PfKey k = create(HKEY_CURRENT_USER, "Software\\Game");
  // Starts at 1 so that the 0 expected below must have been written by the call.
  int created = 1;
  PfKey again;
  ASSERT_EQ(pfRegCreateKey(HKEY_CURRENT_USER, "SOFTWARE\\game", &again, &created), PF_REG_OK);
  EXPECT_EQ(created, 0);
  // Both handles refer to the same key, so the second set replaces the first value instead of
  // adding one. The file then holds the new text under the old spelling, "Path".
  setText(k, "Path", "a");
  setText(again, "PATH", "b");
  EXPECT_EQ(text(k, "path"), "b");
  EXPECT_NE(readFile("reg.txt").find("Software\tGame"), std::string::npos);
  EXPECT_NE(readFile("reg.txt").find("sz\tPath\tb"), std::string::npos);
}

TEST_F(PfRegistry, TextAndNumberValuesAreKeptApart) {
  PfKey k = create(HKEY_CURRENT_USER, "K");
  // Number and text share one name here; the later set replaces the type together with the data.
  setNumber(k, "path", 5);
  EXPECT_EQ(text(k, "path"), "<none>");  // a number is not read as text
  setText(k, "path", "c:\\game");
  uint32_t type = 0, size = 0;
  // A null buffer asks for the type and size alone: 7 characters of "c:\game" and the terminator
  // make 8.
  ASSERT_EQ(pfRegQueryValue(k, "path", &type, nullptr, &size), PF_REG_OK);
  EXPECT_EQ(type, REG_SZ);
  EXPECT_EQ(size, 8u);
}

TEST_F(PfRegistry, TextIsStoredUpToItsFirstZeroByte) {
  PfKey k = create(HKEY_CURRENT_USER, "K");
  const char raw[] = "abc\0def";
  // sizeof raw is 8, both zero bytes included, and just the 3 characters before the first zero are
  // kept.
  ASSERT_EQ(pfRegSetValue(k, "v", REG_SZ, raw, sizeof raw), PF_REG_OK);
  EXPECT_EQ(text(k, "v"), "abc");
  ASSERT_EQ(pfRegSetValue(k, "w", REG_SZ, "xyz", 2), PF_REG_OK);  // cut, and terminated
  EXPECT_EQ(text(k, "w"), "xy");
}

TEST_F(PfRegistry, ShortBufferReportsTheSizeNeeded) {
  PfKey k = create(HKEY_CURRENT_USER, "K");
  setText(k, "exe", "talvenor");
  char small[4] = "zzz";
  uint32_t size = sizeof small;
  EXPECT_EQ(pfRegQueryValue(k, "exe", nullptr, small, &size), PF_REG_MORE_DATA);
  // 8 characters and the terminator. The call reports the size to ask with next time and leaves
  // the short buffer as it was.
  EXPECT_EQ(size, 9u);
  EXPECT_STREQ(small, "zzz");
}

TEST_F(PfRegistry, BadArgumentsAreRefused) {
  PfKey k = create(HKEY_CURRENT_USER, "K");
  uint32_t n = 1;
  uint64_t wide = 1;
  // A number has to be exactly 4 bytes, so 8 are refused rather than cut.
  EXPECT_EQ(pfRegSetValue(k, "n", REG_DWORD, &wide, 8), PF_REG_BAD_ARG);
  EXPECT_EQ(pfRegSetValue(k, "n", 3, &n, 4), PF_REG_BAD_ARG);
  // PF_REG_MAX_NAME is one past the longest name: a name of exactly that many characters is
  // refused, for values here and for keys below.
  EXPECT_EQ(pfRegSetValue(k, std::string(PF_REG_MAX_NAME, 'x').c_str(), REG_DWORD, &n, 4), PF_REG_BAD_ARG);
  std::string tooLong(PF_REG_MAX_DATA, 'y');
  // The text fills PF_REG_MAX_DATA by itself, and its terminator takes it one byte over.
  EXPECT_EQ(pfRegSetValue(k, "t", REG_SZ, tooLong.c_str(), (uint32_t)tooLong.size() + 1), PF_REG_BAD_ARG);
  EXPECT_EQ(pfRegSetValue(0x1234, "n", REG_DWORD, &n, 4), PF_REG_BAD_ARG);
  PfKey sub;
  EXPECT_EQ(pfRegCreateKey(k, std::string(PF_REG_MAX_NAME, 'k').c_str(), &sub, nullptr), PF_REG_BAD_ARG);
  // A closed handle is refused from then on, by a set and by a second close alike.
  ASSERT_EQ(pfRegCloseKey(k), PF_REG_OK);
  EXPECT_EQ(pfRegSetValue(k, "n", REG_DWORD, &n, 4), PF_REG_BAD_ARG);  // closed
  EXPECT_EQ(pfRegCloseKey(k), PF_REG_BAD_ARG);
}

TEST_F(PfRegistry, WritesReplaceTheFileWholeAndLeaveNoTemporary) {
  PfKey k = create(HKEY_CURRENT_USER, "K");
  setText(k, "a", "1");
  std::string before = readFile("reg.txt");
  setText(k, "b", "2");
  EXPECT_NE(readFile("reg.txt"), before);
  EXPECT_EQ(fopen("reg.txt.tmp", "rb"), nullptr);
  // The folder does not exist, and creating a key writes the file at once, so the failure shows in
  // this call and not at some later save.
  pfRegSetFile("missing-folder/reg.txt");
  PfKey lost;
  EXPECT_EQ(pfRegCreateKey(HKEY_CURRENT_USER, "K", &lost, nullptr), PF_REG_IO);
}

TEST_F(PfRegistry, DefaultFileIsInTheUserConfigurationFolder) {
  std::string config = (scratch_.path() / "config").string();
  const char* old = getenv("XDG_CONFIG_HOME");
  // Copied because the setenv below may make the pointer from getenv invalid.
  std::string saved = old ? old : "";
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  // The variable has to be set before this call, since null selects the default file and its path
  // depends on XDG_CONFIG_HOME.
  pfRegSetFile(nullptr);
  PfKey k = create(HKEY_CURRENT_USER, "K");
  setText(k, "a", "1");
  // The test made neither the config folder nor the one inside it, so the write has to create
  // them.
  EXPECT_NE(readFile((config + "/talvenor/registry").c_str()).find("sz\ta\t1"), std::string::npos);
  if (old) setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  else unsetenv("XDG_CONFIG_HOME");
}

struct Damage {
  const char* name;
  // A std::string and not a char pointer, because one row holds a zero byte: its length of 8 is
  // given explicitly, or the text would stop after the x.
  std::string line;
};

// Each damaged line is dropped; the good lines around it stay.
const Damage kDamaged[] = {
    {"UnknownEntry", "blob\tx\t1"},
    {"UnknownRoot", "key\tHKEY_NOWHERE\tx"},
    {"EmptyKeyName", "key\tHKEY_CURRENT_USER\t\tx"},
    {"NumberTooLarge", "dword\tn\t4294967296"},
    {"NumberNotDigits", "dword\tn\t12a"},
    {"NegativeNumber", "dword\tn\t-1"},
    {"TooFewFields", "sz\tonly"},
    {"TooManyFields", "sz\ta\tb\tc"},
    {"BrokenEscape", "sz\ta\tend\\"},
    {"ShortHexEscape", "sz\ta\t\\x4"},
    {"UnknownEscape", "sz\ta\t\\q"},
    {"ZeroInText", "sz\ta\tx\\x00y"},
    {"ZeroByteInLine", std::string("sz\ta\tx\0y", 8)},
};

// Takes the file handling and helpers from PfRegistry and adds just the parameter.
class PfRegistryDamage : public PfRegistry, public ::testing::WithParamInterface<Damage> {};

TEST_P(PfRegistryDamage, LineIsDroppedAndTheRestRead) {
  std::string file = "TVREG 1\nkey\tHKEY_CURRENT_USER\tK\nsz\tbefore\t1\n";
  file += GetParam().line;
  // The key line is repeated so that "after" lands in K whatever the damaged line did to the
  // current key.
  file += "\nkey\tHKEY_CURRENT_USER\tK\nsz\tafter\t2\n";
  writeFile("reg.txt", file);
  reload();
  PfKey k;
  ASSERT_EQ(pfRegOpenKey(HKEY_CURRENT_USER, "K", &k), PF_REG_OK);
  EXPECT_EQ(text(k, "before"), "1");
  EXPECT_EQ(text(k, "after"), "2");
  // The damaged rows that use a valid entry word for a value name it "a" or "n", apart from the
  // one with too few fields, so these two lookups show that nothing of them was stored. For
  // example 4294967296 is one more than 32 bits hold and must not come back as 0.
  EXPECT_EQ(text(k, "a"), "<none>");
  uint32_t size;
  EXPECT_EQ(pfRegQueryValue(k, "n", nullptr, nullptr, &size), PF_REG_NO_VALUE);
}

INSTANTIATE_TEST_SUITE_P(Lines, PfRegistryDamage, ::testing::ValuesIn(kDamaged),
                         [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

TEST_F(PfRegistry, AnotherFileIsNeitherReadNorOverwritten) {
  // Well-formed entries but no "TVREG 1" line first, which is what marks a file as the registry's
  // own.
  const std::string foreign = "key\tHKEY_CURRENT_USER\tK\nsz\ta\t1\n";
  writeFile("reg.txt", foreign);
  reload();
  PfKey k;
  EXPECT_EQ(pfRegOpenKey(HKEY_CURRENT_USER, "K", &k), PF_REG_NO_KEY);
  // Creating a key would have to write, and it fails instead of replacing the contents of a file
  // that was not recognised.
  EXPECT_EQ(pfRegCreateKey(HKEY_CURRENT_USER, "K", &k, nullptr), PF_REG_IO);
  EXPECT_EQ(readFile("reg.txt"), foreign);
  std::filesystem::create_directory("folder.txt");  // there, but cannot be read
  pfRegSetFile("folder.txt");
  EXPECT_EQ(pfRegCreateKey(HKEY_CURRENT_USER, "K", &k, nullptr), PF_REG_IO);
  EXPECT_TRUE(std::filesystem::is_directory("folder.txt"));
  writeFile("reg.txt", "TVREG 1\r\nkey\tHKEY_CURRENT_USER\tK\r\nsz\ta\t1\r\n");  // CR LF is read
  reload();
  ASSERT_EQ(pfRegOpenKey(HKEY_CURRENT_USER, "K", &k), PF_REG_OK);
  EXPECT_EQ(text(k, "a"), "1");
}

TEST_F(PfRegistry, FullTablesRefuseMoreAndKeepWhatIsThere) {
  PfKey k = create(HKEY_CURRENT_USER, "K");
  int result = PF_REG_OK, made = 0;
  // One try more than the table holds; the loop ends at the first refusal, so result keeps its
  // code.
  for (int i = 0; i < PF_REG_MAX_VALUES + 1 && result == PF_REG_OK; i++) {
    char name[16];
    snprintf(name, sizeof name, "v%d", i);
    uint32_t n = (uint32_t)i;
    result = pfRegSetValue(k, name, REG_DWORD, &n, 4);
    if (result == PF_REG_OK) made++;
  }
  EXPECT_EQ(result, PF_REG_FULL);
  EXPECT_EQ(made, PF_REG_MAX_VALUES);
  reload();
  uint32_t n = 0, size = 4;
  ASSERT_EQ(pfRegOpenKey(HKEY_CURRENT_USER, "K", &k), PF_REG_OK);
  // This name exists only while PF_REG_MAX_VALUES is at least 512, so a smaller limit needs
  // another name here. Reading it after the reload shows that the refused set did not spoil the
  // file.
  EXPECT_EQ(pfRegQueryValue(k, "v511", nullptr, &n, &size), PF_REG_OK);
  EXPECT_EQ(n, 511u);
}

TEST_F(PfRegistry, ReadingAnotherFileForgetsEveryNodeOfTheLastTree) {
  // Hundreds of writes follow: flushed, not synced to the disk.
  struct NoSync {
    // Held by an object so that syncing comes back on even when an ASSERT leaves the test early.
    NoSync() { pfSetFileSync(0); }
    ~NoSync() { pfSetFileSync(1); }
  } noSync;
  // A large tree, then a small file, then an empty one: each starts from nothing.
  for (int i = 0; i < 40; i++) {
    // This makes 41 keys, Big and its 40 children, and 400 values, far more than the file read
    // next. Nodes not given back would leave the tables short in the counts at the end.
    PfKey k = create(HKEY_CURRENT_USER, ("Big\\K" + std::to_string(i)).c_str());
    for (int v = 0; v < 10; v++) setNumber(k, ("v" + std::to_string(v)).c_str(), (uint32_t)v);
  }
  writeFile("small.txt", "TVREG 1\nkey\tHKEY_CURRENT_USER\tSmall\nsz\tname\tvalue\n");
  pfRegSetFile("small.txt");
  PfKey k = 0;
  EXPECT_EQ(pfRegOpenKey(HKEY_CURRENT_USER, "Big", &k), PF_REG_NO_KEY);
  ASSERT_EQ(pfRegOpenKey(HKEY_CURRENT_USER, "Small", &k), PF_REG_OK);
  EXPECT_EQ(text(k, "name"), "value");
  pfRegCloseKey(k);
  // No such file exists, which counts as an empty tree and not as an error.
  pfRegSetFile("none.txt");
  EXPECT_EQ(pfRegOpenKey(HKEY_CURRENT_USER, "Small", &k), PF_REG_NO_KEY);
  // Every node is free again: the tables fill to their sizes.
  int keys = 0, values = 0;
  // Tries as many keys as the table has places and stops at the first refusal, which must come
  // three short of that.
  for (int i = 0; i < PF_REG_MAX_KEYS; i++) {
    PfKey made = 0;
    if (pfRegCreateKey(HKEY_LOCAL_MACHINE, ("N" + std::to_string(i)).c_str(), &made, nullptr) != PF_REG_OK) break;
    keys++;
    // Three values a key reach the limit well before the keys run out if 3 * (PF_REG_MAX_KEYS - 3)
    // is larger than PF_REG_MAX_VALUES; raising the value limit alone may need more names here.
    // The count goes up even when a set is refused, but setNumber then reports the failure itself.
    for (const char* name : {"a", "b", "c"})
      if (values < PF_REG_MAX_VALUES) setNumber(made, name, 3), values++;
    pfRegCloseKey(made);
  }
  EXPECT_EQ(keys, PF_REG_MAX_KEYS - 3);  // all but the three roots
  EXPECT_EQ(values, PF_REG_MAX_VALUES);
}

}  // namespace
