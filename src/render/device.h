// The 3D device of the flight display: started on the display's back buffer
// once the flip chain exists, released with the display. Every drawing entry
// does nothing while no device exists, so a failed start leaves a session
// that draws nothing rather than one that crashes.
#pragma once
#include "platform/win/pf_device.h"

#include <cstdint>

enum {
  RN_VIEWPORTS = 3,          // viewport slots; only slot 0 is made
  RN_ERR_NO_SURFACE = -1,    // the display has no front or back surface
  RN_ERR_BAD_VIEWPORT = -1,  // a viewport index out of range, or no device
};

// Slot 0 spans the screen; the clip terms keep a square pixel scale.
struct RnViewport {
  int32_t exists;
  int32_t width, height;
  float clipX, clipY, clipWidth, clipHeight;
};

// Starts the device on the display of gDisplay (the arguments are not used):
// the hardware device, else the software one, tried twice; then viewport 0
// over the screen and the default render states. 0, RN_ERR_NO_SURFACE, or
// the device's failure (PF_DISPLAY_FAILED) when no device could be started.
int rnInitDevice(int32_t width, int32_t height, int32_t want32bpp, int32_t option);
// index 0..2: 0, or RN_ERR_BAD_VIEWPORT.
int rnCreateViewport(int32_t index, int32_t x, int32_t y, int32_t width, int32_t height);
const RnViewport* rnGetViewportSlot(int32_t index);
// Releases the viewports and the device; a second call does nothing.
void rnReleaseDevice();
// The started device, or null.
const PfDeviceBackend* rnGetDevice();
// 1 when a hardware 3D device can be created here (an OpenGL 3.3 core
// context); the sessions then draw through it.
int rnProbeHardware3D();
// Starts the probe early; rnProbeHardware3D then takes its answer.
void rnProbeHardware3DAhead();
// Without waiting: -1 until the probe started early has answered, then what
// rnProbeHardware3D gives (taken once).
int rnPollHardware3D();
// Drops the probe started early (its copy is ended and collected).
void rnForgetHardware3D();

// Scene brackets of a frame: the begin restores a lost front surface first.
void rnBeginScene();
void rnEndScene();

// Textures by slot (1..511). An upload stores the texels of a slot: 0, or -1
// (no device, or the device refused). Releasing a slot unbinds it when it is
// the bound one (TEXTUREHANDLE 0).
int rnUploadTexture(int32_t slot, int32_t width, int32_t height, PfTexelFormat format, const uint16_t* texels,
                    int32_t pitch);
void rnReleaseTextureSlot(int32_t slot);
// A colour-keyed texture on a device without colour keys: the key flag is
// dropped and the texture gets one alpha bit, so that the key is drawn as
// alpha 0. Leaves both alone when the device has colour keys.
void rnResolveColorKey(int32_t* colorKey, int32_t* alphaBits);
