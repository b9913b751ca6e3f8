/*
 * Keeps one static table of up to 32 aircraft slots and carries a slot through filling, binding to
 * a scene model, unbinding and emptying. The table has to be allocated first; until then valid()
 * refuses an index and the count reads 0. A slot is filled before it is bound, since binding takes
 * its plane type and damage bits, and inUse and bound track the two stages apart. Lookups by scene
 * node go through the bound records, which traces a hit on a model to its slot.
 */
#include "ai/offline_slots.h"

#include <cstring>

#include "ai/drone_pilot.h"
#include "ai/pilot_hits.h"
#include "core/session_flags.h"
#include "flight/misc_file.h"
#include "flight/plane_shape.h"
#include "flight/plane_state.h"
#include "scene/model.h"
#include "flight/weapons_feed.h"
#include "weapons/hit_tests.h"
#include "weapons/weapons_imports.h"

namespace {

struct SlotTable {
  OfflineSlot slots[kOfflineSlots];
  int32_t count = 0;
  bool allocated = false;
};
SlotTable gSlots;

bool valid(int32_t index) { return gSlots.allocated && index >= 0 && index < gSlots.count; }

// The wipe also drops what the record holds of its shape, so a bound slot is detached first.
// planeType becomes -1 because 0 is a type ofFillSlot accepts.
void clearRecord(OfflineSlot& s, int32_t index) {
  memset(&s.record, 0, sizeof s.record);
  s.record.planeType = -1;
  s.record.isRemote = 1;
  s.record.ownerSlot = index;
}

}  // namespace

int ofAllocSlots(int32_t count) {
  if (gSlots.allocated) return -1;
  if (count < 0) count = 0;
  if (count > kOfflineSlots) count = kOfflineSlots;
  gSlots.count = count;
  gSlots.allocated = true;
  // The reset covers the slots past count too, so nothing from an earlier table shows up in a
  // larger one.
  for (int32_t i = 0; i < kOfflineSlots; i++) {
    OfflineSlot& s = gSlots.slots[i];
    s.inUse = s.bound = 0;
    s.planeType = s.country = 0;
    s.playerId = s.damageBits = s.stateFlags = 0;
    clearRecord(s, i);
  }
  return 0;
}

void ofFreeSlots() {
  if (!gSlots.allocated) return;
  // Must run before allocated is cleared: ofUnbindSlotPlane checks valid() and would otherwise
  // leave the models in the scene.
  for (int32_t i = 0; i < gSlots.count; i++) ofUnbindSlotPlane(i);
  gSlots.allocated = false;
  gSlots.count = 0;
}

int32_t ofSlotCount() { return gSlots.allocated ? gSlots.count : 0; }

OfflineSlot* ofSlot(int32_t index) { return valid(index) ? &gSlots.slots[index] : nullptr; }

int32_t ofFindFreeSlot() {
  for (int32_t i = 0; i < ofSlotCount(); i++)
    if (!gSlots.slots[i].inUse) return i;
  return -1;
}

int ofFillSlot(int32_t index, uint32_t playerId, int32_t planeType, int32_t country) {
  if (!valid(index) || planeType < 0 || planeType >= kMaxPlaneTypes) return -1;
  OfflineSlot& s = gSlots.slots[index];
  // The model in the scene was built for the old plane type, so it goes; the new one needs its own
  // ofBindSlotPlane call.
  if (s.bound) ofUnbindSlotPlane(index);
  s.inUse = 1;
  s.playerId = playerId;
  s.planeType = planeType;
  s.country = country;
  s.damageBits = s.stateFlags = 0;
  return 0;
}

int ofBindSlotPlane(int32_t index, const WorldVector* at) {
  if (!valid(index) || !gSlots.slots[index].inUse) return -1;
  OfflineSlot& s = gSlots.slots[index];
  if (s.bound) ofUnbindSlotPlane(index);
  clearRecord(s, index);
  if (plAttachShape(s.planeType, &s.record) != 0) {
    clearRecord(s, index);
    return -1;
  }
  // Written again after the attach, so these two hold whatever plAttachShape left in the record.
  s.record.isRemote = 1;
  s.record.ownerSlot = index;
  const WorldVector origin = {0, 0, 0};
  plPlaceShape(at ? at : &origin, &s.record);
  aiShowAircraft(&s.record);
  plResetParts(&s.record);
  if (s.damageBits) plApplyDamageBits(&s.record, s.damageBits, 1);
  s.bound = 1;
  return 0;
}

int ofUnbindSlotPlane(int32_t index) {
  if (!valid(index) || !gSlots.slots[index].bound) return -1;
  OfflineSlot& s = gSlots.slots[index];
  plDetachShape(&s.record);
  clearRecord(s, index);
  s.bound = 0;
  return 0;
}

int ofEmptySlot(int32_t index) {
  if (!valid(index)) return -1;
  OfflineSlot& s = gSlots.slots[index];
  ofUnbindSlotPlane(index);
  s.inUse = 0;
  s.planeType = s.country = 0;
  s.playerId = s.damageBits = s.stateFlags = 0;
  return 0;
}

int ofSlotHasPlane(const OfflineSlot* slot) { return slot && slot->bound ? 1 : 0; }

void ofSetSlotCountry(int32_t index, int32_t country) {
  if (valid(index)) gSlots.slots[index].country = country;
}

void ofSetSlotDamage(int32_t index, uint32_t damageBits, uint32_t stateFlags) {
  if (!valid(index)) return;
  OfflineSlot& s = gSlots.slots[index];
  s.damageBits = damageBits;
  s.stateFlags = stateFlags;
  // An unbound slot keeps the bits, and ofBindSlotPlane applies them later; stateFlags are only
  // stored.
  if (!s.bound) return;
  if (damageBits)
    plApplyDamageBits(&s.record, damageBits, 1);
  else
    plResetParts(&s.record);
}

int32_t ofSlotOfNode(const SceneNode* node) {
  if (!node) return -1;
  for (int32_t i = 0; i < ofSlotCount(); i++) {
    const OfflineSlot& s = gSlots.slots[i];
    if (s.bound && plShapeObject(&s.record) == node) return i;
  }
  return -1;
}

int32_t ofSlotNodeCountry(const SceneNode* node) {
  int32_t slot = ofSlotOfNode(node);
  return slot >= 0 ? gSlots.slots[slot].country : -1;
}

// The slots are asked last, so a drone whose model stands on a slot answers with its pilot id, not
// the slot's playerId.
int ofHitAircraft(SceneNode* node, WpHitAircraft* out) {
  if (!node || !out) return 0;
  // The player's own aircraft as the flight knows it, then the drones'.
  if (fmHitAircraft(node, out) || aiHitAircraft(node, out)) return 1;
  int32_t slot = ofSlotOfNode(node);
  if (slot < 0) return 0;
  const PlaneRecord& r = gSlots.slots[slot].record;
  out->id = (int32_t)gSlots.slots[slot].playerId;
  out->previous = {r.lastPosition[0], r.lastPosition[1], r.lastPosition[2]};
  out->velocity = {r.worldVelocity[0], r.worldVelocity[1], r.worldVelocity[2]};
  out->hitGrid = pdWeaponBlock(&r);
  return 1;
}
