// An offline session over the generated terrain with the player in flight,
// through the mission laboratory: the program's own data, frame order and
// links, without display or sound.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "ai/drone_manager.h"
#include "ai/offline.h"
#include "ai/offline_internal.h"
#include "ai/stats.h"
#include "flight/flight_start.h"
#include "flight/misc_file.h"
#include "mission_lab.h"

class OfflineWorld : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string why;
    ASSERT_TRUE(MissionLab::Open(TV_GAME_DIR, &why)) << why;
  }
  void TearDown() override {
    lab.reset();
    ofResetSettings();
    gOfOverride = {-1, -1, -1, -1};
  }
  // Starts a mission; the player's flight alone unless groups are asked for.
  void start(int32_t type, int32_t level = 0, MissionSettings s = MissionSettings{}) {
    s.type = type;
    s.level = level;
    lab.reset(new MissionLab);
    std::string why;
    ASSERT_TRUE(lab->Start(s, &why)) << why;
  }
  static MissionSettings alone() {
    MissionSettings s;
    s.friendlyGroups = s.enemyGroups = 0;
    s.wingmen = 0;
    s.protect = true;
    return s;
  }
  void fly(double seconds) {
    for (int n = 0; n < (int)(seconds / 0.04 + 0.5); n++) lab->Step();
  }
  // The console lines of the run that contain a text.
  int lines(const char* text) const {
    int n = 0;
    for (const std::string& l : lab->Trace())
      if (l.find(",event,") != std::string::npos && l.find(text) != std::string::npos) n++;
    return n;
  }
  // The first gun of a type's first loadout.
  static int32_t gunOf(const char* plane) {
    const PlaneParams* b = pdGetPlaneBlock(gPlaneTypes, fcFindPlaneType(plane));
    return b ? b->loadouts[0].entries[0].weaponId : -1;
  }
  std::unique_ptr<MissionLab> lab;
};
