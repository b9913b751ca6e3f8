// The flight's side of the cockpit: the art and the plane view a flight
// starts with, the aircraft's model moved with the drawn flight every frame,
// and the view commands of the keys (outside view, bombsight, landing view,
// the view keys' sections).
#pragma once
#include <cstdint>

// Art, camera and view of a flight that has just started: the gunner art at
// a gun position, else the type's own art when its file exists, else its
// alternative; then the plane view.
void fcCockpitAtStart(int32_t plane);
// Art and camera of the player's seat: the gunner's art and camera at a gun
// position, the type's own in the pilot's seat.
void fcGunPositionView(int32_t plane);
// The art name the start chose (into out, 16 bytes).
void fcCockpitArtName(int32_t plane, char out[16]);
// The cockpit options of flight.cfg: the altimeter's third hand, the gunsight.
void fcApplyCockpitOptions();
// Once a frame after the flight model: the model to the drawn position and
// attitude, the landing view left above 200 mph or with the gear up, the
// padlock followed.
void fcCockpitFrame();

// The view of the flown aircraft (cockpit camera, front section).
void fcPlaneView();
// Back to the remembered view after the map or the outside view.
void fcRestoreView();
// The outside view: 1 when entered, 0 when refused.
int fcTryExternalView();
// The outside view on, or back to the plane view.
void fcTrackViewToggle();
// The view sections of a view index (fcHoldDownViews' result).
void fcApplyViewIndex(int32_t index);
// The view key commands: 1 when handled.
int fcViewKeyCommand(int32_t function);

// The camera mode the flight remembers for fcRestoreView.
extern int32_t gRememberedCameraMode;
// Outside views are allowed online (the arena's setting; 1 at start).
extern int32_t gExternalViewsAllowed;
void fcSetExternalViewsAllowed(int32_t allowed);
