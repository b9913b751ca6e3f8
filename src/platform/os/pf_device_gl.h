// The 3D device on OpenGL 3.3 core over SDL: the device draws into an
// off-screen framebuffer of the started size (the back buffer) with one
// streamed vertex buffer and a shader variant per combination of the render
// states it follows (each sent to GL only when it changes):
// modulate and decal texture blending, specular added, vertex fog mixed with
// the fog colour, source-alpha blending, point or linear filtering and
// wrapping per draw, pixel centres on whole coordinates, y down. The device
// reports no colour keys, so keyed textures arrive with alpha.
#pragma once
#include "platform/win/pf_device.h"

const PfDeviceBackend* pfGlDevice();
// 1 when an OpenGL 3.3 core context can be made here: a short-lived copy of
// the program makes one on a hidden window (no device is built, and this
// process does not load the driver). 0 while a device is started.
int pfGlDeviceAvailable();
// Starts that question now, so that it runs beside the rest of start-up;
// pfGlDeviceAvailable then takes its answer.
void pfGlDeviceAskAhead();
// Without waiting: -1 while the question asked ahead is unanswered (or none
// is asked), else what pfGlDeviceAvailable gives.
int pfGlDevicePoll();
// Drops a question asked ahead whose answer is no longer wanted.
void pfGlDeviceForgetQuestion();

// Reads a rectangle of the framebuffer, rows top-down, as 0x00RRGGBB words
// (width x height of them; the framebuffer keeps no alpha): 0, or -1 when the device is not started or the
// rectangle is not inside the framebuffer.
int pfGlReadPixels(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t* out);
// Fills the whole framebuffer with a 0xAARRGGBB colour (its alpha is not kept).
void pfGlClear(uint32_t color);
