// The slots of the aircraft the offline game flies: up to 32 other aircraft
// beside the player's, filled locally with a plane type, a country and a
// pilot's id. A bound slot's aircraft stands in the scene (drawn, and among
// the objects shots can hit); the mission type 0's circuit drones are moved
// straight on their slot, the drone manager's drones through a drone model
// on it.
#pragma once
#include <cstdint>

#include "flight/plane_record.h"

struct SceneNode;
struct WpHitAircraft;
struct WorldVector;

constexpr int kOfflineSlots = 32;

struct OfflineSlot {
  int32_t inUse;     // the slot belongs to a drone
  int32_t bound;     // its aircraft stands in the scene
  int32_t planeType;
  int32_t country;   // 1..4; 0 for a dead drone
  uint32_t playerId;
  uint32_t damageBits;  // destroyed parts shown on the aircraft
  uint32_t stateFlags;
  PlaneRecord record;   // the aircraft as the scene shows it
};

// Allocates the table with count slots (at most 32): 0, or -1 when it
// exists already.
int ofAllocSlots(int32_t count);
// Unbinds every slot's aircraft and frees the table.
void ofFreeSlots();
int32_t ofSlotCount();
// The slot of an index, null outside the table.
OfflineSlot* ofSlot(int32_t index);
// The first slot not in use, -1 when none is left.
int32_t ofFindFreeSlot();
// Fills a slot: in use, with its player id, plane type (0..63) and country.
// 0, -1 for a bad slot or type.
int ofFillSlot(int32_t index, uint32_t playerId, int32_t planeType, int32_t country);
// Builds the slot's aircraft in the scene at a world position (the origin
// for null), shown and hittable. 0, -1 when the slot is not in use or no
// model loads.
int ofBindSlotPlane(int32_t index, const WorldVector* at);
// Takes the aircraft out of the scene; the slot stays in use. 0, -1 when
// nothing was bound.
int ofUnbindSlotPlane(int32_t index);
// Unbinds the aircraft and frees the slot: 0, -1 for a bad slot.
int ofEmptySlot(int32_t index);
int ofSlotHasPlane(const OfflineSlot* slot);
void ofSetSlotCountry(int32_t index, int32_t country);
// Stores the destroyed-part bits and the state flags, shown when bound.
void ofSetSlotDamage(int32_t index, uint32_t damageBits, uint32_t stateFlags);

// The slot whose aircraft is this scene node, -1 for none.
int32_t ofSlotOfNode(const SceneNode* node);
// The country of a slot's aircraft node (0 for a dead drone's), -1 for any
// other node.
int32_t ofSlotNodeCountry(const SceneNode* node);
// The hit tests' facts of an aircraft node: the player's, a drone's or a
// slot's aircraft. 0 for any other node.
int ofHitAircraft(SceneNode* node, WpHitAircraft* out);
