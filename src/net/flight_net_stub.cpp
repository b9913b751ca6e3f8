#include "net/net.h"

int32_t gHthActive;
void hhSetActive() { gHthActive = 1; }
int arSendExitFlight(int, int32_t, int32_t, int32_t) { return 0; }
int32_t arGetObjectCountry(const SceneNode*) { return -1; }
