/*
 * Ties an aircraft record to its scene nodes and keeps the model up to date: placing, propeller
 * animation, sinking and the stores on show. Placing a shape claims an entry of a fixed hook
 * table; when the scene calls that hook, it finds the record from the node and animates or sinks
 * the model. plFreeShapeHook has to run while the record still holds its node handles, because it
 * unhooks the nodes through them. The icon, debris, smoke and marked-player settings are separate
 * state kept here.
 */
#include "flight/plane_shape.h"

#include "core/clock.h"
#include "core/console.h"
#include "flight/plane_record.h"
#include "flight/plane_state.h"
#include "flight/services.h"
#include "flight/to_int.h"
#include "net/gameid.h"
#include "scene/grid.h"
#include "scene/height.h"
#include "scene/nodes.h"
#include "scene/parts.h"
#include "scene/private_geometry.h"
#include "scene/refs.h"
#include "scene/terrain_tiles.h"

#include <algorithm>
#include <cstring>

int32_t gIconMode = PL_ICONS_DEFAULT;
int32_t gAircraftDebris = 1;

namespace {

enum {
  PART_PROP_STILL = 133,
  PART_PROP_FRAME_A = 137,
  PART_PROP_FRAME_B = 141,
  PART_EYE = 151,
  PART_COCKPIT_EYE = 159,
  PART_INTERIOR = 160,
  PART_BAY_LOAD = 162,
  PART_PAIR_167 = 167,
  PART_STORES = 169,
  PART_GUN = 178,
  PROP_ANIMATED = 1,
  PROP_FRAME_A = 3,
  PROP_FRAME_B = 4,
  HOOKS = 128,
  SINK_UNITS_PER_SECOND = 120,
};

enum : uint32_t {
  STATE_BAY_LOAD = 0x20,
  STATE_STORES = 0x40,
  STATE_PAIR_167 = 0x400,
};

// The draw hooks handed to the scene: the node hook first, so that the
// scene's pointer to it is also a pointer to the whole record.
struct PlaneHook {
  NodeHook hook;
  PlaneRecord* record;
};
// An entry is free while its record is null. The record's hook[0] holds the entry's index plus 1,
// so 0 means no hook.
PlaneHook gHooks[HOOKS];

SceneNode* node(int32_t handle) { return (SceneNode*)obRefGet(handle); }

SceneNode* innermost(SceneNode* n) {
  while (n && obChild(n)) n = obChild(n);
  return n;
}

// The state names the part showing now: state 1 swaps the still propeller for frame A, then states
// 3 and 4 alternate the two frames. Engine 2 uses parts 135, 139 and 143. Other states leave the
// engine's parts alone.
void animatePropellers(PlaneRecord* r) {
  SceneNode* inner = innermost(node(r->shape));
  SceneNode* interior = node(r->interiorNode);
  const int32_t engines = std::clamp(r->enginePartCount, 0, kMaxEngines);
  for (int32_t k = 0; k < engines; k++) {
    int32_t from, to, next;
    switch (r->propState[k]) {
      case PROP_ANIMATED: from = PART_PROP_STILL, to = PART_PROP_FRAME_A, next = PROP_FRAME_A; break;
      case PROP_FRAME_A: from = PART_PROP_FRAME_A, to = PART_PROP_FRAME_B, next = PROP_FRAME_B; break;
      case PROP_FRAME_B: from = PART_PROP_FRAME_B, to = PART_PROP_FRAME_A, next = PROP_FRAME_A; break;
      default: continue;
    }
    for (SceneNode* n : {inner, interior})
      if (n) obReplacePart(n, from + k, to + k);
    r->propState[k] = next;
  }
}

void drawHook(SceneNode* n, Camera*) {
  PlaneRecord* r = plNodeOwner(n);
  if (!r) {
    apPrint(gConsoleChannel1, "\nPlane Object without Plane %.8s", n ? n->name : "");
    return;
  }
  // Labels beside other players' aircraft come with the arena's slots.
  if (gClock.ticks100 > 0) animatePropellers(r);
  // plStartSinking only sets this flag; the descent itself happens here, a little at each call.
  if (r->sinking) plSinkShape(r);
}

// The entry must point back to the same record, since a copied head carries hook[0] with it and
// would otherwise claim another record's hook.
PlaneHook* hookOf(const PlaneRecord* r) {
  const int32_t i = r ? r->hook[0] - 1 : -1;
  return i >= 0 && i < HOOKS && gHooks[i].record == r ? &gHooks[i] : nullptr;
}

// A record that already has an entry keeps it, so placing a shape again uses up no second one.
// With the table full, the nodes stay unhooked.
void installHook(PlaneRecord* r) {
  PlaneHook* h = hookOf(r);
  for (int32_t i = 0; !h && i < HOOKS; i++)
    if (!gHooks[i].record) {
      h = &gHooks[i];
      h->record = r;
      h->hook.draw = drawHook;
      r->hook[0] = i + 1;
    }
  if (!h) {
    apPrint(gConsoleChannel1, "\nNo draw hook left for a plane");
    return;
  }
  r->hook[2] = 0;
  for (SceneNode* n : {node(r->shape), node(r->interiorNode)})
    if (n) obSetNodeHook(n, &h->hook);
}

void moveNodes(PlaneRecord* r, const WorldVector* p) {
  SceneNode* shape = node(r->shape);
  // Saved before the next line overwrites the position. The caller has already checked that the
  // shape exists.
  for (int k = 0; k < 3; k++) r->lastPosition[k] = (&shape->position.x)[k];
  shape->position = *p;
  if (SceneNode* shadow = node(r->shadowNode)) obSetPositionOnGround(shadow, p);
  for (SceneNode* n : {node(r->interiorNode), node(r->atNode)})
    if (n) n->position = *p;
}

}  // namespace

// Compares addresses with the table instead of casting, so a node carrying some other hook gives
// null.
PlaneRecord* plNodeOwner(const SceneNode* n) {
  const NodeHook* h = n ? obNodeHook(n) : nullptr;
  for (const PlaneHook& p : gHooks)
    if (h && &p.hook == h) return p.record;
  return nullptr;
}

void plFreeShapeHook(PlaneRecord* record) {
  PlaneHook* h = hookOf(record);
  if (!h) return;
  // Nodes are unhooked before the entry is cleared for reuse, and only if they still carry this
  // hook.
  for (SceneNode* n : {node(record->shape), node(record->interiorNode)})
    if (n && obNodeHook(n) == &h->hook) obSetNodeHook(n, nullptr);
  *h = PlaneHook{};
  record->hook[0] = 0;
}

void plPlaceShape(const WorldVector* position, PlaneRecord* r) {
  SceneNode* shape = r ? node(r->shape) : nullptr;
  if (!shape || !position) return;
  moveNodes(r, position);
  // The interior starts hidden both as a part and as a node; plShowInteriorPart undoes only the
  // first.
  if (SceneNode* interior = node(r->interiorNode)) {
    obHidePart(interior, PART_INTERIOR);
    interior->flags |= OB_NODE_HIDDEN;
  }
  if (r->isRemote & 1) obGridInsert(0, shape);
  trAddObject(shape);
  if (SceneNode* shadow = node(r->shadowNode)) trAddObject(shadow);
  installHook(r);
}




void plHideShape(PlaneRecord* r) {
  if (!r) return;
  for (SceneNode* n : {node(r->shape), node(r->shadowNode)})
    if (n) n->flags |= OB_NODE_HIDDEN;
}

void plShowInterior(PlaneRecord* r) {
  if (SceneNode* n = r ? node(r->interiorNode) : nullptr) trAddObject(n);
}

void plHideInterior(PlaneRecord* r) {
  if (SceneNode* n = r ? node(r->interiorNode) : nullptr) n->flags |= OB_NODE_HIDDEN;
}

void plShowInteriorPart(PlaneRecord* r) {
  if (SceneNode* n = r ? node(r->interiorNode) : nullptr) obShowPart(n, PART_INTERIOR);
}

void plStartSinking(PlaneRecord* r) {
  if (!r || r->sinking) return;
  if (SceneNode* shadow = node(r->shadowNode)) shadow->flags |= OB_NODE_HIDDEN;
  r->sinking = 1;
}

void plSinkShape(PlaneRecord* r) {
  SceneNode* shape = r ? node(r->shape) : nullptr;
  if (!shape) return;
  // Whole units, rounded down: a 50 ms frame gives 6, a 16 ms frame 1. A negative frame time
  // counts as 0, so the model never rises.
  const int32_t drop = SINK_UNITS_PER_SECOND * std::max(gClock.frameMs, 0) / 1000;
  for (SceneNode* n : {shape, node(r->interiorNode), node(r->atNode)})
    if (n) n->position.y -= drop;
  // The nodes chained below the shape go down by the same amount, which keeps them together.
  for (SceneNode* n = obChild(shape); n; n = obChild(n)) n->position.y -= drop;
  obClipAtSeaLevel(innermost(shape));
}

// Reads only counts 2, 6 and 8, each limited to the parts its group has. A group is hidden whole
// before the first parts are shown again: 3 stores show parts 169 to 171 and leave 172 hidden.
void plShowStores(PlaneRecord* r, const int32_t counts[9]) {
  SceneNode* shape = r ? node(r->shape) : nullptr;
  if (!shape || !counts) return;
  const int32_t s = std::clamp(counts[6], 0, 4), b = std::clamp(counts[2], 0, 2), o = std::clamp(counts[8], 0, 2);
  const uint32_t before = r->visualState;
  plSetPlaneState(r, STATE_STORES, s != 0);
  plSetPlaneState(r, STATE_BAY_LOAD, b != 0);
  plSetPlaneState(r, STATE_PAIR_167, o != 0);
  // The bits tell only whether a group is empty, so going from 3 stores to 2 marks nothing.
  if (r->visualState != before) fmMarkPlaneStateDirty();
  struct Group {
    int32_t first, parts, shown;
  };
  for (const Group& g : {Group{PART_STORES, 4, s}, Group{PART_BAY_LOAD, 2, b}, Group{PART_PAIR_167, 2, o}}) {
    for (int32_t k = 0; k < g.parts; k++) obHidePart(shape, g.first + k);
    for (int32_t k = 0; k < g.shown; k++) obShowPart(shape, g.first + k);
  }
}




void plCycleIconMode() {
  static const char* const kMessages[] = {
      "\nPlane icons turned off.", "\nPlane icons set to arena default.", "\nPlane icons set to range only.",
      "\nPlane icons set to plane type.", "\nPlane icons set to player names."};
  // The last mode and negative values go to off. The result indexes kMessages, so the texts must
  // stay in the order of the modes.
  gIconMode = gIconMode >= PL_ICONS_NAMES || gIconMode < 0 ? PL_ICONS_OFF : gIconMode + 1;
  apPrint(gConsoleChannel2, "%s", kMessages[gIconMode]);
}

void plToggleDebris() {
  gAircraftDebris = !gAircraftDebris;
  apPrint(gConsoleChannel1, gAircraftDebris ? "\nAircraft debris is on" : "\nAircraft debris is off");
}

namespace {
struct PlaneMarks {
  int32_t smokeInterval;
  uint32_t markedPlayer;
};
PlaneMarks gMarks;
}  // namespace

void plSetSmokeInterval(int32_t interval) { gMarks.smokeInterval = interval; }
int32_t plSmokeInterval() { return gMarks.smokeInterval; }

void plSetMarkedPlayer(const char* handle) {
  // A null handle or "XXXXXX" clears the mark, which is stored as 0.
  gMarks.markedPlayer = handle && strcmp(handle, "XXXXXX") != 0 ? giTextToId(handle) : 0;
}
uint32_t plMarkedPlayer() { return gMarks.markedPlayer; }
