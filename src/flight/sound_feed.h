// The flight model's values for the sound step and force feedback: the
// devices read them through their imports (devices/devices_imports.h).
#pragma once

struct SoundFlightInputs;

void fmSoundReadFlight(SoundFlightInputs* out);
// The directory name of an aircraft type, or null.
const char* fmPlaneTypeName(int planeType);
// The player's aircraft: its engine count (1..4) and failure category.
int fmSoundEngineCount();
int fmSoundFailureCategory();
