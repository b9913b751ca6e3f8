// Stand-ins for the display, renderer and cockpit calls of a flight session
// until those modules exist. Each notes its call in the step log and does the
// least its callers need. The display and cockpit modules replace this file.
// A stand-in with a result answers as its module does on failure while its
// step is set to fail in the step log (ssSetFailingStep), so the failure
// paths of a session can be followed.
#pragma once
#include <cstdint>

struct RenderPort;

// Display start: 0 (no display is opened yet).
int grInit(int32_t width, int32_t height, int32_t color32, int32_t option);
// 1 when a hardware 3D device can be created (assumed until the renderer exists).
int rnProbeHardware3D();
void rnLoadUiTextures();
int rnInit();  // 1
void rnShutdown();
void rnBeginScene();
void rnEndScene();
void rnDrawPanel();
void rnFreePanel();
void rnDrawScreenTint();
void rnDrawCursor();
void rnScreenText(RenderPort* port, int32_t x, int32_t y, const char* text, uint32_t pixel, int32_t size);
void ckInit();
void ckUpdate();
void ckShutdown();
void ckRepaint(int32_t ignored);
void ckSetShade(int32_t on);
void ckSetGunsightOff(int32_t on);
