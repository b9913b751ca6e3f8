/*
 * Defines the shared session integers, all zero before any code runs.
 */
#include "core/session_flags.h"

int32_t gSessionActive;
int32_t gQuitRequested;
int32_t gFlying;
int32_t gEnterFlight;
int32_t gNetworkActive;
int32_t gDisplayInactive;
int32_t gOwnCountry;
int32_t gSelectedPlane;
