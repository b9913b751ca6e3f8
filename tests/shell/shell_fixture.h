// A started program on the headless window system, in a scratch folder of
// its own: the registry in a scratch file, the object archives in place, the
// main window created in front-end form, a test clock that moves 1 ms a read.
#pragma once
#include "core/program_vars.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

// The player's answers to the dialogs that open, one each idle turn of the
// headless queue: the text (when given) typed into the edit control, then the
// button pressed. Without an open dialog or a further answer the idle turn
// says nothing more will come.
struct DialogAnswer {
  int32_t button;
  int32_t edit = 0;
  const char* text = nullptr;
};
void answerDialogs(std::vector<DialogAnswer> answers);
// How many of the answers were used.
size_t dialogAnswersUsed();
// Copies the cockpit art and the gunsights of the demo data into the test's
// folder.
void useCockpitArt();
// Copies the dialog library into the test's folder and loads it as
// gDialogLibrary (the fixture frees it): 1, or 0 when it cannot be loaded.
int useDialogLibrary();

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
