// The checksum family: CRC-32 of file ranges, the names a request may use,
// and the answer on the same connection.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <iterator>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "net/checksum.h"
#include "net/msgdefs.h"
#include "platform/os/pf_file.h"
#include "support/scratch_dir.h"

namespace {

// The stream is a temporary that closes at the end of the statement, so the bytes are in the file
// before the next call reads it. An existing file is replaced.
void writeFile(const char* name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}

// 0xCBF43926 is the standard check value of CRC-32 over "123456789"; the tests below reuse it to
// recognise that content. A null buffer is allowed with a length of zero and gives 0.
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
  // The 7 is a marker: a failed call must leave the output as it was. The wrapping rows matter
  // because 0xFFFFFFFF + 2 is 1 in 32 bits, which would seem to fit in the 9-byte file if the sum
  // were not checked for overflow.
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
  // i * 7 alone repeats every 256 bytes. Adding i >> 9 raises the pattern by one every 512 bytes,
  // so a chunk read twice in place of its neighbour changes the CRC.
  for (size_t i = 0; i < big.size(); i++) big[i] = (char)(i * 7 + (i >> 9));
  writeFile("big.dat", big);
  uint32_t crc = 0;
  // The range runs from 1000 to 151000, inside the file at both ends, so the offset must be
  // applied once and the last chunk cut to the length that remains.
  ASSERT_EQ(lsFileCrc32("big.dat", 1000, 150000, &crc), CS_DONE);
  EXPECT_EQ(crc, lsBufferCrc32((const uint8_t*)big.data() + 1000, 150000));
}

TEST(ChecksumName, OnlyTheGamesDataFiles) {
  struct {
    const char* name;
    const char* path;  // null: refused
  } cases[] = {
      {"def3d.trn", "def3d.trn"},
      {"TVAWT3.TRN", "TVAWT3.TRN"},
      {"def3d.tex", "def3d.tex"},
      {"title.dll", "title.dll"},
      {"misc.pcx", "misc.pcx"},
      {"MISC.BIN", "MISC.BIN"},
      {"misc.bin", "misc.bin"},
      {"cursor.bmp", "cursor.bmp"},
      {"cockpits\\F6F51.VEW", "cockpits/F6F51.VEW"},
      {"Cockpits/spit52.vew", "cockpits/spit52.vew"},
      {"login.cfg", nullptr},
      {"flight.cfg", nullptr},
      {"talvenor.log", nullptr},
      {"tvhits.log", nullptr},
      {"user.key", nullptr},
      {"settings/login.cfg", nullptr},
      {"settings\\login.cfg", nullptr},
      {"weapons.txt", nullptr},
      {"Scr0001.bmp", nullptr},
      {"talvenor", nullptr},
      {".trn", nullptr},
      {"", nullptr},
      {".", nullptr},
      {"..", nullptr},
      {"../def3d.trn", nullptr},
      {"/etc/passwd", nullptr},
      {"sub/def3d.trn", nullptr},
      {"cockpits\\..\\x.vew", nullptr},
      {"cockpits\\login.cfg", nullptr},
      {"cockpits\\", nullptr},
      {"cockpitsx.vew", nullptr},
      {"EXEC", nullptr},  // answered apart, from the program's own path
  };
  // An accepted name returns 0 and yields the path to open: the art folder comes out as lower-case
  // "cockpits/" with a forward slash, while the file's own letter case is kept. A refused name
  // returns CS_NO_FILE.
  for (const auto& c : cases) {
    char path[256] = "";
    if (c.path) {
      ASSERT_EQ(lsChecksumDataName(c.name, path, sizeof path), 0) << c.name;
      EXPECT_STREQ(path, c.path);
    } else {
      EXPECT_EQ(lsChecksumDataName(c.name, path, sizeof path), CS_NO_FILE) << c.name;
    }
  }
}

// Each refused name below has an allowed form, so the refusal has to come from what the open finds
// on disk. A link is refused even when its target lies in the same folder.
TEST(ChecksumName, NoLinkIsFollowedAndOnlyFilesAreRead) {
  ScratchDir scratch;
  writeFile("inside.trn", "123456789");
  writeFile("../outside-checksum.trn", "abc");
  std::filesystem::create_directory("folder.trn");
  std::filesystem::create_directory("cockpits");
  writeFile("cockpits/ART1.VEW", "123456789");
  std::filesystem::create_symlink("/etc/passwd", "leads-out.trn");
  std::filesystem::create_symlink("../outside-checksum.trn", "leads-up.trn");
  std::filesystem::create_symlink("inside.trn", "stays-inside.trn");
  // A hard link is a regular file to the open, with no symbolic link to notice; its second name is
  // what sets it apart from inside.trn.
  std::filesystem::create_hard_link("../outside-checksum.trn", "second-name.trn");
  std::filesystem::create_symlink("inside.trn", "cockpits/ART2.VEW");
  // A plain blocking open of a pipe for reading waits for a writer, and there is none here, so
  // such an open would hang the test instead of failing it.
  ASSERT_EQ(mkfifo("pipe.trn", 0600), 0);
  uint32_t crc = 7;
  for (const char* name : {"leads-out.trn", "leads-up.trn", "stays-inside.trn", "second-name.trn", "folder.trn",
                           "pipe.trn", "missing.trn", "cockpits\\ART2.VEW"}) {
    EXPECT_EQ(lsDataFileCrc32(name, 0, 1, &crc), CS_NO_FILE) << name;
    EXPECT_EQ(crc, 7u) << name;
  }
  ASSERT_EQ(lsDataFileCrc32("inside.trn", 0, 9, &crc), CS_DONE);
  EXPECT_EQ(crc, 0xCBF43926u);
  ASSERT_EQ(lsDataFileCrc32("cockpits\\ART1.VEW", 0, 9, &crc), CS_DONE);
  EXPECT_EQ(crc, 0xCBF43926u);
  // The art folder itself may not be a link either.
  std::filesystem::rename("cockpits", "real-cockpits");
  // The same request succeeded just above; only the folder has become a link, so a check of the
  // last path component alone would still answer it.
  std::filesystem::create_directory_symlink("real-cockpits", "cockpits");
  EXPECT_EQ(lsDataFileCrc32("cockpits\\ART1.VEW", 0, 9, &crc), CS_NO_FILE);
  // This file was written one level above the working folder, so the test removes it by name.
  std::filesystem::remove("../outside-checksum.trn");
}

// A name the check allows is the name the open finds: letter case aside in
// the file's name and in the art folder's, as on the player's disk.
TEST(ChecksumName, CaseIsIgnoredByTheOpenAsByTheCheck) {
  ScratchDir scratch;
  writeFile("MISC.BIN", "123456789");
  writeFile("tvawt3.trn", "123456789");
  std::filesystem::create_directory("cockpits");
  writeFile("cockpits/SPIT52.VEW", "123456789");
  std::filesystem::create_symlink("MISC.BIN", "Leads.trn");
  for (const char* name : {"MISC.BIN", "misc.bin", "Misc.Bin", "TVAWT3.TRN", "COCKPITS\\spit52.vew",
                           "Cockpits/Spit52.VEW"}) {
    uint32_t crc = 7;
    EXPECT_EQ(lsDataFileCrc32(name, 0, 9, &crc), CS_DONE) << name;
    EXPECT_EQ(crc, 0xCBF43926u) << name;
  }
  uint32_t crc = 7;
  EXPECT_EQ(lsDataFileCrc32("leads.trn", 0, 9, &crc), CS_NO_FILE) << "a link found by its case is still a link";
  // An allowed name with no file behind it, in any letter case, gives the same result as a refused
  // one.
  EXPECT_EQ(lsDataFileCrc32("misc.pcx", 0, 9, &crc), CS_NO_FILE);
}

// A check of the name followed by a separate open leaves a gap in which the file can change. This
// test keeps swapping the name while 3000 requests run, to catch an answer computed from the
// outside file.
TEST(ChecksumName, ALinkSwappedInDuringRequestsIsNeverRead) {
  ScratchDir scratch;
  // Both contents are 64 bytes long, so the requested range fits either one and only the CRC tells
  // which was read.
  const std::string inside(64, 'i'), outside(64, 'o');
  // The process id keeps test runs going on at the same time from sharing the outside file.
  std::string outsidePath = (scratch.path().parent_path() / ("swap-outside-" + std::to_string(getpid()))).string();
  writeFile(outsidePath.c_str(), outside);
  writeFile("inside.dat", inside);
  const uint32_t outsideCrc = lsBufferCrc32((const uint8_t*)outside.data(), 64);
  std::atomic<bool> stop{false};
  std::thread swapper([&] {
    // Alternates the name between a regular file and a link leading out.
    while (!stop) {
      // The error_code overloads do not report file system errors by throwing; an exception
      // leaving the thread's function would end the whole test program.
      std::error_code ec;
      std::filesystem::copy_file("inside.dat", "swap.tmp", std::filesystem::copy_options::overwrite_existing, ec);
      // Renaming replaces the target in one step, so after the first round race.trn is at each
      // moment either the whole file or the link, never absent or half written.
      std::filesystem::rename("swap.tmp", "race.trn", ec);
      std::filesystem::remove("link.tmp", ec);
      std::filesystem::create_symlink(outsidePath, "link.tmp", ec);
      std::filesystem::rename("link.tmp", "race.trn", ec);
    }
  });
  int leaked = 0, answered = 0;
  for (int i = 0; i < 3000; i++) {
    uint32_t crc = 0;
    // A refusal is a normal outcome while the link is in place. The count of answers is only
    // reported, since it depends on timing.
    if (lsDataFileCrc32("race.trn", 0, 64, &crc) != CS_DONE) continue;
    answered++;
    if (crc == outsideCrc) leaked++;
  }
  // The flag must be set before the join, or the loop would never end; the outside file is removed
  // only once the thread no longer links to it.
  stop = true;
  swapper.join();
  std::filesystem::remove(outsidePath);
  EXPECT_EQ(leaked, 0) << "of " << answered << " answers";
}

TEST(ChecksumName, ExecIsTheRunningProgram) {
  char program[4096];
  ASSERT_EQ(pfProgramPath(program, sizeof program), 0);
  uint32_t crc = 0;
  // lsFileCrc32 takes the full path as given, without the name rules that lsDataFileCrc32 applies.
  EXPECT_EQ(lsFileCrc32(program, 0, 16, &crc), CS_DONE);
}

// ---- Requests and answers on the local channel ----

struct Answer {
  // One received answer in the order of its message: slots 0 to 4 hold the numbers and the text
  // starts at slot 5. The name is held as a string, so it outlives the message record.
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
    // The list is global and outlives each fixture, so it is emptied before every test.
    gAnswers.clear();
    ASSERT_EQ(nmInit(20), 0);
    ASSERT_EQ(lsInitCsFamily(), 0);
    // Set last, so that nothing the family's own set-up registers can take its place.
    ASSERT_EQ(nmSetHandler(FAMILY_CS, csGET_CHECK_SUM_RESPONSE, keepAnswer), 0);
  }
  void TearDown() override {
    nmSetHandler(FAMILY_CS, csGET_CHECK_SUM_RESPONSE, nullptr);
    nmShutdown();
  }
  ScratchDir scratch;
};

TEST_F(ChecksumRequest, AnswersWithTheRequestEchoed) {
  writeFile("check.trn", "123456789");
  send_csGET_CHECK_SUM(LocalConnection, 41, 0, 9, "check.trn");
  send_csGET_CHECK_SUM(LocalConnection, 42, 0, 10, "check.trn");
  send_csGET_CHECK_SUM(LocalConnection, 43, 0, 9, "../check.trn");
  // The answers are expected as soon as the sends return; nothing is pumped or waited for on the
  // local connection.
  ASSERT_EQ(gAnswers.size(), 3u);
  EXPECT_EQ(gAnswers[0].request, 41u);
  EXPECT_EQ(gAnswers[0].length, 9u);
  EXPECT_EQ(gAnswers[0].result, CS_DONE);
  EXPECT_EQ(gAnswers[0].crc, 0xCBF43926u);
  EXPECT_EQ(gAnswers[0].name, "check.trn");
  EXPECT_EQ(gAnswers[1].result, CS_TOO_SHORT);
  // A failed answer carries a CRC of 0, unlike the direct call, which leaves the caller's value
  // alone. Request 42 asks for 10 bytes of a 9-byte file.
  EXPECT_EQ(gAnswers[1].crc, 0u);
  EXPECT_EQ(gAnswers[2].result, CS_NO_FILE);
  EXPECT_EQ(gAnswers[2].crc, 0u);
  EXPECT_EQ(gAnswers[2].name, "../check.trn");
}

// A clear login.cfg left by an older version in the program's folder: not a
// single byte range of it is answered, nor of any other settings or log file.
TEST_F(ChecksumRequest, SettingsAndLogsAreNeverAnswered) {
  writeFile("login.cfg", "flyer\nclear password\n");
  writeFile("flight.cfg", "1\n");
  writeFile("talvenor.log", "log\n");
  std::filesystem::create_directory("settings");
  writeFile("settings/login.cfg", "flyer\n\n");
  const char* names[] = {"login.cfg", "flight.cfg", "talvenor.log", "settings/login.cfg", "settings\\login.cfg"};
  uint32_t n = 0;
  // The files exist and hold at least one byte, so only the name rules can cause the refusal. One
  // byte is a telling length, since the CRC-32 of a single byte identifies that byte.
  for (const char* name : names) send_csGET_CHECK_SUM(LocalConnection, n++, 0, 1, name);
  ASSERT_EQ(gAnswers.size(), std::size(names));
  for (const Answer& a : gAnswers) {
    EXPECT_EQ(a.result, CS_NO_FILE) << a.name;
    EXPECT_EQ(a.crc, 0u) << a.name;
  }
}

TEST_F(ChecksumRequest, ExecCoversTheWholeProgramFile) {
  char program[4096];
  ASSERT_EQ(pfProgramPath(program, sizeof program), 0);
  std::ifstream in(program, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(bytes.empty());
  // The length comes from reading the file here, so the request covers it exactly; one byte more
  // would be CS_TOO_SHORT.
  send_csGET_CHECK_SUM(LocalConnection, 1, 0, (uint32_t)bytes.size(), "EXEC");
  ASSERT_EQ(gAnswers.size(), 1u);
  EXPECT_EQ(gAnswers[0].result, CS_DONE);
  EXPECT_EQ(gAnswers[0].crc, lsBufferCrc32((const uint8_t*)bytes.data(), (uint32_t)bytes.size()));
  // The program's name only: the folders above it (and the user's name in
  // them) are not sent.
  EXPECT_EQ(gAnswers[0].name, std::string(strrchr(program, '/') + 1).substr(0, 111));
  EXPECT_EQ(gAnswers[0].name.find('/'), std::string::npos);
}

}  // namespace
