// The checksum family: CRC-32 of file ranges, the names a request may use,
// and the answer on the same connection.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "net/checksum.h"
#include "net/msgdefs.h"
#include "platform/os/pf_file.h"
#include "support/scratch_dir.h"

namespace {

void writeFile(const char* name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}

TEST(Crc32, KnownValues) {
  EXPECT_EQ(lsBufferCrc32((const uint8_t*)"abc", 3), 0x352441C2u);
  EXPECT_EQ(lsBufferCrc32((const uint8_t*)"123456789", 9), 0xCBF43926u);
  EXPECT_EQ(lsBufferCrc32(nullptr, 0), 0u);
}

TEST(FileCrc32, RangesOfAFile) {
  ScratchDir scratch;
  writeFile("check.txt", "123456789");
  struct {
    uint32_t offset, length;
    int result;
    uint32_t crc;
  } cases[] = {
      {0, 9, CS_DONE, 0xCBF43926u},
      {0, 3, CS_DONE, 0x884863D2u},           // "123"
      {6, 3, CS_DONE, lsBufferCrc32((const uint8_t*)"789", 3)},  // ends exactly at the end
      {6, 4, CS_TOO_SHORT, 7},                // one byte more
      {0, 0, CS_NO_MEMORY, 7},                // a length of 0
      {0xFFFFFFFFu, 2, CS_TOO_SHORT, 7},      // offset + length wraps in 32 bits
      {2, 0xFFFFFFFFu, CS_TOO_SHORT, 7},
  };
  for (const auto& c : cases) {
    uint32_t crc = 7;
    EXPECT_EQ(lsFileCrc32("check.txt", c.offset, c.length, &crc), c.result) << c.offset << "+" << c.length;
    EXPECT_EQ(crc, c.crc) << c.offset << "+" << c.length;
  }
  uint32_t crc = 7;
  EXPECT_EQ(lsFileCrc32("missing.txt", 0, 1, &crc), CS_NO_FILE);
}

TEST(FileCrc32, ALargeRangeIsReadInChunks) {
  ScratchDir scratch;
  std::string big(200000, 0);
  for (size_t i = 0; i < big.size(); i++) big[i] = (char)(i * 7 + (i >> 9));
  writeFile("big.dat", big);
  uint32_t crc = 0;
  ASSERT_EQ(lsFileCrc32("big.dat", 1000, 150000, &crc), CS_DONE);
  EXPECT_EQ(crc, lsBufferCrc32((const uint8_t*)big.data() + 1000, 150000));
}

TEST(ChecksumPath, OnlyPlainNamesInTheFolder) {
  ScratchDir scratch;
  writeFile("inside.dat", "x");
  std::filesystem::create_directory("sub");
  writeFile("sub/deeper.dat", "x");
  writeFile("../outside-checksum.dat", "x");
  std::filesystem::create_symlink("/etc/passwd", "leads-out");
  std::filesystem::create_symlink("../outside-checksum.dat", "leads-up");
  std::filesystem::create_symlink("inside.dat", "stays-inside");
  const char* refused[] = {"", ".", "..", "../outside-checksum.dat", "/etc/passwd", "sub/deeper.dat",
                           "sub", "leads-out", "leads-up", "missing.dat", "./inside.dat"};
  char path[256];
  for (const char* name : refused) EXPECT_EQ(lsChecksumPath(name, path, sizeof path), CS_NO_FILE) << name;
  for (const char* name : {"inside.dat", "stays-inside"}) {
    ASSERT_EQ(lsChecksumPath(name, path, sizeof path), 0) << name;
    EXPECT_STREQ(path, name);
  }
  std::filesystem::remove("../outside-checksum.dat");
}

TEST(ChecksumPath, ExecNamesTheRunningProgram) {
  char path[4096], program[4096];
  ASSERT_EQ(lsChecksumPath("EXEC", path, sizeof path), 0);
  ASSERT_EQ(pfProgramPath(program, sizeof program), 0);
  EXPECT_STREQ(path, program);
}

// ---- Requests and answers on the local channel ----

struct Answer {
  uint32_t request, offset, length;
  int32_t result;
  uint32_t crc;
  std::string name;
};
std::vector<Answer> gAnswers;

int keepAnswer(int, MessageRecord* record) {
  gAnswers.push_back({record->slot[0], record->slot[1], record->slot[2], (int32_t)record->slot[3],
                      record->slot[4], nmText(record, 5)});
  return 0;
}

class ChecksumRequest : public ::testing::Test {
 protected:
  void SetUp() override {
    gAnswers.clear();
    ASSERT_EQ(nmInit(20), 0);
    ASSERT_EQ(lsInitCsFamily(), 0);
    ASSERT_EQ(nmSetHandler(FAMILY_CS, csGET_CHECK_SUM_RESPONSE, keepAnswer), 0);
  }
  void TearDown() override {
    nmSetHandler(FAMILY_CS, csGET_CHECK_SUM_RESPONSE, nullptr);
    nmShutdown();
  }
  ScratchDir scratch;
};

TEST_F(ChecksumRequest, AnswersWithTheRequestEchoed) {
  writeFile("check.txt", "123456789");
  send_csGET_CHECK_SUM(LocalConnection, 41, 0, 9, "check.txt");
  send_csGET_CHECK_SUM(LocalConnection, 42, 0, 10, "check.txt");
  send_csGET_CHECK_SUM(LocalConnection, 43, 0, 9, "../check.txt");
  ASSERT_EQ(gAnswers.size(), 3u);
  EXPECT_EQ(gAnswers[0].request, 41u);
  EXPECT_EQ(gAnswers[0].length, 9u);
  EXPECT_EQ(gAnswers[0].result, CS_DONE);
  EXPECT_EQ(gAnswers[0].crc, 0xCBF43926u);
  EXPECT_EQ(gAnswers[0].name, "check.txt");
  EXPECT_EQ(gAnswers[1].result, CS_TOO_SHORT);
  EXPECT_EQ(gAnswers[1].crc, 0u);
  EXPECT_EQ(gAnswers[2].result, CS_NO_FILE);
  EXPECT_EQ(gAnswers[2].crc, 0u);
  EXPECT_EQ(gAnswers[2].name, "../check.txt");
}

TEST_F(ChecksumRequest, ExecCoversTheWholeProgramFile) {
  char program[4096];
  ASSERT_EQ(pfProgramPath(program, sizeof program), 0);
  std::ifstream in(program, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(bytes.empty());
  send_csGET_CHECK_SUM(LocalConnection, 1, 0, (uint32_t)bytes.size(), "EXEC");
  ASSERT_EQ(gAnswers.size(), 1u);
  EXPECT_EQ(gAnswers[0].result, CS_DONE);
  EXPECT_EQ(gAnswers[0].crc, lsBufferCrc32((const uint8_t*)bytes.data(), (uint32_t)bytes.size()));
  EXPECT_EQ(gAnswers[0].name, std::string(program).substr(0, 111));
}

}  // namespace
