/*
 * Keeps the map's zoom, options, radar ranges and radar contacts in gMap and a few globals. A zoom
 * change runs zoomChanged, which derives the map height and moves view 0's camera. Contacts arrive
 * by index in sweeps through mpStoreContact, which allocates the table on first use and empties
 * slots a sweep has passed over; mpContact and mpCountContacts read it back. mpInit must run
 * before the zoom variable has its range and callback.
 */
#include "scene/map.h"

#include "scene/map_internal.h"

#include "core/alloc.h"
#include "core/console.h"
#include "core/session_flags.h"
#include "core/steplog.h"
#include "scene/scene.h"
#include "scene/scene_imports.h"

#include <cstring>

StateVar gMapZoom;
int32_t gMapHeight = 96000000;
int32_t gMapVector[2] = {-1, -1};

MapState gMap = {nullptr, 0, 0, {-1, -1, -1, -1, -1}, nullptr, 0, 0, {}, 0, 0};

namespace {

int zoomChanged(StateVar*, int32_t zoom) {
  // Each zoom step halves the height: zoom 3 gives 12000000, while zoom 10 gives 93750 and is
  // raised to MP_MIN_HEIGHT. The shift count is held to 0..30 so that it stays defined.
  int32_t h = 96000000 >> (zoom < 0 ? 0 : zoom > 30 ? 30 : zoom);
  gMapHeight = h < MP_MIN_HEIGHT ? MP_MIN_HEIGHT : h;
  if (SceneNode* n = gMap.views[0].node) {
    n->position.y = gMapHeight;
    gMap.views[0].position.y = gMapHeight;
    mpRefreshView(0);
  }
  return 1;
}

void freeContacts() {
  utFree(gMap.contacts);
  gMap.contacts = nullptr;
  gMap.nextContact = 0;
}

void emptyContacts(int32_t from, int32_t to) {
  for (int32_t i = from; i < to; i++) gMap.contacts[i].state = -1;
}

}  // namespace

void mpInit() {
  ssLogStep("mpInit");
  if (!gMap.group) {
    gMap.group = svNewGroup("Map");
    svSetRange(&gMapZoom, 1, 1, MP_MAX_ZOOM);
    svSetOnChange(&gMapZoom, zoomChanged);
    if (gMap.group) svAddToGroup(gMap.group, &gMapZoom);
  }
  svReset(&gMapZoom);
  // Called directly so that gMapHeight matches the value whether or not the reset ran the
  // callback.
  zoomChanged(&gMapZoom, gMapZoom.value);
  for (int32_t& r : gMap.radarRange) r = -1;
}

void mpShutdown() {
  ssLogStep("mpShutdown");
  if (gMap.group) svFreeGroup(gMap.group);
  gMap.group = nullptr;
  mpResetViews();
  gMapShown = 0;
  gMap.resetRequested = 0;
  freeContacts();
}

void mpStartSession() { ssLogStep("mpStartSession"); }
void mpClearResetFlag() {
  ssLogStep("mpClearResetFlag");
  gMap.resetRequested = 0;
}
int mpResetRequested() { return gMap.resetRequested; }


void mpSetOptions(int32_t threshold, uint32_t bits) {
  gMap.threshold = threshold;
  gMap.options = bits;
}

void mpSetRadarRange(int32_t country, int32_t feet) {
  if (country < 0 || country > 4) {
    apPrint(1, "\nRadar range of country %d refused", country);
    return;
  }
  gMap.radarRange[country] = feet;
}

int32_t mpGetRadarRange(int32_t country) { return country >= 0 && country <= 4 ? gMap.radarRange[country] : -1; }

int mpPlaneVisibleOnMap(SceneNode* node) {
  if (!node || !(node->flags & OB_NODE_AIRCRAFT)) return 1;
  if (!node->owner) return 0;
  int32_t country = gSceneImports.planeCountry(node);
  if (country == gOwnCountry) return gMap.options & MP_SHOW_OWN ? 1 : 0;
  // The height threshold applies to other countries only; an aircraft exactly at it is shown.
  return (gMap.options & MP_SHOW_OTHER) && node->position.y >= gMap.threshold ? 1 : 0;
}

void mpStoreContact(int32_t index, const WorldVector* position, int32_t state, int32_t, int32_t country, int32_t) {
  if (index < 0 || index >= MP_CONTACTS) return freeContacts();
  if (!gMap.contacts) {
    gMap.contacts = (RadarContact*)utAlloc(sizeof(RadarContact) * MP_CONTACTS);
    if (!gMap.contacts) return;
    emptyContacts(0, MP_CONTACTS);
    gMap.nextContact = 0;
  }
  // With 5 expected, index 8 empties 5 to 7 and expects 9 next; storing 8 again then counts as a
  // new sweep. After the last slot 0 is expected, so a sweep starting there replaces old contacts
  // one by one.
  if (index < gMap.nextContact)
    emptyContacts(0, MP_CONTACTS);  // a new sweep: none of the old one stays
  else if (index > gMap.nextContact)
    emptyContacts(gMap.nextContact, index);
  gMap.contacts[index] = RadarContact{position->x, position->y, position->z, state, country};
  gMap.nextContact = index + 1 == MP_CONTACTS ? 0 : index + 1;
}

const RadarContact* mpContact(int32_t index) {
  if (!gMap.contacts || index < 0 || index >= MP_CONTACTS || gMap.contacts[index].state < 0) return nullptr;
  return &gMap.contacts[index];
}

// Coordinate -1 gives square 9 and 0 gives 10; 126720000 lies just past the last square and gives
// -1. The negation is done in 64 bits so that INT32_MIN does not overflow.
int32_t mpSquareIndex(int32_t coordinate) {
  // Floor division: (-L, 0) and [0, L) are different squares.
  int64_t k = coordinate >= 0 ? coordinate / MP_SQUARE : -((-(int64_t)coordinate + MP_SQUARE - 1) / MP_SQUARE);
  k += MP_SQUARES / 2;
  return k >= 0 && k < MP_SQUARES ? (int32_t)k : -1;
}

void mpCountContacts(int32_t counts[4][MP_SQUARES][MP_SQUARES]) {
  memset(counts, 0, sizeof(int32_t) * 4 * MP_SQUARES * MP_SQUARES);
  if (!gMap.contacts) return;
  for (int32_t i = 0; i < MP_CONTACTS; i++) {
    const RadarContact& c = gMap.contacts[i];
    int32_t col = mpSquareIndex(c.x), row = mpSquareIndex(c.z);
    if (c.state < 0 || col < 0 || row < 0 || c.country < 1 || c.country > 4) continue;
    counts[c.country - 1][col][row]++;
  }
}

int32_t mpGridSquares(int32_t height) {
  // Height 48000000 gives 3 and so 12 squares; 96000000 gives 7, too many for a grid, and 12000000
  // gives 0.
  int32_t a = height / MP_SQUARE;
  return a == 0 || a > 5 ? 0 : 4 * a;
}
