// What the network's handlers need of the floors above it: the pc family's
// answers go to the plane selector and the flight's next-flight settings;
// the aircraft the offline game flies in slots of its own have their country.
// One table, filled by the program once at start (src/shell/links.cpp);
// every entry is set there.
#pragma once
#include <cstdint>

struct SceneNode;

struct NetImports {
  // A notification for the plane selector (a no-op while it is closed).
  void (*notifySelector)(uint32_t notification);
  // Opens the plane selector on a page (the new medals open the Score page).
  void (*openSelector)(int32_t page);
  // The server's plane settings for the next flight.
  void (*applyPlaneSettings)(int32_t plane, int32_t fuelPercent, int32_t loadout);
  // The country (0..4) of an aircraft node the offline game flies in a slot
  // of its own, -1 for any other node.
  int32_t (*localSlotCountry)(const SceneNode* node);
};

// Copies the table (the program's wiring and tests call it).
void ntSetImports(const NetImports* imports);
// The table in force.
extern NetImports gNetImports;
