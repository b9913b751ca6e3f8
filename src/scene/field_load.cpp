// Loading and unloading a field: the terrain (field_terrain.*), the field
// model with its field types placed at their markers, the task groups,
// ground objects, convoys and, offline, the paths.
#include "core/clock.h"
#include "core/console.h"
#include "core/session_flags.h"
#include "core/steplog.h"
#include "scene/field_terrain.h"
#include "scene/grid.h"
#include "scene/ground_objects.h"
#include "scene/nodes.h"
#include "scene/place.h"
#include "scene/scene.h"
#include "scene/task_groups.h"
#include "scene/texture_set.h"
#include "scene/transform.h"
#include "scene/viewer.h"
#include "net/net.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

enum { MAX_PLACED_TYPES = 100, FIELD_TYPES = 40, NAME_SIZE = 64 };

// Owns the field model and the placed clones until unloadField. The names are kept in upper case
// for comparison, and a null field means that no field model is loaded.
struct LoadedField {
  char archive[NAME_SIZE];
  char model[NAME_SIZE];
  SceneModel* field;
  SceneModel* placed[MAX_PLACED_TYPES];
  int32_t placedCount;
};
LoadedField gLoaded;

// A name a server or a peer may supply: one plain file name of the
// program's folder (letters, digits, "_", "-", "."; not starting with ".").
bool plainName(const char* name) {
  if (!name || !name[0] || name[0] == '.') return false;
  size_t n = 0;
  for (const char* p = name; *p; p++, n++) {
    char c = *p;
    // At most 63 characters pass, so upper never cuts an accepted name. The cast matters because
    // isalnum is undefined for negative char values.
    if (n >= NAME_SIZE - 1 || !(isalnum((unsigned char)c) || c == '_' || c == '-' || c == '.')) return false;
  }
  return true;
}

void upper(char* out, const char* in) {
  size_t i = 0;
  for (; in[i] && i < NAME_SIZE - 1; i++) out[i] = (char)toupper((unsigned char)in[i]);
  out[i] = 0;
}

int32_t digits2(const char* p) {
  // The second character is read only after a digit, so a name ending at the first is not read
  // past its end.
  return isdigit((unsigned char)p[0]) && isdigit((unsigned char)p[1]) ? (p[0] - '0') * 10 + (p[1] - '0') : -1;
}

void rotateInto(WorldVector* p, const int16_t m[9]) {
  // Two bits go before the products and twelve after, fourteen in all for the 14-bit matrix: 1003
  // under a factor of 16384 becomes 250 and comes out as 1000. The copies are needed because p is
  // overwritten row by row.
  int64_t x = p->x >> 2, y = p->y >> 2, z = p->z >> 2;
  p->x = (int32_t)((m[0] * x + m[1] * y + m[2] * z) >> 12);
  p->y = (int32_t)((m[3] * x + m[4] * y + m[5] * z) >> 12);
  p->z = (int32_t)((m[6] * x + m[7] * y + m[8] * z) >> 12);
}

void placeFieldTypes(PackFile* archive, PackFile* textures, SceneModel* field) {
  // One prototype is loaded for each type and cloned for each marker. The prototypes are never
  // placed and are freed at the end, also after a break.
  SceneModel* cache[FIELD_TYPES] = {};
  for (SceneNode* n = obFirstNode(field); n; n = obSibling(n)) {
    bool lt = n->name[0] == 'L' && n->name[1] == 'T', ut = n->name[0] == 'U' && n->name[1] == 'T';
    if (!lt && !ut) continue;
    // A marker LT07C12 loads FT07 with number 12; the C selects renaming of the C nodes, and LT
    // rather than UT selects full rotation.
    int32_t type = digits2(n->name + 2), number = digits2(n->name + 5);
    if (type < 0 || type >= FIELD_TYPES || number < 0) {
      apPrint(1, "\nField type marker %.7s refused", n->name);
      continue;
    }
    if (gLoaded.placedCount >= MAX_PLACED_TYPES) {
      apPrint(1, "\nMax Field DBases Reached");
      break;
    }
    if (!cache[type]) {
      char name[8];
      snprintf(name, sizeof name, "FT%02d", type);
      cache[type] = obLoadObjectFrom(archive, textures, name);
      if (!cache[type]) {
        apPrint(1, "\nField Type not found");
        break;
      }
    }
    WorldVector position;
    AngleTriple angles;
    // Without a usable view point the marker's own position serves, unturned.
    if (vwNodeViewPoint(n, &position, &angles) != 0) position = n->position, angles = AngleTriple{};
    SceneModel* clone = obCloneObject(nullptr, cache[type]);
    if (!clone) break;
    wdPlaceFieldType(clone, &position, &angles, number, n->name[4] == 'C', lt);
    obSetTexturedColor(clone, 0xC8C8C8);
    gLoaded.placed[gLoaded.placedCount++] = clone;
  }
  for (SceneModel* m : cache)
    if (m) obFreeObject(m);
}

void unloadField() {
  // The groups are freed in the reverse of the order wdLoadField builds them, and the terrain,
  // opened first, is closed last. Clearing gLoaded makes a second call find no models to free.
  wdFreePaths();
  wdFreeConvoys();
  wdFreeGroundObjects();
  wdFreeTaskGroups();
  for (int32_t i = 0; i < gLoaded.placedCount; i++) obFreeObject(gLoaded.placed[i]);
  if (gLoaded.field) obFreeObject(gLoaded.field);
  gLoaded = LoadedField{};
  wdCloseTerrain();
}

}  // namespace

int wdPlaceFieldType(SceneModel* instance, const WorldVector* position, const AngleTriple* angles, int32_t number,
                     int renameCountry, int fullRotation) {
  int16_t m[9];
  obAnglesToMatrix(m, angles);
  char digits[4];
  snprintf(digits, sizeof digits, "%02d", number % 100);
  for (SceneNode* top = obFirstNode(instance); top; top = obSibling(top)) {
    // Every node down the child chain is moved, since any of them may be the one drawn at some
    // distance; only the top node is renamed.
    for (SceneNode* n = top; n; n = obChild(n)) {
      WorldVector p = n->position;
      rotateInto(&p, m);
      p.x += position->x, p.z += position->z;
      // Under full rotation the marker's height is not added; nodes of a known kind are settled on
      // the ground further down instead.
      if (!fullRotation) p.y += position->y;
      n->position = p;
      // The marker's turn is the node's orientation.
      if (fullRotation) obSetOrientation(n, angles);
    }
    // With number 7, a top node F00 becomes F07 when renameCountry is off; when it is on, C nodes
    // are renumbered and F nodes keep their names.
    bool rename = (top->name[0] == 'F' && !renameCountry) || (top->name[0] == 'C' && renameCountry);
    if (rename) top->name[1] = digits[0], top->name[2] = digits[1];
  }
  obLinkObject(instance);
  for (SceneNode* top = obFirstNode(instance); top; top = obSibling(top)) {
    // Hidden nodes and those named with a leading ~ have been moved and linked but stay out of the
    // grid.
    if ((top->flags & OB_NODE_HIDDEN) || top->name[0] == '~') continue;
    obGridInsert((top->flags & OB_NODE_FREE_LIST) ? 1 : 0, top);
    if (fullRotation && wdKindOfName(top->name) >= 0) obSettleOnGround(top);
  }
  return 0;
}

int wdLoadField(const char* archive, const char* field) {
  if (ssLogStep("wdLoadField")) return -1;
  if (!plainName(archive) || !plainName(field)) {
    apPrint(1, "\nTerrain name refused");
    return -1;
  }
  char archiveName[NAME_SIZE], modelName[NAME_SIZE];
  upper(archiveName, archive);
  upper(modelName, field);
  // Asking for the loaded field again, in whatever case, changes nothing. After a failed load the
  // field is null, so the same names are tried afresh.
  if (gLoaded.field && !strcmp(archiveName, gLoaded.archive) && !strcmp(modelName, gLoaded.model)) return 0;
  // The old field is gone from here on, even if the new one then fails to load.
  unloadField();
  wdOpenTerrain(archive, field);
  PackFile* trn = wdGetFieldArchive();
  if (!trn) return -1;
  // A terrain without its field model stays loaded as bare ground.
  SceneModel* model = obLoadObjectFrom(trn, wdGetFieldTexArchive(), modelName);
  if (!model) return -1;
  strcpy(gLoaded.archive, archiveName);
  strcpy(gLoaded.model, modelName);
  gLoaded.field = model;
  obSetTexturedColor(model, 0xC8C8C8);
  placeFieldTypes(trn, wdGetFieldTexArchive(), model);
  obLinkAndPlace(model);
  wdBuildTaskGroups(trn, wdGetFieldTexArchive(), model);
  wdBuildGroundObjects();
  wdRepairAllGroundObjects();
  wdBuildConvoys();
  vwCountFields();
  // Paths are loaded offline only; wdDropPathUnitsOnline frees them if the network becomes active
  // later.
  if (!gNetworkActive) wdLoadPaths(trn, wdGetFieldTexArchive());
  vwPlaceTowerView(0, 1);
  vwUpdateViews();
  mpClearResetFlag();
  return 0;
}

void wdUnloadField() {
  ssLogStep("wdUnloadField");
  unloadField();
}

// Null before the first successful load and after an unload; the pointer does not survive a change
// of field.
SceneModel* wdGetFieldModel() { return gLoaded.field; }

void wdMoveTaskGroups() {
  ssLogStep("wdMoveTaskGroups");
  wdMoveTaskGroupsBy(gClock.frameMs);
  // Task groups move in either case, but convoys stand still here while gHthActive is set.
  if (!gHthActive)
    for (int32_t c = 0; c < gConvoyCount; c++) wdStepConvoy(c, gClock.frameMs);
}

void wdDropPathUnitsOnline() {
  ssLogStep("wdDropPathUnitsOnline");
  if (gNetworkActive) wdFreePaths();
}

void wdResetTaskGroups() { ssLogStep("wdResetTaskGroups"); }
