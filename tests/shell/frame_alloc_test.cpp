// Frames ask the block allocator for nothing: once an offline session has
// started, its frames run on what the start set up.
#include "shell_fixture.h"

#include "core/session_flags.h"
#include "platform/os/pf_mem.h"
#include "shell/session.h"

namespace {

struct FrameCase {
  const char* name;
  int32_t flying;
};

TEST_F(ShellTest, AHundredFramesOfAnOfflineSessionAllocateNothing) {
  ASSERT_EQ(ssStartSession(SS_OFFLINE, 0, nullptr), 0);
  for (const FrameCase& c : {FrameCase{"on the ground", 0}, FrameCase{"flying", 1}}) {
    SCOPED_TRACE(c.name);
    gFlying = c.flying;
    ASSERT_EQ(ssFrame(), 0);  // the first frame of a kind may set up what it keeps
    uint64_t before = pfCommitCount();
    for (int i = 0; i < 100; i++) ASSERT_EQ(ssFrame(), 0);
    EXPECT_EQ(pfCommitCount() - before, 0u);
  }
  gFlying = 0;
  ssShutdown();
}

}  // namespace
