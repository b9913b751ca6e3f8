// The developer's output channel can be silenced and turned on again.
#include "platform/os/pf_process.h"

#include <gtest/gtest.h>

TEST(PfDebugOutput, GoesToStandardErrorUnlessTurnedOff) {
  testing::internal::CaptureStderr();
  pfDebugOutput("one\n");
  pfSetDebugOutput(0);
  pfDebugOutput("dropped\n");
  pfSetDebugOutput(1);
  pfDebugOutput("two\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "one\ntwo\n");
}
