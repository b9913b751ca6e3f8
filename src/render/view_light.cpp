/*
 * Holds the current view's projection and the light and fog settings in two static records, which
 * the setters fill and callers read through const pointers. Packed colours and integer sun
 * directions are turned into floats when set, so readers need no conversion. rnFogFactor combines
 * the stored distance scale with the two fog switches.
 */
#include "render/view_light.h"

#include "render/clip.h"
#include "render/display_state.h"
#include "render/render_state.h"

#include <cmath>

static ViewProjection gView;
static const LightFog kStartLightFog = {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}, 0, {0, 0, 0, 0}, 1.0f, 0x808080, 1, 1};
static LightFog gLight = kStartLightFog;

int rnSetViewport(int32_t x0, int32_t y0, int32_t x1, int32_t y1, float fieldOfView) {
  rnSetClipRect(x0, y0, x1, y1);
  float left = x0 < 0 ? 0.0f : (float)x0;
  float top = y0 < 0 ? 0.0f : (float)y0;
  float right = (float)(x1 > gDisplay.width - 1 ? gDisplay.width - 1 : x1);
  float bottom = (float)(y1 > gDisplay.height - 1 ? gDisplay.height - 1 : y1);
  gView.clipLeft = left, gView.clipTop = top, gView.clipRight = right, gView.clipBottom = bottom;
  // The corners are inclusive, hence the + 1: 0 to 639 gives a half width of 320 and a centre at
  // 320.
  gView.halfWidth = (right - left + 1.0f) / 2.0f;
  gView.halfHeight = (bottom - top + 1.0f) / 2.0f;
  gView.centreX = left + gView.halfWidth;
  gView.centreY = top + gView.halfHeight;
  gView.tanHalfFov = std::tan(fieldOfView / 2.0f);
  return 0;
}

const ViewProjection* rnGetViewProjection() { return &gView; }

static void unpackColor(uint32_t color, float* out) {
  for (int i = 0; i < 3; i++) out[i] = (float)(color >> (8 * i) & 0xFF) / 255.0f;
}

void rnSetSunLight(const int32_t direction[3], uint32_t color) {
  for (int i = 0; i < 3; i++) {
    gLight.sunDirection[i] = direction[i];
    gLight.sunVector[i] = (float)direction[i] / 16384.0f;
  }
  unpackColor(color, gLight.lightColor);
}

void rnSetSunGlare(int32_t on, uint32_t color) {
  gLight.glareOn = on;
  unpackColor(color, gLight.glareColor);
  gLight.glareColor[3] = 0.0f;
}

// Keeping the inverse square lets rnFogFactor work from squared distances without a root; at half
// the fog distance it gives 0.25. The distance must not be 0.
void rnSetFogDistance(float distance) { gLight.fogScale = 1.0f / (distance * distance); }

float rnFogFactor(float squaredDistance) {
  if (!gLight.fogActive || !gLight.viewFog) return 0.0f;
  float fog = squaredDistance * gLight.fogScale;
  return fog < 1.0f ? fog : 1.0f;
}

void rnSetFogColor(uint32_t color) {
  gLight.fogColor = color;
  // Red and blue change places: 0x00112233 is sent as 0x00332211.
  rnSetRenderState(RN_RS_FOGCOLOR, (color & 0xFF) << 16 | (color & 0xFF00) | (color >> 16 & 0xFF));
}

void rnSetViewFog(int32_t on) { gLight.viewFog = on; }
void rnSetFogActive(int32_t on) { gLight.fogActive = on; }
const LightFog* rnGetLightFog() { return &gLight; }
void rnResetLightFog() { gLight = kStartLightFog; }
