// The engines of the player's aircraft: run fractions that follow the
// throttle at the spool-up rate, fuel burn and tank leaks, oil, the
// temperature model that ties war-emergency power (WEP) to engine wear, and
// the WEP time budget.
#pragma once
#include <cstdint>

#include "flight/plane_record.h"

extern double gEngineRun[kMaxEngines];  // 0 stopped, 0.01 idle, up to 1.0 x the WEP factor
extern double gEngineRunBefore[kMaxEngines];
extern double gEngineThrottle[kMaxEngines];  // the engine's throttle share
extern double gEngineRunAverage;
extern int32_t gEnginePercent[kMaxEngines];
extern double gThrustPerEngine;
extern double gEngineThrust[kMaxEngines];  // pounds, negative while reversed
extern double gEngineTemp[kMaxEngines];    // 75..150
extern double gOilQuantity[kMaxEngines];   // 1.0 = full
extern double gOilPressure[kMaxEngines];   // 0..1
extern double gOilStarvation;              // 0..20000
extern int32_t gEngineCount;
extern double gFuelBurnDivisor;  // the arena's fuel setting; 1.0 by default

// Engine values for the start of a flight: stopped, cool, full of oil.
void fmResetEngines();
// Step 13 of the flight step: WEP timing, thrust per engine, fmEngines and
// the thrust of each engine.
void fmEngineStep();
// Spool-up, fuel and oil of one step at the throttle fraction.
void fmEngines(double throttle);
// Temperatures and oil pressure of one step.
void fmEngineHeat();
// The fuel burn and tank leaks of one step without stopping the engines:
// 0 (and gFuel 0) when the fuel ran out, else 1.
int fmBurnFuel();
// The oil loss of one engine: 0 when it had no oil left or has none now,
// else 1.
int fmOilLeak(int engine);
