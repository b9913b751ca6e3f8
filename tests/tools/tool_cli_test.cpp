// Every tool keeps the same command-line conventions: -h and --help print
// the usage on standard output, --version one version line; no arguments
// and an unknown option are usage errors (standard error, status 2) and
// never a wait on a terminal; a normal run succeeds; a file that is not
// there fails with status 1 and names it. Names a tool refuses come with the
// list of valid ones.
#include "support/child_run.h"
#include "support/scratch_dir.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>

namespace {

// The source tree: as CTest names it, else as the build knew it.
std::string sourceDir() {
  const char* dir = getenv("TV_SOURCE_DIR");
  return dir && dir[0] ? dir : TV_SOURCE_TREE;
}

// {S} the scratch folder, {G} the program's folder, {T} the source tree.
std::string expand(std::string text, const std::string& scratch) {
  const std::pair<const char*, std::string> marks[] = {{"{S}", scratch}, {"{G}", TV_GAME_DIR}, {"{T}", sourceDir()}};
  for (const auto& [mark, value] : marks)
    for (size_t at; (at = text.find(mark)) != std::string::npos;) text.replace(at, 3, value);
  return text;
}

std::vector<std::string> words(const std::string& line, const std::string& scratch) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start < line.size()) {
    size_t end = line.find(' ', start);
    if (end == std::string::npos) end = line.size();
    if (end > start) out.push_back(expand(line.substr(start, end - start), scratch));
    start = end + 1;
  }
  return out;
}

struct Tool {
  const char* name;
  const char* normal;  // arguments of a run that succeeds
  const char* wrong;   // arguments naming a file or folder that is not there ("nosuch")
};

const Tool kTools[] = {
    {"tvpack", "list {G}/def3d.trn", "list {S}/nosuch.trn"},
    {"tvtables", "{S}", "{S}/nosuch/folder"},
    {"tvmodelc", "{T}/tools/models/STDOBJ.txt {S}/STDOBJ", "{S}/nosuch.txt {S}/out"},
    {"tvmodel", "{G}/def3d.trn STDOBJ", "{S}/nosuch.trn STDOBJ"},
    {"tvtex", "{S}", "set {S}/nosuch.txt {S}/out.txf"},
    {"tvpcx", "{S}/grey.pgm {S}/grey.pcx", "{S}/nosuch.pgm {S}/out.pcx"},
    {"tvstrokefont", "{T}/tools/strokefont/glyphs.txt {S}/FONT098 6 9", "{S}/nosuch.txt {S}/FONT098 6 9"},
    {"tvart", "{S}", "{S}/nosuch/folder"},
    {"tvres", "{S}/one.lst {S}/one.dll", "{S}/nosuch.lst {S}/one.dll"},
    {"miscgen", "{T}/tools/miscgen/aircraft {S}/MISC.BIN", "{S}/nosuch {S}/MISC.BIN"},
    {"flightlab", "--plane F6F5 --dir {G} --time 0.2", "--plane F6F5 --dir {S}/nosuch"},
    {"ailab", "--scenario level --dir {G} --seconds 0.2", "--scenario level --dir {S}/nosuch"},
    {"tvwire", "names", "{S}/nosuch.cap"},
    {"tvsound", "{S} CLICK", "{S}/nosuch/folder CLICK"},
    {"tvterrain", "{T}/tools/terrain/tvtiny.txt {S}", "{S}/nosuch.txt {S}"},
    {"tvcockpit", "build {S} {T}/tools/cockpits/fighter.ckd", "dump {S}/nosuch.VEW"},
};

class ToolCli : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(sourceDir().empty()) << "TV_SOURCE_DIR is not set";
    // Inputs of the normal runs that are not in the tree.
    std::ofstream(scratch_.path() / "grey.pgm", std::ios::binary) << "P5\n2 2\n255\n"
                                                                  << std::string("\x00\x40\x80\xff", 4);
    std::ofstream(scratch_.path() / "one.lst") << "STRING 1 \"hello\"\n";
  }
  ChildRun run(const Tool& tool, const std::string& args, bool terminal = false) {
    std::vector<std::string> argv = {std::string(TV_GAME_DIR) + "/" + tool.name};
    for (const std::string& w : words(args, scratch_.path().string())) argv.push_back(w);
    ChildOptions options;
    options.terminalInput = terminal;
    return runChild(argv, options);
  }
  ScratchDir scratch_;
};

// Every line a tool writes ends its line.
bool linesEnded(const std::string& text) { return text.empty() || text.back() == '\n'; }

TEST_F(ToolCli, HelpAndVersionGoToStandardOutputWithStatusZero) {
  for (const Tool& tool : kTools) {
    SCOPED_TRACE(tool.name);
    for (const char* option : {"-h", "--help"}) {
      ChildRun r = run(tool, option);
      EXPECT_EQ(r.status, 0) << option;
      EXPECT_EQ(r.out.rfind(std::string("usage: ") + tool.name + " ", 0), 0u) << option << ": " << r.out;
      EXPECT_NE(r.out.find("--version"), std::string::npos) << option << ": the usage names --version";
      EXPECT_EQ(r.err, "") << option;
    }
    ChildRun r = run(tool, "--version");
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(std::regex_match(r.out, std::regex(std::string(tool.name) + " \\(Talvenor\\) [0-9]+\\.[0-9]+\n")))
        << r.out;
    EXPECT_EQ(r.err, "");
  }
}

TEST_F(ToolCli, NoArgumentsAndUnknownOptionsAreUsageErrorsOnStandardError) {
  for (const Tool& tool : kTools) {
    SCOPED_TRACE(tool.name);
    // Standard input is a terminal: a tool that waited on it would hang here.
    ChildRun none = run(tool, "", true);
    EXPECT_FALSE(none.hung) << "waits on the terminal";
    EXPECT_EQ(none.status, 2);
    EXPECT_EQ(none.out, "");
    EXPECT_NE(none.err.find("usage: "), std::string::npos) << none.err;
    EXPECT_TRUE(linesEnded(none.err));

    ChildRun bogus = run(tool, "--bogus");
    EXPECT_EQ(bogus.status, 2);
    EXPECT_EQ(bogus.out, "");
    EXPECT_EQ(bogus.err.rfind(std::string(tool.name) + ": ", 0), 0u) << bogus.err;
    EXPECT_NE(bogus.err.find("--bogus"), std::string::npos) << bogus.err;
    EXPECT_NE(bogus.err.find("usage: "), std::string::npos) << bogus.err;
  }
}

TEST_F(ToolCli, ANormalRunSucceedsAndAMissingFileFailsWithItsName) {
  for (const Tool& tool : kTools) {
    SCOPED_TRACE(tool.name);
    ChildRun ok = run(tool, tool.normal);
    EXPECT_EQ(ok.status, 0) << ok.err;
    EXPECT_TRUE(linesEnded(ok.out));
    EXPECT_TRUE(linesEnded(ok.err)) << ok.err;

    ChildRun wrong = run(tool, tool.wrong);
    EXPECT_EQ(wrong.status, 1) << wrong.err;
    EXPECT_EQ(wrong.err.rfind(std::string(tool.name) + ": ", 0), 0u) << wrong.err;
    EXPECT_NE(wrong.err.find("nosuch"), std::string::npos) << wrong.err;
    EXPECT_TRUE(linesEnded(wrong.err)) << wrong.err;
  }
}

TEST_F(ToolCli, RefusedNamesComeWithTheValidOnes) {
  const struct {
    Tool tool;
    int status;
    std::vector<std::string> listed;  // texts the refusal lists
  } cases[] = {
      // F4U has a model but no aircraft type in the demo data.
      {{"flightlab", "--plane F4U --dir {G} --time 0.2", ""}, 1, {"\"F4U\"", " F6F5", " SPIT5", " CAMEL", " ZEPP"}},
      {{"ailab", "--scenario nosuch --dir {G}", ""}, 2, {"\"nosuch\"", " level", " head-on", " gunner"}},
      {{"ailab", "--scenario level --type F4U --dir {G}", ""}, 1, {"\"F4U\"", " SPIT5", " CAMEL"}},
      // A name of a known family lists that family's messages with their formats.
      {{"tvwire", "build piNO_SUCH_MESSAGE", ""}, 2, {"\"piNO_SUCH_MESSAGE\"", "piUSER_UPDATE"}},
      {{"tvwire", "build nonsense", ""}, 2, {"\"nonsense\"", "piUSER_UPDATE"}},
      // A member an archive does not have: its members are named.
      {{"tvpack", "extract {G}/def3d.trn NOSUCH -C {S}", ""}, 1, {"\"NOSUCH\"", " STDOBJ", " SIN", " FONT098"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tool.normal);
    ChildRun r = run(c.tool, c.tool.normal);
    EXPECT_EQ(r.status, c.status) << r.err;
    for (const std::string& text : c.listed) EXPECT_NE(r.err.find(text), std::string::npos) << text << " in " << r.err;
    EXPECT_TRUE(linesEnded(r.err));
  }
}

TEST_F(ToolCli, TvwireNamesEveryMessageWithItsFieldFormat) {
  ChildRun r = run({"tvwire", "", ""}, "names");
  ASSERT_EQ(r.status, 0);
  // One line a message: its name, then its format.
  std::regex line("  [a-z]{2,3}[A-Za-z0-9_]+( +[^ \n][^\n]*)?\n");
  size_t lines = 0;
  for (size_t start = 0; start < r.out.size(); lines++) {
    size_t end = r.out.find('\n', start);
    ASSERT_NE(end, std::string::npos);
    std::string one = r.out.substr(start, end + 1 - start);
    EXPECT_TRUE(std::regex_match(one, line)) << one;
    start = end + 1;
  }
  EXPECT_GT(lines, 100u);
  EXPECT_NE(r.out.find("piUSER_UPDATE"), std::string::npos);
}

TEST_F(ToolCli, TvwireReadsATerminalOnlyWhenToldToAndSaysSo) {
  // "-" reads standard input: on a terminal it says so, then reads until the
  // terminal's end of input (Ctrl+D, typed here at once).
  std::vector<std::string> argv = {std::string(TV_GAME_DIR) + "/tvwire", "-"};
  ChildOptions options;
  options.terminalInput = true;
  options.typed = "\x04";
  ChildRun r = runChild(argv, options);
  EXPECT_FALSE(r.hung);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "tvwire: reading frames from standard input (end with Ctrl+D)\n");
}

}  // namespace
