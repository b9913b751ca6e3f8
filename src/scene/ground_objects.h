// Ground objects: every node of the loaded world whose name follows the
// field naming ("F" + field digits or "C" + country digits, then a kind
// code) is a destructible object with a strength, an owner country shown in
// its colour, and a place in the radar and weapon lists.
#pragma once
#include "scene/model.h"

#include <cstdint>

enum {
  WD_KINDS = 27,
  WD_COUNTRIES = 5,  // 0 (none) and 1..4
  WD_MAX_FIELDS = 99,
  WD_PART_DAMAGED = 96,
  WD_PART_INTACT = 136,
  WD_PART_OWNER = 158,
  WD_EFFECT_KEY = 256,
};

// Kinds by name (rows of the kind table).
enum GroundObjectKindId {
  WD_KIND_NONE = -1,
  WD_KIND_FLAK88 = 0,
  WD_KIND_MG = 1,
  WD_KIND_GUN20 = 2,
  WD_KIND_GUN40 = 3,
  WD_KIND_HQ_GUN = 4,
  WD_KIND_BUILDING = 5,
  WD_KIND_RUNWAY = 6,
  WD_KIND_HQ = 7,
  WD_KIND_TOWER = 8,
  WD_KIND_TAXIWAY = 9,
  WD_KIND_BOMB_OBJECT = 10,
  WD_KIND_BOAT_ENTRY = 11,
  WD_KIND_CARRIER = 12,
  WD_KIND_BOAT = 13,
  WD_KIND_STRAT = 14,
  WD_KIND_RADAR = 15,
  WD_KIND_READY_ROOM = 16,
  WD_KIND_CAPITAL = 17,
  WD_KIND_ROID = 18,
  WD_KIND_WEAPON = 24,
  WD_KIND_LINK = 26,
};

struct GroundObjectKind {
  char code[2];
  int32_t strength;
  int32_t rebuildMs;
  int32_t scores;
  int32_t extra;
  char name[24];
  int32_t points;
};
extern const GroundObjectKind gGroundObjectKinds[WD_KINDS];

struct GroundObject {
  uint32_t index;
  int32_t node;     // scene handle of the node
  int32_t country;  // 0..4
};
static_assert(sizeof(GroundObject) == 12, "a ground object is three words");

extern GroundObject* gGroundObjects;
extern SceneNode** gGroundObjectNodes;
extern double* gGroundObjectStrength;
extern int32_t gGroundObjectCount;
extern SceneNode** gRadarStations;
extern int32_t gRadarStationCount;
extern SceneNode** gWeaponObjects;
extern int32_t* gWeaponObjectFields;
extern int32_t gWeaponObjectCount;

// What a hit or destroyed object means to the higher floors (statistics,
// effects, the ordnance kind of a weapon) goes through the scene's imports
// (scene/scene_imports.h).

// Names and kinds.
int32_t wdKindOfName(const char* name);
int32_t wdKindStrength(int32_t kind);
int32_t wdKindRebuildTime(int32_t kind);
int32_t wdKindScores(int32_t kind);
int32_t wdKindPoints(int32_t kind);
int32_t wdKindExtra(int32_t kind);
int wdKindName(int32_t kind, char out[24]);
int32_t wdFieldNumber(const char* name);    // 0-based, -1 for no "F" name
int32_t wdCountryNumber(const char* name);  // -1 for no "C" name
int wdFormatSpawnName(char* out, int32_t field, int32_t n);
int wdFormatDamageName(char* out, int32_t field, int32_t n);
int wdFormatFieldCenterName(char* out, int32_t field);
int wdFormatCountryObjectName(char* out, int32_t country);
int wdFormatKindObjectName(char* out, int32_t field, int32_t kind, int32_t n);
void wdLinkTargetName(const char* link, char out[8]);

// The table.
void wdBuildGroundObjects();
void wdFreeGroundObjects();
int wdIsGroundObjectIndex(int32_t index);
int32_t wdGroundObjectIndex(const SceneNode* node);  // -1 when it owns none
int32_t wdGroundObjectKind(int32_t index);
void wdDamageGroundObject(int32_t index, int32_t weapon, double damage, int32_t amount);
void wdDestroyGroundObject(int32_t index, int32_t announce);
void wdRepairGroundObject(int32_t index);
void wdRepairAllGroundObjects();
void wdRefreshFieldObjects(int32_t field);
// Country 0..4; any other is refused with a console line.
void wdSetFieldOwner(int32_t field, int32_t country);
void wdSetObjectOwner(int32_t index, int32_t country);
int32_t wdFieldOwner(int32_t field);
int obIsHidden(const SceneNode* node);
