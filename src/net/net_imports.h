// What the network's handlers need of the floors above it: the pc family's
// answers go to the plane selector and the flight's next-flight settings.
// One table, filled by the program once at start (src/shell/links.cpp);
// every entry is set there.
#pragma once
#include <cstdint>

struct NetImports {
  // A notification for the plane selector (a no-op while it is closed).
  void (*notifySelector)(uint32_t notification);
  // Opens the plane selector on a page (the new medals open the Score page).
  void (*openSelector)(int32_t page);
  // The server's plane settings for the next flight.
  void (*applyPlaneSettings)(int32_t plane, int32_t fuelPercent, int32_t loadout);
};

// Copies the table (the program's wiring and tests call it).
void ntSetImports(const NetImports* imports);
// The table in force.
extern NetImports gNetImports;
