// The hardware-3D probe is answered by a short-lived copy of the program:
// this process never maps the GL driver, whatever the answer. A program of
// its own, so that no other test has started a device in it first.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <thread>

#include "platform/os/pf_gl_probe.h"
#include "render/device.h"

namespace {

// Parts of the file names of Mesa's driver libraries (loaded on the first
// context, not at program start).
const char* const kDriverNames[] = {"_mesa.so", "_dri.so", "gallium", "libLLVM"};

void expectNoDriverMapped(const char* when) {
  for (const char* name : kDriverNames) EXPECT_FALSE(pfLibraryMapped(name)) << name << " mapped " << when;
}

// No copy of the program is left behind, running or unreaped (this test
// program starts no other children).
void expectNoCopyLeft(const char* when) {
  errno = 0;
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "a copy left " << when;
  EXPECT_EQ(errno, ECHILD) << "a copy left " << when;
}

// Looks until the answer is in (or a minute has gone by): the answer, and how many looks found nothing.
int pollUntilAnswered(int32_t timeoutMs, int* emptyLooks) {
  *emptyLooks = 0;
  for (int i = 0; i < 6000; i++) {
    int answer = pfGlProbePoll(timeoutMs);
    if (answer >= 0) return answer;
    ++*emptyLooks;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return -1;
}

TEST(GlProbe, TheMapsReaderSeesWhatIsLoadedAndNothingElse) {
  EXPECT_TRUE(pfLibraryMapped("libSDL2"));
  EXPECT_FALSE(pfLibraryMapped("no-such-library-here"));
  EXPECT_FALSE(pfLibraryMapped(""));  // anonymous mappings and [heap] name no file
}

struct ProbeCase {
  const char* videoDriver;
  int answer;  // the off-screen driver has OpenGL on Mesa, the dummy one none
};

TEST(GlProbe, TheAnswerComesFromACopyAndThisProcessLoadsNoDriver) {
  const char* before = getenv("SDL_VIDEODRIVER");
  std::string saved = before ? before : "";
  for (ProbeCase c : {ProbeCase{"dummy", 0}, ProbeCase{"offscreen", 1}, ProbeCase{"dummy", 0}}) {
    setenv("SDL_VIDEODRIVER", c.videoDriver, 1);
    EXPECT_EQ(rnProbeHardware3D(), c.answer) << c.videoDriver;
    expectNoDriverMapped(c.videoDriver);
  }
  if (before) setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
  else unsetenv("SDL_VIDEODRIVER");
}

TEST(GlProbe, AQuestionAskedAheadIsAnsweredOnceAndASecondAskDoesNotStartAnother) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  ASSERT_EQ(pfGlProbeStart(), 0);
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  ASSERT_EQ(pfGlProbeStart(), 0);  // the copy already asked keeps its place
  EXPECT_EQ(pfGlProbeAnswer(20000), 1) << "the answer of the copy started under the off-screen driver";
  EXPECT_EQ(pfGlProbeAnswer(20000), 0) << "taken once: a new copy is asked, under the dummy driver";
  expectNoDriverMapped("after questions asked ahead");
}

TEST(GlProbe, ACopyThatCannotAnswerInTimeCountsAsNo) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  EXPECT_EQ(pfGlProbeInChild(0), 0);
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  expectNoDriverMapped("after a copy ran out of time");
}

struct PollCase {
  const char* videoDriver;
  int32_t timeoutMs;
  int answer;
};

TEST(GlProbe, LookingWithoutWaitingGivesNothingUntilTheCopyAnswersThenTheAnswerOnceAndNoCopyIsLeft) {
  EXPECT_EQ(pfGlProbePoll(20000), -1) << "nothing asked";
  const PollCase cases[] = {
      {"offscreen", 20000, 1},
      {"dummy", 20000, 0},
      {"offscreen", 0, 0},  // out of time at the first look: ended, counted as no
  };
  for (const PollCase& c : cases) {
    SCOPED_TRACE(c.videoDriver);
    setenv("SDL_VIDEODRIVER", c.videoDriver, 1);
    ASSERT_EQ(pfGlProbeStart(), 0);
    EXPECT_EQ(pfGlProbeAsked(), 1);
    int emptyLooks = 0;
    EXPECT_EQ(pollUntilAnswered(c.timeoutMs, &emptyLooks), c.answer);
    EXPECT_EQ(pfGlProbeAsked(), 0) << "the answer is taken once";
    EXPECT_EQ(pfGlProbePoll(20000), -1) << "taken: nothing more to look for";
    expectNoCopyLeft("after the answer was taken");
  }
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  expectNoDriverMapped("after looking for answers");
}

TEST(GlProbe, AQuestionNoLongerWantedHasItsCopyEndedAndCollected) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  ASSERT_EQ(pfGlProbeStart(), 0);
  pfGlProbeCancel();
  EXPECT_EQ(pfGlProbeAsked(), 0);
  expectNoCopyLeft("after the question was dropped");
  pfGlProbeCancel();  // nothing asked: nothing happens
  setenv("SDL_VIDEODRIVER", "dummy", 1);
}

}  // namespace
