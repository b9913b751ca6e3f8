// The in-flight map's state: zoom and map height, options, radar ranges,
// radar contacts and their counts per 20-mile square, the heading arrows,
// and which aircraft show on the map.
#pragma once
#include "core/statevar.h"
#include "scene/camera.h"
#include "scene/model.h"

#include <cstdint>

struct RenderPort;

enum {
  MP_VIEWS = 3,
  MP_CONTACTS = 400,
  MP_SQUARES = 20,
  MP_SQUARE = 12672000,  // world units (20 miles)
  MP_MAX_ZOOM = 10,
  MP_MIN_HEIGHT = 120000,
};

// Option bits of mpSetOptions.
enum : uint32_t {
  MP_SHOW_OWN = 0x1,
  MP_SHOW_OTHER = 0x2,
  MP_COUNT_OWN_GROUND = 0x4,
  MP_COUNT_OTHER_GROUND = 0x8,
  MP_COUNT_OWN_FLIGHT = 0x10,
  MP_COUNT_OTHER_FLIGHT = 0x20,
  MP_RANGES_GROUND = 0x40,
  MP_RANGES_FLIGHT = 0x80,
  MP_RANGES_OWN = 0x100,
  MP_RANGES_OTHER = 0x200,
};

struct RadarContact {
  int32_t x, y, z;
  int32_t state;  // -1: empty
  int32_t country;
};

extern StateVar gMapZoom;
extern int32_t gMapHeight;
extern int32_t gMapVector[2];  // heading arrows in degrees, -1 = none

// (The country of an aircraft node comes from the flight, through the
// scene's imports.)
void mpSetOptions(int32_t threshold, uint32_t bits);
// Country 0..4; others are refused.
void mpSetRadarRange(int32_t country, int32_t feet);
int32_t mpGetRadarRange(int32_t country);
// Stores contact index (an index outside 0..399 clears the table). A lower
// index than the next expected one starts a new sweep: the old sweep's
// contacts are emptied.
void mpStoreContact(int32_t index, const WorldVector* position, int32_t state, int32_t value, int32_t country,
                    int32_t value2);
const RadarContact* mpContact(int32_t index);  // null when none is stored
// The square column or row (0..19) of a world coordinate, -1 outside the
// counted area: squares are [k L, (k + 1) L) for k = -10..9.
int32_t mpSquareIndex(int32_t coordinate);
// Counts the stored contacts per country (1..4) and square: counts[country
// - 1][column][row].
void mpCountContacts(int32_t counts[4][MP_SQUARES][MP_SQUARES]);
// The grid's squares per side at the map height, 0 when no grid is drawn.
int32_t mpGridSquares(int32_t height);

// What the map needs of the flight (the player's aircraft node while flying,
// hiding its cockpit interior) comes through the scene's imports.

// Shows or hides the map in view 0 (gMapShown follows), then updates the views.
int mpToggle();
// Shows the map in a view with its camera node at position (x, height, z);
// -1 for a view outside 0..2 or when the camera node cannot be made.
int mpOpenInView(int32_t view, const WorldVector* position);
// Restores a view shown as a map.
void mpCloseInView(int32_t view);
// Marks the view's background to be redrawn and refreshes the terrain tiles.
void mpRefreshView(int32_t view);
void mpSetViewHeight(int32_t view, int32_t height);
void mpMoveView(int32_t view, const WorldVector* position);
// The index (number - 1) of the field whose spawn point lies nearest to the
// screen point on the view's map, or -1.
int32_t mpPickField(int32_t view, int32_t screenX, int32_t screenY);
// The camera node of a view's map, null before it was first shown.
SceneNode* mpViewNode(int32_t view);

// How the overlay draws: lines and text in port coordinates. Tests may
// replace it; null restores the render port's own.
struct MapPainter {
  void (*line)(RenderPort* port, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t pixel);
  void (*text)(RenderPort* port, int32_t x, int32_t y, const char* text, uint16_t pixel, int32_t size);
};
void mpSetPainter(const MapPainter* painter);
// A world point (x, z) and a length in feet on a map camera's overlay.
void mpProjectMapPoint(const Camera* camera, int32_t height, int32_t x, int32_t z, int32_t* sx, int32_t* sy);
int32_t mpProjectMapLength(const Camera* camera, int32_t height, int32_t feet);
int mpDrawLine(RenderPort* port, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t pixel);
