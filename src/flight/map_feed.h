// What the in-flight map reads of the flight (the scene's imports): the
// player's aircraft node, hiding its cockpit interior, and the country of an
// aircraft node.
#pragma once
#include <cstdint>

struct SceneNode;

// The player's aircraft node, or null.
SceneNode* fmPlayerNode();
void fmHidePlayerInterior();
// The player's own country for his aircraft; another player's from its slot
// (-1 while unknown).
int32_t fmAircraftCountry(const SceneNode* node);
