// Resource libraries: written, found again, and refused when damaged; and the
// data kit's tvres tool that builds them from a listing.
#include "platform/res/pf_resformat.h"
#include "platform/res/pf_resource.h"
#include "platform/res/pf_reswrite.h"
#include "support/archive_bytes.h"
#include "support/scratch_dir.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

using archive_bytes::readFile;
using archive_bytes::writeFile;

std::string resourceText(PfResLib lib, PfResource res) {
  const char* p = (const char*)pfResLock(lib, res);
  return p ? std::string(p, pfResSize(lib, res)) : "<none>";
}

// A small library with numbered and named types and names.
void writeSample(const char* path) {
  static const char dialog[] = "dlg";
  static const char wave[] = "RIFF....WAVE";
  static const char text[] = "Spad XIII";
  // The sizes leave out the closing zero of each array: the wave counts 12 bytes and the text 9.
  // The dialog is 3 bytes long so that the padding to a multiple of 4 has something to do, and the
  // bitmap has no data at all. The tests below count on these five entries and on the dialog
  // coming first.
  const PfResEntry entries[] = {
      {pfResNum(RT_DIALOG), pfResNum(217), dialog, 3},
      {pfResNamed("WAV"), pfResNamed("engine"), wave, sizeof wave - 1},
      {pfResNamed("PLANETEXT"), pfResNum(1), text, sizeof text - 1},
      {pfResNum(RT_STRING), pfResNum(1001), "Hello", 5},
      {pfResNum(RT_BITMAP), pfResNum(101), "", 0},
  };
  // A failed ASSERT leaves only this helper, not the test that called it, which would go on
  // without a good library.
  ASSERT_EQ(pfResWrite(path, entries, 5, nullptr), PF_RESW_OK);
}

TEST(PfResource, FindsByNumberOrNameWithoutCase) {
  ScratchDir scratch;
  writeSample("lib.dll");
  PfResLib lib = pfResLoad("lib.dll");
  ASSERT_NE(lib, 0u);
  EXPECT_EQ(resourceText(lib, pfResFind(lib, pfResNum(RT_DIALOG), pfResNum(217))), "dlg");
  EXPECT_EQ(resourceText(lib, pfResFind(lib, pfResNamed("wav"), pfResNamed("ENGINE"))), "RIFF....WAVE");
  EXPECT_EQ(resourceText(lib, pfResFind(lib, pfResNamed("PlaneText"), pfResNum(1))), "Spad XIII");
  // A resource of no bytes is still found: handle 0 means there is none, size 0 does not.
  PfResource empty = pfResFind(lib, pfResNum(RT_BITMAP), pfResNum(101));
  ASSERT_NE(empty, 0u);
  EXPECT_EQ(pfResSize(lib, empty), 0u);
  // Numbers and names never match each other, nor other types.
  EXPECT_EQ(pfResFind(lib, pfResNum(RT_DIALOG), pfResNum(218)), 0u);
  // Type and name both have to match: 217 is there as a dialog and RT_BITMAP is there with 101,
  // but the pair is not.
  EXPECT_EQ(pfResFind(lib, pfResNum(RT_BITMAP), pfResNum(217)), 0u);
  EXPECT_EQ(pfResFind(lib, pfResNamed("217"), pfResNum(217)), 0u);
  EXPECT_EQ(pfResFind(lib, pfResNamed("WAV"), pfResNum(1)), 0u);
  // An entry that goes by name holds 0 as its number, so a search for 0 and 0 must not hit WAV
  // engine.
  EXPECT_EQ(pfResFind(lib, pfResNum(0), pfResNum(0)), 0u);
  // Data starts on a multiple of 4 for the structures read from it.
  for (PfResource r = 1; pfResLock(lib, r); r++) EXPECT_EQ(((const uint8_t*)pfResLock(lib, r) - (const uint8_t*)pfResLock(lib, 1)) % 4, 0);
  EXPECT_EQ(pfResFree(lib), 1);
}

// The file on disk is sounds/camel.snd. The load has to turn the backslash into a folder step and
// find both parts whatever their case.
TEST(PfResource, LibraryNamesAreProgramPaths) {
  ScratchDir scratch;
  std::filesystem::create_directory("sounds");
  writeSample("sounds/camel.snd");
  PfResLib lib = pfResLoad("SOUNDS\\Camel.SND");
  EXPECT_NE(lib, 0u);
  pfResFree(lib);
}

TEST(PfResource, StringsAreCopiedAndCut) {
  ScratchDir scratch;
  writeSample("lib.dll");
  PfResLib lib = pfResLoad("lib.dll");
  char out[16];
  EXPECT_EQ(pfLoadString(lib, 1001, out, sizeof out), 5);
  EXPECT_STREQ(out, "Hello");
  // The size given counts the closing zero, so 3 leaves room for "He", and the result counts only
  // the 2 characters copied.
  EXPECT_EQ(pfLoadString(lib, 1001, out, 3), 2);
  EXPECT_STREQ(out, "He");
  // The buffer still holds "He" from the call before, so the check after this one shows that a
  // missing string empties it.
  EXPECT_EQ(pfLoadString(lib, 1002, out, sizeof out), 0);
  EXPECT_STREQ(out, "");
  pfResFree(lib);
}

TEST(PfResource, MissingOrFreedLibrariesGiveNothing) {
  ScratchDir scratch;
  EXPECT_EQ(pfResLoad("title.dll"), 0u);
  writeSample("lib.dll");
  PfResLib lib = pfResLoad("lib.dll");
  // Kept past the free on purpose: a resource handle that was good must give nothing once its
  // library is gone.
  PfResource res = pfResFind(lib, pfResNum(RT_DIALOG), pfResNum(217));
  ASSERT_EQ(pfResFree(lib), 1);
  EXPECT_EQ(pfResFree(lib), 0);
  EXPECT_EQ(pfResFind(lib, pfResNum(RT_DIALOG), pfResNum(217)), 0u);
  EXPECT_EQ(pfResLock(lib, res), nullptr);
  EXPECT_EQ(pfResSize(lib, res), 0u);
  PfResLib again = pfResLoad("lib.dll");  // the slot again, never the old handle
  EXPECT_NE(again, lib);
  // The sample has five resources, so 99 lies past the end of the directory.
  EXPECT_EQ(pfResLock(again, 99), nullptr);
  pfResFree(again);
}

// A library's resources are read from its file when first locked: what was
// locked stays as it was, a file cut short after loading gives nothing more
// (no bytes from beyond its end) rather than failing the program, and a file
// replaced after loading is not the library's.
TEST(PfResource, ResourcesReadAtFirstLockFromTheLoadedFile) {
  ScratchDir scratch;
  writeSample("lib.dll");
  PfResLib lib = pfResLoad("lib.dll");
  ASSERT_NE(lib, 0u);
  PfResource dialog = pfResFind(lib, pfResNum(RT_DIALOG), pfResNum(217));
  // Kept to compare with a later lock, which must return the same address and not a second copy.
  const void* first = pfResLock(lib, dialog);
  EXPECT_EQ(resourceText(lib, dialog), "dlg");
  // The file it keeps open is not handed to programs started meanwhile.
  int kept = 0;
  // Looks through this process's own descriptors for links that end in lib.dll. The error code
  // keeps read_symlink from throwing when an entry cannot be read; the path is then empty and is
  // skipped.
  for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    if (std::filesystem::read_symlink(fd.path(), error).filename() != "lib.dll") continue;
    kept++;
    EXPECT_NE(fcntl(std::stoi(fd.path().filename().string()), F_GETFD) & FD_CLOEXEC, 0);
  }
  // Without this count the flag check above would pass even if no descriptor had been found.
  EXPECT_EQ(kept, 1);
  EXPECT_EQ(pfResLock(lib, dialog), first);  // read once
  // Only the directory and the dialog's bytes are left.
  std::filesystem::resize_file("lib.dll", PF_RES_HEADER + 5 * PF_RES_ENTRY + 4);
  // The dialog's 3 bytes are padded to 4, so the cut falls right after them. The directory was
  // read at load, so the search still finds the entry, but its bytes are gone from the file.
  EXPECT_EQ(pfResLock(lib, pfResFind(lib, pfResNamed("PLANETEXT"), pfResNum(1))), nullptr);
  char out[16];
  EXPECT_EQ(pfLoadString(lib, 1001, out, sizeof out), 0);
  EXPECT_STREQ(out, "");
  // These bytes were read before the cut and have to come from memory now.
  EXPECT_EQ(resourceText(lib, dialog), "dlg");
  EXPECT_EQ(pfResFree(lib), 1);

  writeSample("lib.dll");
  lib = pfResLoad("lib.dll");
  writeFile("other.dll", "not a library");
  // The rename gives the name to another file, while the loaded one lives on through its open
  // descriptor. The wave is first locked after this, so its bytes can only come from there.
  std::filesystem::rename("other.dll", "lib.dll");
  EXPECT_EQ(resourceText(lib, pfResFind(lib, pfResNamed("wav"), pfResNamed("engine"))), "RIFF....WAVE");
  EXPECT_EQ(pfResFree(lib), 1);
}

TEST(PfResource, PoolOfLibrariesRunsOutCleanly) {
  ScratchDir scratch;
  writeSample("lib.dll");
  std::vector<PfResLib> libs;
  for (int i = 0; i < PF_MAX_RESLIBS; i++) libs.push_back(pfResLoad("lib.dll"));
  for (PfResLib l : libs) EXPECT_NE(l, 0u);
  EXPECT_EQ(pfResLoad("lib.dll"), 0u);
  // The pool is shared by the whole process, so slots left taken would make loads in later tests
  // fail.
  for (PfResLib l : libs) pfResFree(l);
}

TEST(PfResource, WriterRefusesDuplicatesAndBadNames) {
  ScratchDir scratch;
  // The two entries differ only in case, which makes them the same resource. The index reported is
  // that of the second one, 1.
  const PfResEntry dup[] = {{pfResNamed("WAV"), pfResNamed("a"), "x", 1}, {pfResNamed("wav"), pfResNamed("A"), "y", 1}};
  int bad = -1;
  EXPECT_EQ(pfResWrite("x.dll", dup, 2, &bad), PF_RESW_DUPLICATE);
  EXPECT_EQ(bad, 1);
  // A name as long as its field leaves no room for the closing zero; the longest type name that
  // fits is one shorter.
  std::string longType(PF_RES_TYPE_NAME, 'T'), longName(PF_RES_NAME, 'N');
  const PfResEntry names[] = {{pfResNamed(longType.c_str()), pfResNum(1), "", 0}};
  EXPECT_EQ(pfResWrite("x.dll", names, 1, &bad), PF_RESW_BAD_NAME);
  const PfResEntry zero[] = {{pfResNum(RT_BITMAP), pfResNum(0), "", 0}};
  EXPECT_EQ(pfResWrite("x.dll", zero, 1, &bad), PF_RESW_BAD_NAME);
  const PfResEntry empty[] = {{pfResNum(RT_BITMAP), pfResNamed(""), "", 0}};
  EXPECT_EQ(pfResWrite("x.dll", empty, 1, &bad), PF_RESW_BAD_NAME);
  EXPECT_EQ(readFile("x.dll"), "");  // nothing written
  // The entry is a good one, so only the missing folder can make this write fail.
  const PfResEntry ok[] = {{pfResNum(RT_BITMAP), pfResNum(1), "", 0}};
  EXPECT_EQ(pfResWrite("no-folder/x.dll", ok, 1, &bad), PF_RESW_IO);
}

// One way to spoil a library. The function edits the bytes in place, and the name becomes part of
// the test's name.
struct Damage {
  const char* name;
  void (*spoil)(std::string& bytes);  // the sample library with one entry
};

// Numbers are stored high byte first. The count is in bytes 6 and 7, so 9 in byte 7 claims nine
// entries where one exists. Within an entry the type number is at 0, the name number at 2, the
// type name at 4, the name at 24, the data's offset at 56 and its size at 60. The entry is WAV 7:
// a 5 in byte 1 gives the type a number beside its name, and a 0 in byte 3 wipes out the 7,
// leaving neither number nor name.
const Damage kDamaged[] = {
    {"Empty", [](std::string& b) { b.clear(); }},
    {"HeaderCut", [](std::string& b) { b.resize(10); }},
    {"BadMagic", [](std::string& b) { b[0] = 'X'; }},
    {"OtherVersion", [](std::string& b) { b[5] = 2; }},
    {"DirectoryCut", [](std::string& b) { b.resize(PF_RES_HEADER + PF_RES_ENTRY - 1); }},
    {"CountBeyondFile", [](std::string& b) { b[7] = 9; }},
    {"CountTooLarge", [](std::string& b) { b[6] = (char)0xFF, b[7] = (char)0xFF; }},
    {"DataBeyondFile", [](std::string& b) { b.resize(b.size() - 1); }},
    {"HugeOffset", [](std::string& b) { b[PF_RES_HEADER + 56] = (char)0xFF; }},
    {"HugeSize", [](std::string& b) { b[PF_RES_HEADER + 60] = (char)0xFF; }},
    {"TypeNameNotEnded", [](std::string& b) { memset(&b[PF_RES_HEADER + 4], 'A', PF_RES_TYPE_NAME); }},
    {"NameNotEnded", [](std::string& b) { memset(&b[PF_RES_HEADER + 24], 'A', PF_RES_NAME); }},
    {"TypeBothNumberAndName", [](std::string& b) { b[PF_RES_HEADER + 1] = 5; }},
    {"NameNeitherNumberNorName", [](std::string& b) { b[PF_RES_HEADER + 3] = 0; }},
};

class PfResourceDamage : public ::testing::TestWithParam<Damage> {};

TEST_P(PfResourceDamage, IsRefused) {
  ScratchDir scratch;
  const PfResEntry one[] = {{pfResNamed("WAV"), pfResNum(7), "abcd", 4}};
  ASSERT_EQ(pfResWrite("lib.dll", one, 1, nullptr), PF_RESW_OK);
  std::string bytes = readFile("lib.dll");
  // Shows that the refusal below comes from the damage and not from the sample itself.
  PfResLib good = pfResLoad("lib.dll");  // the unspoilt library loads
  ASSERT_NE(good, 0u);
  pfResFree(good);
  GetParam().spoil(bytes);
  writeFile("bad.dll", bytes);
  EXPECT_EQ(pfResLoad("bad.dll"), 0u);
}

// The generator puts the case's name into the test's name, so names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Files, PfResourceDamage, ::testing::ValuesIn(kDamaged),
                         [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

// --- the tvres tool ---

struct ToolRun {
  // The tool's exit code, or -1 when it did not exit by itself, for example when a signal ended
  // it.
  int status;
  std::string err;
};

// Runs the tool through the shell, with quotes so that spaces in a path do no harm. Its error
// output goes to stderr.txt in the current folder, so the caller needs a ScratchDir first.
ToolRun tvres(const std::string& listing, const std::string& library) {
  std::string cmd = std::string("'") + TVRES + "' '" + listing + "' '" + library + "' 2>stderr.txt";
  int rc = std::system(cmd.c_str());
  return ToolRun{WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, readFile("stderr.txt")};
}

TEST(Tvres, BuildsALibraryFromAListing) {
  ScratchDir scratch;
  // The 14 bytes of "BM" and zeros stand for the file header of a .bmp, which the tool drops: only
  // "DIBDATA" ends up in the library.
  std::string bmp = "BM" + std::string(12, '\0') + "DIBDATA";
  writeFile("title.bmp", bmp);
  writeFile("engine.wav", "RIFFdata");
  // The length is given because the data holds a zero byte, at which the string would otherwise
  // end.
  writeFile("menu.dlg", std::string("\x01\x02\x00\x03", 4));
  writeFile("list.txt",
            "# the title library\n"
            "BITMAP 103 title.bmp\n"
            "\n"
            "  dialog 217 menu.dlg\r\n"
            "STRING 1001 \"Say \\\"hi\\\"\\nnow\"\n"
            "WAV engine engine.wav\n"
            "PLANETEXT 1 \"Camel\"\n"
            "300 Extra \"x\"\n");
  ToolRun r = tvres("list.txt", "title.dll");
  ASSERT_EQ(r.status, 0) << r.err;
  PfResLib lib = pfResLoad("title.dll");
  ASSERT_NE(lib, 0u);
  EXPECT_EQ(resourceText(lib, pfResFind(lib, pfResNum(RT_BITMAP), pfResNum(103))), "DIBDATA");
  EXPECT_EQ(resourceText(lib, pfResFind(lib, pfResNum(RT_DIALOG), pfResNum(217))), std::string("\x01\x02\x00\x03", 4));
  char s[64];
  pfLoadString(lib, 1001, s, sizeof s);
  // The listing holds a backslash before each inner quote and a backslash with an n; the tool
  // turns these into plain quotes and a line break.
  EXPECT_STREQ(s, "Say \"hi\"\nnow");
  EXPECT_EQ(resourceText(lib, pfResFind(lib, pfResNamed("WAV"), pfResNamed("Engine"))), "RIFFdata");
  EXPECT_EQ(resourceText(lib, pfResFind(lib, pfResNamed("PLANETEXT"), pfResNum(1))), "Camel");
  EXPECT_EQ(resourceText(lib, pfResFind(lib, pfResNum(300), pfResNamed("EXTRA"))), "x");
  pfResFree(lib);
}

struct BadListing {
  const char* name;
  const char* listing;
  // Text that must occur somewhere in the error output, beginning with the listing's name and
  // line.
  const char* says;
};

const BadListing kBadListings[] = {
    {"MissingFile", "WAV a gone.wav\n", "list.txt:1: cannot read"},
    {"Duplicate", "WAV a \"1\"\n# two\nwav A \"2\"\n", "list.txt:3: a resource of this type and name"},
    {"TooFewWords", "\nBITMAP 101\n", "list.txt:2: an entry needs TYPE NAME FILE"},
    {"TrailingWords", "WAV a \"x\" more\n", "list.txt:1: text after the file"},
    {"OpenQuote", "WAV a \"x\n", "list.txt:1: text without its closing quote"},
    {"NameOutOfRange", "WAV 70000 \"x\"\n", "list.txt:1: name number outside 1..65535"},
    {"ZeroName", "WAV 0 \"x\"\n", "list.txt:1: name number outside 1..65535"},
    {"NotABitmap", "BITMAP 1 plain.txt\n", "list.txt:1: plain.txt is not a .bmp file"},
    {"LongTypeName", "ABCDEFGHIJKLMNOPQRST 1 \"x\"\n", "list.txt:1: type name longer than 19"},
};

class TvresBadListing : public ::testing::TestWithParam<BadListing> {};

TEST_P(TvresBadListing, FailsWithTheLineAndNoLibrary) {
  ScratchDir scratch;
  writeFile("plain.txt", "hello, world");
  writeFile("list.txt", GetParam().listing);
  ToolRun r = tvres("list.txt", "out.dll");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find(GetParam().says), std::string::npos) << r.err;
  // A listing that fails must not leave a library that loads.
  EXPECT_EQ(pfResLoad("out.dll"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Listings, TvresBadListing, ::testing::ValuesIn(kBadListings),
                         [](const ::testing::TestParamInfo<BadListing>& info) { return std::string(info.param.name); });

TEST(Tvres, AnswersHelpAndExplainsWrongUse) {
  ScratchDir scratch;
  EXPECT_EQ(std::system((std::string("'") + TVRES + "' --help >help.txt").c_str()), 0);
  EXPECT_NE(readFile("help.txt").find("usage: tvres LISTING LIBRARY"), std::string::npos);
  // Called directly because the helper passes two arguments each time. Wrong use exits with 2,
  // while a listing that cannot be read or is wrong exits with 1.
  int rc = std::system((std::string("'") + TVRES + "' only-one 2>err.txt").c_str());
  EXPECT_EQ(WEXITSTATUS(rc), 2);
  EXPECT_NE(readFile("err.txt").find("usage:"), std::string::npos);
  ToolRun r = tvres("missing.txt", "out.dll");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("cannot read missing.txt"), std::string::npos);
}

}  // namespace
