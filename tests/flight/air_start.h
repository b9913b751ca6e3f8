// An air start of a generated aircraft type through the flight laboratory,
// from the program folder the tests run in.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "lab.h"

inline void airStart(const char* plane, double altitude, double mph) {
  std::filesystem::current_path(TV_GAME_DIR);
  LabSetup setup;
  setup.plane = plane;
  setup.altitude = altitude;
  setup.speedMph = mph;
  std::string why;
  ASSERT_TRUE(labStart(setup, &why)) << why;
}
