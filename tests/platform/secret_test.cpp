#include "platform/os/pf_secret.h"
#include "support/scratch_dir.h"

#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/stat.h>

class PfSecret : public ::testing::Test {
 protected:
  void SetUp() override { pfSetSecretKeyFile("test.key"); }
  void TearDown() override { pfSetSecretKeyFile(nullptr); }
  ScratchDir scratch_;
};

TEST_F(PfSecret, SealedTextOpensAgainAndIsNotClear) {
  char hex[512], back[256];
  ASSERT_EQ(pfProtectText("hunter2", hex, sizeof hex), 0);
  EXPECT_EQ(strstr(hex, "hunter2"), nullptr);
  for (const char* c = hex; *c; c++) EXPECT_TRUE(isxdigit((unsigned char)*c));
  ASSERT_EQ(pfUnprotectText(hex, back, sizeof back), 0);
  EXPECT_STREQ(back, "hunter2");
}

TEST_F(PfSecret, KeyFileIsReadableByItsOwnerOnly) {
  char hex[512];
  ASSERT_EQ(pfProtectText("x", hex, sizeof hex), 0);
  struct stat st;
  ASSERT_EQ(stat("test.key", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(PfSecret, RefusesClearTextTamperingAndAnotherKey) {
  char hex[512], back[256];
  EXPECT_EQ(pfUnprotectText("hunter2", back, sizeof back), -1);
  EXPECT_EQ(pfUnprotectText("", back, sizeof back), -1);
  ASSERT_EQ(pfProtectText("secret", hex, sizeof hex), 0);
  char tampered[512];
  strcpy(tampered, hex);
  tampered[strlen(tampered) - 1] = tampered[strlen(tampered) - 1] == '0' ? '1' : '0';
  EXPECT_EQ(pfUnprotectText(tampered, back, sizeof back), -1);
  remove("test.key");  // a new key cannot open the old text
  char other[512];
  ASSERT_EQ(pfProtectText("other", other, sizeof other), 0);
  EXPECT_EQ(pfUnprotectText(hex, back, sizeof back), -1);
}

TEST_F(PfSecret, RefusesOutputThatDoesNotFit) {
  char hex[512], small[4];
  EXPECT_EQ(pfProtectText("secret", hex, 10), -1);
  ASSERT_EQ(pfProtectText("secret", hex, sizeof hex), 0);
  EXPECT_EQ(pfUnprotectText(hex, small, sizeof small), -1);
}

// A key file left empty (its making cut short) is no key: the next seal
// makes one instead of failing for good, and nothing sealed opens with it.
TEST_F(PfSecret, AnEmptyKeyFileIsNoKey) {
  fclose(fopen("test.key", "w"));
  char hex[512], back[256];
  EXPECT_EQ(pfUnprotectText("00", back, sizeof back), -1);
  ASSERT_EQ(pfProtectText("hunter2", hex, sizeof hex), 0);
  ASSERT_EQ(pfUnprotectText(hex, back, sizeof back), 0);
  EXPECT_STREQ(back, "hunter2");
  struct stat st;
  ASSERT_EQ(stat("test.key", &st), 0);
  EXPECT_EQ(st.st_size, 32);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// A key file cut short by anything else is kept as it is: it may be the
// user's key on a disk that lost its end, and a new key would never open
// what the old one sealed.
TEST_F(PfSecret, AShortKeyFileIsRefusedAndKept) {
  FILE* f = fopen("test.key", "w");
  fputs("short", f);
  fclose(f);
  char hex[512];
  EXPECT_EQ(pfProtectText("hunter2", hex, sizeof hex), -1);
  struct stat st;
  ASSERT_EQ(stat("test.key", &st), 0);
  EXPECT_EQ(st.st_size, 5);
}
