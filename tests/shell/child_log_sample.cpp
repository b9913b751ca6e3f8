// A test program whose tests run a child that prints on both streams; one
// passes and one fails, for the test of the child log.
#include "support/child_log.h"
#include "support/scratch_dir.h"
#include "support/tool_run.h"

#include <gtest/gtest.h>

namespace {

TEST(Sample, ChildThenPass) {
  ScratchDir scratch;
  EXPECT_EQ(runTool("/bin/sh", "-c 'echo said-on-stdout; echo said-on-stderr >&2; exit 3'").status, 3);
}

TEST(Sample, ChildThenFail) {
  ScratchDir scratch;
  EXPECT_EQ(runTool("/bin/sh", "-c 'echo said-on-stdout; echo said-on-stderr >&2; exit 3'").status, 0);
}

}  // namespace
