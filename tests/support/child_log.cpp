// Prints the output of the children a failed test started (see child_log.h).
#include "support/child_log.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <mutex>
#include <vector>

namespace {

struct ChildRun {
  std::string command;
  int status;
  std::string out, err;
};

// Held while gRuns is filled, printed or emptied, so a run kept from another thread can't change
// the list under the printer.
std::mutex gLock;
std::vector<ChildRun> gRuns;

// Long outputs are cut to their end, where a sanitizer's report or the last
// message before an exit stands.
const size_t kShownBytes = 64 * 1024;

void show(const char* stream, const std::string& text) {
  if (text.empty()) {
    printf("  %s: (nothing)\n", stream);
    return;
  }
  // A text of 70000 bytes gives 70000 - 65536 = 4464, the offset where printing starts; one of
  // exactly 65536 bytes is shown whole.
  size_t from = text.size() > kShownBytes ? text.size() - kShownBytes : 0;
  printf("  %s%s:\n%s%s", stream, from ? " (its last 64 KiB)" : "", text.c_str() + from,
         text.back() == '\n' ? "" : "\n");
}

class ChildLogPrinter : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    std::lock_guard<std::mutex> hold(gLock);
    // Drops runs kept between tests, which would otherwise be printed as this test's children.
    gRuns.clear();
  }
  void OnTestEnd(const ::testing::TestInfo& test) override {
    std::lock_guard<std::mutex> hold(gLock);
    if (test.result()->Failed() && !gRuns.empty()) {
      printf("The test started %zu child process%s; what they printed:\n", gRuns.size(),
             gRuns.size() == 1 ? "" : "es");
      for (size_t i = 0; i < gRuns.size(); i++) {
        const ChildRun& r = gRuns[i];
        printf("-- child %zu: %s\n  exit status: ", i + 1, r.command.c_str());
        if (r.status < 0)
          printf("none (still running when the test ended it)\n");
        else
          printf("%d\n", r.status);
        show("standard output", r.out);
        show("standard error", r.err);
      }
      printf("-- end of the children's output\n");
      fflush(stdout);
    }
    // A passing test's runs are dropped here unprinted.
    gRuns.clear();
  }
};

// Registered before the tests run, in every test program.
struct Registration {
  // The listener list takes ownership of the printer, so nothing here deletes it. GoogleTest calls
  // end events in reverse order of registration, so the children's output comes before the default
  // printer's result line for the test, while its failures were already printed as they happened.
  Registration() { ::testing::UnitTest::GetInstance()->listeners().Append(new ChildLogPrinter); }
} gRegistration;

}  // namespace

void childLogKeep(const std::string& command, int status, const std::string& out, const std::string& err) {
  std::lock_guard<std::mutex> hold(gLock);
  gRuns.push_back(ChildRun{command, status, out, err});
}

std::string childLogRead(const std::string& path) {
  // Binary mode keeps the bytes as they are; a stream that did not open yields an empty range and
  // so "".
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
