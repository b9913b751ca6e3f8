// The table trigonometry the scene's integer rotations read, loaded from the
// object archive the data kit writes.
#pragma once
#include "core/matab.h"
#include "core/pack.h"

#include <gtest/gtest.h>

class TrigTables : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(pkOpenMain(TV_GAME_DIR "/def3d.trn", 0), 1);
    ASSERT_EQ(maInit(2000), 1);
    pkCloseMain();
  }
  static void TearDownTestSuite() { maFree(); }
};
