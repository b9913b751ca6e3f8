/*
 * Keeps the player's aircraft current as a member of a flight and answers AI questions about its
 * name, place and axes. An update refreshes the player model first, because the mode logic after
 * it reads values the model caches. The stick travels the other way, straight into the record,
 * since the model's own stick setters do nothing.
 */
#include "ai/player_pilot.h"

#include <cstring>

#include "core/session_flags.h"
#include "flight/flight_ctrl.h"
#include "flight/misc_file.h"
#include "flight/plane_record.h"

PlayerPilot::PlayerPilot(PlaneRecord* record) : playerModel(record) {
  side = gOwnCountry;
  SetName("player");
  SetPlayerFlag(1);
  AttachModel(&playerModel);
}

void PlayerPilot::Update(double step) {
  SetTimeStep(step);
  playerModel.Update(step);
  timers[kTimerTower] += dt;
  // One timer serves two modes: it restarts after 10 seconds while engaged and after 5 during
  // take-off, and otherwise keeps growing.
  float& tower = timers[kTimerTower];
  if (mode == kModeEngage) {
    if (tower > kEngageTimerSeconds) tower = 0;
  } else if (mode == kModeNavigate) {
    TargetClosure(&waypointTrack);
  } else if (mode == kModeTakeoff && tower > kTowerEverySeconds) {
    tower = 0;
    float speed = playerModel.GetSpeed();
    // Without clearance only a moving aircraft is warned; with it only a standing one is prompted,
    // so the texts stop once the roll has begun.
    if (!takeoffRadio) {
      if (speed > 1) aiPrint("You Are Not Cleared For Takeoff ... Please Hold");
    } else if (speed < 1) {
      aiPrint("You Are Cleared For Takeoff");
      aiPrint("Start Your Takeoff Run");
    }
  }
}

void PlayerPilot::TakeStickInput() {
  PlaneRecord* r = playerModel.Record();
  // Only the negative end is limited: -1000 gives -0.8 while 1000 still gives 1.0.
  int32_t elevator = gFlightCtrl.elevator.value < -800 ? -800 : gFlightCtrl.elevator.value;
  r->elevatorCommand = elevator / 1000.0;
  r->aileronCommand = gFlightCtrl.aileron.value / 1000.0;
  r->rudderCommand = gFlightCtrl.rudder.value / 1000.0;
}

const char* PlayerPilot::PlaneName() const {
  int plane = playerModel.Record()->planeType;
  // A named table row wins, then the plane type's own name; a type out of range gives "Player".
  if (const PlaneTableRow* row = pdPlaneTableRow(plane))
    if (row->name[0]) return row->name;
  return plane >= 0 && plane < kMaxPlaneTypes ? gPlaneTypes[plane].name : "Player";
}

float PlayerPilot::Altitude() const { return (float)playerModel.Record()->position[2]; }

// The interface's getter is not const, though the player model's version only copies its cached
// vector.
void PlayerPilot::ForwardVector(Vec3* out) const { const_cast<PlayerModel&>(playerModel).GetForwardVector(out); }

void PlayerPilot::ToLocal(const Attitude3& point, Vec3* offset, Point3* angles) {
  // Subtracting in double before narrowing to float keeps small offsets exact far from the origin.
  const double* p = playerModel.Record()->position;
  *offset = Vec3((float)(point.x - p[0]), (float)(point.y - p[1]), (float)(point.z - p[2]));
  Vec3 body;
  playerModel.WorldToBody(*offset, &body);
  *angles = aiVectorAngles(body);
}

void PlayerPilot::RadioText(int32_t on, const char* text) {
  if (on == gOwnCountry || on == 255) aiPrint("%s--%s", Name(), text);
}
