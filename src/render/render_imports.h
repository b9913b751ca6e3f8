// What the renderer needs of the floors above it: the cockpit's camera and
// instruments read the views, the player's aircraft, the stick and the map.
// One table, filled by the program once at start (src/shell/links.cpp);
// every entry is set there, so the cockpit calls them without asking.
// Angles are 16-bit (65,536 to the turn) {roll, pitch, heading}; positions
// world units.
#pragma once
#include <cstdint>

struct RenderPort;

struct RenderImports {
  // The render port of a view (null while the view has none).
  RenderPort* (*viewport)(int32_t view);
  // The own aircraft's visual roll and pitch, and its velocity in world and
  // in its own frame (units a second).
  void (*planeAngles)(int32_t* roll, int32_t* pitch);
  void (*planeVelocity)(int32_t world[3], int32_t body[3]);
  int32_t (*slowAndOnGround)();
  int32_t (*mapShown)();
  // The camera controllers of a view.
  void (*fixedCamera)(int32_t view, void* object, const int32_t offset[3], const int32_t angles[3]);
  void (*chaseCamera)(int32_t view, void* object, const int32_t offset[3], const int32_t angles[3]);
  // An eye point of the own aircraft's model (CkEyePoint): 1 with it, 0 when
  // the model has none.
  int32_t (*eyePoint)(int32_t which, int32_t out[3]);
  // The own aircraft's exterior drawn (1) or hidden (0) from inside; its interior.
  void (*showExterior)(void* object, int32_t shown);
  void (*showInterior)(int32_t shown);
  // A free camera object by name (null when it cannot be made), freed again;
  // placed at a point and angles.
  void* (*newTracker)(const char* name);
  void (*freeTracker)(void* object);
  void (*placeObject)(void* object, const int32_t position[3], int32_t pitch, int32_t heading);
  // The position of an object, and the predicted impact point of a bomb
  // dropped now: 1 with it, 0 without.
  int32_t (*objectPosition)(void* object, int32_t out[3]);
  int32_t (*bombImpact)(int32_t out[3]);
  // The stick's dead band widened for the bombsight (1) or restored (0).
  void (*widenDeadband)(int32_t wide);
  // 1 while the message console is enlarged over the panel (the 2D client
  // then holds the panel's instruments).
  int32_t (*consoleEnlarged)();
  // The gauge values the instruments read (CK_GAUGES entries).
  int32_t* gaugeValues;
};

// Copies the table (the program's wiring and tests call it).
void rnSetImports(const RenderImports* imports);
// The table in force.
extern RenderImports gRenderImports;
