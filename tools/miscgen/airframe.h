// The physical description of an aircraft (NAME.ppa): wing, drag polar,
// engine power against altitude, propeller and the side areas, turned into
// the parameter block's performance fields, power table, war-emergency
// factors and side-force coefficient.
//
//   Wings N                1 a monoplane, 2 a biplane
//   Span FT, WingArea SQFT
//   ZeroLiftDrag CD0, SpanEfficiency E
//   SeaLevelPower HP, RatedPower HP, RatedAltitude FT   each engine; a jet's
//                          powers are its static thrust in lbf
//   WepPower HP            each engine's war-emergency power, 0 = none: the
//                          war-emergency factor is WepPower / HorsePower at
//                          every altitude
//   ThrustLapse X          a jet's thrust falls with the density ratio ^ X
//   PropEfficiency ETA, PropDesignSpeed MPH   the propeller's peak efficiency
//                          and the speed it is designed for
//   SpeedBreakpoints A, B, ...   mph, ascending (the power table's columns)
//   SideArea SQFT, FinArea SQFT   the fuselage's side and the fin's area
//
// Every key is required (a jet's propeller keys and a piston engine's
// ThrustLapse are not used). Faults are reported with txError.
#pragma once

#include <cstdio>

#include "flight/plane_data.h"

struct Airframe {
  int wings = 1;
  double span = 0, wingArea = 0, cd0 = 0, spanEfficiency = 0;
  double seaLevelPower = 0, ratedPower = 0, ratedAltitude = 0, wepPower = 0, thrustLapse = 0;
  double propEfficiency = 0, propDesignMph = 0;
  double sideArea = 0, finArea = 0;
  int breakpoints[kSpeedBreakpoints] = {};
  int breakpointCount = 0;  // without the terminator
};

// Reads BASE.ppa; 1 when it was read, 0 when there is none, -1 on a fault.
int mgLoadAirframe(const char* base, Airframe* a);

// The engine's power (or a jet's thrust) at an altitude as a fraction of
// the block's HorsePower, and the propeller's efficiency at a speed.
double mgPowerRatio(const Airframe& a, double altitudeFt, double horsePower);
double mgPropEfficiency(const Airframe& a, double mph);

// Writes the block's power table, war-emergency factors, side force and the
// sea-level performance fields (MaxSpeedMPH, BestClimbRateFPM,
// BestClimbSpeedMPH) that make the flight model's derivation give this
// drag polar. The weight, stall speed, maximum angle of attack, engine count
// and HorsePower come from the block. false (with the fault reported) when
// the polar leaves the bounds of the aircraft's kind.
bool mgApplyAirframe(const char* name, const Airframe& a, PlaneParams* block, FILE* report);
