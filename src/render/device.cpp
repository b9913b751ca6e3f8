/*
 * Owns the running 3D device and its viewports, and passes scene and texture calls on to it. A
 * probe may first choose the OpenGL backend; rnInitDevice then starts whichever backend is current
 * on the display's surfaces, and rnReleaseDevice undoes that. Between the two gDevice is set, and
 * outside them the scene and texture calls do nothing or report failure.
 */
#include "render/device.h"

#include "render/display_state.h"
#include "render/render_state.h"
#include "render/texture.h"
#include "platform/os/pf_device_gl.h"
#include "platform/win/pf_surface.h"

static const PfDeviceBackend* gDevice;
static RnViewport gViewports[RN_VIEWPORTS];

// The hardware device first, then the software one twice.
static const PfDeviceKind kStartOrder[] = {PF_DEVICE_HARDWARE, PF_DEVICE_SOFTWARE, PF_DEVICE_SOFTWARE};

int rnInitDevice(int32_t, int32_t, int32_t, int32_t) {
  rnReleaseDevice();
  if (!gDisplay.surfaces[GR_SLOT_FRONT].surface || !gDisplay.surfaces[GR_SLOT_BACK].surface) return RN_ERR_NO_SURFACE;
  const PfDeviceBackend* backend = pfGetDeviceBackend();
  int result = PF_DISPLAY_FAILED;
  for (PfDeviceKind kind : kStartOrder) {
    result = backend->start(kind, gDisplay.width, gDisplay.height);
    if (result == PF_SURFACE_OK) break;
  }
  if (result != PF_SURFACE_OK) return result;
  // rnCreateViewport refuses to work without gDevice, so it is set first and taken back if the
  // viewport fails.
  gDevice = backend;
  result = rnCreateViewport(0, 0, 0, gDisplay.width, gDisplay.height);
  if (result != 0) {
    rnReleaseDevice();
    return result;
  }
  rnInitRenderStates();
  rnInitTextureFormats();
  return 0;
}

int rnCreateViewport(int32_t index, int32_t, int32_t, int32_t width, int32_t height) {
  if (index < 0 || index >= RN_VIEWPORTS || !gDevice || width <= 0 || height <= 0) return RN_ERR_BAD_VIEWPORT;
  RnViewport* v = &gViewports[index];
  // The viewport spans 2 units across, starting at -1, and its height follows the aspect: 640 by
  // 480 gives 0.75 and a height of 1.5. The position arguments are ignored.
  float aspect = (float)height / (float)width;
  *v = RnViewport{1, width, height, -1.0f, aspect, 2.0f, 2.0f * aspect};
  gDevice->setViewport(0, 0, width, height);
  return 0;
}

const RnViewport* rnGetViewportSlot(int32_t index) {
  return index >= 0 && index < RN_VIEWPORTS && gViewports[index].exists ? &gViewports[index] : nullptr;
}

void rnReleaseDevice() {
  for (RnViewport& v : gViewports) v = RnViewport{};
  if (!gDevice) return;
  // The textures are freed while the device still runs, because rnReleaseTextureSlot does nothing
  // once gDevice is null.
  rnFreeAllTextures();
  gDevice->stop();
  gDevice = nullptr;
}

const PfDeviceBackend* rnGetDevice() { return gDevice; }

int rnProbeHardware3D() {
  if (!pfGlDeviceAvailable()) return 0;
  pfSetDeviceBackend(pfGlDevice());
  return 1;
}

void rnProbeHardware3DAhead() { pfGlDeviceAskAhead(); }

int rnPollHardware3D() {
  int answer = pfGlDevicePoll();
  // Only an answer of 1 switches the backend; any other is just handed back to the caller.
  if (answer == 1) pfSetDeviceBackend(pfGlDevice());
  return answer;
}

void rnForgetHardware3D() { pfGlDeviceForgetQuestion(); }

void rnBeginScene() {
  if (!gDevice) return;
  PfSurface front = gDisplay.surfaces[GR_SLOT_FRONT].surface;
  // A lost front surface is restored before the device starts drawing the frame.
  if (front && pfIsSurfaceLost(front) == PF_SURFACE_LOST) pfRestoreSurface(front);
  gDevice->beginScene();
}

void rnEndScene() {
  if (gDevice) gDevice->endScene();
}

int rnUploadTexture(int32_t slot, int32_t width, int32_t height, PfTexelFormat format, const uint16_t* texels,
                    int32_t pitch) {
  if (!gDevice) return -1;
  return gDevice->uploadTexture(slot, width, height, format, texels, pitch) == 0 ? 0 : -1;
}

void rnReleaseTextureSlot(int32_t slot) {
  if (!gDevice) return;
  // The slot is unbound before it is freed, so the cached state cannot go on naming a texture that
  // is gone.
  if (rnCachedRenderState(RN_RS_TEXTUREHANDLE) == (uint32_t)slot) rnSetRenderState(RN_RS_TEXTUREHANDLE, 0);
  gDevice->freeTexture(slot);
}

void rnResolveColorKey(int32_t* colorKey, int32_t* alphaBits) {
  if (!*colorKey) return;
  // Before a device is started, the answer comes from the backend that rnInitDevice would use. One
  // without colour keying gets an alpha bit in place of the key.
  const PfDeviceBackend* device = gDevice ? gDevice : pfGetDeviceBackend();
  if (device->caps() & PF_DEVICE_CAPS_COLORKEY) return;
  *colorKey = 0;
  *alphaBits = 1;
}
