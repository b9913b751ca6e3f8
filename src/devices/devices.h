// What the rest of the program needs of the devices: sound (sound.h), voice
// (voice.h), force feedback (force_feedback.h), the head tracker
// (head_tracker.h) and the stick and mouse input below. Callers may include
// this header or the module's own.
#pragma once
#include "devices/force_feedback.h"
#include "devices/head_tracker.h"
#include "devices/sound.h"
#include "devices/voice.h"

#include <cstdint>

#include "devices/input.h"
#include "devices/keymap.h"

// Stick and mouse input (input.h): start and release with the session (each
// noted in the step log), the flight window's mouse.
void inInit();
void inRelease();
void inSetMousePos(int32_t x, int32_t y);
void inSetMouseButton(int32_t down);
void inSetMouseSteer(int32_t on);
// The joystick index the stick input opened (the first joystick), for force
// feedback.
int inGetJoystick();
