/*
 * Copies the current aircraft's record and the flight model's step results into the sound inputs,
 * and answers small queries about aircraft types and engines.
 */
#include "flight/sound_feed.h"

#include <algorithm>
#include <cstring>

#include "core/session_flags.h"
#include "devices/sound_inputs.h"
#include "flight/fm_state.h"
#include "flight/misc_file.h"
#include "flight/plane_record.h"
#include "flight/to_int.h"

const char* fmPlaneTypeName(int planeType) {
  if (planeType < 0 || planeType >= kMaxPlaneTypes || !gPlaneTypes[planeType].present) return nullptr;
  // One static buffer serves every call, so a later call overwrites the earlier name; the extra
  // byte ends a name that fills its whole field.
  static char name[sizeof gPlaneTypes[0].name + 1];
  memcpy(name, gPlaneTypes[planeType].name, sizeof gPlaneTypes[0].name);
  name[sizeof name - 1] = 0;
  return name;
}

void fmSoundReadFlight(SoundFlightInputs* in) {
  const PlaneRecord& p = *gCurrentPlane;
  in->flying = gFlying;
  // The lower limit of 1 keeps the power division below valid, and the upper limit bounds the
  // engine loop.
  in->engineCount = std::clamp(p.engineCount, 1, kMaxEngines);
  for (int i = 0; i < in->engineCount; i++) {
    in->power[i] = p.HorsePower / in->engineCount;
    in->level[i] = gFmStep.enginePercent[i];
    in->running[i] = gFmFlight.engineRun[i] > 0;
    for (int k = 0; k < 3; k++) in->enginePosition[i][k] = p.enginePoints[i][k];
  }
  // The load the engines pull: a tenth of the weight times the G meter.
  in->airframeLoad = gFmStep.weight * std::max(gFmStep.loadFactor, 0.0) / 10;
  in->pitch = p.angles16[1];
  in->flightEnded = p.flightEnded.value;
  in->fuel = gFmFlight.fuel;
  in->fuelThreshold = 0;
  in->windLevel = fmToInt32(gFmStep.airspeedMph);
  in->scrapeLevel = fmToInt32(gFmStep.groundSpeedMph);
  in->bailedOut = (p.stateFlags & kPlaneBailedOut) != 0;
  // Subtracts before truncating: 10.5 and 9.6 give 0, where converting each first would give 1.
  for (int k = 0; k < 3; k++) in->chuteOffset[k] = fmToInt32(p.chutePosition[k] - p.position[k]);
}

int fmSoundEngineCount() { return std::clamp(gCurrentPlane->engineCount, 1, kMaxEngines); }
int fmSoundFailureCategory() { return gCurrentPlane->airframeClass; }
