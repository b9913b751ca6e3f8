// The flight's answers to the cockpit (render/render_imports.h): the main
// view's cameras, the player's aircraft, its eye points and interior, the
// bomb sight's impact point and the stick's dead band. The program's wiring
// puts them in the renderer's import table.
#pragma once
#include <cstdint>

void fmCkPlaneAngles(int32_t* roll, int32_t* pitch);
void fmCkPlaneVelocity(int32_t world[3], int32_t body[3]);
int32_t fmCkSlowAndOnGround();
int32_t fmCkMapShown();
void fmCkFixedCamera(int32_t view, void* object, const int32_t offset[3], const int32_t look[3]);
void fmCkChaseCamera(int32_t view, void* object, const int32_t offset[3], const int32_t look[3]);
int32_t fmCkEyePoint(int32_t which, int32_t out[3]);
void fmCkShowExterior(void* object, int32_t shown);
void fmCkShowInterior(int32_t shown);
void* fmCkNewTracker(const char* name);
void fmCkFreeTracker(void* object);
void fmCkPlaceObject(void* object, const int32_t position[3], int32_t pitch, int32_t heading);
int32_t fmCkObjectPosition(void* object, int32_t out[3]);
int32_t fmCkBombImpact(int32_t out[3]);
void fmCkWidenDeadband(int32_t wide);
