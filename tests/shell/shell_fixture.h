// A started program on the headless window system, in a scratch folder of
// its own: the registry in a scratch file, the object archives in place, the
// main window created in front-end form, a test clock that moves 1 ms a read.
#pragma once
#include "support/scratch_dir.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

class ShellTest : public ::testing::Test {
 public:
  // The steps noted in the step log since the last clear.
  static std::vector<std::string> steps();
  // The test clock: the next read gives now + 1.
  static uint32_t now;

 protected:
  ShellTest();
  ~ShellTest() override;

  ScratchDir scratch_;
};
