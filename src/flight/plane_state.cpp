// The plane visual state: the aircraft's model bound to its record, and its
// state bits shown as the model's parts.
#include "flight/plane_state.h"

#include "core/console.h"
#include "flight/flight_ctrl.h"
#include "flight/misc_file.h"
#include "flight/plane_record.h"
#include "flight/plane_shape.h"
#include "flight/weapons_feed.h"
#include "scene/model.h"
#include "scene/nodes.h"
#include "scene/parts.h"
#include "scene/place.h"
#include "scene/refs.h"
#include "scene/views.h"
#include "render/cockpit.h"

#include <cstring>
#include <initializer_list>

namespace {

// The visualState bits named here; the bits from 0 upward, one for each engine, are the still
// propellers. STATE_MASK keeps bits 0 to 20. STATE_ENGINE_SMOKE_ALL is 0x4000 * 0x3F = 0xFC000,
// the six bits 14 to 19.
enum : uint32_t {
  STATE_MASK = 0x1FFFFF,
  STATE_BAY_LOAD = 0x20,
  STATE_STORES = 0x40,
  STATE_CENTRE_LEG_BROKEN = 0x80,
  STATE_SMOKE = 0x200,
  STATE_PAIR_167 = 0x400,
  STATE_ENGINE_SMOKE_ALL = 0x4000 * 0x3F,
  STATE_SMOKE_POINTS_SWAPPED = 0x100000,
};

// Part ids of the model's polygons, followed by bit numbers and record values. Bit n of
// destroyedParts belongs to part 101 + n, so DAMAGE_LEFT_LEG is a bit number and not a part id.
// The propeller ids 133, 137 and 141 are bases to which the engine index is added.
enum {
  PART_DAMAGE_FIRST = 101,
  PART_DAMAGE_LAST = 132,
  PART_PROP_STILL = 133,
  PART_PROP_FRAME_A = 137,
  PART_PROP_FRAME_B = 141,
  PART_GEAR_LEFT = 145,
  PART_GEAR_RIGHT = 147,
  PART_GEAR_CENTRE = 149,
  PART_BAY_CLOSED = 152,
  PART_ENGINE_POINT = 153,
  PART_CONTACT = 157,
  PART_BAY_LOAD = 162,
  PART_PAIR_165 = 165,
  PART_PAIR_167 = 167,
  PART_STORES = 169,
  PART_RELABEL = 173,
  PART_BAY_OPEN = 177,
  PART_SMOKE_POINT = 181,
  DAMAGE_LEFT_LEG = 30,
  DAMAGE_RIGHT_LEG = 29,
  KIND_AIRSHIP = 3,
  PROP_ANIMATED = 1,
  PROP_STILL = 2,
};

SceneNode* node(int32_t handle) { return (SceneNode*)obRefGet(handle); }

// Follows the children down to the last node, the one whose geometry is read and whose stores and
// bay parts are switched. Null gives null, so a record without a model needs no test of its own in
// the callers.
SceneNode* innermost(SceneNode* shape) {
  while (shape && obChild(shape)) shape = obChild(shape);
  return shape;
}

// The detail chain (each node acts on its descendants too) and the interior.
void onChain(PlaneRecord* r, void (*op)(SceneNode*, int32_t), int32_t part) {
  if (SceneNode* s = node(r->shape)) op(s, part);
  if (SceneNode* i = node(r->interiorNode)) op(i, part);
}

void onInnermost(PlaneRecord* r, void (*op)(SceneNode*, int32_t), int32_t part) {
  if (SceneNode* s = innermost(node(r->shape))) op(s, part);
}

bool airship(const PlaneRecord* r) { return r->planeKind == KIND_AIRSHIP; }

// Leaves out a lost leg when the gear comes down. The side legs are looked up in destroyedParts,
// while the centre leg has its own state bit. Each leg is a pair of consecutive parts.
void showGearLegs(PlaneRecord* r) {
  if (!(r->destroyedParts & (1u << DAMAGE_LEFT_LEG))) {
    onChain(r, obShowPart, PART_GEAR_LEFT);
    onChain(r, obShowPart, PART_GEAR_LEFT + 1);
  }
  if (!(r->destroyedParts & (1u << DAMAGE_RIGHT_LEG))) {
    onChain(r, obShowPart, PART_GEAR_RIGHT);
    onChain(r, obShowPart, PART_GEAR_RIGHT + 1);
  }
  if (!(r->visualState & STATE_CENTRE_LEG_BROKEN)) {
    onChain(r, obShowPart, PART_GEAR_CENTRE);
    onChain(r, obShowPart, PART_GEAR_CENTRE + 1);
  }
}

void hideGearLegs(PlaneRecord* r) {
  // Runs over 145 to 150, the three pairs, so the leg ids must stay two apart without gaps.
  for (int32_t p = PART_GEAR_LEFT; p <= PART_GEAR_CENTRE + 1; p++) onChain(r, obHidePart, p);
}

void setBit(PlaneRecord* r, uint32_t bit, int on) {
  if (on)
    r->visualState |= bit;
  else
    r->visualState &= ~bit;
}

// Takes exactly one bit, because the engine loop and the switch compare for equality. The bit is
// stored before the parts are switched, so the state is remembered even while there is no model to
// show it on.
void applyBit(PlaneRecord* r, uint32_t bit, int on) {
  for (int32_t k = 0; k < kMaxEngines; k++) {
    if (bit != (1u << k)) continue;
    if (!on && (r->destroyedParts & bit)) return;  // a dead engine's propeller stays still
    setBit(r, bit, on);
    // An engine the model has no point for keeps its state bit, but has no parts to switch and
    // leaves propState alone.
    if (k >= r->enginePartCount) return;
    if (on) onChain(r, obShowPart, PART_PROP_STILL + k);
    // Both moving frames are hidden whichever way the bit goes; propState then records whether the
    // propeller is still or animated.
    onChain(r, obHidePart, PART_PROP_FRAME_A + k);
    onChain(r, obHidePart, PART_PROP_FRAME_B + k);
    r->propState[k] = on ? PROP_STILL : PROP_ANIMATED;
    return;
  }
  setBit(r, bit, on);
  switch (bit) {
    case kStateGearDown:
      // An airship stores the bit too, but its leg parts are left alone.
      if (airship(r)) return;
      on ? showGearLegs(r) : hideGearLegs(r);
      break;
    case STATE_BAY_LOAD:
      for (int32_t p : std::initializer_list<int32_t>{PART_BAY_LOAD, PART_BAY_LOAD + 1}) onInnermost(r, on ? obShowPart : obHidePart, p);
      break;
    case STATE_STORES:
      for (int32_t p = PART_STORES; p < PART_STORES + 4; p++) onInnermost(r, on ? obShowPart : obHidePart, p);
      break;
    case kStateBayDoors:
      // plHasBayDoors also answers 1 without a model, hence the extra test of the node. Without a
      // model the bit stays set; on a model that lacks part 177 it is taken back, so visualState
      // does not report doors that cannot be shown open.
      if (on && plHasBayDoors(r) && node(r->shape)) {
        onInnermost(r, obHidePart, PART_BAY_CLOSED);
        onInnermost(r, obShowPart, PART_BAY_OPEN);
      } else {
        if (on && node(r->shape)) setBit(r, bit, 0);  // no doors to open
        onInnermost(r, obHidePart, PART_BAY_OPEN);
        onInnermost(r, obShowPart, PART_BAY_CLOSED);
      }
      break;
    case STATE_PAIR_167:
      for (int32_t p : std::initializer_list<int32_t>{PART_PAIR_167, PART_PAIR_167 + 1}) onInnermost(r, on ? obShowPart : obHidePart, p);
      break;
    case kStateChuteOpen:
    case kStateChuteDeploying: {
      int32_t part = bit == kStateChuteOpen ? 131 : 130;
      onChain(r, on ? obShowPart : obHidePart, part);
      // The shadow is a separate node that onChain does not reach, so its canopy has to be
      // switched as well.
      if (SceneNode* s = node(r->shadowNode)) (on ? obShowPart : obHidePart)(s, part);
      break;
    }
    case STATE_SMOKE_POINTS_SWAPPED:
      // Parts 181 and 182 change places: on shows 182 and hides 181, off does the reverse.
      onChain(r, on ? obHidePart : obShowPart, PART_SMOKE_POINT);
      onChain(r, on ? obShowPart : obHidePart, PART_SMOKE_POINT + 1);
      break;
    default:
      // The engine smoke bits switch no part here. For the own aircraft a call with one of them
      // marks the plane state dirty, even when the bit already had that value.
      if ((bit & STATE_ENGINE_SMOKE_ALL) && r == &gOwnPlane) gPlaneStateDirty = 1;
      break;
  }
}

// The vertex with the greatest z of all polygons of a part (0 when none).
bool farthestVertex(SceneNode* n, int32_t part, int32_t out[3]) {
  // At most 64 polygons of the part are looked at. When no vertex is found, out keeps what the
  // caller had in it.
  ModelPolygon* polys[64];
  int32_t count = obCollectParts(n, part, polys, 64);
  bool found = false;
  for (int32_t i = 0; i < count; i++)
    for (int32_t k = 0; k < polys[i]->count; k++) {
      // The first vertex is accepted whatever its z, so a part lying wholly at negative z still
      // yields a point.
      const int32_t* v = obPolygonVertex(n, polys[i], k);
      if (v && (!found || v[2] > out[2])) memcpy(out, v, 12), found = true;
    }
  return found;
}

bool firstVertex(SceneNode* n, int32_t part, int32_t out[3]) {
  ModelPolygon* p = obFindPart(n, part);
  const int32_t* v = p && p->count > 0 ? obPolygonVertex(n, p, 0) : nullptr;
  if (v) memcpy(out, v, 12);
  return v != nullptr;
}

// Works on the innermost node only. It must run before plResetParts, which hides the gear by the
// ids assigned here.
void findGroundGeometry(PlaneRecord* r, SceneNode* n) {
  ModelPolygon* polys[64];
  for (int32_t k = 0; k < 4; k++) {
    int32_t count = obCollectParts(n, PART_RELABEL + k, polys, 64);
    for (int32_t i = 0; i < count; i++) {
      const int32_t* v = obPolygonVertex(n, polys[i], 0);
      if (!v) continue;
      // The first vertex decides the leg: |x| below |z| means centre, otherwise x below 1 means
      // left. So (-40, 0, 10) becomes 145, (40, 0, 10) becomes 147 and (5, 0, 60) becomes 149.
      int32_t x = v[0] < 0 ? -v[0] : v[0], z = v[2] < 0 ? -v[2] : v[2];
      polys[i]->part = (uint8_t)(x < z ? PART_GEAR_CENTRE : v[0] < 1 ? PART_GEAR_LEFT : PART_GEAR_RIGHT);
    }
  }
  if (ModelPolygon* c = obFindPart(n, PART_CONTACT)) {
    // These point at the vertices with the smallest and the largest x, which become the left and
    // right contact points. A part with a single vertex gives the same point for both.
    const int32_t* least = nullptr;
    const int32_t* most = nullptr;
    for (int32_t k = 0; k < c->count; k++) {
      const int32_t* v = obPolygonVertex(n, c, k);
      if (!v) continue;
      if (!least || v[0] < least[0]) least = v;
      if (!most || v[0] > most[0]) most = v;
    }
    if (least) memcpy(r->contactLeft, least, 12), memcpy(r->contactRight, most, 12);
  } else {
    apPrint(1, "\nGround Plane Object not found");
  }
  r->storePointCount = 0;
  for (int32_t k = 0; k < 4; k++) r->storePointCount += farthestVertex(n, PART_STORES + k, r->storePoints[k]);
  r->pairPointCount162 = r->pairPointCount165 = r->pairPointCount167 = 0;
  for (int32_t k = 0; k < 2; k++) {
    r->pairPointCount162 += farthestVertex(n, PART_BAY_LOAD + k, r->pairPoints162[k]);
    r->pairPointCount165 += farthestVertex(n, PART_PAIR_165 + k, r->pairPoints165[k]);
    r->pairPointCount167 += farthestVertex(n, PART_PAIR_167 + k, r->pairPoints167[k]);
  }
  r->enginePartCount = 0;
  // Counts the engines with a point. applyBit takes engines 0 to count - 1 as present, so a model
  // must number these parts from 153 without gaps.
  for (int32_t k = 0; k < kMaxEngines; k++) r->enginePartCount += firstVertex(n, PART_ENGINE_POINT + k, r->enginePoints[k]);
  for (int32_t k = 0; k < 6; k++) firstVertex(n, PART_SMOKE_POINT + k, r->smokePoints[k]);
  for (int32_t k = 0; k < kMaxEngines; k++) {
    obHidePart(n, PART_PROP_FRAME_A + k);
    obHidePart(n, PART_PROP_FRAME_B + k);
  }
}

}  // namespace

void plSetPlaneState(PlaneRecord* record, uint32_t bits, int on) {
  if (!record) {
    apPrint(1, "\nNULL Plane in plSetPlaneState");
    return;
  }
  bits &= STATE_MASK;
  // Splits the mask for applyBit, lowest bit first: 0x50 becomes 0x10 for the gear, then 0x40 for
  // the stores.
  for (uint32_t bit = 1; bit && bit <= STATE_MASK; bit <<= 1)
    if (bits & bit) applyBit(record, bit, on);
}

int plHasBayDoors(const PlaneRecord* record) {
  if (!record || record->shape == 0) return 1;
  // Part 177 is looked for on the innermost node alone, the same node on which applyBit opens the
  // doors.
  SceneNode* s = innermost(node(record->shape));
  return s && obFindPart(s, PART_BAY_OPEN) ? 1 : 0;
}

// Part 101 maps to bit 0 and part 132 to bit 31. The range test comes before the shift, which
// would be undefined outside 0 to 31. A null record counts as undamaged.
int plPartDamaged(const PlaneRecord* record, int32_t part) {
  return record && part >= PART_DAMAGE_FIRST && part <= PART_DAMAGE_LAST &&
                 (record->destroyedParts & (1u << (part - PART_DAMAGE_FIRST)))
             ? 1
             : 0;
}

void plResetParts(PlaneRecord* r) {
  if (!r) return;
  // Both masks are cleared together, so the next plApplyDamageBits takes each set bit as new and
  // hides its part again.
  r->destroyedParts = r->destroyedShown = 0;
  r->gearOperable = 0;
  r->visualState = 0;
  if (!airship(r)) hideGearLegs(r);
  for (int32_t k = 0; k < kMaxEngines; k++) {
    onChain(r, obHidePart, PART_PROP_FRAME_A + k);
    onChain(r, obHidePart, PART_PROP_FRAME_B + k);
    r->propState[k] = PROP_ANIMATED;
  }
  for (int32_t p : std::initializer_list<int32_t>{PART_BAY_LOAD, PART_BAY_LOAD + 1, PART_PAIR_167, PART_PAIR_167 + 1, 130, 131})
    onInnermost(r, obHidePart, p);
  for (int32_t p = PART_STORES; p < PART_STORES + 4; p++) onInnermost(r, obHidePart, p);
  onChain(r, obHidePart, 130);
  onChain(r, obHidePart, 131);
  onChain(r, obShowPart, PART_SMOKE_POINT);
  onChain(r, obHidePart, PART_SMOKE_POINT + 1);
  onInnermost(r, obHidePart, PART_BAY_OPEN);
  onInnermost(r, obShowPart, PART_BAY_CLOSED);
  for (int32_t p = PART_DAMAGE_FIRST; p <= PART_DAMAGE_LAST; p++) onChain(r, obShowPart, p);
}

void plApplyDamageBits(PlaneRecord* r, uint32_t mask, int) {
  // Without a model nothing changes, destroyedParts included.
  if (!r || !node(r->shape)) return;
  uint32_t before = r->destroyedShown;
  r->destroyedParts = mask;
  for (int32_t p = 0; p < 32; p++) {
    uint32_t b = 1u << p;
    // Passes only bits that are set now and were not shown before. With before 0x3 and mask 0x6,
    // bit 2 alone is new and part 103 is hidden; bit 0 has gone, but its part is not shown again.
    if (!((mask ^ before) & b) || !(mask & b)) continue;
    onChain(r, obHidePart, PART_DAMAGE_FIRST + p);
    if (SceneNode* s = node(r->shadowNode)) obHidePart(s, PART_DAMAGE_FIRST + p);
  }
  // The engines use the same bit numbers in the damage mask and in visualState, so 1 << k serves
  // for both.
  uint32_t fresh = mask & ~before;
  for (int32_t k = 0; k < kMaxEngines; k++)
    if (fresh & (1u << k)) applyBit(r, 1u << k, 1);
  if (!airship(r)) {
    for (int32_t leg : std::initializer_list<int32_t>{DAMAGE_LEFT_LEG, DAMAGE_RIGHT_LEG}) {
      if (!(fresh & (1u << leg))) continue;
      int32_t part = leg == DAMAGE_LEFT_LEG ? PART_GEAR_LEFT : PART_GEAR_RIGHT;
      onChain(r, obHidePart, part);
      onChain(r, obHidePart, part + 1);
    }
  }
  r->destroyedShown = mask;
}

int plAttachShape(int32_t planeType, PlaneRecord* record) {
  if (!record) return -1;
  // Comes before the checks, so a failed call leaves the record without a model. It also zeroes
  // the handles that the node search below expects to be empty.
  plDetachShape(record);
  if (planeType < 0 || planeType >= kMaxPlaneTypes || !gPlaneTypes[planeType].present) return -1;
  const PlaneDirEntry& entry = gPlaneTypes[planeType];
  // One byte longer than the directory field and zero filled, so the name is terminated even if
  // the field is full.
  char name[sizeof entry.shapeName + 1] = "";
  memcpy(name, entry.shapeName, sizeof entry.shapeName);
  SceneModel* model = obLoadObject(name);
  if (!model) model = obLoadObject(strcpy(name, "F4U"));
  if (!model) return -1;
  // After the fallback, name holds the fallback's name, so the search matches the model really
  // loaded.
  SceneNode* shape = obFindNodeInTree(obFirstNode(model), name);
  int32_t handle = shape && obLinkObject(model) ? obRefNew(shape) : 0;
  if (!handle) {
    obFreeObject(model);
    return -1;
  }
  // Keeps the handle of the whole instance; plDetachShape gets the model to free back from it.
  record->debrisObjects = model->link;
  record->shape = handle;
  record->planeType = planeType;
  record->planeKind = entry.kind;
  for (SceneNode* n = obFirstNode(model); n; n = obSibling(n)) {
    int32_t* slot = n->name[0] == '~' ? &record->shadowNode
                    : n->name[0] == '+' ? &record->interiorNode
                    : n->name[0] == '@' ? &record->atNode
                                        : nullptr;
    // The first node with a given prefix wins; later ones are ignored.
    if (slot && !*slot) *slot = obRefNew(n);
  }
  if (SceneNode* at = node(record->atNode)) at->flags |= OB_NODE_HIDDEN;
  if (SceneNode* shadow = node(record->shadowNode)) shadow->kind = 6;
  // Fills enginePartCount and relabels the legs, both of which must be done before plResetParts
  // below.
  findGroundGeometry(record, innermost(shape));
  AngleTriple level = {};
  obSetOrientation(shape, &level);
  // Marks each node of the detail chain as aircraft, while the early hook flag goes to the
  // outermost node only.
  for (SceneNode* n = shape; n; n = obChild(n)) n->flags |= OB_NODE_AIRCRAFT;
  shape->flags |= OB_NODE_EARLY_HOOK;
  record->attachWord = 0;
  record->sinking = 0;
  plResetParts(record);
  return 0;
}

void plDetachShape(PlaneRecord* record) {
  if (!record) return;
  // Looked up first, since the model is freed last, after the other modules, the draw hook and the
  // node handles have let go of it.
  SceneModel* model = (SceneModel*)obRefGet(record->debrisObjects);
  // Nothing may keep reaching the model once it is freed.
  fmWeaponsForgetObject(node(record->shape));
  for (int32_t handle : {record->shape, record->interiorNode}) {
    vwForgetNode(node(handle));
    ckForgetObject(node(handle));
  }
  plFreeShapeHook(record);
  for (int32_t* h : {&record->shape, &record->shadowNode, &record->interiorNode, &record->atNode}) {
    obRefFree(*h);
    *h = 0;
  }
  if (model) obFreeObject(model);
  record->debrisObjects = 0;
  record->planeType = -1;
}

int32_t gSquadHighlight[PL_SQUAD_SIZE];

void plSetSquadHighlight(int32_t index, int32_t playerId) {
  if (index < 0 || index >= PL_SQUAD_SIZE) {
    apPrint(1, "\nSquad entry %d refused", index);
    return;
  }
  // A list must therefore be sent starting with entry 0; sending entry 0 again later wipes entries
  // 1 to 35.
  if (index == 0) memset(gSquadHighlight, 0, sizeof gSquadHighlight);
  gSquadHighlight[index] = playerId;
}
