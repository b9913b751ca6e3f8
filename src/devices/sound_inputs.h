// What the per-frame sound step reads of the flight each frame, gathered in
// one place: the engines, the airframe, the fuel, the wind and belly-scrape
// levels and the bail-out. Tests may put a source of their own in place of
// the flight's.
#pragma once
#include <cstdint>

struct SoundFlightInputs {
  int32_t flying;
  int32_t engineCount;          // 1..4
  double power[4];              // engine power
  int32_t level[4];             // engine level, percent
  int32_t running[4];           // the engine switch: non-zero while it runs
  int32_t enginePosition[4][3]; // relative to the listener
  double airframeLoad;
  int16_t pitch;                // 65,536 to the turn
  int32_t flightEnded;
  double fuel, fuelThreshold;   // below the threshold the engines lose power
  int32_t windLevel, scrapeLevel;
  int32_t bailedOut;
  int32_t chuteOffset[3];
};

typedef void (*SoundInputSource)(SoundFlightInputs* out);


// Fills out from the source set, else from the flight (the devices'
// imports).
void sdReadFlightInputs(SoundFlightInputs* out);
// A source in place of the flight's values (tests); null gives the flight back.
void sdSetFlightInputSource(SoundInputSource source);
// The directory name of an aircraft type, or null.
const char* sdPlaneName(int planeType);
// The player's aircraft: its engine count (1..4) and failure category (0
// monoplane, 1 biplane), for the failure jolts of force feedback.
int sdPlaneEngineCount();
int sdPlaneFailureCategory();
