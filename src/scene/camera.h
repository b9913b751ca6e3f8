// Cameras: a viewer bound to one render port, with a position, an angle
// triple and its 14-bit world-to-camera matrix (row 0 right, row 1 up, row
// 2 the viewing direction), a focal length in pixels and a detail level.
// The per-object fields are filled by the object drawing (draw_object.h)
// and read by the renderer.
#pragma once
#include "scene/transform.h"

#include <cstdint>

struct RenderPort;

// Camera flags.
enum : uint32_t {
  CAM_FLAT_COLORS = 0x10,      // polygons keep their base colour, no sun glint
  CAM_MAP_OBJECTS = 0x40,      // in map mode the terrain lists' objects are drawn too
  CAM_COCKPIT = 0x100,         // the cockpit overlay is drawn in this view
  CAM_MAP_MODE = 0x2000,
  CAM_MAP_GRID = 0x8000,
  CAM_MAP_REDRAW = 0x10000,
  CAM_CLIP = 0x800000,         // the object being drawn crosses the view: clip it
  CAM_MAP_FLAGS = 0x1A050,
};

enum {
  CAM_START_HALF_FOV = 6188,  // half of 68 degrees
  CAM_MIN_FOV = 364,          // 2 degrees
  CAM_MAX_FOV = 16384,        // 90 degrees
  CAM_MAX_FOCAL = 32767,
};

struct Camera {
  uint32_t flags;
  int16_t detail;
  int32_t focal;           // pixels
  int16_t threshold;       // detail x 65,536 / 600
  int16_t width;           // port width in pixels
  WorldVector position;
  AngleTriple angles;
  int16_t matrix[9];       // world to camera, 14-bit
  float floatMatrix[9];    // the same / 16384, kept by the view drawing
  float fov;               // radians
  int32_t viewIndex;
  RenderPort* port;
  // Per object, set by the object drawing.
  int16_t useMatrix[9];    // the matrix in use: the camera's, or it times the object's
  int32_t objectDistance;
  int32_t shift;           // halvings applied to relative coordinates
  int32_t sizeThreshold;   // polygons smaller than this are skipped
  WorldVector relative;    // object position - camera position (object frame when oriented)
  const int32_t* vertices; // working vertices of the node drawn
  struct SceneNode* node;  // the node drawn (the chosen level of detail)
  struct SceneNode* top;   // its top-level node (position, orientation)
};

// The focal length for a field of view (binary angle) and a port width.
int32_t obFocalLength(int32_t fov, int32_t width);
// A zero-filled camera with the width and detail level, the focal length of
// 68 degrees, angles and position 0; null when memory runs out.
Camera* obNewCamera(int32_t width, int32_t detail);
void obFreeCamera(Camera* camera);
void obSetCameraDetail(Camera* camera, int32_t detail);
// Clamps the angle to 2..90 degrees and sets focal length, threshold and fov.
void obSetCameraFov(Camera* camera, int32_t angle);
void obSetCameraPosition(Camera* camera, const WorldVector* position);
void obMoveCameraBy(Camera* camera, const WorldVector* v);
// Stores the angles and rebuilds the matrix (the transpose of the object
// matrix of the same angles).
void obSetCameraAngles(Camera* camera, const AngleTriple* angles);
// Turns the camera about its own axes: heading about its up axis, then
// pitch about its right axis; the stored angles follow approximately.
void obTurnCamera(Camera* camera, int32_t heading, int32_t pitch);
