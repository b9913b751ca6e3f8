// What the effect files share among themselves.
#pragma once
#include "weapons/effects.h"

#include <cmath>
#include <cstdint>

// A double truncated into the int32 range (out-of-range values held at the ends).
inline int32_t fxClampToInt(double v) {
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return 2147483647;
  if (v <= -2147483648.0) return (int32_t)-2147483647 - 1;
  return (int32_t)v;
}

int32_t fxTrackerIndex(const Tracker* t);
// Shows a node and registers it for drawing; hides it and takes it out.
void fxShowNode(SceneNode* node);
void fxHideNode(SceneNode* node);
// The colour of a trail segment's first two polygons and its shading record.
void fxColourTrail(SceneNode* node, uint32_t colour);
void fxParticleDrawHook(SceneNode* node, Camera* camera);
// The tracker behind a node hook's record.
Tracker* fxHookTracker(SceneNode* node);
// At the start of a flight session: the sprite sheet (3D client) or the
// vector forms (2D client); and the blackout's reset request cleared.
void fxLoadSpritesForFlight();
void fxResetBlackoutRequest();
void fxDrawParticle(Particle* p, Camera* camera);
void fxDrawSmokeTracker(Tracker* t, Camera* camera);
