// Stand-ins for sound, voice, stick, mouse steering, force feedback and the
// head tracker until the devices subsystem exists. Each session call notes
// itself in the step log; sound starts "without a device" (1), as the sound
// module does when no device can be opened. The devices subsystem replaces
// this file.
// A stand-in with a result answers as its module does on failure while its
// step is set to fail in the step log (ssSetFailingStep), so the failure
// paths of a session can be followed.
#pragma once
#include <cstdint>

int sdInit();  // non-zero
void sdPlayEngineStart();
void sdFrame();
void sdShutdown();
void inInit();
void inRelease();
void inSetMousePos(int32_t x, int32_t y);
void inSetMouseButton(int32_t down);
void inSetMouseSteer(int32_t on);
void ffInit();
void ffReap();
void ffShutdown();
// -1: no head tracker runs.
int htPoll(int32_t* yaw, int32_t* pitch, int32_t* roll);
void vxCaptureMessage(uint32_t message, intptr_t data);
void vxInit();
