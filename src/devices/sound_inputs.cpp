// The sound step's view of the flight, through the link the flight hands over.
#include "devices/sound_inputs.h"

namespace {

struct SoundFlightState {
  SoundFlightLink link;
  SoundInputSource source;
} gFlight;

}  // namespace

void sdSetFlightLink(const SoundFlightLink* link) { gFlight.link = link ? *link : SoundFlightLink{}; }

void sdSetFlightInputSource(SoundInputSource source) { gFlight.source = source; }

const char* sdPlaneName(int planeType) { return gFlight.link.planeName ? gFlight.link.planeName(planeType) : nullptr; }

void sdReadFlightInputs(SoundFlightInputs* in) {
  *in = SoundFlightInputs{};
  in->engineCount = 1;
  SoundInputSource read = gFlight.source ? gFlight.source : gFlight.link.read;
  if (read) read(in);
}

int sdPlaneEngineCount() { return gFlight.link.engineCount ? gFlight.link.engineCount() : 1; }
int sdPlaneFailureCategory() { return gFlight.link.failureCategory ? gFlight.link.failureCategory() : 0; }
