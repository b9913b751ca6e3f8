// Every tool that reads files, given a folder, an endless device or a pipe
// where a file belongs: it fails at once with exit code 1 and a message that
// names the file, and writes nothing.
#include "support/case_name.h"
#include "support/scratch_dir.h"
#include "support/tool_run.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

namespace {

struct BadInput {
  const char* what;
  const char* tool;
  const char* args;     // NOT is the bad input, OUT the output file
  const char* message;  // expected in the error output
};

void PrintTo(const BadInput& b, std::ostream* os) { *os << b.what; }

const BadInput kCases[] = {
    {"tvpack create, a folder", TVPACK, "create OUT NOT", "cannot read NOT: it is not a regular file"},
    {"tvpack create, an endless device", TVPACK, "create OUT Z=/dev/zero",
     "cannot read /dev/zero: it is not a regular file"},
    {"tvpack list, a folder", TVPACK, "list NOT", "cannot read NOT: it is not a regular file"},
    {"tvpack extract, a folder", TVPACK, "extract NOT -C OUT", "cannot read NOT: it is not a regular file"},
    {"tvpcx, a folder", TVPCX, "NOT OUT", "cannot read NOT: it is not a regular file"},
    {"tvpcx, an endless device", TVPCX, "/dev/zero OUT", "cannot read /dev/zero: it is not a regular file"},
    {"tvres, a folder as the listing", TVRES, "NOT OUT", "cannot read NOT: it is not a regular file"},
    {"tvres, a folder as an entry's file", TVRES, "listing.lst OUT", "cannot read NOT: it is not a regular file"},
    {"tvtex set, a folder", TVTEX, "set NOT OUT", "cannot read NOT: it is not a regular file"},
    {"tvtex set, a pipe", TVTEX, "set pipe OUT", "cannot read pipe: it is not a regular file"},
    {"flightlab, a folder as the script", FLIGHTLAB, "--plane SPIT5 --script NOT",
     "cannot read NOT: it is not a regular file"},
    {"flightlab, an endless script", FLIGHTLAB, "--plane SPIT5 --script /dev/zero",
     "cannot read /dev/zero: it is not a regular file"},
    {"tvmodelc, a folder", TVMODELC, "NOT OUT", "cannot read NOT: it is not a regular file"},
    {"tvstrokefont, a folder", TVSTROKEFONT, "NOT OUT 6 9", "cannot read NOT: it is not a regular file"},
    {"tvwire, a folder", TVWIRE, "NOT", "cannot read NOT: it is not a regular file"},
};

// "NOT" and "OUT" in the arguments become bad-input and output names.
std::string expand(std::string text) {
  for (auto [from, to] : {std::pair<std::string, std::string>{"NOT", "bad-input"}, {"OUT", "output"}})
    for (size_t at; (at = text.find(from)) != std::string::npos;) text.replace(at, from.size(), to);
  return text;
}

class ToolInput : public ::testing::TestWithParam<BadInput> {};

TEST_P(ToolInput, IsARegularFileOrRefused) {
  ScratchDir scratch;
  const BadInput& c = GetParam();
  std::filesystem::create_directory("bad-input");
  ASSERT_EQ(mkfifo("pipe", 0600), 0);
  std::ofstream("listing.lst") << "DIALOG 1 bad-input\n";
  ToolRun r = runTool(c.tool, expand(c.args));
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find(expand(c.message)), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists("output") && std::filesystem::is_regular_file("output"));
}

INSTANTIATE_TEST_SUITE_P(Tools, ToolInput, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return caseName(info.param.what); });

}  // namespace
