// The flight model's values for the sound step.
#include "devices/sound_inputs.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "flight/engines.h"
#include "flight/fm_state.h"
#include "flight/misc_file.h"
#include "flight/plane_record.h"
#include "shell/session_flags.h"

namespace {

SoundInputSource gSource;

}  // namespace

void sdSetFlightInputSource(SoundInputSource source) { gSource = source; }

const char* sdPlaneName(int planeType) {
  if (planeType < 0 || planeType >= kMaxPlaneTypes || !gPlaneTypes[planeType].present) return nullptr;
  static char name[sizeof gPlaneTypes[0].name + 1];
  memcpy(name, gPlaneTypes[planeType].name, sizeof gPlaneTypes[0].name);
  name[sizeof name - 1] = 0;
  return name;
}

void sdReadFlightInputs(SoundFlightInputs* in) {
  *in = SoundFlightInputs{};
  if (gSource) {
    gSource(in);
    return;
  }
  const PlaneRecord& p = *gCurrentPlane;
  in->flying = gFlying;
  in->engineCount = std::clamp(p.engineCount, 1, kMaxEngines);
  for (int i = 0; i < in->engineCount; i++) {
    in->power[i] = p.HorsePower / in->engineCount;
    in->level[i] = gEnginePercent[i];
    in->running[i] = gEngineRun[i] > 0;
    for (int k = 0; k < 3; k++) in->enginePosition[i][k] = p.enginePoints[i][k];
  }
  // The load the engines pull: a tenth of the weight times the G meter.
  in->airframeLoad = gWeight * std::max(gLoadFactor, 0.0) / 10;
  in->pitch = p.angles16[1];
  in->flightEnded = p.flightEnded.value;
  in->fuel = gFuel;
  in->fuelThreshold = 0;
  in->windLevel = (int32_t)gAirspeedMph;
  in->scrapeLevel = (int32_t)gGroundSpeedMph;
  in->bailedOut = (p.stateFlags & kPlaneBailedOut) != 0;
  for (int k = 0; k < 3; k++) in->chuteOffset[k] = (int32_t)(p.chutePosition[k] - p.position[k]);
}

int sdPlaneEngineCount() { return std::clamp(gCurrentPlane->engineCount, 1, kMaxEngines); }
int sdPlaneFailureCategory() { return gCurrentPlane->airframeClass; }
