// The data kit's tools, run as the build and the users run them.
#include "support/archive_bytes.h"
#include "support/child_log.h"
#include "support/scratch_dir.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

using namespace archive_bytes;
// Runs tvpack and tvtables through the shell and compares their exit status, messages, listings
// and written files. Archives come either from tvpack's own create or from bytes put together by
// hand with directory() and setEntry(), which lets list and extract meet archives that create
// would refuse to make. The helper run() leaves its capture files in the current folder for a
// moment, so a test makes its ScratchDir before the first call. kDir is the offset at which the
// first member's data starts, 19208 in the expected listings.
const size_t kDir = kDirectorySize;

// What one run left behind: both streams as text and the exit status, or -1 when the command did
// not exit normally.
struct ToolRun {
  int status;
  std::string out, err;
};

// Runs a tool with the arguments (each single-quoted) in the current folder.
ToolRun run(const char* tool, const std::vector<std::string>& args) {
  // Single quotes pass spaces and backslashes on unchanged, so a\b=a reaches the tool as written.
  // An argument must not hold a single quote itself, since that would end the quoting.
  std::string cmd = std::string("'") + tool + "'";
  for (const std::string& a : args) cmd += " '" + a + "'";
  // std::system gives back only a status, so the two streams are sent to files and read from
  // there.
  int rc = std::system((cmd + " >stdout.txt 2>stderr.txt").c_str());
  ToolRun r{WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, readFile("stdout.txt"), readFile("stderr.txt")};
  childLogKeep(cmd, r.status, r.out, r.err);
  // The capture files go at once, so the folder keeps only what the test and the tool made.
  std::remove("stdout.txt");
  std::remove("stderr.txt");
  return r;
}

ToolRun tvpack(const std::vector<std::string>& args) { return run(TVPACK, args); }

}  // namespace

TEST(Tvpack, RoundTripsLongNamesAndEmptyMembers) {
  ScratchDir scratch;
  writeFile("twelve_chars", "twelve characters in the name");
  writeFile("empty", "");
  // The length is given because the data starts with a zero byte, where a plain literal would end:
  // four control bytes and six letters make 10.
  writeFile("data.bin", std::string("\0\1\2\3binary", 10));
  // NAME=file stores the file under another name, so data.bin becomes the member RENAMED.
  ToolRun r = tvpack({"create", "pack.trn", "twelve_chars", "empty", "RENAMED=data.bin"});
  ASSERT_EQ(r.status, 0) << r.err;

  r = tvpack({"list", "pack.trn"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The columns are name, offset and size. The first member starts at 19208 and holds 29 bytes, so
  // the next starts at 19237. An empty member takes no room and shares its offset with the one
  // after it.
  EXPECT_EQ(r.out,
            "twelve_chars      19208         29\n"
            "empty             19237          0\n"
            "RENAMED           19237         10\n");

  r = tvpack({"extract", "pack.trn", "-C", "out"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(readFile("out/twelve_chars"), readFile("twelve_chars"));
  // A member of no bytes must still produce a file, so its existence is checked apart from its
  // content.
  EXPECT_TRUE(std::filesystem::exists("out/empty"));
  EXPECT_EQ(readFile("out/empty"), "");
  EXPECT_EQ(readFile("out/RENAMED"), readFile("data.bin"));

  // The folder option may also stand before the archive, and naming a member extracts that one
  // alone, which is why one/empty must be absent.
  r = tvpack({"extract", "-C", "one", "pack.trn", "RENAMED"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(readFile("one/RENAMED"), readFile("data.bin"));
  EXPECT_FALSE(std::filesystem::exists("one/empty"));
}

TEST(Tvpack, RoundTrips600MembersAndRefusesThe601st) {
  ScratchDir scratch;
  std::filesystem::create_directory("in");
  std::vector<std::string> args = {"create", "full.trn"};
  for (int i = 0; i < 600; i++) {
    std::string name = "in/m" + std::to_string(i);
    // Sizes run from 0 to 6 and letters from a to z, so neighbours differ and every seventh member
    // is empty. Member 599 is "bbbb": 599 % 7 is 4 and 599 % 26 is 1.
    writeFile(name, std::string((size_t)(i % 7), (char)('a' + i % 26)));
    args.push_back(name);
  }
  ToolRun r = tvpack(args);
  ASSERT_EQ(r.status, 0) << r.err;
  r = tvpack({"list", "full.trn"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 600);
  r = tvpack({"extract", "full.trn", "-C", "out"});
  ASSERT_EQ(r.status, 0) << r.err;
  // Steps of 37 sample 17 members, ending at 592. The last member, 599, is not on that path and is
  // compared on its own below.
  for (int i = 0; i < 600; i += 37)
    EXPECT_EQ(readFile("out/m" + std::to_string(i)), readFile("in/m" + std::to_string(i))) << i;
  EXPECT_EQ(readFile("out/m599"), readFile("in/m599"));

  writeFile("in/extra", "x");
  args.push_back("in/extra");
  // A fresh archive name is used, so the file from the successful run cannot be taken for output
  // of the refused one.
  args[1] = "over.trn";
  r = tvpack(args);
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find("600"), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists("over.trn"));
}

TEST(Tvpack, ListsAnArchiveWrittenByHand) {
  ScratchDir scratch;
  // The entries stand in another order than their data: hello lies at kDir and sin five bytes
  // later, though SIN is listed first. The offsets in the entries must therefore be followed, not
  // the order of the names.
  std::string b = directory(3);
  setEntry(b, 0, "SIN", (uint32_t)kDir + 5, 3);
  setEntry(b, 1, "ABCDEFGHIJKL", (uint32_t)kDir, 5);
  // An entry with offset 0 and size 0 is valid and is listed with those numbers, although its
  // offset lies inside the directory.
  setEntry(b, 2, "NIL", 0, 0);
  b += "hellosin";
  writeFile("hand.trn", b);
  ToolRun r = tvpack({"list", "hand.trn"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "SIN               19213          3\n"
            "ABCDEFGHIJKL      19208          5\n"
            "NIL                   0          0\n");
  r = tvpack({"extract", "hand.trn", "SIN", "ABCDEFGHIJKL"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(readFile("SIN"), "sin");
  EXPECT_EQ(readFile("ABCDEFGHIJKL"), "hello");
}

TEST(Tvpack, RefusesBadCreateArguments) {
  ScratchDir scratch;
  writeFile("a", "1");
  writeFile("thirteen_char", "2");
  std::filesystem::create_directory("sub");
  // Members are named after the last part of the path, so this file collides with the plain a in
  // the duplicate case.
  writeFile("sub/a", "3");
  // what labels a failure, args is the whole command line after the tool's name, and message is a
  // fragment of the expected error.
  struct Case {
    const char* what;
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {"name over 12 characters", {"create", "x.trn", "thirteen_char"}, "longer than 12"},
      {"chosen name over 12", {"create", "x.trn", "ABCDEFGHIJKLM=a"}, "longer than 12"},
      {"duplicate base names", {"create", "x.trn", "a", "sub/a"}, "twice"},
      {"missing file", {"create", "x.trn", "nothing-here"}, "cannot open nothing-here"},
      {"name with a backslash", {"create", "x.trn", "a\\b=a"}, "separator"},
      {"name \"..\"", {"create", "x.trn", "..=a"}, "folder"},
      {"no files", {"create", "x.trn"}, "at least one file"},
  };
  for (const Case& c : cases) {
    ToolRun r = tvpack(c.args);
    EXPECT_NE(r.status, 0) << c.what;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.what << ": " << r.err;
    // A refused create must leave neither the archive nor a temporary beside it. All cases share
    // the name x.trn, so a leftover would also show in the cases that follow.
    EXPECT_FALSE(std::filesystem::exists("x.trn")) << c.what;
    EXPECT_FALSE(std::filesystem::exists("x.trn.tmp")) << c.what;
  }
}

TEST(Tvpack, RefusesDamagedArchivesAndEscapingNames) {
  ScratchDir scratch;
  std::string pastEnd = directory(1);
  // The entry claims two bytes at kDir but only one is appended, so the member ends one byte past
  // the end of the file.
  setEntry(pastEnd, 0, "LONG", (uint32_t)kDir, 2);
  pastEnd += "x";
  std::string wraps = directory(1);
  // 0xFFFFFFF0 + 0x20 is 0x100000010, which in 32 bits wraps to 0x10 and would look like an end
  // well inside the file. The refusal shows that the wrap is noticed.
  setEntry(wraps, 0, "WRAP", 0xFFFFFFF0u, 0x20);
  struct Case {
    const char* what;
    std::string bytes;
    const char* message;
  } cases[] = {
      {"short", directory(0).substr(0, 100), "shorter than"},
      {"count 601", directory(601), "more than 600"},
      {"member past the end", pastEnd, "past the end"},
      {"member wrapping 32 bits", wraps, "past the end"},
  };
  for (const Case& c : cases) {
    writeFile("bad.trn", c.bytes);
    for (const char* command : {"list", "extract"}) {
      ToolRun r = tvpack({command, "bad.trn"});
      EXPECT_NE(r.status, 0) << c.what << " " << command;
      EXPECT_NE(r.err.find(c.message), std::string::npos) << c.what << ": " << r.err;
    }
  }

  std::filesystem::create_directory("out");
  for (const char* name : {"../escaped", "..", "/tmp/abs"}) {
    std::string b = directory(1);
    // Offset and size are valid and match the one byte appended, so the name is the only reason
    // left to refuse.
    setEntry(b, 0, name, (uint32_t)kDir, 1);
    b += "e";
    writeFile("evil.trn", b);
    ToolRun r = tvpack({"extract", "evil.trn", "-C", "out"});
    EXPECT_NE(r.status, 0) << name;
    EXPECT_NE(r.err.find("refusing"), std::string::npos) << r.err;
  }
  // From out, the name ../escaped would land here in the scratch folder.
  EXPECT_FALSE(std::filesystem::exists("escaped"));
  EXPECT_TRUE(std::filesystem::is_empty("out"));

  // evil.trn still holds the last name of the loop. Asking for a member it does not have gives the
  // "no member" error instead of the refusal.
  ToolRun r = tvpack({"extract", "evil.trn", "NOSUCH"});
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find("no member"), std::string::npos);
  r = tvpack({"list", "absent.trn"});
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find("cannot open absent.trn"), std::string::npos);
}

TEST(Tvpack, AnswersHelpAndRefusesUnknownCommands) {
  ScratchDir scratch;
  ToolRun r = tvpack({"--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("usage: tvpack create"), std::string::npos);
  r = tvpack({});
  // Status 2 stands for a command line the tool cannot follow: no command, an unknown one, or one
  // without its archive.
  EXPECT_EQ(r.status, 2);
  r = tvpack({"frobnicate"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("unknown command"), std::string::npos);
  r = tvpack({"list"});
  EXPECT_EQ(r.status, 2);
}

TEST(Tvtables, WritesTheThreeTablesBigEndian) {
  ScratchDir scratch;
  ToolRun r = run(TVTABLES, {"."});
  ASSERT_EQ(r.status, 0) << r.err;
  std::string sin = readFile("SIN"), tan = readFile("TAN"), atan = readFile("ATAN");
  // 8192 bytes are 4096 sines of 16 bits, 4096 bytes are 1024 tangents of 32 bits, and another
  // 4096 are 2048 arctangents of 16 bits.
  ASSERT_EQ(sin.size(), 8192u);
  ASSERT_EQ(tan.size(), 4096u);
  ASSERT_EQ(atan.size(), 4096u);
  // Each char is made unsigned before the bytes are joined, or a byte of 0x80 and above would
  // spread its sign over the upper bits. The outer cast gives the finished number its sign back.
  auto i16 = [](const std::string& b, int k) { return (int16_t)((uint8_t)b[2 * k] << 8 | (uint8_t)b[2 * k + 1]); };
  auto i32 = [](const std::string& b, int k) {
    return (int32_t)((uint32_t)(uint8_t)b[4 * k] << 24 | (uint32_t)(uint8_t)b[4 * k + 1] << 16 |
                     (uint32_t)(uint8_t)b[4 * k + 2] << 8 | (uint8_t)b[4 * k + 3]);
  };
  // Sine 1.0 is stored as 16384 and tangent 1.0 as 65536; both tables span a quarter turn, so
  // entry 1024 of 4096 is 22.5 degrees and 0.38268 * 16384 rounds to 6270. Arctangents count 65536
  // to the full turn: 26.565 degrees for 1/2 gives 4836.
  struct Case {
    const char* what;
    int32_t got, want;
  } cases[] = {
      {"sin 0", i16(sin, 0), 0},
      {"sin 22.5 degrees", i16(sin, 1024), 6270},
      {"sin 45 degrees", i16(sin, 2048), 11585},
      {"sin last", i16(sin, 4095), 16384},
      {"tan 0", i32(tan, 0), 0},
      {"tan 45 degrees", i32(tan, 512), 65536},
      {"tan last", i32(tan, 1023), 42722796},
      {"atan 0", i16(atan, 0), 0},
      {"atan 1/2", i16(atan, 1024), 4836},
      {"atan last", i16(atan, 2047), 8189},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;

  EXPECT_EQ(run(TVTABLES, {"--help"}).status, 0);
  // A folder that does not exist is an error with status 1; tvtables does not create it, unlike
  // tvpack's extract with -C.
  r = run(TVTABLES, {"no/such/folder"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("cannot write"), std::string::npos);
  EXPECT_EQ(run(TVTABLES, {}).status, 2);
}

// A link planted where tvpack writes, leading to a file outside the folder:
// the write is refused (or the link replaced), never done through the link.
TEST(Tvpack, NeverWritesThroughALink) {
  ScratchDir scratch;
  // The target lies beside the scratch folder, and the process id in its name keeps test runs at
  // the same time apart.
  std::filesystem::path outside = scratch.path().parent_path() / ("outside-tvpack-" + std::to_string(getpid()));
  writeFile(outside.c_str(), "outside");
  writeFile("victim", "member data");
  ASSERT_EQ(tvpack({"create", "pack.trn", "victim"}).status, 0);

  std::filesystem::create_directory("out");
  std::filesystem::create_symlink(outside, "out/victim");
  ToolRun r = tvpack({"extract", "pack.trn", "-C", "out"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("refusing to extract out/victim: a link is in the way"), std::string::npos) << r.err;
  // The refusal must also leave the link itself in place.
  EXPECT_TRUE(std::filesystem::is_symlink("out/victim"));

  std::filesystem::create_symlink(outside, "linked.trn");
  r = tvpack({"create", "linked.trn", "victim"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("refusing to write linked.trn: it is a link"), std::string::npos) << r.err;

  // A link at the name a temporary file once had is left alone.
  std::filesystem::create_symlink(outside, "new.trn.tmp");
  ASSERT_EQ(tvpack({"create", "new.trn", "victim"}).status, 0);
  // This one read covers all three attempts above: had the extraction or either create followed
  // its link, the text would have changed.
  EXPECT_EQ(readFile(outside.c_str()), "outside");

  // A regular file in the way is replaced.
  std::filesystem::create_directory("out2");
  writeFile("out2/victim", "old");
  ASSERT_EQ(tvpack({"extract", "pack.trn", "-C", "out2"}).status, 0);
  EXPECT_EQ(readFile("out2/victim"), "member data");
  // The file is not inside the scratch folder, so the test removes it itself.
  std::filesystem::remove(outside);
}
