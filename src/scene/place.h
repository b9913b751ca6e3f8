// Loading models from the scene's archives and placing them in the world:
// linked, their solids filed in the spatial grid, set on the terrain.
#pragma once
#include "scene/model.h"

// obLoadModel from the scene's archives, or from given ones. Not linked.
SceneModel* obLoadObject(const char* name);
SceneModel* obLoadObjectFrom(PackFile* models, PackFile* textures, const char* name);

// Loads, links and places: every top-level node not hidden is filed in the
// grid (its own free-list flag decides the list) unless its name begins with
// "~" (shadows), and set on the ground when its kind is 0 or more. 1, or 0
// when the model cannot be loaded.
int obLoadAndPlace(const char* name);
int obLoadAndPlaceFrom(PackFile* models, PackFile* textures, const char* name);
// Links and places an instance already loaded: 1, or 0 when it was on the
// world list already.
int obLinkAndPlace(SceneModel* model);
// obLoadAndPlace of the name whose last characters are overwritten by the
// decimal digits of n (at most as many as the name holds digits; n = 0 keeps
// the name). 0 when n has more digits than that.
int obLoadNumberedAndPlace(const char* name, int32_t n);

// Sets a node on the terrain: its y, stored relative to the ground, gets the
// terrain height added (not for names beginning "*" or "^"); a node standing
// on the ground (stored y below 10) has its low vertices (every vertex of a
// flat node) follow the terrain, and a flat node takes the terrain's normal.
// Nothing without a terrain map, and nothing for "CBSINK", "B1SINK", "B2SINK".
void obSettleOnGround(SceneNode* node);
