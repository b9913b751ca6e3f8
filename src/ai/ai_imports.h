// What the offline game and its statistics need of the floors above them:
// the interface's results panel of a mission. One table, filled by the
// program once at start (src/shell/links.cpp); every entry is set there.
#pragma once
#include <cstdint>

struct AiImports {
  // Opens the results panel of a mission type (0..4): 0.
  int (*openResultsPanel)(int32_t missionType);
};

// Copies the table (the program's wiring and tests call it).
void aiSetImports(const AiImports* imports);
// The table in force.
extern AiImports gAiImports;
