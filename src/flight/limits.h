// The structural limits of the player's aircraft: wings that break under
// too much lift, gear and flaps overspeeded, the airframe's speed limit,
// and the flap commands that respect them. Every limit is drawn at random
// for each flight around the type's value.
#pragma once
#include <cstdint>

// The flight's random break limits.
struct BreakLimits {
  double wingPos[2], wingNeg[2];  // left, right: lift limits, pounds
  int32_t wingSteps[2];           // -3..3: steps added to the sustained-overload count
  double gearSpeed;               // indicated mph
  double flapSpeed[5];            // by flap position 1..4
  uint32_t overspeedMask;         // failed-system bits that break by overspeed
  double overspeed[32];           // indicated mph, by bit
};

// Draws the limits for a new flight and clears the limit steps' memory.
void fmDrawBreakLimits();
// One step of the structural limits (while autoTrimGain bit 0x2 is set).
void fmGearFlapLimits();
// The flap commands: one position up or down, or to a position.
void fmFlapStep(int delta);
void fmFlapSet(int position);
