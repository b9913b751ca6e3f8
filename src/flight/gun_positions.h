// The gun positions of the player's aircraft (0 the pilot's seat, 1..6 the
// gunner stations its loadout binds to turret entries) and riding as a gunner
// in another player's aircraft. Position numbers from messages are checked
// with gnValidPosition before anything is indexed by them.
#pragma once
#include <cstdint>

#include "flight/plane_data.h"

// Turret control modes of a position's pitch and heading.
enum TurretMode : int32_t {
  kTurretAveraged = 0,   // the stick's position, averaged over five calls, maps onto the limits
  kTurretRateLimited = 1,  // the stick turns the turret at the rate, held to the limits
  kTurretRateFree = 2,     // the same without limits
  // 3 and more: the angle holds, held to the limits
};

constexpr double kTurretRate = 0.6981311111;  // radians a second

struct GunPosition {
  int32_t manned;
  int32_t inUse;         // the loadout has a turret entry for it
  int32_t stationIndex;  // that entry's index
  double heading, pitch;
  int32_t pitchMode, headingMode;
  double pitchMin, pitchMax, headingMin, headingMax;
  double pitchRate, headingRate;
  int32_t sightSection;
};

struct GunPositions {
  GunPosition positions[kGunPositions];
  int32_t current;         // the player's position
  int32_t ridingAsGunner;  // in another player's aircraft
  // The kind of the flight: 0 his own, 2 riding as a gunner in another
  // player's aircraft, 3 his own multi-crew aircraft offering its positions
  // (the arena's start of flight says which).
  int32_t flightKind;
  int32_t mask;            // bit i: position i manned, as the server said
  int32_t mannedCount;
  double pitchRing[5], headingRing[5];
  int32_t pitchRingIndex, headingRingIndex;
};
extern GunPositions gGunPositions;

// The rounds left at the player's gun position (0 at the pilot's seat or
// without a gun).
int32_t gnCurrentRounds();
// 1 for a position 0..6.
int gnValidPosition(int32_t position);
// The seven records from a loadout (null: none in use).
void gnLoadPositions(const Loadout* loadout);
// Stores a 7-bit mask of manned positions and applies it; bits above are
// dropped.
void gnSetPositionMask(int32_t mask);
// Takes a position of the own aircraft: -1 for a position outside 0..6;
// else 0. Nothing changes while riding as gunner, at that position already,
// or for a position without a station; a disabled position prints "\nThat gun
// position has been disabled" and leaves the player in (or returns him to)
// the pilot's seat.
int gnTakePosition(int32_t position);
// Rides as gunner at a position of another player's aircraft: one outside
// 0..6 or without a station becomes 0.
void gnRideAs(int32_t position);
// The stations re-armed for a move from position old to now (each 0..6,
// else nothing): the player's position's entry becomes his gun, the other
// turrets keep their rounds.
void gnRearmStations(int32_t now, int32_t old);
// The rounds left at a position (0..6; -1 refused), sent to the game server
// as the position's ammunition when online.
int gnSendStationAmmo(int32_t position);
// A position's station (1..6; others do nothing) loaded again with rounds
// received from the game server; 0 or fewer leaves it empty.
void gnLoadStation(int32_t rounds, int32_t position);
// The next pitch / heading of the current position from a stick value
// (-1..1), as a 16-bit angle; frameMs the frame's length.
int32_t gnTurretPitch(double stick, int32_t frameMs, int mouseStick);
int32_t gnTurretHeading(double stick, int32_t frameMs);
