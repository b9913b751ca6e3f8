// libsodium is loaded when a secret is first sealed or opened, not when the
// program starts: a start that touches no saved secret does not hold it. A
// program of its own, so that nothing has sealed a secret before the test
// looks.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/os/pf_gl_probe.h"
#include "platform/os/pf_secret.h"
#include "support/scratch_dir.h"

namespace {

TEST(SecretLoading, TheLibraryComesWithTheFirstSecretAndSealsThen) {
  EXPECT_FALSE(pfLibraryMapped("libsodium")) << "loaded before a secret was sealed";
  ScratchDir scratch;
  pfSetSecretKeyFile("test.key");
  char hex[512], back[64];
  EXPECT_EQ(pfUnprotectText("00", back, sizeof back), -1);  // not a sealed text: refused, library loaded
  EXPECT_TRUE(pfLibraryMapped("libsodium"));
  ASSERT_EQ(pfProtectText("hunter2", hex, sizeof hex), 0);
  ASSERT_EQ(pfUnprotectText(hex, back, sizeof back), 0);
  EXPECT_STREQ(back, "hunter2");
  pfSetSecretKeyFile(nullptr);
}

}  // namespace
