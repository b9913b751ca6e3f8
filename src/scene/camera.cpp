/*
 * Creates cameras and keeps their derived fields in step with their settings: focal length and fov
 * with the angle, threshold with the detail, matrix with the angles. A field written directly
 * leaves the values derived from it stale. Freeing a camera frees its port too.
 */
#include "scene/camera.h"

#include "render/render_port.h"
#include "core/alloc.h"
#include "core/matab.h"

#include <cstring>

// For 640 pixels and 90 degrees the half angle's tangent is 65,536 (1.0), so the focal length is
// 320, the half width, which is also the lower bound.
int32_t obFocalLength(int32_t fov, int32_t width) {
  int32_t half = width >= 32 ? width / 2 : 16;
  int32_t t = maTan(fov / 2);
  if (t <= 0) return CAM_MAX_FOCAL;
  int64_t focal = (int64_t)half * 65536 / t;
  if (focal < half) focal = half;
  if (focal > CAM_MAX_FOCAL) focal = CAM_MAX_FOCAL;
  return (int32_t)focal;
}

// The detail must stay below 300 for the result to fit a signed 16-bit field; 60 gives 6553.
static void setThreshold(Camera* c) { c->threshold = (int16_t)(c->detail * 65536 / 600); }

Camera* obNewCamera(int32_t width, int32_t detail) {
  Camera* c = (Camera*)utAlloc(sizeof(Camera));
  if (!c) return nullptr;
  memset(c, 0, sizeof *c);
  c->width = (int16_t)width;
  c->detail = (int16_t)detail;
  c->focal = obFocalLength(2 * CAM_START_HALF_FOV, width);
  c->fov = 1.1865342f;
  setThreshold(c);
  const AngleTriple zero = {0, 0, 0};
  obSetCameraAngles(c, &zero);
  return c;
}

void obFreeCamera(Camera* camera) {
  if (!camera) return;
  rnFreePort(camera->port);
  utFree(camera);
}

void obSetCameraDetail(Camera* camera, int32_t detail) {
  camera->detail = (int16_t)detail;
  setThreshold(camera);
}

void obSetCameraFov(Camera* camera, int32_t angle) {
  if (angle < CAM_MIN_FOV) angle = CAM_MIN_FOV;
  if (angle > CAM_MAX_FOV) angle = CAM_MAX_FOV;
  camera->focal = obFocalLength(angle, camera->width);
  setThreshold(camera);
  camera->fov = (float)angle * 3.1415927f / 32768.0f;
}

void obSetCameraPosition(Camera* camera, const WorldVector* position) { camera->position = *position; }

void obMoveCameraBy(Camera* camera, const WorldVector* v) {
  camera->position.x += v->x;
  camera->position.y += v->y;
  camera->position.z += v->z;
}

void obSetCameraAngles(Camera* camera, const AngleTriple* angles) {
  camera->angles = *angles;
  int16_t m[9];
  obAnglesToMatrix(m, angles);
  for (int r = 0; r < 3; r++)
    for (int k = 0; k < 3; k++) camera->matrix[3 * r + k] = m[3 * k + r];
}

void obTurnCamera(Camera* camera, int32_t heading, int32_t pitch) {
  int16_t out[9];
  if (heading) {
    int16_t s = (int16_t)maSin(heading), c = (int16_t)maCos(heading);
    const int16_t Y[9] = {c, 0, (int16_t)-s, 0, 0x4000, 0, s, 0, c};
    // Multiplying the turn on the left makes it act about the camera's own axis; out is separate
    // because the matrix is still being read.
    maMulMatrix3(Y, camera->matrix, out);
    memcpy(camera->matrix, out, sizeof out);
    // Rolled past a quarter turn the camera is upside down, so the stored heading runs the other
    // way.
    camera->angles.heading = (int16_t)(camera->angles.heading + (maCos(camera->angles.roll) < 0 ? -heading : heading));
  }
  if (pitch) {
    int16_t s = (int16_t)maSin(pitch), c = (int16_t)maCos(pitch);
    const int16_t X[9] = {0x4000, 0, 0, 0, c, (int16_t)-s, 0, s, c};
    maMulMatrix3(X, camera->matrix, out);
    memcpy(camera->matrix, out, sizeof out);
    // With a roll sine of 0x4000 (on its side) the whole pitch goes into the heading, with no roll
    // none.
    camera->angles.heading = (int16_t)(camera->angles.heading + ((pitch * maSin(camera->angles.roll)) >> 14));
  }
}
