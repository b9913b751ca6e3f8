/*
 * Turns named scene nodes into ground objects with a country and a strength, and takes them
 * through damage, destruction, repair and change of owner. wdBuildGroundObjects scans the world's
 * models twice, first to count and then to fill arrays that share one index; a node leads back to
 * its record through the handle in its owner word. Kind and field are read from the node's name
 * when needed, so names must keep their form. obSetImports has to run before the first build,
 * which already calls an import. Destruction hides a node, and repair shows it again.
 */
#include "scene/ground_objects.h"

#include "core/alloc.h"
#include "core/console.h"
#include "core/session_flags.h"
#include "render/color.h"
#include "scene/grid.h"
#include "scene/height.h"
#include "scene/parts.h"
#include "scene/refs.h"
#include "scene/scene_imports.h"
#include "scene/task_groups.h"
#include "scene/terrain_tiles.h"

#include <cstdio>
#include <cstring>

// A kind is a row number in this table, and the switch in wdBuildGroundObjects compares it with
// the WD_KIND constants, so rows and constants must stay in step.
const GroundObjectKind gGroundObjectKinds[WD_KINDS] = {
    {{'G', '0'}, 35, 600000, 1, 20000, "88Flack", 50},   {{'G', '1'}, 5, 600000, 1, 0, "MG", 10},
    {{'G', '2'}, 15, 600000, 1, 0, "20mm", 20},          {{'G', '3'}, 25, 600000, 1, 0, "40mm", 30},
    {{'G', '4'}, 400, 600000, 1, 0, "HQGun", 10},        {{'H', 'G'}, 1500, 600000, 1, 0, "Building", 100},
    {{'R', 'W'}, 9990, 600000, 0, 0, "Runway", 5},       {{'H', 'Q'}, 1500, 600000, 1, 0, "HQ", 10},
    {{'T', 'W'}, 20000, 1800000, 1, 0, "Tower", 1000},   {{'T', 'X'}, 12500, 600000, 0, 0, "TaxiWay", 1},
    {{'B', 'O'}, 4500, 600000, 1, 0, "BombObj", 10},     {{'B', 'E'}, 9990, 600000, 0, 0, "BoatEntry", 100},
    {{'C', 'B'}, 20000, 7200000, 1, 0, "Carrier", 500},  {{'B', 'B'}, 3000, 7200000, 1, 0, "Boat", 200},
    {{'S', 'T'}, 1500, 600000, 1, 0, "Strat", 150},      {{'R', 'D'}, 1500, 600000, 1, 0, "RadarStn", 150},
    {{'C', '0'}, 1000, 600000, 1, 0, "ReadyRoom", 100},  {{'C', '1'}, 1000, 600000, 1, 0, "Capital", 100},
    {{'A', 'S'}, 1000, 600000, 1, 6000, "'Roid", 100},   {{'F', 'M'}, 1000, 600000, 0, 0, "FacMod", 100},
    {{'L', 'M'}, 1000, 600000, 0, 0, "LivMod", 100},     {{'D', 'M'}, 1000, 600000, 0, 60000, "Dock", 100},
    {{'S', 'M'}, 1000, 600000, 0, 0, "Struct", 100},     {{'C', 'M'}, 1000, 600000, 0, 0, "Cargo", 100},
    {{'W', 'M'}, 1000, 600000, 0, 0, "Weapon", 100},     {{'P', 'L'}, 1000, 600000, 0, 0, "Planet", 100},
    {{'X', '?'}, 100, 300000, 1, 0, "Link", 100},
};

// This array, gGroundObjectNodes, gGroundObjectStrength and gRecordHandles run in parallel: an
// index below gGroundObjectCount means the same object in all four.
GroundObject* gGroundObjects;
SceneNode** gGroundObjectNodes;
double* gGroundObjectStrength;
int32_t gGroundObjectCount;
SceneNode** gRadarStations;
int32_t gRadarStationCount;
// Parallel to gWeaponObjectFields, which holds the field number counted from 0, or -1 for a weapon
// object named after a country.
SceneNode** gWeaponObjects;
int32_t* gWeaponObjectFields;
int32_t gWeaponObjectCount;

namespace {

int32_t* gRecordHandles;  // the scene handle of each record, for the node's owner word

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The decimal number of name[1..] (digits only), -1 when there is none.
int32_t numberAfterLetter(const char* name, char letter) {
  if (!name || name[0] != letter || !isDigit(name[1])) return -1;
  int32_t n = 0;
  // The limit keeps n from overflowing: it is at most 99999 when multiplied, so the result never
  // passes 999999. Reading stops at the first character that is no digit, so "F12G003" gives 12.
  for (const char* p = name + 1; isDigit(*p) && n < 100000; p++) n = n * 10 + (*p - '0');
  return n;
}

int32_t kindOfObjectNode(const SceneNode* node) {
  if (node->name[0] != 'F' && node->name[0] != 'C') return WD_KIND_NONE;
  return wdKindOfName(node->name);
}

bool validCountry(int32_t country) { return country >= 0 && country < WD_COUNTRIES; }

// The country indexes gCountryColor unchecked, so it must have passed validCountry.
void colourOwner(SceneNode* node, int32_t country) {
  obSetPartColor(node, WD_PART_OWNER, coPixelToRgb(coGetPixel(gCountryColor[country])));
}

template <typename Visit>
void forEachTopNode(Visit visit) {
  // The sibling is fetched after the visit, so a visitor must leave the node alive and in its
  // chain.
  for (SceneModel* m = gWorldList; m; m = obNextModel(m))
    for (SceneNode* n = obFirstNode(m); n; n = obSibling(n)) visit(n);
}

}  // namespace

// freeGunStations, ordnanceKind and destroyedEffects are called without a null test and must be
// set; countTargetHit, countKill and repairedEffects may be null.
SceneImports gSceneImports;
void obSetImports(const SceneImports* imports) { gSceneImports = *imports; }

int32_t wdKindOfName(const char* name) {
  if (!name || !name[0] || !name[1] || !name[2] || !name[3]) return WD_KIND_NONE;
  // The code sits at index 3 and 4 of the name: "F01G000" has G0 and gives row 0. After an X the
  // second character is ignored, so "F01XG00" is a link whatever follows.
  char a = name[3], b = a == 'X' ? '?' : name[4];
  for (int32_t k = 0; k < WD_KINDS; k++)
    if (gGroundObjectKinds[k].code[0] == a && gGroundObjectKinds[k].code[1] == b) return k;
  return WD_KIND_NONE;
}

static bool validKind(int32_t kind) { return kind >= 0 && kind < WD_KINDS; }
// In these lookups a kind outside the table reads as 0, so callers need not test for WD_KIND_NONE
// first.
int32_t wdKindStrength(int32_t kind) { return validKind(kind) ? gGroundObjectKinds[kind].strength : 0; }
int32_t wdKindRebuildTime(int32_t kind) { return validKind(kind) ? gGroundObjectKinds[kind].rebuildMs : 0; }
int32_t wdKindScores(int32_t kind) { return validKind(kind) ? gGroundObjectKinds[kind].scores : 0; }
int32_t wdKindPoints(int32_t kind) { return validKind(kind) ? gGroundObjectKinds[kind].points : 0; }
int32_t wdKindExtra(int32_t kind) { return validKind(kind) ? gGroundObjectKinds[kind].extra : 0; }

int wdKindName(int32_t kind, char out[24]) {
  if (!validKind(kind)) return 0;
  memcpy(out, gGroundObjectKinds[kind].name, 24);
  return 1;
}

int32_t wdFieldNumber(const char* name) {
  int32_t n = numberAfterLetter(name, 'F');
  // Names count fields from 1, the code from 0: "F01" is field 0. "F00" gives -1, the same as a
  // name without a number.
  return n < 0 ? -1 : n - 1;
}

int32_t wdCountryNumber(const char* name) { return numberAfterLetter(name, 'C'); }

// Field and country numbers are printed with two digits; others are refused
// (an empty name), so a name never outgrows a node's name.
static bool twoDigits(int32_t v) { return v >= 0 && v <= 99; }

int wdFormatSpawnName(char* out, int32_t field, int32_t n) {
  // Field 98 is the highest accepted, since it prints as 99. Field 0 with n 5 gives "F01E005".
  if (!twoDigits(field + 1) || !twoDigits(n)) return out[0] = 0, -1;
  snprintf(out, OB_NODE_NAME_SIZE, "F%02dE0%02d", field + 1, n);
  return 0;
}

int wdFormatDamageName(char* out, int32_t field, int32_t n) {
  if (!twoDigits(field + 1) || !twoDigits(n)) return out[0] = 0, -1;
  snprintf(out, OB_NODE_NAME_SIZE, "F%02dDM%02d", field + 1, n);
  return 0;
}

int wdFormatFieldCenterName(char* out, int32_t field) {
  if (!twoDigits(field + 1)) return out[0] = 0, -1;
  // Field 0 gives "F01C000", which wdKindOfName reads as code C0.
  snprintf(out, OB_NODE_NAME_SIZE, "F%02dC000", field + 1);
  return 0;
}

int wdFormatCountryObjectName(char* out, int32_t country) {
  if (!twoDigits(country)) return out[0] = 0, -1;
  // Country 3 gives "C03C100", which wdKindOfName reads as code C1.
  snprintf(out, OB_NODE_NAME_SIZE, "C%02dC%d00", country, 1);
  return 0;
}

int wdFormatKindObjectName(char* out, int32_t field, int32_t kind, int32_t n) {
  if (!twoDigits(field + 1) || !validKind(kind) || n < 0 || n > 9) return out[0] = 0, -1;
  // The X makes the result a link name. Field 0, kind 0 and n 2 give "F01XG02"; the precision of 2
  // means the code needs no closing null.
  snprintf(out, OB_NODE_NAME_SIZE, "F%02dX%.2s%d", field + 1, gGroundObjectKinds[kind].code, n);
  return 0;
}

void wdLinkTargetName(const char* link, char out[8]) {
  size_t length = strnlen(link, 7);
  char c[7] = {};
  memcpy(c, link, length);
  // Drops the X and puts a 0 before the last digit: "F01XG02" becomes "F01G002", the object the
  // link stands for. A shorter link leaves zeros in c, which end the result early.
  out[0] = c[0], out[1] = c[1], out[2] = c[2], out[3] = c[4], out[4] = c[5], out[5] = '0', out[6] = c[6];
  out[7] = 0;
}

void wdFreeGroundObjects() {
  // No gun station may outlive the node it stands on.
  gSceneImports.freeGunStations();
  // Writes to the nodes, so ground objects must be freed while their models still exist. Clearing
  // the flag keeps wdGroundObjectIndex from looking up a freed handle.
  for (int32_t i = 0; i < gGroundObjectCount; i++) {
    SceneNode* n = gGroundObjectNodes[i];
    if (n) {
      n->owner = 0;
      n->flags &= ~(uint32_t)OB_NODE_GROUND_OBJECT;
    }
    obRefFree(gRecordHandles[i]);
  }
  utFree(gGroundObjects);
  utFree(gGroundObjectNodes);
  utFree(gGroundObjectStrength);
  utFree(gRecordHandles);
  utFree(gRadarStations);
  utFree(gWeaponObjects);
  utFree(gWeaponObjectFields);
  // A build may stop right after this call with nothing allocated, so no pointer or count may
  // still describe the old arrays.
  gGroundObjects = nullptr, gGroundObjectNodes = nullptr, gGroundObjectStrength = nullptr, gRecordHandles = nullptr;
  gRadarStations = gWeaponObjects = nullptr;
  gWeaponObjectFields = nullptr;
  gGroundObjectCount = gRadarStationCount = gWeaponObjectCount = 0;
}

void wdBuildGroundObjects() {
  wdFreeGroundObjects();
  int32_t count = 0, radar = 0, weapons = 0;
  forEachTopNode([&](SceneNode* n) {
    // Renamed before the lookup, because kindOfObjectNode accepts only F and C. The second pass
    // then sees the new name and arrives at the same count.
    if (n->name[0] == '^') n->name[0] = 'C';
    int32_t kind = kindOfObjectNode(n);
    if (kind < 0) return;
    count++;
    radar += kind == WD_KIND_RADAR || kind == WD_KIND_ROID;
    weapons += kind == WD_KIND_WEAPON;
  });
  if (count == 0) return;
  auto zeroed = [](size_t bytes) {
    void* p = utAlloc(bytes);
    if (p) memset(p, 0, bytes);
    return p;
  };
  gGroundObjects = (GroundObject*)zeroed(sizeof(GroundObject) * count);
  gGroundObjectNodes = (SceneNode**)zeroed(sizeof(SceneNode*) * count);
  gGroundObjectStrength = (double*)zeroed(sizeof(double) * count);
  gRecordHandles = (int32_t*)zeroed(sizeof(int32_t) * count);
  // The extra slot stays null after the last station and keeps the size above zero when there are
  // none.
  gRadarStations = (SceneNode**)zeroed(sizeof(SceneNode*) * (radar + 1));
  gWeaponObjects = (SceneNode**)zeroed(sizeof(SceneNode*) * (weapons + 1));
  gWeaponObjectFields = (int32_t*)zeroed(sizeof(int32_t) * (weapons + 1));
  // gGroundObjectCount is still 0 here, so wdFreeGroundObjects skips its loop and does not read an
  // array that failed to allocate.
  if (!gGroundObjects || !gGroundObjectNodes || !gGroundObjectStrength || !gRecordHandles || !gRadarStations ||
      !gWeaponObjects || !gWeaponObjectFields) {
    wdFreeGroundObjects();
    return;
  }
  int32_t index = 0;
  forEachTopNode([&](SceneNode* n) {
    int32_t kind = kindOfObjectNode(n);
    if (kind < 0) return;
    // Keeps the second pass inside the arrays should it meet more objects than the first one
    // counted.
    if (index >= count) {
      apPrint(1, "\n Ground object cnt and alloc dont match");
      return;
    }
    GroundObject& r = gGroundObjects[index];
    r.index = (uint32_t)index;
    r.node = 0;
    // The handle is made from the record's address, so gGroundObjects must not be moved or resized
    // while handles are in use.
    gRecordHandles[index] = obRefNew(&r);
    n->owner = gRecordHandles[index];
    n->flags |= OB_NODE_GROUND_OBJECT;
    gGroundObjectNodes[index] = n;
    gGroundObjectStrength[index] = gGroundObjectKinds[kind].strength;
    // Raised before the call to wdSetObjectOwner, which ignores an index that is not below the
    // count.
    gGroundObjectCount = index + 1;
    int32_t country;
    if (n->name[0] == 'F') {
      int32_t field = wdFieldNumber(n->name);
      // Hands the fields to countries 1 to 4 in turn: field 0 goes to 1, field 3 to 4 and field 4
      // to 1 again.
      country = field < 0 ? 0 : field % 4 + 1;
    } else {
      country = wdCountryNumber(n->name);
      if (!validCountry(country)) {
        apPrint(1, "\nCountry %d of %.7s out of range", country, n->name);
        // wdSetObjectOwner would refuse the bad number and leave the node uncoloured.
        country = 0;
      }
    }
    wdSetObjectOwner(index, country);
    switch (kind) {
      case WD_KIND_FLAK88:
        n->flags |= OB_NODE_GUN_STATION;
        // Moves a filed gun from its cell to the free list, which each search walks wherever its
        // point lies. It has to be removed first, as obGridInsert refuses a filed node.
        if (n->flags & OB_NODE_IN_GRID) {
          obGridRemove(n);
          obGridInsert(1, n);
        }
        break;
      case WD_KIND_MG:
      case WD_KIND_GUN20:
      case WD_KIND_GUN40:
      case WD_KIND_HQ_GUN: n->flags |= OB_NODE_GUN_STATION; break;
      case WD_KIND_RADAR: gRadarStations[gRadarStationCount++] = n; break;
      case WD_KIND_WEAPON:
        gWeaponObjects[gWeaponObjectCount] = n;
        gWeaponObjectFields[gWeaponObjectCount++] = n->name[0] == 'F' ? wdFieldNumber(n->name) : -1;
        break;
      // Being hidden from the start also makes wdDestroyGroundObject return early for a link.
      case WD_KIND_LINK: n->flags |= OB_NODE_HIDDEN; break;
      default: break;
    }
    index++;
  });
}

int wdIsGroundObjectIndex(int32_t index) { return index >= 0 && index < gGroundObjectCount; }

int32_t wdGroundObjectIndex(const SceneNode* node) {
  // The owner word is taken for a record handle only under this flag.
  if (!node || !(node->flags & OB_NODE_GROUND_OBJECT)) return -1;
  const GroundObject* r = (const GroundObject*)obRefGet(node->owner);
  return r && wdIsGroundObjectIndex((int32_t)r->index) ? (int32_t)r->index : -1;
}

int32_t wdGroundObjectKind(int32_t index) {
  return wdIsGroundObjectIndex(index) ? wdKindOfName(gGroundObjectNodes[index]->name) : WD_KIND_NONE;
}

int obIsHidden(const SceneNode* node) { return node && (node->flags & OB_NODE_HIDDEN) ? 1 : 0; }

void wdDamageGroundObject(int32_t index, int32_t weapon, double damage, int32_t amount) {
  // The second test is true only for NaN, which would stay in the strength and make every later
  // comparison with it false.
  if (!wdIsGroundObjectIndex(index) || damage != damage) return;
  int32_t ordnance = gSceneImports.ordnanceKind(weapon);
  double before = gGroundObjectStrength[index];
  gGroundObjectStrength[index] = before - damage;
  auto hit = [&](int32_t what) {
    // Not built yet: the mission statistics.
    if (gSceneImports.countTargetHit) gSceneImports.countTargetHit(what, ordnance, amount);
  };
  // Only the hit that takes the strength from above 0 to 0 or below goes on. With 30 left, a hit
  // of 20 leaves 10 and is counted; the next leaves -10 and destroys; a third finds -10 and is
  // merely counted.
  if (gGroundObjectStrength[index] > 0 || before <= 0) return hit(1);
  SceneNode* node = gGroundObjectNodes[index];
  int32_t kind = wdGroundObjectKind(index);
  // Members of a task group take their own path: a carrier or boat is sunk through
  // wdSinkBoatOfNode and counted only when that returns 1, other kinds are destroyed without a
  // count, and a bomb object is left as it is.
  if (wdTaskGroupIndexOf(node) >= 0) {
    if (kind == WD_KIND_CARRIER || kind == WD_KIND_BOAT) {
      if (wdSinkBoatOfNode(node) == 1) {
        hit(2);
        apPrint(2, "\nGood job! Ship destroyed.");
      }
    } else if (kind != WD_KIND_BOMB_OBJECT) {
      wdDestroyGroundObject(index, 1);
    }
    return;
  }
  // Outside a task group a bomb object does go, but without a counted hit.
  if (kind == WD_KIND_BOMB_OBJECT) return wdDestroyGroundObject(index, 1);
  hit(1);
  wdDestroyGroundObject(index, 1);
}

void wdDestroyGroundObject(int32_t index, int32_t announce) {
  if (!wdIsGroundObjectIndex(index)) return;
  SceneNode* node = gGroundObjectNodes[index];
  if (node->flags & OB_NODE_HIDDEN) return;  // destroyed already: nothing to show again
  // The node stays in its grid list; the searches there pass over hidden nodes.
  node->flags |= OB_NODE_HIDDEN;
  int32_t kind = wdGroundObjectKind(index);
  // Any value of announce but 1 hides the node with no message, count or effects. Bomb objects are
  // treated that way in every case.
  if (announce != 1 || kind == WD_KIND_BOMB_OBJECT) return;
  if (!gNetworkActive) {
    if (gSceneImports.countKill) gSceneImports.countKill(1);  // not built yet: the statistics
    apPrint(2, "\nGround target destroyed.");
  }
  WorldVector p = node->position;
  gSceneImports.destroyedEffects(node, kind, &p);
}

void wdRepairGroundObject(int32_t index) {
  if (!wdIsGroundObjectIndex(index)) return;
  SceneNode* node = gGroundObjectNodes[index];
  if (gSceneImports.repairedEffects) gSceneImports.repairedEffects(node);  // not built yet
  if (wdGroundObjectKind(index) == WD_KIND_LINK) return;  // link objects stay hidden
  trAddObject(node);
  node->flags &= ~(uint32_t)OB_NODE_HIDDEN;
}

void wdRepairAllGroundObjects() {
  for (int32_t i = 0; i < gGroundObjectCount; i++) wdRepairGroundObject(i);
}

static bool ofField(const SceneNode* n, int32_t field) {
  char prefix[8];
  snprintf(prefix, sizeof prefix, "F%02d", field + 1);
  // Three characters decide: field 0 matches names that begin with "F01". Objects named after a
  // country start with C and never match.
  return strncmp(n->name, prefix, 3) == 0;
}

void wdRefreshFieldObjects(int32_t field) {
  if (field < 0 || field >= WD_MAX_FIELDS) return;
  for (int32_t i = 0; i < gGroundObjectCount; i++)
    if (ofField(gGroundObjectNodes[i], field)) wdRepairGroundObject(i);
}

void wdSetObjectOwner(int32_t index, int32_t country) {
  if (!wdIsGroundObjectIndex(index)) return;
  // Protects the index into gCountryColor; a refused country leaves the old owner and colour in
  // place.
  if (!validCountry(country)) {
    apPrint(1, "\nCountry %d refused", country);
    return;
  }
  gGroundObjects[index].country = country;
  colourOwner(gGroundObjectNodes[index], country);
}

void wdSetFieldOwner(int32_t field, int32_t country) {
  if (field < 0 || field >= WD_MAX_FIELDS) return;
  // Tested here as well so that a bad country prints one message instead of one for each object of
  // the field.
  if (!validCountry(country)) {
    apPrint(1, "\nCountry %d refused", country);
    return;
  }
  for (int32_t i = 0; i < gGroundObjectCount; i++)
    if (ofField(gGroundObjectNodes[i], field)) wdSetObjectOwner(i, country);
}

int32_t wdFieldOwner(int32_t field) {
  if (field < 0 || field >= WD_MAX_FIELDS) return 0;
  // The first object found answers for the whole field, so owners set singly through
  // wdSetObjectOwner may differ from the result. A field without objects gives 0, which is also a
  // valid country.
  for (int32_t i = 0; i < gGroundObjectCount; i++)
    if (ofField(gGroundObjectNodes[i], field)) return gGroundObjects[i].country;
  return 0;
}
