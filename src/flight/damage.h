// The aircraft's damage state and the end of a flight. Every failed system
// goes through fmApplySystemDamage: it sets the bits of failedSystems, tells
// the pilot what failed, adds the damage that follows from it and stops the
// engines that failed. fmEndFlight ends a flight with a reason code.
#pragma once
#include <cstdint>

// End reasons.
enum EndReason : int32_t {
  kEndExited = 1,
  kEndKilled = 2,
  kEndAborted = 3,
  kEndCrashed = 4,
  kEndExploded = 5,
  kEndHitObject = 6,
  kEndBailedOut = 7,
  kEndDitched = 8,
  kEndHitPlane = 9,
  kEndOutOfTime = 13,
};

// Sets failed-system bits of the player's aircraft: a message for each bit
// that was not set yet, the implied bits, and the engines that failed stop.
void fmApplySystemDamage(uint32_t bits);
// fmApplySystemDamage, then the damage is marked for sending.
void fmApplySystemDamageSend(uint32_t bits);
// fmApplySystemDamage, marked for sending only in a head-to-head game.
void fmApplySystemDamageHth(uint32_t bits);
// The message of a failed-system bit (0..31) for a kind and airframe class.
const char* fmSystemDamageText(int kind, int airframeClass, int bit);
// The quick end-of-flight marker: once per flight, the end reason is kept,
// the aircraft stops and its looping sounds end.
void fmMarkFlightEnded(int reason);
// Ends the flight with a reason: engines off, the reason's message, the
// looping sounds stopped, the aircraft's state cleared. Returns 0.
int fmEndFlight(int reason);
