// Stand-ins for the stick and mouse input until it is built: each notes its
// call in the step log. The devices subsystem replaces this file.
#pragma once
#include <cstdint>

void inInit();
void inRelease();
void inSetMousePos(int32_t x, int32_t y);
void inSetMouseButton(int32_t down);
void inSetMouseSteer(int32_t on);
// The joystick index the stick input opened (the first joystick), for force
// feedback.
int inGetJoystick();
