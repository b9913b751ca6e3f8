// The cockpit: the art of each aircraft (cockpits\<NAME><digit>.VEW: a panel
// picture and an instrument list for each of 64 view sections, and the small
// images the instruments use), the instruments that show the gauge values,
// the gunsight, and the camera of the main view while the player flies.
//
// The cockpit stands below the scene and the flight code, so what it needs
// of them comes through the renderer's import table (render_imports.h).
#pragma once
#include <cstdint>

#include "render/render_imports.h"

struct RenderPort;

enum {
  CK_SECTIONS = 64,
  CK_MAX_INSTRUMENTS = 60,
  CK_GAUGES = 99,
  CK_MAX_IMAGES = 64,
  CK_PANEL_BUFFER = 64000,
  CK_RECORD_WORDS = 33,
};

// Section direction bits, and the flags of the section table.
enum {
  CK_DIR_FRONT = 1, CK_DIR_RIGHT = 2, CK_DIR_BACK = 4, CK_DIR_LEFT = 8, CK_DIR_UP = 16, CK_DIR_BOMBARDIER = 32,
  CK_SECTION_ALIAS = 0x100, CK_SECTION_AIM = 0x200,
  CK_SECTION_BOMB = 32, CK_SECTION_BOMB_AIM = 36,
};

// Camera modes of the main view.
enum {
  CK_CAMERA_COCKPIT = 0, CK_CAMERA_BOMBSIGHT_EYE = 1, CK_CAMERA_CHASE = 2, CK_CAMERA_GUN = 3,
  CK_CAMERA_FIXED = 4, CK_CAMERA_OUTSIDE = 6, CK_CAMERA_FRONT = 7,
};

// The model's eye points the cockpit asks for.
enum CkEyePoint { CK_EYE_PILOT, CK_EYE_BOMBSIGHT, CK_EYE_SEAT };

// The gauge values the instruments read (gRenderImports.gaugeValues).
int32_t* ckGaugeTable();

// ---- art file and panel ----
void ckInit();
void ckShutdown();
int32_t ckArtFileExists(const char* plane);
int32_t ckLoadArt(const char* plane);
// The name of the loaded art ("" when none).
const char* ckLoadedArt();
int32_t ckHasViewSection(int32_t section);
int32_t ckHasPanelImage();
void ckRefreshPanel();
void ckRepaint(int32_t ignored);
void ckClearView();
int32_t ckSetShade(int32_t on);
// Instrument colours dimmed (2D client blackout): level above 128.
void ckSetArtDimFlag(int32_t level);
// Run-length decoding of at most outSize bytes: the bytes written.
int32_t ckDecodeRle(uint8_t* out, int32_t outSize, const uint8_t* code, int32_t codeSize);

// ---- instruments ----
int32_t ckLoadInstruments(int32_t section);
void ckSetUpInstruments();
void ckReleaseInstruments();
void ckUpdate();
void ckDrawFixedInstruments(int32_t view);
// The 2D client after the panel was put on the screen again: every
// instrument is drawn afresh at its next update, and the boxes keep the new
// panel under them.
void ckMarkInstruments();
int32_t ckSetValueRange(int32_t* valueSource, int32_t minimum, int32_t maximum);
void ckUpdateValueRanges();
// The text a text instrument shows while gauge 16 is not 0.
void ckSetInstrumentText(const char* text);
void ckShowThirdHand();
void ckHideThirdHand();

// ---- gunsight ----
void ckSetGunsightOff(int32_t on);

// ---- views and camera ----
int32_t ckGetCameraMode();
// The cockpit zoom (the view distance, 10..100).
void ckSetZoom(int32_t zoom);
void ckSetCameraMode(int32_t mode);
void* ckSetCameraObject(void* object);
// An object about to be freed stops being the camera's (nothing is updated).
void ckForgetObject(const void* object);
void ckSetCameraOffset(const int32_t offset[3]);
void ckSetLookAngles(const int32_t angles[3]);
void ckComposeAngles(int32_t out[3], const int32_t head[3], const int32_t base[3]);
int32_t ckGetCameraPos(int32_t out[3]);
void ckSaveCameraPos();
int32_t ckSelectSection(int32_t section, int32_t look);
// The plane's view: its scene object, default look angles and eye offset,
// whether its interior is shown, the seat kind and the flight kind.
struct CkPlaneView {
  void* object;
  int32_t lookAngles[3];
  int32_t eyeOffset[3];
  int32_t interiorShown;
  int32_t atGunPosition;   // the player sits at a gun position of his own aircraft
  int32_t ridingAsGunner;  // ... of another player's aircraft
  int32_t pilotGun;        // the pilot-gun flag
};
void ckEnterPlaneView(const CkPlaneView* plane);
void ckEnterCockpitView();
void ckEnterExternalView(const CkPlaneView* plane);
void ckEnterLostPlaneView(const CkPlaneView* plane);
void ckShowPanel();
void ckHidePanel();
void ckToggleBombsight();
void ckSetBombsightEye();
void ckToggleLandingView();
int32_t ckLandingViewOn();
int32_t ckBombardierOn();
int32_t ckHasPilotEye();
int32_t ckHasBombsightEye();
void ckTrackBombAim();
// The padlock: turns the head one frame's worth toward the padlocked
// object's direction from the aircraft's nose (16-bit pitch and heading),
// never more than 45 degrees from the nose. Whoever padlocks an object calls
// it each frame.
void ckTrackPadlock(int32_t pitch, int32_t heading);
void* ckNull();
