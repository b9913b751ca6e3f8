/*
 * Opens logs in a scratch folder, writes records and compares the files byte for byte. A fixed
 * clock makes the head of a record predictable, and the rest of the head is the category, source
 * file and line of the logging call. The open log, the enabled categories and the time source are
 * global state, so the fixture puts back the clock and the categories after each test. Files are
 * read while the log is still open, which works only if a record reaches the file at once.
 */
#include "core/log.h"

#include "platform/os/pf_time.h"
#include "support/scratch_dir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

uint32_t fixedTime() { return 1234; }

std::string readFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Builds the expected head of a record, such as "1234:Talvenor:INFO(" followed by this file's
// name, a comma, the line and ")-". The tests take __LINE__ on the same source line as the logging
// call, so those two statements must not be split over two lines.
std::string head(const char* category, int line) {
  return "1234:Talvenor:" + std::string(category) + "(" + __FILE__ + "," + std::to_string(line) + ")-";
}

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override { pfSetTimeSource(fixedTime); }
  void TearDown() override {
    pfSetTimeSource(nullptr);
    // INFO, ERROR and FIXED are the categories on at program start; a test that switches others
    // must not affect the next one.
    for (int c = 0; c < LG_CATEGORIES; c++) lgEnable(c, c == LG_INFO || c == LG_ERROR || c == LG_FIXED);
  }
  ScratchDir scratch;
};

TEST_F(LogTest, WritesRecordsOfEnabledCategories) {
  ASSERT_EQ(lgOpen("talvenor.log"), 0);
  int line = __LINE__; lgPrintf(LG_INFO, "speed %d %s", 250, "mph");
  lgPrintf(LG_WARN, "not enabled at start");
  lgPrintf(LG_DEBUG, "nor this");
  lgEnable(LG_WARN, 1);
  lgEnable(LG_INFO, 0);
  int warnLine = __LINE__; lgPrintf(LG_WARN, "now %s", "enabled");
  lgPrintf(LG_INFO, "switched off");
  int fixedLine = __LINE__; lgPrintf(LG_FIXED, "%s", "100% kept");
  // -1 and LG_CATEGORIES lie just outside the valid range on either side: logging to them writes
  // nothing, and enabling them is ignored.
  lgPrintf(-1, "no such category");
  lgPrintf(LG_CATEGORIES, "no such category");
  lgEnable(-1, 1);
  lgEnable(LG_CATEGORIES, 1);
  EXPECT_EQ(readFile("talvenor.log"), head("INFO", line) + "speed 250 mph\n" + head("WARN", warnLine) +
                                          "now enabled\n" + head("FIXED", fixedLine) + "100% kept\n");
}

TEST_F(LogTest, WriteTakesTheTextAsItStands) {
  ASSERT_EQ(lgOpen("raw.log"), 0);
  // A raw write gets no head, no formatting and no line end, so the next record follows on the
  // same line.
  lgWrite("50% %s %n");
  int line = __LINE__; lgPrintf(LG_ERROR, "%s", "%s %n %d");
  EXPECT_EQ(readFile("raw.log"), "50% %s %n" + head("ERROR", line) + "%s %n %d\n");
}

TEST_F(LogTest, LongTextsAreWrittenWhole) {
  ASSERT_EQ(lgOpen("long.log"), 0);
  std::string text(5000, 'x');
  int line = __LINE__; lgPrintf(LG_INFO, "%s|", text.c_str());
  EXPECT_EQ(readFile("long.log"), head("INFO", line) + text + "|\n");
}

TEST_F(LogTest, EscapedRecordsShowUnprintableCodes) {
  ASSERT_EQ(lgOpen("esc.log"), 0);
  // The rewrite works on the formatted text: codes that come from the arguments are shown too,
  // 0xff counts as 255 and not as negative, and the text ends at the first line feed.
  int line = __LINE__; lgPrintfEscaped(LG_INFO, "a\tb%cc\xff%s", 1, "d\r\nnot written");
  EXPECT_EQ(readFile("esc.log"), head("INFO", line) + "a<9>b<1>c<255>d<13>\n");
}

TEST_F(LogTest, EscapedRewriteStopsInsideItsBuffer) {
  const struct {
    char fill;
    size_t expected;  // length of the rewritten text
  } cases[] = {
      {'x', 1023},   // printable: one for one up to the buffer's end
      {'\x01', 1023},  // "<1>" pieces: 341 of them fill it exactly
      {'\x7f', 1020},  // "<127>" pieces: the 205th would not fit
  };
  for (const auto& c : cases) {
    // Opening the same name again starts an empty file, so the sizes below count one record.
    ASSERT_EQ(lgOpen("fill.log"), 0);
    std::string text(3000, c.fill);
    int line = __LINE__; lgPrintfEscaped(LG_INFO, "%s", text.c_str());
    std::string record = readFile("fill.log");
    std::string prefix = head("INFO", line);
    // The extra 1 is the line feed, which is added after the limited text. For "<127>", 204 pieces
    // of 5 make 1020, and one more would need 1025.
    ASSERT_EQ(record.size(), prefix.size() + c.expected + 1) << int(c.fill);
    EXPECT_EQ(record.back(), '\n');
    // A '>' before the line feed shows that no piece was cut in half.
    EXPECT_EQ(record[record.size() - 2], c.fill == 'x' ? 'x' : '>');
  }
}

TEST_F(LogTest, DebugCategoryMirrorsRecordsToTheDebuggerOutput) {
  ASSERT_EQ(lgOpen("mirror.log"), 0);
  testing::internal::CaptureStderr();
  // With the debug category off, a record goes to the file alone.
  int quietLine = __LINE__; lgPrintf(LG_INFO, "quiet");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  lgEnable(LG_DEBUG, 1);
  testing::internal::CaptureStderr();
  int line = __LINE__; lgPrintf(LG_INFO, "loud %d", 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), head("INFO", line) + "loud 1\n");
  EXPECT_EQ(readFile("mirror.log"), head("INFO", quietLine) + "quiet\n" + head("INFO", line) + "loud 1\n");
}

TEST_F(LogTest, ReopeningMovesTheLogAndAFailedOpenFallsBackToStandardError) {
  ASSERT_EQ(lgOpen("first.log"), 0);
  int oneLine = __LINE__; lgPrintf(LG_INFO, "one");
  ASSERT_EQ(lgOpen("second.log"), 0);
  int twoLine = __LINE__; lgPrintf(LG_INFO, "two");
  EXPECT_EQ(readFile("first.log"), head("INFO", oneLine) + "one\n");
  EXPECT_EQ(readFile("second.log"), head("INFO", twoLine) + "two\n");

  // The failed open has already let go of second.log: later records go to standard error, and that
  // file stays as it was.
  EXPECT_EQ(lgOpen("no-such-folder/x.log"), -1);
  testing::internal::CaptureStderr();
  int line = __LINE__; lgPrintf(LG_ERROR, "to stderr");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), head("ERROR", line) + "to stderr\n");
  EXPECT_EQ(readFile("second.log"), head("INFO", twoLine) + "two\n");
}

}  // namespace
