// The registry of pilots: every pilot gets an id that is never reused, and
// the whole AI finds pilots, and so their aircraft, by id. A registry slot
// freed by one pilot may hold another later, so a lookup always checks the
// id and never trusts the slot alone.
#pragma once
#include <cstdint>

#include "ai/ai_object.h"

class PilotBase;

constexpr int kMaxPilots = 256;

// Enters a pilot: its registry index and a fresh id; -1 when full.
int aiRegisterPilot(PilotBase* pilot);
void aiUnregisterPilot(PilotBase* pilot);
// The registered pilot of the id, or null (stale ids find nothing).
PilotBase* aiFindPilot(int32_t id);
PilotBase* aiPilotAt(int index);
int aiPilotCount();
PilotBase* aiPlayerPilot();
// Forgets every pilot and restarts the ids at 0.
void aiClearPilots();

// The damage each attacker did to one drone, by the attacker's registry
// index; an entry left by a pilot whose slot was reused starts again.
class AttackerTally : public AiObject {
 public:
  AttackerTally() { Clear(); }
  void Add(int32_t attackerId, int32_t damage);
  int32_t DamageOf(int index) const { return index < 0 || index >= kMaxPilots ? 0 : damage[index]; }
  // The id of the attacker with the largest sum.
  int32_t Largest() const { return attacker[largest]; }
  void Clear();
  int32_t damage[kMaxPilots];
  int32_t attacker[kMaxPilots];
  int32_t largest, last, playerHits;
};
