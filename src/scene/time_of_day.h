// The arena clock and the daylight it gives: brightness, the sun, the light,
// sky, fog and ambient colours, and the standard objects of the sky (the
// earth bands, sky, sun, stars and clouds) and the ground cover.
#pragma once
#include "scene/transform.h"

#include <cstdint>

struct SceneNode;

struct TimeOfDay {
  int16_t hour, minute;
  int32_t minuteOfDay;
  int32_t ticks;  // sixtieths of a second added since the clock was set
  int16_t second, sixtieths;
};
extern TimeOfDay gTimeOfDay;
extern int16_t gTimeScale;

enum {
  TD_DAY_BRIGHTNESS = 255,
  TD_NIGHT_BRIGHTNESS = 32,
  TD_CLOUD_SLOTS = 16,
  TD_COVER_SLOTS = 50,
  TD_COVER_TEMPLATES = 16,
};

// The sky state, recomputed every frame.
struct SkyState {
  int16_t brightness;
  ShortVector sun;
  int32_t sunLevel;
  uint32_t lightColor, glowColor, skyColor, fogColor, ambientColor;
  uint16_t skyPixel, ambientPixel;
  int32_t lowerCloud, upperCloud, fogRange, cloudsEnabled, cloudsDrawn;
  int32_t groundCover, skyType;
  int32_t coverPhase, coverCellX, coverCellZ;
};
extern SkyState gSky;

// Standard objects found by vwFindStandardObjects (null when missing).
struct StandardObjects {
  SceneNode* earth;
  SceneNode* sky;
  SceneNode* sun;
  SceneNode* stars;
  SceneNode* clouds[TD_CLOUD_SLOTS];
  WorldVector cloudBase[TD_CLOUD_SLOTS];
  SceneNode* cover[TD_COVER_SLOTS];
  SceneNode* templates[TD_COVER_TEMPLATES][4];
};
extern StandardObjects gStandard;

void vwSetClock(int32_t hour, int32_t minute, int32_t second);
// One 50 ms tick: 3 x the time scale sixtieths of a second.
void vwAdvanceClock();
void vwSetTimeScale(int32_t scale);
// Seconds of the day.
inline int32_t vwSecondOfDay() { return gTimeOfDay.minuteOfDay * 60 + gTimeOfDay.second; }
// The brightness of a second of the day: 255 by day, 32 by night, ramps at dawn and dusk.
int32_t vwBrightnessAt(int32_t second);

// 1, or 0 when EARTH, SKY or SUN is missing.
int vwFindStandardObjects();
void vwForgetStandardObjects();
// Returns flags & 0x20; sets the cloud levels, fog range and clouds switch.
int32_t vwSetSkyFlags(int32_t flags);
// The main camera's detail level and the bands and sky parts shown.
void vwSetSkyDetail(int32_t showSkyParts, int32_t type);
void vwEnableGroundCover(int32_t on);
void vwUpdateSun();
void vwUpdateSkyColors();
void vwUpdateGroundCover();
// The lit colour of the earth band of the current brightness.
uint32_t vwHorizonColor();
