// A failed test shows what the children it started printed; a passing one
// does not.
#include "support/child_log.h"
#include "support/scratch_dir.h"
#include "support/tool_run.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(ChildLog, AFailedTestShowsItsChildrensOutputAndAPassingOneDoesNot) {
  ScratchDir scratch;
  struct Case {
    const char* test;
    int status;
    bool shown;
  } cases[] = {{"Sample.ChildThenFail", 1, true}, {"Sample.ChildThenPass", 0, false}};
  for (const Case& c : cases) {
    ToolRun r = runTool(CHILD_LOG_SAMPLE, std::string("--gtest_filter=") + c.test);
    EXPECT_EQ(r.status, c.status) << c.test;
    for (const char* text : {"said-on-stdout", "said-on-stderr", "exit status: 3", "/bin/sh -c"})
      EXPECT_EQ(r.out.find(text) != std::string::npos, c.shown) << c.test << ": " << text << "\n" << r.out;
  }
}

}  // namespace
