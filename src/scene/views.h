// The three views: each a render port, a camera and a controller that moves
// the camera every frame (fixed, chase, follow, look-at, track). View 0 is
// the main 3D view, view 1 shows single objects in panels, view 2 is drawn
// when it has a port. Also the per-frame update of the scene and the
// drawing order of one view.
#pragma once
#include "scene/camera.h"
#include "scene/model.h"

#include <cstdint>

struct RenderPort;

enum {
  VW_VIEWS = 3,
  VW_START_FOV = 10920,          // 60 degrees
  VW_JUMP_DISTANCE = 1267200,    // x plus z distance beyond which the tiles are refreshed
  VW_MIN_CAMERA_HEIGHT = 1200,   // a chase camera over terrain stays above this
  VW_PANEL_DISTANCE = 2400,      // distance of view 1's single object
};

struct ViewRecord;
typedef void (*ViewController)(ViewRecord* view);

struct ViewRecord {
  RenderPort* port;
  Camera* camera;
  SceneNode* target;
  SceneNode* anchor;
  WorldVector offset;
  AngleTriple angles;
  int16_t pitchRate, headingRate;
  WorldVector smoothed;
  int16_t followAngle;
  int16_t shownPitch, shownHeading;
  ViewController controller;
  int32_t fov;
};

extern ViewRecord gViews[VW_VIEWS];

// The effects drawn as sprites with a view (particles, then trackers) stand
// on a floor above the scene: the scene's imports draw them.
// The world's layers at the camera: the tiles' ground and their objects,
// the one across the cloud deck from the camera first, then the stars; and
// the sky's pixel for the frame.
void vwDrawWorldLayers(Camera* c);
extern int32_t gSceneRandom1, gSceneRandom2;

// Loads and places STDOBJ, sets up the terrain tiles and the views'
// cameras (as wide as the display): 1, or 0 when STDOBJ or the tiles fail.
// The first argument is not used (the cameras start at detail 4).
int vwInitScene(int32_t detail, int32_t rings);
void vwFreeScene();
// Replaces the view's render port (none when width < 1): 1, or 0 for a view
// outside 0..2, a view without a camera or a port that cannot be made.
int rnNewPort(int32_t view, int32_t pitch, int32_t x, int32_t y, int32_t width, int32_t height);
int vwAttachViewport(int32_t view, RenderPort* port);

int vwSetFixedCamera(int32_t view, SceneNode* node, const WorldVector* offset, const AngleTriple* angles);
int vwSetChaseCamera(int32_t view, SceneNode* node, const WorldVector* offset, const AngleTriple* angles);
int vwSetFollowCamera(int32_t view, SceneNode* target, SceneNode* anchor, const WorldVector* offset);
int vwSetLookAtCamera(int32_t view, SceneNode* target, SceneNode* anchor, int32_t distance);
int vwSetTrackCamera(int32_t view, SceneNode* anchor, SceneNode* target, const WorldVector* offset);
// Stores the fov (applied when the view has a port), kept to 2..90 degrees by the camera.
void vwSetViewFov(int32_t view, int32_t fov);
void vwSetViewAngles(int32_t view, int32_t heading, int32_t pitch);
void vwSetViewTurnRates(int32_t view, int32_t headingRate, int32_t pitchRate);

// A node about to be freed stops being any view's target or anchor.
void vwForgetNode(const SceneNode* node);
Camera* vwGetCamera(int32_t view);
RenderPort* vwGetViewport(int32_t view);
uint32_t vwGetViewFlags(int32_t view);
uint32_t vwSwapViewFlags(int32_t view, uint32_t flags);
void vwSetViewFlag(int32_t view, uint32_t bits, int32_t on);
int vwGetViewportRect(int32_t view, int32_t* y, int32_t* x, int32_t* width, int32_t* height);

// A vector, or a point relative to the view's camera, in camera coordinates
// (x right, y up, z ahead); 0, or -1 without a camera.
int vwViewToCamera(int32_t view, WorldVector* out, const WorldVector* vector);
int vwWorldToCamera(int32_t view, WorldVector* out, const WorldVector* point);
uint32_t vwGetSkyColor();   // the sky glow colour, packed 0x00BBGGRR
uint16_t vwGetSkyPixel();
// The map layer of objects and the sun at the camera, then (unless keep) a
// fill in colour 7 and camera flag 0x2 cleared (0x4 when keep is set).
void vwDrawMapView(int32_t view, int32_t keep);

// Per frame: scene random words, sky, controllers, height limit, tiles, sun, ground cover, ramps.
void vwFrameUpdate();
// After a view jump: the fuller sequence, clouds moved with the camera.
void vwUpdateViews();
// Draws one view (nothing without a port).
void vwRenderView(int32_t view);
// Fills the view's port with the sky colour.
void vwClearViewport(int32_t view);
