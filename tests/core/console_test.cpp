// Console lines without a console go to the standard error stream, each
// ended (a leading new line, the console's way to start one, is left out),
// so they never run into what the program or a tool writes next.
#include "core/console.h"

#include <gtest/gtest.h>
#include <string>

TEST(ConsolePrint, EveryLineEndsAndLongTextIsCut) {
  const struct {
    std::string text, written;
    int kept;
  } cases[] = {
      {"plain", "plain\n", 5},
      {"ended\n", "ended\n", 6},
      {"\nopened", "opened\n", 7},  // the console's new-line start
      {"\nopened\nand two\n", "opened\nand two\n", 16},
      {"\n", "\n", 1},
      {"", "\n", 0},
      {std::string(300, 'x'), std::string(255, 'x') + "\n", 255},
      {std::string(254, 'y') + "\n", std::string(254, 'y') + "\n", 255},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.size());
    testing::internal::CaptureStderr();
    int kept = apPrint(gConsoleChannel1, "%s", c.text.c_str());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.written);
    EXPECT_EQ(kept, c.kept);
  }
}
