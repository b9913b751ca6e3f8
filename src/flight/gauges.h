// The gauge values: the numbers the cockpit instruments show, one 32-bit
// entry per index. fmGauges fills most of them once per frame from the flight
// model; the weapons, the artillery and the cockpit own a few indices.
#pragma once
#include <cstdint>

constexpr int kGaugeCount = 99;

// Indices whose meaning other modules share.
enum {
  kGaugeEnginePower = 0,    // 0..3: percent, -25 for a stopped engine
  kGaugeEngineRunning = 4,  // 4..7
  kGaugeOilPressure = 8,    // 8..11
  kGaugeAltitude = 12,      // feet, or metres
  kGaugeAirspeed = 13,      // indicated mph
  kGaugeFuel = 14,          // percent
  kGaugeLinkState = 18,
  kGaugeNoseWheel = 19,
  kGaugeLeftWheel = 20,
  kGaugeRightWheel = 21,
  kGaugeFlapAngle = 22,
  kGaugeWheelBrakes = 23,
  kGaugeAutoTrim = 24,
  kGaugeHeading = 26,  // degrees 0..359
  kGaugeClimb = 27,    // ft/min
  kGaugeTurnBall = 28,
  kGaugeBayDoors = 29,
  kGaugeDiveBrake = 42,
  kGaugeLoadFactor = 43,  // tenths of g
  kGaugeEngineTemp = 44,  // 44..47
  kGaugeFlaps = 48,
  kGaugeTrims = 51,   // 51..53: elevator, rudder, aileron x 100
  kGaugeAngles = 54,  // 54..56: pitch, roll, heading in tenths of a degree
  kGaugeGasPercent = 57,
  kGaugeBallast = 63,
  kGaugeValveOpen = 69,
  kGaugeBallastDropping = 75,
  kGaugeGasFull = 81,
  kGaugeCellSelected = 87,
  kGaugeLiftAoa = 93,   // tenths of a degree
  kGaugeNetLift = 94,   // airship, pounds
  kGaugeReversed = 95,  // 95..98
};

extern int32_t GaugeValues[kGaugeCount];

// Fills the flight model's gauge values; once per frame.
void fmGauges();
