// The 2D display started on a small screen with the colour module, a port
// over the whole screen, and the screen's pixels read back for checks.
#pragma once
#include "core/program_vars.h"
#include "display2d/display2d.h"
#include "platform/win/pf_surface.h"
#include "render/color.h"
#include "render/display_state.h"

#include <gtest/gtest.h>
#include <vector>

class D2Test : public ::testing::Test {
 public:
  static constexpr int32_t kWidth = 64, kHeight = 48;

 protected:
  void SetUp() override {
    pfResetDisplay();
    ASSERT_EQ(d2Init(kWidth, kHeight), 0);
    ASSERT_NE(coInit(), 0);
  }
  void TearDown() override {
    rnFreePort(port_);
    port_ = nullptr;
    coShutdown();
    d2Release(0);
    pfResetDisplay();
    gDisplay = DisplayState{};
  }
  // A port over the whole screen (pool of the capacity), flushed to black
  // as the views' new ports are.
  RenderPort* openPort(int32_t capacity = RS_POOL_CAPACITY) {
    rnFreePort(port_);
    port_ = rsAllocPort(capacity, gDisplay.pitch, 0, 0, kWidth, kHeight);
    EXPECT_NE(port_, nullptr);
    if (port_) rsFlushPort(port_, 0);
    return port_;
  }
  // The screen's pixels, row 0 at the top.
  static std::vector<uint16_t> screen() {
    std::vector<uint16_t> out((size_t)kWidth * kHeight);
    const uint8_t* p = d2Lock();
    if (!p) return out;
    for (int32_t y = 0; y < kHeight; y++)
      for (int32_t x = 0; x < kWidth; x++) out[(size_t)y * kWidth + x] = ((const uint16_t*)(const void*)(p + (int64_t)y * gDisplay.pitch))[x];
    d2Unlock();
    return out;
  }
  static uint16_t at(int32_t x, int32_t y) { return screen()[(size_t)y * kWidth + x]; }
  // Every pixel of the screen in one value.
  static void clear(uint16_t pixel) {
    uint8_t* p = d2Lock();
    for (int32_t y = 0; y < kHeight; y++)
      for (int32_t x = 0; x < kWidth; x++) ((uint16_t*)(void*)(p + (int64_t)y * gDisplay.pitch))[x] = pixel;
    d2Unlock();
  }
  RenderPort* port_ = nullptr;
};
