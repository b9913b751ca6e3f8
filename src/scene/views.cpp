/*
 * Keeps the view records in gViews and moves and draws their cameras. A vwSet...Camera call stores
 * nodes, offset and angles, picks a controller and runs it once. vwFrameUpdate then runs the
 * controllers of views 0 and 1 each frame, before the height limit and the tiles, which both
 * depend on where view 0's camera ended up. vwRenderView draws a view from its camera and port.
 * vwInitScene has to come first, since most calls do nothing for a view without a camera. Angles
 * are 16-bit with 65536 to the circle, and matrix parts count 16384 as 1.
 */
#include "scene/views.h"

#include "render/color.h"
#include "render/display_state.h"
#include "render/render_port.h"
#include "render/screen_rect.h"
#include "scene/shape.h"
#include "render/texture.h"
#include "render/view_light.h"
#include "render/cockpit.h"
#include "scene/archives.h"
#include "scene/draw_2d.h"
#include "scene/draw_object.h"
#include "scene/height.h"
#include "scene/nodes.h"
#include "scene/place.h"
#include "scene/scene.h"
#include "scene/scene_imports.h"
#include "scene/terrain_map.h"
#include "scene/terrain_tiles.h"
#include "scene/time_of_day.h"
#include "core/matab.h"
#include "core/pack.h"
#include "core/session_flags.h"
#include "core/steplog.h"

#include <cstdlib>
#include <cstring>

ViewRecord gViews[VW_VIEWS];
int32_t gSceneRandom1, gSceneRandom2;

namespace {

// The state starts at 1, so the sequence of random words is the same in every run.
struct SceneRandom {
  uint32_t state = 1;
};
SceneRandom gRandom;

bool isView(int32_t view) { return view >= 0 && view < VW_VIEWS; }
// The gate of most calls below: null for a view number outside 0..2 and for a view whose camera
// was not made or has been freed.
ViewRecord* viewOf(int32_t view) { return isView(view) && gViews[view].camera ? &gViews[view] : nullptr; }

// Leaves the camera where it is; the controller of a new view and of one whose port was taken
// away.
void noCameraStep(ViewRecord*) {}

// Takes two generator steps a call and keeps the second as the state. The signed shift drops the
// weak low 8 bits and leaves words of -8388608..8388607; the first call, from state 1, makes x1
// 1103527590 and gSceneRandom1 4310654.
void stepRandom() {
  uint32_t x1 = gRandom.state * 1103515245u + 12345u;
  uint32_t x2 = x1 * 1103515245u + 12345u;
  gRandom.state = x2;
  gSceneRandom1 = (int32_t)x1 >> 8;
  gSceneRandom2 = (int32_t)x2 >> 8;
}

// Null for a null node or one without an orientation record; the controllers then treat the node
// as unturned. The result points into the node's own record.
const AngleTriple* anglesOf(const SceneNode* n) {
  const OrientationRecord* o = n ? obOrientation(n) : nullptr;
  return o ? &o->angles : nullptr;
}

// Halves a vector until every part fits 16 bits.
void fit16(WorldVector* v) {
  while (v->x != (int16_t)v->x || v->y != (int16_t)v->y || v->z != (int16_t)v->z) v->x >>= 1, v->y >>= 1, v->z >>= 1;
}

// Points the camera at a point: angles (0, pitch, heading) of the vector.
void aimAt(Camera* c, const WorldVector* point) {
  // Only the direction counts here, so fit16 may halve all three parts together: (40000, 0, 20000)
  // becomes (20000, 0, 10000) with the same angles.
  WorldVector v = {point->x - c->position.x, point->y - c->position.y, point->z - c->position.z};
  fit16(&v);
  AngleTriple a;
  obAnglesFromVector(&a, &v);
  obSetCameraAngles(c, &a);
}

// Rigidly attached camera: it takes the node's angles, turns further by the view's own angles, and
// stands at the offset rotated into the world by the node's angles. The view's angles do not move
// the position. Without a target the camera stays as it was.
void fixedStep(ViewRecord* v) {
  Camera* c = v->camera;
  SceneNode* n = v->target;
  if (!n) return;
  const AngleTriple* a = anglesOf(n);
  const AngleTriple zero = {0, 0, 0};
  obSetCameraAngles(c, a ? a : &zero);
  if (v->angles.heading || v->angles.pitch) obTurnCamera(c, v->angles.heading, v->angles.pitch);
  WorldVector offset = v->offset;
  if (a) obToWorld(&offset, &offset, a);
  WorldVector p = {n->position.x + offset.x, n->position.y + offset.y, n->position.z + offset.z};
  obSetCameraPosition(c, &p);
}

// Here smoothed holds the node's position of the previous step. The camera takes over the node's
// whole horizontal movement and half its vertical one, then closes 1/32 of the gap to the ideal
// place, so a gap of 320 shrinks by 10.
void chaseStep(ViewRecord* v) {
  Camera* c = v->camera;
  SceneNode* n = v->target;
  if (!n) return;
  v->angles.pitch = (int16_t)(v->angles.pitch + v->pitchRate);
  v->angles.heading = (int16_t)(v->angles.heading + v->headingRate);
  const AngleTriple* na = anglesOf(n);
  // The node's heading is added but its pitch and roll are not, so the camera's place does not
  // swing when the node banks.
  AngleTriple a = {0, v->angles.pitch, (int16_t)(v->angles.heading + (na ? na->heading : 0))};
  WorldVector R = v->offset;
  obToWorld(&R, &R, &a);
  int32_t dx = n->position.x - v->smoothed.x, dz = n->position.z - v->smoothed.z;
  // The shift rounds down: a gap of 1 to 31 adds nothing, while a gap of -1 still moves the camera
  // by -1.
  c->position.x += dx + ((R.x + n->position.x - c->position.x) >> 5);
  c->position.y += ((n->position.y - v->smoothed.y) >> 1) + ((R.y + n->position.y - c->position.y) >> 5);
  c->position.z += dz + ((R.z + n->position.z - c->position.z) >> 5);
  v->smoothed = n->position;
  if (trHasMaps() && c->position.y < VW_MIN_CAMERA_HEIGHT) c->position.y = VW_MIN_CAMERA_HEIGHT;
  // Aims an eighth of the radius above the node's position, after the height clamp, so the angles
  // fit the final camera place.
  WorldVector aim = {n->position.x, n->position.y + n->radius / 8, n->position.z};
  aimAt(c, &aim);
}

// Here smoothed holds the offset already rotated into the world, not a position. A quarter of the
// difference is made up each step, so the camera lags when the anchor turns but not when it merely
// moves.
void followStep(ViewRecord* v) {
  Camera* c = v->camera;
  SceneNode* anchor = v->anchor;
  if (!anchor) return;
  const AngleTriple* aa = anglesOf(anchor);
  AngleTriple A = aa ? *aa : AngleTriple{0, 0, 0};
  WorldVector R = v->offset;
  obToWorld(&R, &R, &A);
  v->smoothed.x += (R.x - v->smoothed.x) >> 2;
  v->smoothed.y += (R.y - v->smoothed.y) >> 2;
  v->smoothed.z += (R.z - v->smoothed.z) >> 2;
  WorldVector p = {anchor->position.x + v->smoothed.x, anchor->position.y + v->smoothed.y,
                   anchor->position.z + v->smoothed.z};
  obSetCameraPosition(c, &p);
  // The roll follows the anchor at half the difference each step; pitch and heading are taken over
  // at once.
  v->followAngle = (int16_t)(v->followAngle + ((A.roll - v->followAngle) >> 1));
  AngleTriple shown = {v->followAngle, A.pitch, A.heading};
  obSetCameraAngles(c, &shown);
  int32_t pitch = v->angles.pitch, heading = v->angles.heading;
  // With a target, the stored angles are replaced by its direction relative to the anchor's pitch
  // and heading, so earlier values from vwSetViewAngles are lost.
  if (v->target) {
    WorldVector d = {v->target->position.x - p.x, v->target->position.y - p.y, v->target->position.z - p.z};
    fit16(&d);
    AngleTriple t;
    obAnglesFromVector(&t, &d);
    heading = (int16_t)(t.heading - A.heading), pitch = (int16_t)(t.pitch - A.pitch);
  }
  // A turn rate lets go of the target: the view goes on turning from the direction it had and no
  // longer follows the node. Heading rates are subtracted, pitch rates added.
  if (v->headingRate) heading -= v->headingRate, v->target = nullptr;
  if (v->pitchRate) pitch += v->pitchRate, v->target = nullptr;
  // Keeps the pitch within -20..80 degrees at 182 units a degree.
  pitch = pitch < -3640 ? -3640 : pitch > 14560 ? 14560 : pitch;
  v->angles.pitch = (int16_t)pitch, v->angles.heading = (int16_t)heading;
  // Only a quarter of the angle is shown: a heading of 8192, 45 degrees, turns the camera by 2048,
  // 11.25 degrees.
  v->shownPitch = (int16_t)(pitch >> 2), v->shownHeading = (int16_t)(heading >> 2);
  obTurnCamera(c, v->shownHeading, v->shownPitch);
}

// Puts the camera behind the anchor on the line from the target, so that the anchor stands in
// front of the target. With the target straight ahead in z and a distance of 500, the camera is at
// the anchor's z minus 500.
void lookAtStep(ViewRecord* v) {
  Camera* c = v->camera;
  if (!v->target || !v->anchor) return;
  WorldVector d = {v->target->position.x - v->anchor->position.x, v->target->position.y - v->anchor->position.y,
                   v->target->position.z - v->anchor->position.z};
  fit16(&d);
  AngleTriple a;
  obAnglesFromVector(&a, &d);
  WorldVector back = {0, 0, -v->offset.z};
  obToWorld(&back, &back, &a);
  WorldVector p = {v->anchor->position.x + back.x, v->anchor->position.y + back.y, v->anchor->position.z + back.z};
  obSetCameraPosition(c, &p);
  // Added after the position is settled, so the view's angles turn the camera without moving it
  // off the line.
  a.heading = (int16_t)(a.heading + v->angles.heading), a.pitch = (int16_t)(a.pitch + v->angles.pitch);
  obSetCameraAngles(c, &a);
}

// Unlike lookAtStep, the view's angles are added before the offset is rotated, so turning swings
// the camera round the anchor while it keeps aiming at the target.
void trackStep(ViewRecord* v) {
  Camera* c = v->camera;
  if (!v->target || !v->anchor) return;
  v->angles.pitch = (int16_t)(v->angles.pitch + v->pitchRate);
  v->angles.heading = (int16_t)(v->angles.heading + v->headingRate);
  WorldVector d = {v->target->position.x - v->anchor->position.x, v->target->position.y - v->anchor->position.y,
                   v->target->position.z - v->anchor->position.z};
  fit16(&d);
  AngleTriple a;
  obAnglesFromVector(&a, &d);
  a.pitch = (int16_t)(a.pitch + v->angles.pitch), a.heading = (int16_t)(a.heading + v->angles.heading);
  WorldVector o = v->offset;
  obToWorld(&o, &o, &a);
  WorldVector p = {v->anchor->position.x + o.x, v->anchor->position.y + o.y, v->anchor->position.z + o.z};
  // The camera may not sink below the anchor's height plus the offset's y, however the pitch tilts
  // the offset.
  if (p.y < v->anchor->position.y + v->offset.y) p.y = v->anchor->position.y + v->offset.y;
  obSetCameraPosition(c, &p);
  aimAt(c, &v->target->position);
}

// Re-centres the tiles on view 0's camera; a jump refreshes them.
void recentre() {
  // Always view 0's camera, even when the caller has just set another view, because the tiles are
  // centred on the main view.
  Camera* c = gViews[0].camera;
  if (!c) return;
  WorldVector before = {0, 0, 0};
  trGetCenter(&before);
  trCenterOn(&c->position);
  // Summed in 64 bits, since the difference of two 32-bit coordinates can overflow. The old centre
  // must be read before trCenterOn replaces it.
  int64_t moved = std::llabs((int64_t)c->position.x - before.x) + std::llabs((int64_t)c->position.z - before.z);
  if (moved > VW_JUMP_DISTANCE) trRefreshTiles();
}

// Keeps view 0's camera at least 120 units, one foot, above the ground; skipped without height
// maps or where the ground has no height.
void heightLimit() {
  Camera* c = gViews[0].camera;
  if (!c || !trHasMaps()) return;
  int32_t ground = obGroundHeight(&c->position);
  if (ground != OB_NO_HEIGHT && c->position.y < ground + 120) c->position.y = ground + 120;
}

void setProjection(const RenderPort* port, float fov) { rnSetViewport(port->x0, port->y0, port->x1, port->y1, fov); }

void fillPort(const RenderPort* port, uint32_t color) {
  // Right and bottom are passed one further than the port's x1 and y1: a port ending at x 639
  // gives a rectangle ending at 640.
  const RnRect rect = {port->x0, port->y0, port->x1 + 1, port->y1 + 1};
  rnFillRect(&rect, color);
}

}  // namespace

int vwInitScene(int32_t, int32_t rings) {
  if (ssLogStep("vwInitScene")) return 0;
  // The 2D client has no model archive of its own: the current one holds STDOBJ.
  PackFile* models = obGetModelArchive() ? obGetModelArchive() : pkGetMain();
  // When TERR is already in the scene, STDOBJ is not loaded a second time.
  if (!obFindNode("TERR") && !obLoadAndPlaceFrom(models, obGetTextureArchive(), "STDOBJ")) return 0;
  if (!trLoadTiles(100, rings)) return 0;
  int32_t width = gDisplay.width > 0 ? gDisplay.width : 640;
  for (int32_t i = 0; i < VW_VIEWS; i++) {
    ViewRecord& v = gViews[i];
    v.controller = noCameraStep;
    v.fov = VW_START_FOV;
    // An existing camera is kept, though its controller and fov were just reset. If none can be
    // made, viewOf treats the view as absent.
    if (!v.camera) {
      v.camera = obNewCamera(width, 4);
      if (v.camera) v.camera->viewIndex = i;
    }
  }
  gSky.ambientPixel = coGetPixel(13);
  vwFindStandardObjects();
  return 1;
}

void vwFreeScene() {
  ssLogStep("vwFreeScene");
  trFreeTiles();
  for (ViewRecord& v : gViews) {
    // The port is handed to the camera before obFreeCamera; rnFreePort is called directly only for
    // a view without a camera.
    if (v.camera) v.camera->port = v.port;
    else rnFreePort(v.port);
    obFreeCamera(v.camera);
    v = ViewRecord{};
  }
  vwForgetStandardObjects();
}

int rnNewPort(int32_t view, int32_t pitch, int32_t x, int32_t y, int32_t width, int32_t height) {
  if (ssLogStep("rnNewPort")) return 0;
  ViewRecord* v = viewOf(view);
  if (!v) return 0;
  rnFreePort(v->port);
  // Both pointers are cleared before the new port is made, so a failure leaves the view without a
  // port instead of with a freed one.
  v->port = nullptr;
  v->camera->port = nullptr;
  if (width < 1) {
    v->controller = noCameraStep;
    return 1;
  }
  RenderPort* port = rnAllocPort(RN_PORT_SPAN_CAPACITY, pitch, x, y, width, height);
  if (!port) return 0;
  vwAttachViewport(view, port);
  v->camera->width = (int16_t)width;
  // Applies the stored fov now that port and width are in place; vwSetViewFov only stores it while
  // there is no port.
  obSetCameraFov(v->camera, v->fov);
  // A new port of the 2D display starts black on the screen.
  if (!gDisplayInactive) rnFlushPort(port, 0);
  return 1;
}

// Sets the port in the view and its camera together. A port already there is not freed, which is
// why rnNewPort does that first.
int vwAttachViewport(int32_t view, RenderPort* port) {
  ViewRecord* v = viewOf(view);
  if (!v) return 0;
  v->port = port;
  v->camera->port = port;
  return 1;
}

// A null node is accepted and leaves the camera still; a null offset or null angles count as zero.
int vwSetFixedCamera(int32_t view, SceneNode* node, const WorldVector* offset, const AngleTriple* angles) {
  ViewRecord* v = viewOf(view);
  if (!v) return 0;
  v->target = node;
  v->anchor = nullptr;
  v->offset = offset ? *offset : WorldVector{0, 0, 0};
  v->angles = angles ? *angles : AngleTriple{0, 0, 0};
  v->controller = fixedStep;
  fixedStep(v);
  recentre();
  return 1;
}

int vwSetChaseCamera(int32_t view, SceneNode* node, const WorldVector* offset, const AngleTriple* angles) {
  ViewRecord* v = viewOf(view);
  if (!v || !node || !offset || !angles) return 0;
  // The starting place is chosen only for a new node or when coming from another controller;
  // repeating the call for the same node lets the camera glide on from where it is.
  if (node != v->target || v->controller != chaseStep) {
    v->smoothed = WorldVector{node->position.x, node->position.y + offset->y, node->position.z};
    const AngleTriple* na = anglesOf(node);
    // The low byte as a signed number, -128..127, times 64 gives -8192..8128: up to 45 degrees to
    // either side of the node's heading.
    int32_t h = (int32_t)(int8_t)(gSceneRandom2 & 0xFF) * 64 + (na ? na->heading : 0);
    int32_t s = maSin(h), co = maCos(h);
    // Starts four times as far out as the offset. At h 0 the cosine is 16384, so an offset z of
    // 1000 puts the camera 4000 from the node.
    v->camera->position.x = node->position.x + 4 * ((offset->x * co + offset->z * s) >> 14);
    v->camera->position.z = node->position.z + 4 * ((offset->z * co - offset->x * s) >> 14);
    v->camera->position.y = node->position.y + offset->y;
  }
  v->target = node;
  v->anchor = nullptr;
  v->offset = *offset;
  v->angles.pitch = angles->pitch;
  // Measured from half a circle: a heading of 0 becomes 0x8000, so a positive offset z lies behind
  // the node.
  v->angles.heading = (int16_t)(0x8000 - angles->heading);
  v->pitchRate = v->headingRate = 0;
  v->controller = chaseStep;
  chaseStep(v);
  recentre();
  return 1;
}

// The anchor carries the camera and must exist; the target may be null, and the view then keeps to
// the anchor's direction plus its own angles.
int vwSetFollowCamera(int32_t view, SceneNode* target, SceneNode* anchor, const WorldVector* offset) {
  ViewRecord* v = viewOf(view);
  if (!v || !anchor || !offset) return 0;
  // Starts the eased roll and offset at their final values so the view does not swing in. When
  // already following, the old values stay and ease over to the new anchor.
  if (v->controller != followStep) {
    if (const AngleTriple* a = anglesOf(anchor)) {
      v->followAngle = a->roll;
      v->smoothed = *offset;
      obToWorld(&v->smoothed, &v->smoothed, a);
    } else {
      v->smoothed = *offset;
    }
  }
  v->target = target, v->anchor = anchor, v->offset = *offset;
  v->angles = AngleTriple{0, 0, 0};
  v->pitchRate = v->headingRate = 0;
  obSetCameraPosition(v->camera, &anchor->position);
  v->controller = followStep;
  followStep(v);
  recentre();
  return 1;
}

int vwSetLookAtCamera(int32_t view, SceneNode* target, SceneNode* anchor, int32_t distance) {
  ViewRecord* v = viewOf(view);
  if (!v || !target || !anchor) return 0;
  // The distance is kept in offset.z; lookAtStep negates it to step back from the anchor.
  v->target = target, v->anchor = anchor, v->offset = WorldVector{0, 0, distance};
  v->angles = AngleTriple{0, 0, 0};
  v->pitchRate = v->headingRate = 0;
  v->controller = lookAtStep;
  lookAtStep(v);
  recentre();
  return 1;
}

// Takes the anchor before the target, the reverse of the follow and look-at calls; both are node
// pointers, so the compiler does not notice a swap.
int vwSetTrackCamera(int32_t view, SceneNode* anchor, SceneNode* target, const WorldVector* offset) {
  ViewRecord* v = viewOf(view);
  if (!v || !target || !anchor || !offset) return 0;
  v->target = target, v->anchor = anchor, v->offset = *offset;
  v->angles = AngleTriple{0, 0, 0};
  v->pitchRate = v->headingRate = 0;
  v->controller = trackStep;
  trackStep(v);
  recentre();
  return 1;
}

void vwSetViewFov(int32_t view, int32_t fov) {
  ssLogStep("vwSetViewFov");
  ViewRecord* v = viewOf(view);
  if (!v) return;
  v->fov = fov;
  if (v->port) obSetCameraFov(v->camera, fov);
}

// How the angles act depends on the controller: fixed and look-at only turn the camera, chase and
// track swing it round the node. The next chase, follow, look-at or track setup overwrites them.
void vwSetViewAngles(int32_t view, int32_t heading, int32_t pitch) {
  if (ViewRecord* v = viewOf(view)) v->angles.heading = (int16_t)heading, v->angles.pitch = (int16_t)pitch;
}

// Rates are added at each controller step until changed. Chase, follow and track use them; fixed
// and look-at ignore them.
void vwSetViewTurnRates(int32_t view, int32_t headingRate, int32_t pitchRate) {
  if (ViewRecord* v = viewOf(view)) v->headingRate = (int16_t)headingRate, v->pitchRate = (int16_t)pitchRate;
}

Camera* vwGetCamera(int32_t view) { return isView(view) ? gViews[view].camera : nullptr; }
RenderPort* vwGetViewport(int32_t view) { return isView(view) ? gViews[view].port : nullptr; }
uint32_t vwGetViewFlags(int32_t view) { return viewOf(view) ? gViews[view].camera->flags : 0; }

// Returns the old flags so that a caller can put them back; 0 can also mean that the view has no
// camera.
uint32_t vwSwapViewFlags(int32_t view, uint32_t flags) {
  ssLogStep("vwSwapViewFlags");
  ViewRecord* v = viewOf(view);
  if (!v) return 0;
  uint32_t previous = v->camera->flags;
  v->camera->flags = flags;
  return previous;
}

// The views hold plain node pointers that the controllers read every frame, so this must run
// before the node is freed. The controller stays set; its step returns early or, for follow
// without a target, goes on with the anchor.
void vwForgetNode(const SceneNode* node) {
  if (!node) return;
  for (ViewRecord& v : gViews) {
    if (v.target == node) v.target = nullptr;
    if (v.anchor == node) v.anchor = nullptr;
  }
}

void vwSetViewFlag(int32_t view, uint32_t bits, int32_t on) {
  if (ViewRecord* v = viewOf(view)) v->camera->flags = on ? v->camera->flags | bits : v->camera->flags & ~bits;
}

// The outputs are y before x, and they are left untouched when 0 is returned.
int vwGetViewportRect(int32_t view, int32_t* y, int32_t* x, int32_t* width, int32_t* height) {
  const RenderPort* port = vwGetViewport(view);
  if (!port || !vwGetCamera(view)) return 0;
  *y = port->y, *x = port->x, *width = port->width, *height = port->height;
  return 1;
}

void vwFrameUpdate() {
  ssLogStep("vwFrameUpdate");
  // Runs even without a camera, so the random words change on every call.
  stepRandom();
  if (!gViews[0].camera) return;
  vwUpdateSkyColors();
  // Steps views 0 and 1 only; view 2's controller is not run here.
  for (int i = 0; i < 2; i++)
    if (gViews[i].camera && gViews[i].controller) gViews[i].controller(&gViews[i]);
  heightLimit();
  trCenterOn(&gViews[0].camera->position);
  trUpdateTiles();
  vwUpdateSun();
  vwUpdateGroundCover();
  coUpdateRamps();
}

void vwUpdateViews() {
  Camera* c = gViews[0].camera;
  if (!c) return;
  // Brings the camera to its new place first so that the right tiles are loaded. The loop below
  // then repeats the step, because chase and the height limit ask for the maps. View 0's easing
  // thus advances twice in one call.
  if (gViews[0].controller) gViews[0].controller(&gViews[0]);
  trCenterOn(&c->position);
  trRefreshTiles();
  vwUpdateSkyColors();
  for (int i = 0; i < 2; i++)
    if (gViews[i].camera && gViews[i].controller) gViews[i].controller(&gViews[i]);
  heightLimit();
  trCenterOn(&c->position);
  trUpdateTiles();
  vwUpdateSun();
  if (gTimeOfDay.minuteOfDay != 0 || gTimeOfDay.second != 0) {
    for (int32_t i = 0; i < TD_CLOUD_SLOTS; i++) {
      SceneNode* n = gStandard.clouds[i];
      if (!n) continue;
      const WorldVector& b = gStandard.cloudBase[i];
      // Moves each cloud node by whole multiples of 0x4000000 (67108864), to the multiple nearest
      // the camera: 40000000 from the base moves it one step, 20000000 none. Unsigned sums let the
      // difference wrap without undefined overflow.
      n->position.x = b.x + (int32_t)(((uint32_t)(c->position.x - b.x) + 0x2000000u) & 0xFC000000u);
      n->position.z = b.z + (int32_t)(((uint32_t)(c->position.z - b.z) + 0x2000000u) & 0xFC000000u);
    }
  }
  vwUpdateGroundCover();
  coUpdateRamps();
}

void vwRenderView(int32_t view) {
  static const char* const kNames[VW_VIEWS] = {"vwRenderView(0)", "vwRenderView(1)", "vwRenderView(2)"};
  if (!isView(view)) return;
  ssLogStep(kNames[view]);
  if (vwSpanDrawing()) {
    vwRenderViewSpans(view);
    return;
  }
  ViewRecord& v = gViews[view];
  Camera* c = v.camera;
  if (!v.port || !c) return;
  // The float matrix is rebuilt from the integer one at each draw, so a controller only has to
  // keep the integer one right.
  for (int i = 0; i < 9; i++) c->floatMatrix[i] = (float)c->matrix[i] / 16384.0f;
  setProjection(v.port, c->fov);
  v.port->flags = c->flags;
  rnUnbindTexture();
  if (c->flags & CAM_MAP_MODE) {
    rnSetViewFog(0);
    trDrawHeightMap(c);
    trDrawTerrain(c);
    if (c->flags & CAM_MAP_OBJECTS) trDrawMapLayer(c);
    mpDrawOverlay(c);
  } else {
    if (view != 0) fillPort(v.port, gSky.skyColor);
    rnSetViewFog(1);
    memcpy(c->useMatrix, c->matrix, sizeof c->useMatrix);
    // View 1 draws just its target, at a fixed distance over the filled background, with no sky or
    // terrain.
    if (view == 1) {
      if (v.target) obDrawObject(VW_PANEL_DISTANCE, c, v.target);
    } else {
      rnDrawSky(c, gStandard.sun, gSky.fogColor, gSky.glowColor);
      trDrawTerrain(c);
      vwDrawWorldLayers(c);
    }
  }
  gSceneImports.drawParticleSprites(c);
  gSceneImports.drawTrackerSprites(c);
  // Sets the viewport back to view 0's rectangle after another view was drawn, still with this
  // camera's fov.
  if (view != 0 && gViews[0].port) setProjection(gViews[0].port, c->fov);
  if (view == 0 && (c->flags & CAM_COCKPIT)) ckDrawFixedInstruments(0);
}

void vwDrawWorldLayers(Camera* c) {
  // Without a cloud node the level is 0, so a camera at or below height 0 counts as under the
  // deck.
  const int32_t level = gStandard.clouds[0] ? gStandard.clouds[0]->position.y : 0;
  if (c->position.y > level) {
    trDrawLowerLayer(level, c);
    trDrawTileObjects(level, c);
  } else {
    trDrawTileObjects(level, c);
    trDrawLowerLayer(level, c);
  }
  // The stars: with the clouds on, and (unlike the cloudless sky of the
  // fields, which would never show them) whenever the sky is dark. Drawn
  // at distance 0 so that no star is too small to list.
  if (gStandard.stars && (gSky.cloudsDrawn || gSky.brightness < 150)) {
    SceneNode* stars = gStandard.stars;
    // Moved onto the camera so that the stars never come nearer as it travels, and unhidden just
    // for this one draw.
    stars->position = c->position;
    stars->flags &= ~OB_NODE_HIDDEN;
    obDrawObject(0, c, stars);
    stars->flags |= OB_NODE_HIDDEN;
  }
  gSky.skyPixel = coRgbToPixel(gSky.skyColor);
}

void vwClearViewport(int32_t view) {
  ssLogStep("vwClearViewport");
  const RenderPort* port = vwGetViewport(view);
  if (!port) return;
  fillPort(port, gSky.skyColor);
}

int vwViewToCamera(int32_t view, WorldVector* out, const WorldVector* vector) {
  ViewRecord* v = viewOf(view);
  if (!v) return -1;
  const int16_t* m = v->camera->matrix;
  // Works on a copy, so out and vector may be the same object.
  WorldVector in = *vector;
  int32_t s = 0;
  while (in.x != (int16_t)in.x || in.y != (int16_t)in.y || in.z != (int16_t)in.z) in.x >>= 1, in.y >>= 1, in.z >>= 1, s++;
  int32_t r[3];
  // With 16-bit parts and matrix parts up to 16384, the sum stays within 1610612736 and fits 32
  // bits. The shift by s then restores the size: 100000 is halved twice to 25000 and multiplied by
  // 4 again, losing only low bits.
  for (int k = 0; k < 3; k++) r[k] = (in.x * m[3 * k] + in.y * m[3 * k + 1] + in.z * m[3 * k + 2]) >> 14;
  *out = WorldVector{(int32_t)((uint32_t)r[0] << s), (int32_t)((uint32_t)r[1] << s), (int32_t)((uint32_t)r[2] << s)};
  return 0;
}

int vwWorldToCamera(int32_t view, WorldVector* out, const WorldVector* point) {
  ViewRecord* v = viewOf(view);
  if (!v) return -1;
  WorldVector d = {point->x - v->camera->position.x, point->y - v->camera->position.y,
                   point->z - v->camera->position.z};
  return vwViewToCamera(view, out, &d);
}

uint32_t vwGetSkyColor() { return gSky.glowColor; }
uint16_t vwGetSkyPixel() { return gSky.skyPixel; }

void vwDrawMapView(int32_t view, int32_t keep) {
  ViewRecord* v = viewOf(view);
  if (!v) return;
  Camera* c = v->camera;
  trDrawMapLayer(c);
  if (SceneNode* sun = gStandard.sun) {
    // As with the stars, the node is shown only for this draw; its position stays at the camera
    // afterwards.
    sun->position = c->position;
    sun->flags &= ~OB_NODE_HIDDEN;
    obDrawObject(600000, c, sun);
    sun->flags |= OB_NODE_HIDDEN;
  }
  if (keep) {
    c->flags &= ~0x4u;
    return;
  }
  if (v->port) fillPort(v->port, coPixelToRgb(coGetPixel(7)));
  c->flags &= ~0x2u;
}
