// The main view's camera while the player flies: which art section is shown
// and where the eye looks (cockpit, bombardier, landing view, chase view,
// padlock), handed to the scene's camera controllers through the renderer's imports.
#include "core/clock.h"
#include "core/console.h"
#include "core/statevar.h"
#include "render/cockpit_internal.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

// For the fixed modes, view is base (the section's direction) turned by head, and eye is the
// offset from object. In chase mode view holds its own angles instead and base and head play no
// part. Changing a field has no effect on the picture until ckCameraUpdate or chaseCamera runs.
CkCamera gCkCamera;

namespace {

// Angles count 65536 to a full turn, so HEAD_LIMIT is 45 degrees and CHASE_STEP about 2 degrees.
// HEAD_STEP is the turn allowed per clock tick.
enum { CHASE_STEP = 364, HEAD_LIMIT = 8192, HEAD_STEP = 9, AIM_SECTION = CK_SECTION_BOMB_AIM };

// The 16-bit cast makes the upper half of the range negative: 0xC000 becomes -16384, which is -90
// degrees.
double radians(int32_t a) { return (int16_t)(uint16_t)a * (M_PI / 32768.0); }
int32_t angle16(double r) { return (int32_t)lround(r * 32768.0 / M_PI) & 0xFFFF; }

void copy3(int32_t* to, const int32_t* from) { memcpy(to, from, 3 * sizeof(int32_t)); }

// Direction of forward (0, 0, 1) turned by pitch (up positive) then heading
// (toward +x positive).
void turn(double pitch, double heading, double v[3]) {
  // y and z are both worked out from the old v before anything is stored. Pitch comes first, so
  // the heading then swings the already tilted direction around the vertical axis.
  double y = v[1] * cos(pitch) + v[2] * sin(pitch), z = -v[1] * sin(pitch) + v[2] * cos(pitch);
  double x = v[0] * cos(heading) + z * sin(heading);
  z = -v[0] * sin(heading) + z * cos(heading);
  v[0] = x, v[1] = y, v[2] = z;
}

// Angles {0, pitch, heading} of a direction.
void anglesOf(const double v[3], int32_t out[3]) {
  out[0] = 0;
  // Measuring against the horizontal length keeps pitch within -90 to 90 degrees; the heading
  // alone says which way round the direction points. A zero vector gives zero angles.
  out[1] = angle16(atan2(v[1], sqrt(v[0] * v[0] + v[2] * v[2])));
  out[2] = angle16(atan2(v[0], v[2]));
}

// Used on differences, this gives the shorter way round: 40000 becomes -25536.
int32_t wrap(int32_t a) { return (int16_t)(uint16_t)(a & 0xFFFF); }

void chaseCamera() {
  if (!gCkCamera.object) return;
  int32_t eye[3] = {0, 0, ckChaseDistance()};
  copy3(gCkCamera.eye, eye);
  gRenderImports.chaseCamera(0, gCkCamera.object, gCkCamera.eye, gCkCamera.view);
}

// When the import has no such point the old eye stays, so callers go on without a test.
void eyeAt(int32_t which) {
  int32_t p[3] = {0, 0, 0};
  if (gRenderImports.eyePoint(which, p)) copy3(gCkCamera.eye, p);
}

void exterior(int32_t shown) {
  if (gCkCamera.object) gRenderImports.showExterior(gCkCamera.object, shown);
}
void interior(int32_t shown) {
  gRenderImports.showInterior(shown);
}

void setBase(int32_t section) {
  gCkCamera.look = section;
  gCkCamera.base[0] = 0;
  gCkCamera.base[1] = kCkSections[section].pitch;
  // The table's heading is negated for the camera and masked back to 16 bits: 0x4000 becomes
  // 0xC000.
  gCkCamera.base[2] = (-kCkSections[section].heading) & 0xFFFF;
}

void showSection() {
  // The old instruments go before the new ones are loaded. The section is read from gCkArt, so it
  // must be set before this call.
  ckReleaseInstruments();
  ckLoadPanelImage(gCkArt.section);
  ckLoadInstruments(gCkArt.section);
  ckSetUpInstruments();
  ckRefreshPanel();
}

// Turns a toward target by at most step, and keeps it within limit of it.
int32_t follow(int32_t a, int32_t target, int32_t step) {
  int32_t d = wrap(target - a);
  // A lag beyond 45 degrees is cut to 45 degrees at once, whatever the step: from 0 toward 10000
  // the result is 1808. Smaller lags close by step, and one of 9 units or less snaps to the
  // target.
  if (d > HEAD_LIMIT) return wrap(target - HEAD_LIMIT);
  if (d < -HEAD_LIMIT) return wrap(target + HEAD_LIMIT);
  if (d > HEAD_STEP) return step >= d ? wrap(target) : wrap(a + step);
  if (d < -HEAD_STEP) return step >= -d ? wrap(target) : wrap(a - step);
  return wrap(target);
}

int32_t ticks() { return gClock.ticks50; }

}  // namespace

int32_t ckChaseDistance() {
  // The integer division makes the distance move in steps of ten: 10 to 19 all give 112800. A
  // value of 100 would give 4800 and is held at the 6000 minimum.
  int32_t d = 124800 - (gCkCamera.viewDistance / 10) * 12000;
  return d < 6000 ? 6000 : d;
}

// Adding the angles would be wrong once base is pitched, so a forward vector is turned by head,
// then by base, and read back as angles. Its length of 10000 cancels out, and the first element of
// both inputs is ignored.
void ckComposeAngles(int32_t out[3], const int32_t head[3], const int32_t base[3]) {
  double v[3] = {0, 0, 10000};
  turn(radians(head[1]), radians(head[2]), v);
  turn(radians(base[1]), radians(base[2]), v);
  anglesOf(v, out);
}

void ckCameraUpdate() {
  // Without an object this returns quietly, so the setters can store their values before one is
  // attached.
  if (!gCkCamera.object) return;
  switch (gCkCamera.mode) {
    // The bombsight eye, gun position and cockpit front view are fixed to
    // their object like the cockpit.
    case CK_CAMERA_COCKPIT: case CK_CAMERA_BOMBSIGHT_EYE: case CK_CAMERA_GUN: case CK_CAMERA_FIXED:
    case CK_CAMERA_OUTSIDE: case CK_CAMERA_FRONT:
      // With the head straight the base angles are copied exactly, which avoids the rounding of a
      // trip through ckComposeAngles.
      if (gCkCamera.head[1] == 0 && gCkCamera.head[2] == 0) copy3(gCkCamera.view, gCkCamera.base);
      else ckComposeAngles(gCkCamera.view, gCkCamera.head, gCkCamera.base);
      gRenderImports.fixedCamera(0, gCkCamera.object, gCkCamera.eye, gCkCamera.view);
      break;
    case CK_CAMERA_CHASE:
      chaseCamera();
      break;
    default:
      break;
  }
}

void ckResetCamera() {
  // The tracker outlives the reset; all other fields return to their initial values, except the
  // view distance, which starts at 10.
  void* tracker = gCkCamera.tracker;
  gCkCamera = CkCamera{};
  gCkCamera.tracker = tracker;
  gCkCamera.viewDistance = 10;
}

void ckViewDistanceChanged(int32_t value) {
  gCkCamera.viewDistance = value;
  // The gauge shows the same tens that ckChaseDistance counts, so one gauge unit is 12000 of chase
  // distance until the minimum is reached.
  gRenderImports.gaugeValues[CK_GAUGE_VIEW_DISTANCE] = value / 10;
  ckCameraUpdate();
}

int32_t ckGetCameraMode() { return gCkCamera.mode; }
void ckSetZoom(int32_t zoom) { svSetClamped(ckViewDistanceVar(), zoom); }
void ckSetCameraMode(int32_t mode) {
  gCkCamera.mode = mode;
  ckCameraUpdate();
}
void* ckSetCameraObject(void* object) {
  void* old = gCkCamera.object;
  gCkCamera.object = object;
  ckCameraUpdate();
  return old;
}
void ckForgetObject(const void* object) {
  // Only the pointer is dropped, with no camera call; later updates then stop at their null test
  // instead of using a dead object.
  if (object && gCkCamera.object == object) gCkCamera.object = nullptr;
}
void ckSetCameraOffset(const int32_t offset[3]) {
  copy3(gCkCamera.eye, offset);
  ckCameraUpdate();
}
void ckSetLookAngles(const int32_t angles[3]) {
  copy3(gCkCamera.head, angles);
  ckCameraUpdate();
}

int32_t ckGetCameraPos(int32_t out[3]) {
  if (!gCkCamera.object) return 1;
  // The import's success flag is turned round here: 0 means out was filled, 1 means no position.
  return gRenderImports.objectPosition(gCkCamera.object, out) ? 0 : 1;
}
void ckSaveCameraPos() { ckGetCameraPos(gCkCamera.saved); }

int32_t ckSelectSection(int32_t section, int32_t look) {
  section &= CK_SECTIONS - 1;
  // The unmasked value is kept because chase mode reads look as direction bits, while the other
  // modes read it as a section number.
  int32_t bits = look;
  look &= CK_SECTIONS - 1;
  if (gCkCamera.bombardier) {
    // The bombardier has only the bomb sections, so a lower number is moved up into them. If the
    // art has no such view the request is dropped with nothing changed, except that the first bomb
    // section falls back to the aiming section.
    if (section < CK_SECTION_BOMB) section += CK_SECTION_BOMB;
    if (!ckHasViewSection(section)) {
      if (section != CK_SECTION_BOMB) return 0;
      section = look = AIM_SECTION;
    }
  }
  section = ckResolveSection(section);
  look = ckResolveSection(look);
  if (section != gCkArt.section) {
    gCkArt.section = section;
    // With the panel hidden only the number is recorded; ckShowPanel loads that section's art
    // later.
    if (!gCkArt.panelHidden) showSection();
  }
  switch (gCkCamera.mode) {
    case CK_CAMERA_COCKPIT: case CK_CAMERA_BOMBSIGHT_EYE: case CK_CAMERA_GUN: case CK_CAMERA_OUTSIDE:
    case CK_CAMERA_FRONT:
      setBase(look);
      ckCameraUpdate();
      break;
    case CK_CAMERA_CHASE:
      // In chase mode each call nudges the view by one CHASE_STEP per direction bit, so holding a
      // direction orbits the object. The up bit overrides the others and recentres the view, and
      // no bits leave it alone.
      if (bits == 0) break;
      if (bits & CK_DIR_UP) {
        gCkCamera.view[0] = gCkCamera.view[1] = gCkCamera.view[2] = 0;
      } else {
        if (bits & CK_DIR_FRONT) gCkCamera.view[1] -= CHASE_STEP;
        if (bits & CK_DIR_BACK) gCkCamera.view[1] += CHASE_STEP;
        if (bits & CK_DIR_RIGHT) gCkCamera.view[2] -= CHASE_STEP;
        if (bits & CK_DIR_LEFT) gCkCamera.view[2] += CHASE_STEP;
      }
      chaseCamera();
      break;
    default:
      break;
  }
  return 0;
}

void ckShowPanel() {
  if (!gCkArt.panelHidden) return;
  gCkArt.panelHidden = 0;
  showSection();
}

void ckHidePanel() {
  // The early return keeps the instruments from being released a second time.
  if (gCkArt.panelHidden) return;
  gCkArt.panelHidden = 1;
  ckReleaseInstruments();
  gCkArt.current = gCkArt.empty;
  ckRefreshPanel();
}

void ckEnterPlaneView(const CkPlaneView* plane) {
  gCkCamera.mode = CK_CAMERA_COCKPIT;
  // These copies are what ckToggleLandingView puts back when the landing view ends.
  copy3(gCkCamera.defaultLook, plane->lookAngles);
  copy3(gCkCamera.defaultEye, plane->eyeOffset);
  if (plane->object) {
    gCkCamera.object = plane->object;
    // This acts on gCkCamera.object, so the new object has to be stored first.
    exterior(plane->atGunPosition && !plane->ridingAsGunner);
    copy3(gCkCamera.head, plane->lookAngles);
  }
  if (plane->pilotGun) {
    ckHidePanel();
    // The pilot's gun view looks 45 degrees higher than the plane's own look angles.
    gCkCamera.head[1] = (gCkCamera.head[1] + 8192) & 0xFFFF;
  }
  copy3(gCkCamera.eye, plane->eyeOffset);
  interior(plane->interiorShown != 0);
  ckCameraUpdate();
  if (!plane->pilotGun && gCkArt.panelHidden) ckShowPanel();
}

void ckEnterCockpitView() {
  ckSelectSection(0, 0);
  eyeAt(CK_EYE_PILOT);
  ckCameraUpdate();
  interior(0);
  exterior(1);
  ckHidePanel();
}

void ckEnterExternalView(const CkPlaneView* plane) {
  gCkCamera.mode = CK_CAMERA_CHASE;
  gCkCamera.object = plane->object;
  exterior(1);
  interior(0);
  ckHidePanel();
  ckCameraUpdate();
}

void ckEnterLostPlaneView(const CkPlaneView* plane) {
  // A distance of 100 puts the chase camera at its 6000 minimum. The field is also set directly,
  // so the updates below use it whatever the variable does.
  svSet(ckViewDistanceVar(), 100);
  gCkCamera.viewDistance = 100;
  gCkCamera.base[0] = 0, gCkCamera.base[1] = 0x1000, gCkCamera.base[2] = 0x8000;
  ckCameraUpdate();
  gCkCamera.mode = CK_CAMERA_CHASE;
  gCkCamera.object = plane->object;
  // Chase mode takes view as it stands and never derives it from base, so the angles set above
  // (22.5 degrees of pitch, 180 of heading) must be copied across.
  copy3(gCkCamera.view, gCkCamera.base);
  ckCameraUpdate();
  exterior(1);
  interior(0);
  ckHidePanel();
}

void ckToggleBombsight() {
  if (gCkCamera.mode == CK_CAMERA_OUTSIDE) {
    apPrint(gConsoleChannel2, "\nMust be in the plane to access the bombsight");
    return;
  }
  // The flag changes before ckSelectSection runs, since that function uses it to decide whether
  // sections are moved into the bomb range. On the way out, section 0 therefore stays 0.
  gCkCamera.bombardier = !gCkCamera.bombardier;
  if (gCkCamera.bombardier) {
    gRenderImports.widenDeadband(1);
    ckSelectSection(CK_SECTION_BOMB, CK_SECTION_BOMB);
    eyeAt(CK_EYE_BOMBSIGHT);
    ckCameraUpdate();
  } else {
    gRenderImports.widenDeadband(0);
    eyeAt(CK_EYE_SEAT);
    ckCameraUpdate();
    if (gCkCamera.look >= CK_SECTION_BOMB) ckSelectSection(0, 0);
  }
}

// The bombardier flag is left alone, so this by itself does not start the bomb-aim tracking in
// ckCameraFrame.
void ckSetBombsightEye() {
  gRenderImports.widenDeadband(1);
  ckSelectSection(CK_SECTION_BOMB, CK_SECTION_BOMB);
  eyeAt(CK_EYE_BOMBSIGHT);
  ckCameraUpdate();
}

void ckToggleLandingView() {
  if (gCkCamera.mode == CK_CAMERA_OUTSIDE) {
    apPrint(gConsoleChannel2, "\nMust be in the plane to access landing view");
    return;
  }
  // Being slow and on the ground matters only for entering; leaving the view is always allowed
  // from inside the plane.
  if (!gCkCamera.landing && !gRenderImports.slowAndOnGround()) return;
  gCkCamera.landing = !gCkCamera.landing;
  ckSelectSection(0, 0);
  if (!gCkCamera.landing) {
    interior(1);
    exterior(0);
    ckShowPanel();
    copy3(gCkCamera.eye, gCkCamera.defaultEye);
    copy3(gCkCamera.head, gCkCamera.defaultLook);
    ckCameraUpdate();
  } else {
    eyeAt(CK_EYE_PILOT);
    ckCameraUpdate();
    interior(0);
    exterior(1);
    ckHidePanel();
  }
}

int32_t ckLandingViewOn() { return gCkCamera.landing; }
int32_t ckBombardierOn() { return gCkCamera.bombardier; }

int32_t ckHasPilotEye() {
  int32_t p[3];
  return gRenderImports.eyePoint(CK_EYE_PILOT, p) ? 1 : 0;
}

int32_t ckHasBombsightEye() {
  int32_t p[3];
  // Either section will do, because ckSelectSection falls back to the aiming one when the first
  // bomb section is absent.
  bool art = ckHasViewSection(CK_SECTION_BOMB) || ckHasViewSection(AIM_SECTION);
  return art && gRenderImports.eyePoint(CK_EYE_BOMBSIGHT, p) ? 1 : 0;
}

void ckTrackBombAim() {
  int32_t pos[3], impact[3];
  if (!gCkCamera.object) return;
  if (!gRenderImports.objectPosition(gCkCamera.object, pos) || !gRenderImports.bombImpact(impact)) return;
  double d[3] = {(double)impact[0] - pos[0], (double)impact[1] - pos[1], (double)impact[2] - pos[2]};
  int32_t target[3];
  anglesOf(d, target);
  // Scaling by the tick count ties the turning speed to the clock value rather than to the number
  // of calls.
  int32_t step = HEAD_STEP * ticks();
  // The errors are taken before follow moves the aim, so the gauge shows the lag this call started
  // with.
  int32_t dh = wrap(target[2] - gCkCamera.aimHeading), dp = wrap(target[1] - gCkCamera.aimPitch);
  gCkCamera.aimHeading = follow(gCkCamera.aimHeading, target[2], step);
  gCkCamera.aimPitch = follow(gCkCamera.aimPitch, target[1], step);
  int32_t err = abs(dp) > abs(dh) ? dp : dh;
  // The larger of the two errors drives the gauge: 8192 units, or 45 degrees, gives 450.
  gRenderImports.gaugeValues[CK_GAUGE_AIM_ERROR] = (int32_t)((int64_t)err * 25 * 144 / 65536);
  // Aim and gauge are kept current in every section; only an aiming section with a tracker goes on
  // to move the camera.
  if (!(kCkSections[gCkCamera.look].flags & CK_SECTION_AIM) || !gCkCamera.tracker) return;
  int32_t v = gCkCamera.viewDistance, aim[3];
  // The tracker is placed v/110 of the way to the impact point: 55 is halfway and 100 is close to
  // the target. The product is 64-bit because a long distance times v could overflow 32 bits.
  for (int k = 0; k < 3; k++) aim[k] = pos[k] + (int32_t)((int64_t)v * (impact[k] - pos[k]) / 110);
  gRenderImports.placeObject(gCkCamera.tracker, aim, gCkCamera.aimPitch, gCkCamera.aimHeading);
  int32_t none[3] = {0, 0, 0}, angles[3] = {0, gCkCamera.aimPitch, gCkCamera.aimHeading};
  gRenderImports.fixedCamera(0, gCkCamera.tracker, none, angles);
}

void ckTrackPadlock(int32_t pitch, int32_t heading) {
  int32_t step = HEAD_STEP * ticks();
  auto toward = [step](int32_t a, int32_t target) {
    // The head turns at most 45 degrees to either side of straight ahead. Comparing signed values
    // without wrapping makes it swing across the front: with a step of 9, a head at 0 and a target
    // of 20000, the limit is 8192 and the head moves to 9.
    target = std::max<int32_t>(-HEAD_LIMIT, std::min<int32_t>(HEAD_LIMIT, wrap(target)));
    a = wrap(a);
    if (a < target) a = std::min(target, a + step);
    else a = std::max(target, a - step);
    return a & 0xFFFF;
  };
  gCkCamera.head[1] = toward(gCkCamera.head[1], pitch);
  gCkCamera.head[2] = toward(gCkCamera.head[2], heading);
  ckCameraUpdate();
}

void ckCameraFrame() {
  bool map = gRenderImports.mapShown();
  if (map || gCkCamera.mode == CK_CAMERA_CHASE) return;
  if (gCkCamera.bombardier) ckTrackBombAim();
  if (gCkCamera.landing) {
    int32_t world[3] = {}, body[3] = {};
    gRenderImports.planeVelocity(world, body);
    // Near a standstill the velocity gives no useful direction, so the eye looks straight ahead.
    // Above that it looks along the plane's motion in body axes.
    if (abs(world[0]) < 1200 && abs(world[1]) < 1200 && abs(world[2]) < 1200) {
      gCkCamera.head[0] = gCkCamera.head[1] = gCkCamera.head[2] = 0;
    } else {
      double v[3] = {(double)body[0], (double)body[1], (double)body[2]};
      anglesOf(v, gCkCamera.head);
    }
    eyeAt(CK_EYE_PILOT);
    ckCameraUpdate();
  }
}

void* ckNull() { return nullptr; }
