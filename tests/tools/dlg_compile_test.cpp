// The dialog language of the data kit: what it compiles to, read back with
// the program's template reader, and how it reports a faulty source.
#include "../../tools/tvres/dlg_compile.h"

#include "platform/win/pf_dlgtemplate.h"
#include "platform/res/pf_resource.h"
#include "platform/win/pf_winmsg.h"
#include "support/child_log.h"
#include "support/scratch_dir.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

// Runs dialog sources through dlgCompile and walks the resulting bytes with the program's reader:
// pfDlgReadHeader gives the offset of the first item, and each pfDlgReadItem takes that offset and
// returns the next one. Faulty sources are checked by the line and text left in DlgError. The
// later tests do the same from outside, starting the tvres and tvart programs through run. Each
// run overwrites err.txt, so slurp has to read it before the next run. This source serves both
// ways, compiled in memory and written out as ok.rc, so a change to its items or their number
// touches both tests.
const char kSource[] =
    "# a comment\n"
    "DIALOG 4, 6, 150, 60\n"
    "STYLE WS_POPUP | WS_CAPTION | 0x80\n"
    "CAPTION \"Fl\xC3\xBCgel \\\"1\\\"\"\n"
    "FONT 8, \"Liberation Sans\"\n"
    "BEGIN\n"
    "  LTEXT \"Name:\", -1, 7, 6, 40, 10\n"
    "  EDITTEXT 1000, 50, 6, 60, 12, ES_AUTOHSCROLL\n"
    "  DEFPUSHBUTTON \"OK\", 1, 36, 40, 50, 13\n"
    "  CONTROL \"Play\", 1020, BUTTON, BS_OWNERDRAW | WS_TABSTOP, 93, 40, 50, 13\n"
    "  CONTROL \"\", 7, \"Custom\", 0, 1, 2, 3, 4, WS_BORDER\n"
    "END\n";

TEST(DialogCompiler, CompilesWhatTheReaderReadsBack) {
  std::vector<uint8_t> t;
  DlgError error;
  ASSERT_TRUE(dlgCompile(kSource, &t, &error)) << error.line << ": " << error.text;
  PfDlgHeader h;
  int at = pfDlgReadHeader(t.data(), (uint32_t)t.size(), &h);
  // A failure must stop the test here, since the loop below casts this offset to unsigned and
  // reads from it.
  ASSERT_GT(at, 0);
  // DS_SETFONT is not in the STYLE line; the FONT statement brings it in.
  EXPECT_EQ(h.style, WS_POPUP | WS_CAPTION | 0x80u | DS_SETFONT);
  EXPECT_EQ(h.count, 5);
  EXPECT_EQ(h.x, 4);
  EXPECT_EQ(h.cy, 60);
  // The UTF-8 bytes come back unchanged, while each escaped quote is reduced to a plain one.
  EXPECT_STREQ(h.title, "Fl\xC3\xBCgel \"1\"");
  EXPECT_EQ(h.pointSize, 8);
  EXPECT_STREQ(h.face, "Liberation Sans");
  struct Expect {
    uint16_t id, atom;
    uint32_t style;
    const char* title;
    const char* className;
  };
  // Styles hold what the source says plus the statement's own defaults. For the edit field,
  // 0x50810080 is WS_CHILD and WS_VISIBLE (0x50000000), WS_BORDER (0x00800000), WS_TABSTOP
  // (0x00010000) and the written ES_AUTOHSCROLL (0x80). The id -1 is stored as 0xFFFF. The
  // WS_BORDER after the size of the Custom control is not part of its style, which stays
  // 0x50000000.
  const Expect items[] = {
      {0xFFFF, PF_DLG_STATIC, 0x50020000u, "Name:", ""},
      {1000, PF_DLG_EDIT, 0x50810080u, "", ""},
      {1, PF_DLG_BUTTON, 0x50010001u, "OK", ""},
      {1020, PF_DLG_BUTTON, 0x5001000Bu, "Play", ""},
      {7, 0, 0x50000000u, "", "Custom"},
  };
  for (const Expect& e : items) {
    PfDlgItem item;
    at = pfDlgReadItem(t.data(), (uint32_t)t.size(), (uint32_t)at, &item);
    ASSERT_GT(at, 0);
    EXPECT_EQ(item.id, e.id);
    EXPECT_EQ(item.classAtom, e.atom);
    EXPECT_EQ(item.style, e.style) << e.id;
    EXPECT_STREQ(item.title, e.title);
    EXPECT_STREQ(item.className, e.className);
    // Items start on four-byte boundaries, so the offset after an item already includes its
    // padding.
    EXPECT_EQ(at % 4, 0);
  }
  // The last item must end exactly at the end of the template, with no bytes left over.
  EXPECT_EQ((size_t)at, t.size());
}

// Checks the defaults of each statement and the window class behind each CONTROL keyword.
// AUTOCHECKBOX and COMBOBOX gain WS_TABSTOP unasked, but AUTORADIOBUTTON does not: "Hard" stays at
// 0x9, and only "Easy", which spells the flags out, has them.
TEST(DialogCompiler, CompilesTheCommonControls) {
  const char source[] =
      "DIALOG 0, 0, 200, 120\n"
      "BEGIN\n"
      "  GROUPBOX \"Level\", 10, 5, 5, 90, 50\n"
      "  AUTORADIOBUTTON \"Easy\", 11, 10, 15, 60, 10, WS_GROUP | WS_TABSTOP\n"
      "  AUTORADIOBUTTON \"Hard\", 12, 10, 27, 60, 10\n"
      "  AUTOCHECKBOX \"Sound\", 13, 100, 15, 60, 10\n"
      "  COMBOBOX 14, 100, 30, 80, 60\n"
      "  CONTROL \"\", 15, TRACKBAR, TBS_VERT | WS_TABSTOP, 5, 60, 20, 50\n"
      "  CONTROL \"\", 16, UPDOWN, UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS, 0, 0, 8, 12\n"
      "  CONTROL \"\", 17, LISTVIEW, LVS_REPORT | LVS_SINGLESEL | WS_BORDER, 30, 60, 100, 50\n"
      "  CONTROL \"\", 18, TABCONTROL, 0, 0, 0, 10, 10\n"
      "  CONTROL \"\", 19, PROGRESS, 0, 140, 60, 50, 8\n"
      "  CTEXT \"Mid\", 20, 140, 80, 50, 8\n"
      "  LISTBOX 21, 140, 90, 50, 25, WS_VSCROLL\n"
      "END\n";
  std::vector<uint8_t> t;
  DlgError error;
  ASSERT_TRUE(dlgCompile(source, &t, &error)) << error.line << ": " << error.text;
  PfDlgHeader h;
  int at = pfDlgReadHeader(t.data(), (uint32_t)t.size(), &h);
  ASSERT_GT(at, 0);
  ASSERT_EQ(h.count, 12);
  struct Expect {
    uint16_t atom;
    // The two bits left out here are added back in the comparison. The up-down control, for
    // example, has 0x2, 0x4, 0x10 and 0x20 from its four UDS_ flags and is compared with
    // 0x50000036.
    uint32_t style;  // less WS_CHILD | WS_VISIBLE
    const char* className;
  } const items[] = {
      {PF_DLG_BUTTON, 0x7, ""},
      {PF_DLG_BUTTON, 0x9 | WS_GROUP | WS_TABSTOP, ""},
      {PF_DLG_BUTTON, 0x9, ""},
      {PF_DLG_BUTTON, 0x3 | WS_TABSTOP, ""},
      {PF_DLG_COMBOBOX, 0x3 | WS_TABSTOP, ""},
      {0, 0x2 | WS_TABSTOP, "msctls_trackbar32"},
      {0, 0x2 | 0x4 | 0x10 | 0x20, "msctls_updown32"},
      {0, 0x1 | 0x4 | WS_BORDER, "SysListView32"},
      {0, 0, "SysTabControl32"},
      {0, 0, "msctls_progress32"},
      {PF_DLG_STATIC, 0x1 | WS_GROUP, ""},
      {PF_DLG_LISTBOX, WS_BORDER | WS_TABSTOP | WS_VSCROLL, ""},
  };
  for (const Expect& e : items) {
    PfDlgItem item;
    at = pfDlgReadItem(t.data(), (uint32_t)t.size(), (uint32_t)at, &item);
    ASSERT_GT(at, 0);
    SCOPED_TRACE(item.id);
    EXPECT_EQ(item.classAtom, e.atom);
    EXPECT_EQ(item.style, e.style | WS_CHILD | WS_VISIBLE);
    EXPECT_STREQ(item.className, e.className);
  }
}

TEST(DialogCompiler, FaultsNameTheirLine) {
  struct Case {
    std::string source;
    int line;
    const char* text;
  };
  // Kept as an array because a string built from a plain pointer would end at the embedded NUL;
  // the case passes sizeof less one, which drops only the terminator.
  static const char kNulInText[] = "DIALOG 0, 0, 10, 10\nCAPTION \"a\0b\"\n";
  const Case cases[] = {
      {"BEGIN\nEND\n", 1, "starts with DIALOG"},
      {"DIALOG 0, 0, 10\n", 1, "expected ','"},
      {"DIALOG 0, 0, 10, 40000\n", 1, "height out of range"},
      {"DIALOG 0, 0, 10, 10\nSTYLE WS_NOPE\n", 2, "unknown style WS_NOPE"},
      {"DIALOG 0, 0, 10, 10\nCAPTION \"open\n", 2, "closing quote"},
      {"DIALOG 0, 0, 10, 10\nCAPTION \"a\\tb\"\n", 2, "unknown escape"},
      {"DIALOG 0, 0, 10, 10\nBEGIN\n  PUSHBUTTON \"A\", 70000, 0, 0, 1, 1\nEND\n", 3, "id out of range"},
      {"DIALOG 0, 0, 10, 10\nBEGIN\n  PUSHBUTTON \"A\", 5, 0, 0, 1, 1\n  LTEXT \"B\", 5, 0, 0, 1, 1\nEND\n", 4,
       "used on line 3"},
      {"DIALOG 0, 0, 10, 10\nBEGIN\n  CONTROL \"A\", 5, WIDGET, 0, 0, 0, 1, 1\nEND\n", 3, "expected a class"},
      {"DIALOG 0, 0, 10, 10\nBEGIN\n  SLIDER 5, 0, 0, 1, 1\nEND\n", 3, "unknown statement SLIDER"},
      {"DIALOG 0, 0, 10, 10\nBEGIN\n  EDITTEXT 5, 0, 0, 1, 1, 2 3\nEND\n", 3, "end of the line"},
      {"DIALOG 0, 0, 10, 10\nBEGIN\n  LTEXT \"\xFF\", 5, 0, 0, 1, 1\nEND\n", 3, "not UTF-8"},
      {"DIALOG 0, 0, 10, 10\nBEGIN\n", 2, "BEGIN without END"},
      {"DIALOG 0, 0, 10, 10\nBEGIN\nEND\nBEGIN\n", 4, "after END"},
      {"DIALOG 0, 0, 10, 10\n@\n", 2, "unexpected character"},
      {std::string(kNulInText, sizeof kNulInText - 1), 2, "NUL inside a text"},
      {"", 0, "no DIALOG"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    std::vector<uint8_t> out;
    DlgError error{-1, ""};
    EXPECT_FALSE(dlgCompile(c.source, &out, &error));
    EXPECT_EQ(error.line, c.line);
    // Only a fragment has to match, so the wording around it may change.
    EXPECT_NE(error.text.find(c.text), std::string::npos) << error.text;
  }
}

// Runs a shell command line; its standard error goes to err.txt.
int run(const std::string& command) {
  int rc = system((command + " 2>err.txt").c_str());
  // A shell that did not exit normally gives -1, which matches none of the exit codes the tests
  // expect.
  int status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  childLogKeep(command, status, "(not kept)", childLogRead("err.txt"));
  return status;
}

// A file that cannot be opened gives an empty string, so a search for a message in it fails.
std::string slurp(const char* path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// tvres compiles .rc dialogs named in a listing, finds files in -L folders,
// and names the source file and line of a fault.
TEST(DialogCompiler, TvresCompilesListedSources) {
  ScratchDir scratch;
  std::filesystem::create_directory("made");
  std::ofstream("ok.rc") << kSource;
  // The faulty source exists only under made, while the listing names it without a folder, so
  // tvres can reach it only through -L.
  std::ofstream("made/bad.rc") << "DIALOG 0, 0, 10, 10\nSTYLE WS_NOPE\n";
  std::ofstream("good.lst") << "DIALOG 217 ok.rc\n";
  std::ofstream("bad.lst") << "DIALOG 217 bad.rc\n";
  EXPECT_EQ(run(std::string(TVRES) + " good.lst good.dll"), 0) << slurp("err.txt");
  PfResLib lib = pfResLoad("good.dll");
  // 217 is the number the listing gives the dialog, and the library must hold it under the same
  // one.
  PfResource r = pfResFind(lib, pfResNum(RT_DIALOG), pfResNum(217));
  PfDlgHeader h;
  EXPECT_GT(pfDlgReadHeader((const uint8_t*)pfResLock(lib, r), pfResSize(lib, r), &h), 0);
  EXPECT_EQ(h.count, 5);
  pfResFree(lib);
  EXPECT_EQ(run(std::string(TVRES) + " -L made bad.lst bad.dll"), 1);
  // The message gives the path where the file was found, folder included, rather than the bare
  // name in the listing.
  EXPECT_NE(slurp("err.txt").find("made/bad.rc:2: unknown style WS_NOPE"), std::string::npos) << slurp("err.txt");
  // A fault in a source must leave no library behind.
  EXPECT_FALSE(std::filesystem::exists("bad.dll"));
  // An -L with no folder after it is a usage error with exit code 2, distinct from the 1 of a
  // faulty source.
  EXPECT_EQ(run(std::string(TVRES) + " -L"), 2);
  EXPECT_NE(slurp("err.txt").find("usage"), std::string::npos);
}

}  // namespace

namespace {

// tvart answers --help and names a folder it cannot write to.
TEST(Tvart, HelpAndUnwritableFolder) {
  ScratchDir scratch;
  // Help was asked for, so it goes to standard output with exit code 0; running with no folder,
  // below, gives 2.
  EXPECT_EQ(run(std::string(TVART) + " --help >out.txt"), 0);
  EXPECT_NE(slurp("out.txt").find("usage: tvart FOLDER"), std::string::npos);
  EXPECT_EQ(run(std::string(TVART) + " no/such/folder"), 1);
  EXPECT_NE(slurp("err.txt").find("tvart: cannot write no/such/folder/"), std::string::npos) << slurp("err.txt");
  EXPECT_EQ(run(std::string(TVART)), 2);
}

}  // namespace
