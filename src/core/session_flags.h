// Session flags read and written across the program.
#pragma once
#include <cstdint>

extern int32_t gSessionActive;
extern int32_t gQuitRequested;
extern int32_t gFlying;
extern int32_t gEnterFlight;
extern int32_t gNetworkActive;
extern int32_t gDisplayInactive;
extern int32_t gOwnCountry;
extern int32_t gSelectedPlane;
