// The sound step's view of the flight, through the devices' imports.
#include "devices/sound_inputs.h"

#include "devices/devices_imports.h"

DevicesImports gDevicesImports;

namespace {
SoundInputSource gSource;
}  // namespace

// Copies the whole table, so the caller's struct need not outlive the call. Set it before the
// plane queries below, which call through it unchecked.
void dvSetImports(const DevicesImports* imports) { gDevicesImports = *imports; }

void sdSetFlightInputSource(SoundInputSource source) { gSource = source; }

const char* sdPlaneName(int planeType) { return gDevicesImports.planeName(planeType); }

void sdReadFlightInputs(SoundFlightInputs* in) {
  *in = SoundFlightInputs{};
  // Set after the zero fill, so a source that leaves the count alone describes one engine.
  in->engineCount = 1;
  (gSource ? gSource : gDevicesImports.readFlight)(in);
}

int sdPlaneEngineCount() { return gDevicesImports.engineCount(); }
int sdPlaneFailureCategory() { return gDevicesImports.failureCategory(); }
