// The eight named formations: the offset of every member of a flight from
// its leader, in formation units (x to the side, y along the flight path,
// negative behind the leader, z up).
#pragma once
#include "ai/ai_geometry.h"

constexpr int kFormationCount = 8;
constexpr int kFormationSlots = 4;
constexpr int kFormationRows = 5;

struct Formation {
  char name[32];
  Vec3 slots[kFormationSlots];  // slot 0 is the leader's own place
  Vec3 rows[kFormationRows];    // row 0 is never used
};

extern Formation gFormations[kFormationCount];

// Fills gFormations from the built-in table.
void aiBuildFormations();
// The offset of a member: the formation number is kept to 0..7; members 0..3
// take their slot, later ones slot (n mod 4) plus row (n div 4, at most 4).
void aiFormationSlot(int formation, int member, Vec3* out);
// The formation of a name, -1 when there is none.
int aiFindFormation(const char* name);
