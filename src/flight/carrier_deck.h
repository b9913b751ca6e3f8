// An aircraft standing on a moving carrier's deck rides with it: its place
// in the carrier's frame is captured once and carried along with the
// carrier's position and heading.
#pragma once
#include <cstdint>

struct SceneNode;

struct CarrierRide {
  int32_t onDeck;          // the aircraft sits on a moving deck
  SceneNode* carrier;      // the deck's node
  int32_t offset[3];       // the aircraft in the carrier's frame, world units
  int32_t headingOffset;   // its heading less the carrier's, 16-bit angle units
  int32_t world[3];        // the deck-borne world position of the last ride
};
extern CarrierRide gCarrierRide;

// Holds the own aircraft on the carrier's deck. With capture 0 its place on
// the deck is taken first; then position (x, y) and heading follow the
// carrier. A null carrier does nothing.
void fmRideCarrierDeck(int32_t capture, SceneNode* carrier);
// The step's deck rule: standing (at most 3 mph over the deck) with engine
// 1 below 10 percent on a carrier's deck, the aircraft rides it.
void fmCarrierDeckStep();
// Off any deck (start of flight).
void fmResetCarrierRide();
