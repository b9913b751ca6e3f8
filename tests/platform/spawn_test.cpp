// Starting programs from argument vectors, in a working folder, and waiting.
#include "platform/os/pf_spawn.h"
#include "support/archive_bytes.h"
#include "support/scratch_dir.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <signal.h>
#include <string>
#include <thread>

namespace {

using archive_bytes::readFile;

// Runs a program to its end and returns its exit code. The wait has a limit of -1, so it lasts
// until the program ends. The code begins at -99, which no exit status gives, so a wait that wrote
// nothing would fail the caller's comparison.
int runToEnd(const char* const* argv, const char* folder) {
  PfProcess p = 0;
  EXPECT_EQ(pfStartProcess(argv, folder, &p), PF_SPAWN_OK);
  int code = -99;
  EXPECT_EQ(pfWaitProcess(p, -1, &code), PF_SPAWN_OK);
  return code;
}

TEST(PfSpawn, ArgumentsReachTheProgramAsTheyAre) {
  ScratchDir scratch;
  std::filesystem::create_directory("my folder");
  const char* script = "pwd > where.txt; printf '%s\\n' \"$@\" > args.txt";
  // The word after the script becomes $0 of the shell, so "$@" is just the four words that follow.
  // Each holds something a shell would split, run or unquote if the vector were ever joined into
  // one command line.
  const char* argv[] = {"sh", "-c", script, "sh", "a b", "$(touch pwned)", "; ls", "it's", nullptr};
  EXPECT_EQ(runToEnd(argv, "my folder"), 0);
  EXPECT_EQ(readFile("my folder/args.txt"), "a b\n$(touch pwned)\n; ls\nit's\n");
  EXPECT_EQ(readFile("my folder/where.txt"), (scratch.path() / "my folder").string() + "\n");
  // A substitution that did run would leave its file in the folder of whichever shell ran it, so
  // both folders are searched.
  EXPECT_FALSE(std::filesystem::exists("pwned") || std::filesystem::exists("my folder/pwned"));
}

TEST(PfSpawn, ExitCodesAndSignalsAreReported) {
  const char* exit7[] = {"/bin/sh", "-c", "exit 7", nullptr};
  EXPECT_EQ(runToEnd(exit7, nullptr), 7);
  const char* sleeper[] = {"sleep", "10", nullptr};
  PfProcess p = 0;
  ASSERT_EQ(pfStartProcess(sleeper, nullptr, &p), PF_SPAWN_OK);
  int code = -99;
  // 30 ms is far less than the sleep of 10 seconds, so the wait runs out, and it must leave the
  // code alone.
  EXPECT_EQ(pfWaitProcess(p, 30, &code), PF_SPAWN_RUNNING);
  EXPECT_EQ(code, -99);
  kill(p, SIGKILL);
  EXPECT_EQ(pfWaitProcess(p, 5000, &code), PF_SPAWN_OK);
  // A death by signal is told as the shell does it, 128 plus the signal: 137 for SIGKILL, which is
  // 9.
  EXPECT_EQ(code, 128 + SIGKILL);
  EXPECT_EQ(pfWaitProcess(p, 0, &code), PF_SPAWN_UNKNOWN);  // collected already
}

TEST(PfSpawn, FailuresAreTold) {
  ScratchDir scratch;
  const char* missing[] = {"no-such-program-here", nullptr};
  // Starts at 5 so that the 0 written by a failed start can be seen.
  PfProcess p = 5;
  EXPECT_EQ(pfStartProcess(missing, nullptr, &p), PF_SPAWN_NOT_STARTED);
  EXPECT_EQ(p, 0);
  const char* ok[] = {"true", nullptr};
  EXPECT_EQ(pfStartProcess(ok, "no folder", nullptr), PF_SPAWN_NO_FOLDER);
  // A path that exists but is a plain file is refused just like a missing folder.
  std::ofstream("plain") << "x";
  EXPECT_EQ(pfStartProcess(ok, "plain", nullptr), PF_SPAWN_NO_FOLDER);
  const char* empty[] = {nullptr};
  EXPECT_EQ(pfStartProcess(empty, nullptr, nullptr), PF_SPAWN_BAD_ARG);
  EXPECT_EQ(pfStartProcess(nullptr, nullptr, nullptr), PF_SPAWN_BAD_ARG);
  EXPECT_EQ(pfWaitProcess(1, 0, nullptr), PF_SPAWN_UNKNOWN);  // not ours
}

TEST(PfSpawn, ProgramsNobodyWaitsForAreCollected) {
  const char* quick[] = {"true", nullptr};
  int started = 0;
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // Only successful starts count. One that fails is tried again after 5 ms, and the 20 seconds
  // keep the loop from running on if starts never succeed again.
  while (started < 100 && std::chrono::steady_clock::now() < until) {
    if (pfStartProcess(quick, nullptr, nullptr) == PF_SPAWN_OK) started++;
    else std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(started, 100);
}

}  // namespace
