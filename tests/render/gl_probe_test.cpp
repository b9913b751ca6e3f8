// The hardware-3D probe is answered by a short-lived copy of the program:
// this process never maps the GL driver, whatever the answer. A program of
// its own, so that no other test has started a device in it first.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/os/pf_gl_probe.h"
#include "render/device.h"

namespace {

// Parts of the file names of Mesa's driver libraries (loaded on the first
// context, not at program start).
const char* const kDriverNames[] = {"_mesa.so", "_dri.so", "gallium", "libLLVM"};

void expectNoDriverMapped(const char* when) {
  for (const char* name : kDriverNames) EXPECT_FALSE(pfLibraryMapped(name)) << name << " mapped " << when;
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

}  // namespace
