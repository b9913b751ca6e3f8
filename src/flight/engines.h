// The engines of the player's aircraft: run fractions that follow the
// throttle at the spool-up rate, fuel burn and tank leaks, oil, the
// temperature model that ties war-emergency power (WEP) to engine wear, and
// the WEP time budget.
#pragma once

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
// 0 (and gFmFlight.fuel 0) when the fuel ran out, else 1.
int fmBurnFuel();
// The oil loss of one engine: 0 when it had no oil left or has none now,
// else 1.
int fmOilLeak(int engine);
