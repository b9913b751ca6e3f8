// A sound session in a scratch folder holding the demo data's sound
// libraries, with the mixer pulled by the test, and measurements of what it
// puts out.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "support/scratch_dir.h"

// The mixed output of some frames (interleaved stereo, -1..1).
struct Mixed {
  std::vector<float> lr;
  int frames() const { return (int)(lr.size() / 2); }
  double rms(int channel) const;
  double rms() const { return (rms(0) + rms(1)) / 2; }
  // The frequency between lo and hi (Hz, 1 Hz steps) with the most energy
  // in the left channel.
  double dominant(double lo, double hi) const;
  // The energy at one frequency (left channel), per frame.
  double powerAt(double hz) const;
  // Frames from the first sounding one to the last.
  int soundingFrames() const;
};

Mixed pullMixed(int frames);
// The seconds of output at the mixer's rate, in frames.
int seconds(double s);

class SoundSession : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Copies the demo data's sound libraries into sounds/.
  void copyLibraries();
  ScratchDir scratch_;
};
