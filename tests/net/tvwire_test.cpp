// tvwire as a program: frames it builds are the frames of the hand-written
// byte strings, and printing them gives back the values they were built from.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>

#include "net/wire_bytes.h"
#include "support/child_log.h"
#include "support/scratch_dir.h"

namespace {

// Tests the command-line tool from outside by running it through the shell and comparing exit
// status, output and files. The table test goes both ways: build writes a frame to a file, which
// must match the hand-written bytes, and a second run prints that file back as text. The other
// tests cover streams with garbage between frames, and arguments the tool must refuse.
struct ToolRun {
  int status;
  std::string out;
};

// Runs tvwire with the arguments (a shell command line), standard error
// joined to standard output.
ToolRun tvwire(const std::string& args) {
  // The redirection comes after the arguments, so when these contain "> file", standard error
  // follows standard output into that file and out stays empty.
  std::string command = std::string(TVWIRE_PATH) + " " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ToolRun run{-1, ""};
  if (!pipe) return run;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
  // pclose gives a wait status, not the exit code: an exit code of 1 is seen as 256. Comparing
  // with 0 still means success, and the log gets the decoded code, or -1 if the tool did not exit
  // normally.
  run.status = pclose(pipe);
  childLogKeep(command, WIFEXITED(run.status) ? WEXITSTATUS(run.status) : -1, run.out, "(joined to standard output)");
  return run;
}

// A file that cannot be opened gives an empty vector, so the comparison with the expected frame
// fails.
std::vector<uint8_t> readFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct RoundTrip {
  const char* build;  // arguments after "build"
  const char* frame;  // the frame by hand
  const char* line;   // the printed line
};

// A frame is 02, a two-byte length, family, id, the fields and a sum byte. In the last row the
// length 7 counts family, id, four bytes of 258 and one count byte; the sum 10 + 02 + 01 + 02 = 15
// (hex) leaves out the 02 and the length. Fields may print differently from how they were typed:
// 0xDEADBEEF comes back signed, as -559038737.
const RoundTrip kTrips[] = {
    {"wpWEAPON_FIRED 7 0x1234 1 -2 0x01020304 -1 300 -25536 64 0xDEADBEEF",
     "02 001F 10 00 07 1234 00000001 FFFFFFFE 01020304 FFFF 012C 9C40 00000040 DEADBEEF E2",
     "wp 16/0 wpWEAPON_FIRED: 7 4660 1 -2 16909060 -1 300 -25536 64 -559038737"},
    {"bgUPDATE 1000 1 2 -1 1 -10 127 1 2 3 4 5 -6 1 128 256 512 -1",
     "02 0030 0F 01 000003E8 00000001 00000002 FFFFFFFF 01 FFF6 7F 0001 0002 0003 00000004 00000005 FFFFFFFA"
     " 01 80 0100 0200 FFFF F7",
     "bg 15/1 bgUPDATE: 1000 1 2 -1 [1: -10 127 1 2 3 4 5 -6] [1: 128 256 512 -1]"},
    {"utilBINARY_PACKET 9 dead01", "02 0008 11 0B 09 0003 DEAD01 B4", "util 17/11 utilBINARY_PACKET: 9 <dead01>"},
    {"tkGAMERATE_RESPONSE 65534 0x8001 ABCDEFG", "02 000E 00 14 FFFE 8001 07 41424344454647 75",
     "tk 0/20 tkGAMERATE_RESPONSE: 65534 32769 \"ABCDEFG\""},
    {"wpHIT_SCORED_ON_BADGUY 258 0", "02 0007 10 02 00000102 00 15", "wp 16/2 wpHIT_SCORED_ON_BADGUY: 258 [0:]"},
};

TEST(Tvwire, BuildsTheHandWrittenFramesAndPrintsThemBack) {
  ScratchDir scratch;
  for (const RoundTrip& t : kTrips) {
    ToolRun built = tvwire(std::string("build ") + t.build + " > frame.bin");
    ASSERT_EQ(built.status, 0) << t.build << ": " << built.out;
    EXPECT_EQ(readFile("frame.bin"), hexBytes(t.frame)) << t.build;
    ToolRun printed = tvwire("frame.bin");
    EXPECT_EQ(printed.status, 0);
    EXPECT_EQ(printed.out, std::string(t.line) + "\n");
  }
}

TEST(Tvwire, PrintsAStreamWithGarbageAndHex) {
  ScratchDir scratch;
  ASSERT_EQ(tvwire("build hthCONFIG 1 > a.bin").status, 0);
  ASSERT_EQ(tvwire("build piHIT_RECEIVED 2 > b.bin").status, 0);
  {
    // The inner block closes the stream, so the bytes are on disk before cat reads the file.
    std::ofstream garbage("g.bin", std::ios::binary);
    // The third byte is a false start: 02 followed by a length of 0, too short for a family and
    // id. The reader must pass over it, count all six bytes as skipped and still find the next
    // frame. The explicit count is needed because of the zeros.
    garbage.write("\xFF\x13\x02\x00\x00\x00", 6);
  }
  ToolRun run = tvwire("--hex - < /dev/null");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "");
  ASSERT_EQ(system("cat a.bin g.bin b.bin a.bin > all.bin"), 0);
  run = tvwire("--hex < all.bin");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            "hth 19/1 hthCONFIG: 1\n  020006130100000001" "15\n"
            "-- 6 bytes skipped\n"
            "pi 14/3 piHIT_RECEIVED: 2\n  0200030e030213\n"
            "hth 19/1 hthCONFIG: 1\n  02000613010000000115\n");
}

TEST(Tvwire, RefusesBadInputWithAClearMessage) {
  ScratchDir scratch;
  struct {
    const char* args;
    const char* message;
  } cases[] = {
      {"build", "needs a message name"},
      {"build piNOTHING 1", "no message is called \"piNOTHING\""},
      {"build piHIT_RECEIVED 256", "256 is outside 0..255"},
      {"build piHIT_RECEIVED", "too few fields"},
      {"build piHIT_RECEIVED 1 2", "too many fields"},
      {"build piHIT_RECEIVED x1", "\"x1\" is not a number"},
      {"build tkUSERTYPE_RESPONSE 1 ABCDEFGH", "longer than 7 characters"},
      {"build wpHIT_SCORED_ON_BADGUY 1 17", "17 is outside 0..16"},
      {"build utilBINARY_PACKET 1 abc", "even count of hex digits"},
      {"missing.bin", "cannot read missing.bin"},
      {"--frobnicate", "unknown option --frobnicate"},
      {"a b", "only one input file"},
  };
  for (const auto& c : cases) {
    // Two runs per case: this one is used for its exit status alone, as its output is discarded,
    // and the next one catches the message. The message is searched for as a part of the output,
    // so text around it may change.
    ToolRun run = tvwire(std::string(c.args) + " > /dev/null");
    ToolRun shown = tvwire(c.args);
    EXPECT_NE(run.status, 0) << c.args;
    EXPECT_NE(shown.out.find(c.message), std::string::npos) << c.args << ": " << shown.out;
  }
  ToolRun help = tvwire("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("usage: tvwire"), std::string::npos);
}

}  // namespace
