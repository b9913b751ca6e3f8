// The laboratory's scenarios: who flies where with what orders. Drone 0 is
// always the aircraft of the type asked for.
#pragma once
#include "ai_lab.h"

struct Scenario {
  const char* name;
  const char* what;
  const char* defaultType;
  double defaultSeconds;
  // Puts the drones in the air and gives them their orders; false when the
  // type cannot fly the scenario.
  bool (*setup)(AiLab& lab, const char* type);
  // Called before every step (the flights' reactions), or null.
  void (*everyStep)(AiLab& lab);
};

const Scenario* labScenarios(int* count);
const Scenario* labFindScenario(const char* name);
// The navigation point of the navigate scenario: 5 miles ahead of drone 0.
Attitude3 labNavigatePoint();
