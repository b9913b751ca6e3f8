// The projection of the current view and the light and fog settings that the
// scene engine sets once per frame or view.
#pragma once
#include <cstdint>

struct ViewProjection {
  float clipLeft, clipTop, clipRight, clipBottom;  // the 2D text clip rectangle
  float halfWidth, halfHeight;
  float centreX, centreY;
  float tanHalfFov;
};

struct LightFog {
  int32_t sunDirection[3];  // 16384 = 1.0
  float sunVector[3];
  float lightColor[3];      // r, g, b, 0..1
  int32_t glareOn;
  float glareColor[4];      // r, g, b, 0
  float fogScale;           // 1 / fog distance^2
  uint32_t fogColor;        // packed 0x00BBGGRR as given
  int32_t fogActive;        // cleared while the sky is drawn
  int32_t viewFog;          // 1 in 3D views, 0 in map views
};

constexpr float RN_MIN_LIGHT = 0.4f;  // floor of the light factor of vertices without a material

// Clip bounds of the port rectangle (inclusive corners), the text clip
// rectangle, half sizes, centre and tan(fov / 2). Returns 0.
int rnSetViewport(int32_t x0, int32_t y0, int32_t x1, int32_t y1, float fieldOfView);
const ViewProjection* rnGetViewProjection();

void rnSetSunLight(const int32_t direction[3], uint32_t color);
void rnSetSunGlare(int32_t on, uint32_t color);
void rnSetFogDistance(float distance);
// min(1, squared distance x fog scale), or 0 unless both fog switches are on.
float rnFogFactor(float squaredDistance);
// Stores the colour and sets FOGCOLOR (0x00RRGGBB).
void rnSetFogColor(uint32_t color);
void rnSetViewFog(int32_t on);
void rnSetFogActive(int32_t on);
const LightFog* rnGetLightFog();
// Back to the start-up settings (fog scale 1, both fog switches on).
void rnResetLightFog();
