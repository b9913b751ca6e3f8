/*
 * Hands out ids and slots to pilots and finds them again by id. A pilot must be registered before
 * AttackerTally can credit it, and unregistered before it is deleted, since the table holds plain
 * pointers and reads through them. Slots are reused but ids keep counting up until aiClearPilots,
 * so an id tells a new pilot from the slot's former one.
 */
#include "ai/pilot_registry.h"

#include <cstring>

#include "ai/pilot_base.h"

namespace {

struct Registry {
  PilotBase* slots[kMaxPilots];
  int used;  // one past the highest slot in use
  int32_t nextId;
  PilotBase* player;
  PilotBase* cache;
};

Registry gRegistry;

}  // namespace

int aiRegisterPilot(PilotBase* pilot) {
  Registry& r = gRegistry;
  if (!pilot) return -1;
  int index = -1;
  for (int i = 0; i < r.used; i++)
    if (!r.slots[i]) {
      index = i;
      break;
    }
  if (index < 0) {
    if (r.used >= kMaxPilots) return -1;
    index = r.used++;
  }
  r.slots[index] = pilot;
  pilot->registryIndex = index;
  pilot->id = r.nextId++;
  if (pilot->IsPlayer()) r.player = pilot;
  return index;
}

void aiUnregisterPilot(PilotBase* pilot) {
  Registry& r = gRegistry;
  for (int i = 0; i < r.used; i++)
    if (r.slots[i] == pilot) r.slots[i] = nullptr;
  if (r.cache == pilot) r.cache = nullptr;
  if (r.player == pilot) r.player = nullptr;
}

PilotBase* aiFindPilot(int32_t id) {
  Registry& r = gRegistry;
  if (id < 0) return nullptr;
  if (r.cache && r.cache->id == id) return r.cache;
  PilotBase* found = nullptr;
  // An id equals its slot number until a slot is reused. If pilot 1 of 0, 1 and 2 leaves, the next
  // one gets slot 1 and id 3, which the scan below finds.
  if (id < r.used && r.slots[id] && r.slots[id]->id == id) found = r.slots[id];
  for (int i = 0; !found && i < r.used; i++)
    if (r.slots[i] && r.slots[i]->id == id) found = r.slots[i];
  if (found) r.cache = found;
  return found;
}

PilotBase* aiPilotAt(int index) {
  return index < 0 || index >= gRegistry.used ? nullptr : gRegistry.slots[index];
}

// Counts emptied slots too, so aiPilotAt can answer null for an index below it.
int aiPilotCount() { return gRegistry.used; }

PilotBase* aiPlayerPilot() { return gRegistry.player; }

// Forgets the pilots without deleting them and restarts the ids at 0.
void aiClearPilots() { memset(&gRegistry, 0, sizeof gRegistry); }

void AttackerTally::Clear() {
  memset(damage, 0, sizeof damage);
  memset(attacker, 0, sizeof attacker);
  largest = last = playerHits = 0;
}

void AttackerTally::Add(int32_t attackerId, int32_t amount) {
  PilotBase* pilot = aiFindPilot(attackerId);
  if (!pilot) return;
  if (pilot->IsPlayer()) playerHits++;
  int index = pilot->registryIndex;
  if (index < 0 || index >= kMaxPilots) return;
  // A slot that held another attacker before starts again from 0.
  if (attacker[index] != attackerId) {
    damage[index] = 0;
    attacker[index] = attackerId;
    // The leading total was just zeroed, so the largest has to be searched anew.
    if (largest == index)
      for (int i = 0; i < kMaxPilots; i++)
        if (damage[i] > damage[largest]) largest = i;
  }
  last = index;
  damage[index] += amount;
  if (damage[index] > damage[largest]) largest = index;
}
