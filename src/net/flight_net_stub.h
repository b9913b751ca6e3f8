// Stand-ins for what the flight model needs of the head-to-head game, the
// arena's player family and the remote players until they are built: the
// head-to-head flag, the exit-flight report and the country of an object.
// The modules that build these replace this file.
#pragma once
#include <cstdint>

// 1 while a head-to-head game runs (hhSetActive sets it).
extern int32_t gHthActive;
void hhSetActive();
// Reports the end of the flight to the game server: 0.
int arSendExitFlight(int reason, int32_t roundsFired, int32_t hitsScored, int32_t spare);
struct SceneNode;
// The country (0..4) of the player that owns a scene node; -1 while there
// are no remote players.
int32_t arGetObjectCountry(const SceneNode* node);
