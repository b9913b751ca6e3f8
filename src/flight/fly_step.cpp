#include "flight/fly_step.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/clock.h"
#include "core/keys.h"
#include "core/console.h"
#include "core/session_flags.h"
#include "core/statevar.h"
#include "core/steplog.h"
#include "devices/devices.h"
#include "flight/arming.h"
#include "flight/carrier_deck.h"
#include "flight/chute.h"
#include "flight/collide.h"
#include "flight/coords.h"
#include "flight/damage.h"
#include "flight/easy_mode.h"
#include "flight/failed_systems.h"
#include "flight/flight.h"
#include "flight/flight_ctrl.h"
#include "flight/flight_input.h"
#include "flight/flight_start.h"
#include "flight/flight_views.h"
#include "flight/services.h"
#include "core/config.h"
#include "weapons/projectile_pools.h"
#include "flight/fm_state.h"
#include "flight/fm_step.h"
#include "flight/gauges.h"
#include "flight/gun_positions.h"
#include "flight/matrix.h"
#include "flight/misc_file.h"
#include "flight/plane_record.h"
#include "flight/plane_shape.h"
#include "flight/plane_state.h"
#include "flight/to_int.h"
#include "flight/flight_imports.h"
#include "flight/weapons_feed.h"
#include "weapons/trigger.h"
#include "platform/os/pf_file.h"
#include "weapons/weapons.h"
#include "scene/model.h"
#include "scene/transform.h"
#include "scene/nodes.h"

FlyState gFly;
NextFlight gNextFlight;

namespace {

constexpr double kStallBand = 0.10471966666666666;   // 6 degrees
constexpr double kStallTop = 0.0017452777777777779;  // 0.1 degree

void warnings() {
  PlaneRecord& p = gOwnPlane;
  // Overspeed: e = indicated mph over the airframe's limit less 50.
  double limit = p.AirFrameSpeedLimit;
  double e = gFmStep.airspeedMph * gFmStep.densityRoot - limit + 50;
  gFly.shakeFrame = !gFly.shakeFrame;
  if (e < 0) {
    if (gFly.overspeedLevel > 0) sdOverSpeedStop();
    gFly.overspeedLevel = 0;
    ffBuffetStop();
  } else {
    int level = e > 50 ? 100 : (int)(e * 100 / 50);
    if (level > 0)
      sdOverSpeedLevel(level);
    else if (gFly.overspeedLevel > 0)
      sdOverSpeedStop();
    gFly.overspeedLevel = level;
    ffBuffet(e);
    if (gFly.shakeFrame) gFly.drawnAttitude[0] += e / 50 / 180;
  }
  // Stall warning: the larger wing angle within 6 degrees of the stall.
  double a = std::fmax(gFmStep.leftWingAoa, gFmStep.rightWingAoa);
  double lo = p.maxAoaRad - kStallBand, hi = p.maxAoaRad - kStallTop;
  if (a > lo && gFmStep.airspeedMph > 40 && !(p.stateFlags & kPlaneBailedOut)) {
    int level = a > hi ? 100 : (int)(35 + 50 * (a - lo) / kStallBand);
    gFly.stallLevel = level;
    sdStallLevel(level);
    if (level >= 30)
      ffStallShake((level - 29) * 100 / 70);
    else
      ffStallShakeStop();
  } else {
    gFly.stallLevel = 0;
    sdStallStop();
    ffStallShakeStop();
  }
}

// The aircraft as drawn r ms into the current step: position carried
// forward by the velocity, the attitude by its change over the last step.
void interpolate(int32_t r) {
  PlaneRecord& p = gOwnPlane;
  double t = r / 1000.0;
  for (int i = 0; i < 3; i++) gFly.eyePos[i] = p.position[i] + p.velocity[i] * t;
  const double* base = p.easyModeSwitch.value && p.planeKind != kKindAirship ? gFmFlight.easyAttitude : p.attitude;
  for (int i = 0; i < 3; i++) {
    double turn = std::remainder(base[i] - gFly.stepAttitude[i], 2 * 3.14159265358979);
    gFly.drawnAttitude[i] = base[i] + turn / kStepSeconds * t;
  }
}

// The spawn node of the next flight's field and index into name: in easy
// mode the easy row first ("E3" bombers, "E2" others) when it exists; then
// bombers "E1" when it exists; else "E0" (used even when missing).
SceneNode* spawnNode(bool bomber, bool easy, char name[16]) {
  int32_t field = gNextFlight.startField, index = gNextFlight.spawnIndex;
  if (field < 0 || field > 99 || index < 0 || index > 99) field = index = 0;
  const char* rows[3] = {easy ? (bomber ? "3" : "2") : nullptr, bomber ? "1" : nullptr, "0"};
  for (const char* row : rows) {
    if (!row) continue;
    snprintf(name, 16, "F%02dE%s%02d", field, row, index);
    if (SceneNode* node = obFindNode(name)) return node;
  }
  return nullptr;
}

// The model shows the aircraft as it starts: gear, running engines, bay
// doors closed, no smoke; the state goes out with the next fly step.
void startPlaneState() {
  PlaneRecord& p = gOwnPlane;
  if (p.gearDown.value) plSetPlaneState(&p, kStateGearDown, 1);
  // No engine has failed at the start: each shows its still propeller.
  for (int k = 0; k < kMaxEngines; k++) plSetPlaneState(&p, kStatePropellerStopped << k, 1);
  plSetPlaneState(&p, kStateCentreLegBroken, 0);
  plSetPlaneState(&p, kStateBayDoors, 1);
  plSetPlaneState(&p, kStateBayDoors, 0);
  plSetPlaneState(&p, kStateSmoke, 0);
  if ((gFlightFlags & kFlightFlagSmoke) || !gNetworkActive) {
    gFlightServices.smokeOn = 0;
    plSetPlaneState(&p, kStateSmoke, 0);
  }
  fmMarkPlaneStateDirty();
}

}  // namespace

void fcResetFlyStep() {
  memset(&gFly, 0, sizeof gFly);
  memset(&gNextFlight, 0, sizeof gNextFlight);
  gNextFlight.fuelFraction = 1.0;
}

namespace {
const struct FlyStepAtStart {
  FlyStepAtStart() { fcResetFlyStep(); }
} sResetAtStart;
}  // namespace

void fcInitFlight() {
  ssLogStep("fcInitFlight");
  fcResetFlightInput();
  // The aircraft data; without the file no flight can start (each start is
  // refused) while the rest of the session works.
  if (pfPathKind("MISC.BIN") == PF_PATH_FILE) pdLoadMisc();
  gFly.lastTickMs = gClock.nowMs / 40 * 40;
  kmLoadKeyMap("keymap.asc");
}

int fcStartFlightNow() {
  int32_t plane = gNextFlight.plane;
  gFly.started = 0;
  // Plane numbers 1..count - 1 index the directory; 0 is no aircraft.
  if (plane <= 0 || plane >= gPlaneTypeCount || plane >= kMaxPlaneTypes || !gPlaneTypes[plane].present) return -1;
  if (fcCreateFlightSwitches() < 0) return -2;
  kbReleaseAll();
  plAttachShape(plane, &gOwnPlane);
  // The aircraft's sounds; the stick's effects for a pilot, none for a
  // gunner in another player's aircraft.
  sdLoadPlaneSounds(plane);
  if (gGunPositions.ridingAsGunner)
    ffEndFlight();
  else
    ffStartFlight();
  ffResetRumble();
  double position[3] = {}, attitude[3] = {};
  const PlaneParams* params = pdGetPlaneBlock(gPlaneTypes, plane);
  bool easy = (gNextFlight.options & kFlightOptionEasy) && pdPlaneKind(plane) != kKindAirship;
  if (gNextFlight.startPoseSet) {
    memcpy(position, gNextFlight.startPosition, sizeof position);
    memcpy(attitude, gNextFlight.startAttitude, sizeof attitude);
  } else if (SceneNode* node = spawnNode(params && params->IsBomber != 0, easy, gNextFlight.spawnPointName)) {
    // World units to feet; the node's angles (roll, pitch, heading) to the
    // record's (pitch, roll, heading).
    position[0] = -node->position.x / 120.0;
    position[1] = node->position.z / 120.0;
    position[2] = node->position.y / 120.0;
    if (const OrientationRecord* o = obOrientation(node)) {
      attitude[0] = o->angles.pitch * 3.14159 / 32768;
      attitude[1] = o->angles.roll * 3.14159 / 32768;
      attitude[2] = o->angles.heading * 3.14159 / 32768;
    }
  }
  if (easy)
    fmSetDweebMode(1);
  else if (gOwnPlane.easyModeSwitch.value)
    fmSetDweebMode(0);
  int result = fcStartFlightAt(plane, gNextFlight.fuelFraction, position, attitude);
  if (result < 0) return result == -1 ? -1 : -2;
  gFmFlight.crashed = gFmFlight.crashTimer = gFmFlight.crashReason = 0;
  fmResetCarrierRide();
  gFmSession.landingTexts = !gNetworkActive;
  // The aircraft's model into the world where the flight starts.
  const WorldVector at = {fmToInt32(gOwnPlane.position[0] * -120), fmToInt32(gOwnPlane.position[2] * 120),
                          fmToInt32(gOwnPlane.position[1] * 120)};
  plPlaceShape(&at, &gOwnPlane);
  // The gun positions of the chosen loadout; a loadout the type does not
  // have is its first.
  const PlaneParams* block = pdGetPlaneBlock(gPlaneTypes, plane);
  int32_t loadout = gNextFlight.loadoutByPlane[plane];
  if (block && (loadout < 0 || loadout >= block->loadoutCount)) loadout = 0;
  gGunPositions.current = 0;
  gGunPositions.ridingAsGunner = 0;
  fmArmLoadout(block, loadout);
  gnLoadPositions(block && block->loadoutCount > 0 ? &block->loadouts[loadout] : nullptr);
  gFlightInput.keyboardRudder = 0;
  gFly.overspeedLevel = gFly.stallLevel = 0;
  memcpy(gFly.eyePos, gOwnPlane.position, sizeof gFly.eyePos);
  memcpy(gFly.drawnAttitude, gOwnPlane.attitude, sizeof gFly.drawnAttitude);
  memcpy(gFly.stepAttitude, gOwnPlane.attitude, sizeof gFly.stepAttitude);
  startPlaneState();
  fmWeaponsAtFlightStart();
  fcCockpitAtStart(plane);
  plSetShapeFromFlight(&gOwnPlane, gOwnPlane.position, gOwnPlane.attitude);
  ffSetCentering(0, 0, 0, 0);
  gFly.started = 1;
  return 0;
}

void fcStartFlight() {
  ssLogStep("fcStartFlight");
  gFlightImports.closePanelsForFlight();
  fcStartFlightNow();
}

void fcFlyStep() {
  ssLogStep("fcFlyStep");
  // Nothing to fly until a flight has started.
  if (!gFlying || !gFly.started) return;
  PlaneRecord& p = gOwnPlane;
  int32_t now = gClock.nowMs;
  int32_t n = (now - gFly.lastTickMs) / 40;
  gFly.lastTickMs = now / 40 * 40;
  int32_t r = now % 40;
  if (n > kMaxCatchUpSteps) n = kMaxCatchUpSteps;
  if (n < 0) n = 0;
  if (gFlightInput.paused) n = 0;
  if (gChuteActive) p.stateFlags |= kPlaneBailedOut;

  bool endedBefore = p.flightEnded.value != 0;
  if (gFmFlight.crashed && !(p.stateFlags & kPlaneBailedOut) && !p.flightEnded.value) {
    gFmFlight.crashTimer += gClock.frameMs;
    if (gFmFlight.crashTimer > kCrashEndMs) {
      fmMarkFlightEnded(gFmFlight.crashReason ? gFmFlight.crashReason : kEndCrashed);
      gFmFlight.crashReason = 0;
    }
  }
  FmInputs inputs;
  inputs.networkActive = gNetworkActive;
  inputs.ownCountry = gOwnCountry;
  gFly.stepsRun = 0;
  // Riding in another player's aircraft, the host's flight moves it.
  for (int32_t i = 0; i < n && !p.flightEnded.value && !gGunPositions.ridingAsGunner; i++) {
    memcpy(gFly.stepAttitude, p.attitude, sizeof gFly.stepAttitude);
    fmStep(inputs);
    gFly.stepsRun++;
  }
  fcSendPlaneState();
  // The triggers fire after the aircraft has moved.
  if (!p.flightEnded.value) wpTriggerStep();
  if (gChuteActive) fmChuteStep();
  if (gGunPositions.ridingAsGunner || gGunPositions.current != 0) fmRefreshWithoutStep(inputs);
  interpolate(r);
  // The overspeed shake turns the drawn attitude before the model and the
  // view take it.
  if (!p.flightEnded.value) warnings();
  fcCockpitFrame();
  if (gCarrierRide.onDeck) {
    fmRideCarrierDeck(1, gCarrierRide.carrier);
    WorldVector deck = {gCarrierRide.world[0], gCarrierRide.world[1], gCarrierRide.world[2]};
    plSetShapePosition(&p, &deck);
  }
  fmRadiansToAngles(p.attitude, p.angles16);
  fmGauges();
  if (!endedBefore && p.flightEnded.value && !(p.stateFlags & kPlaneBailedOut)) fmEndFlight(p.endReason);
  if (gNextFlight.options & kFlightOptionBlackout) fxBlackout(fmToInt32(gFmStep.loadFactor * 100));
}

void fcMirrorLinkState() { ssLogStep("fcMirrorLinkState"); }

void fcLeaveFlight() {
  ssLogStep("fcLeaveFlight");
  gFly.started = 0;
  fcFreeFlightSwitches();
  // The models go with the scene: no handle of this session may reach the
  // next one's.
  plDetachShape(&gFmFlight.chuteRecord);
  plDetachShape(&gOwnPlane);
  fmResetCarrierRide();
}

// Settings of the next flight.

int fmSetPlaneNumber(int32_t type) {
  gNextFlight.plane = type;
  return 0;
}
int32_t fmGetPlaneNumber() { return gNextFlight.plane; }

int fmSetLoadout(int32_t type, int32_t loadout) {
  if (type < 0 || type >= kMaxPlaneTypes || loadout < 0 || loadout >= kMaxLoadouts) return -1;
  gNextFlight.loadoutByPlane[type] = loadout;
  return 0;
}
int32_t fmGetLoadout(int32_t type) {
  return type >= 0 && type < kMaxPlaneTypes ? gNextFlight.loadoutByPlane[type] : 0;
}

void fmSetFuelFraction(double f) { gNextFlight.fuelFraction = !(f > 0) ? 0.0 : f > 1 ? 1.0 : f; }
double fmGetFuelFraction() { return gNextFlight.fuelFraction; }

char* fmSpawnPointName(char* out, int32_t field, int32_t index) {
  if (field < 0 || field > 99 || index < 0 || index > 99) return nullptr;
  // A bomber's row when the field has that node, else the plain row.
  snprintf(out, 16, "F%02dE1%02d", field, index);
  if (fcIsBomber() && obFindNode(out)) return out;
  snprintf(out, 16, "F%02dE0%02d", field, index);
  return out;
}

int fmSetStartField(int32_t field, int32_t index) {
  char name[16];
  if (!fmSpawnPointName(name, field, index)) return -1;
  gNextFlight.startField = field;
  gNextFlight.spawnIndex = index;
  memcpy(gNextFlight.spawnPointName, name, sizeof name);
  return 0;
}
int32_t fmGetStartField() { return gNextFlight.startField; }
void fmSetFlightOptions(int32_t bits) { gNextFlight.options = bits; }
void fmSetRequestedGunPosition(int32_t position) {
  gNextFlight.requestedGunPosition = position >= 0 && position <= 6 ? position : 0;
}

int fmSetAirStartAltitude(int32_t feet) {
  gFmFlight.airStartAltitude = feet;
  return 0;
}

void fmSaveTrimState(const double* position, const double* angles) {
  if (position) {
    gNextFlight.startPosition[0] = position[0];
    gNextFlight.startPosition[1] = position[1];
    gFmFlight.airStartAltitude = (int32_t)position[2];
    gNextFlight.startPoseSet = 1;
  }
  if (angles) {
    gNextFlight.startAttitude[0] = angles[1];
    gNextFlight.startAttitude[1] = angles[0];
    gNextFlight.startAttitude[2] = angles[2];
    gNextFlight.startPoseSet = 1;
  }
}

void fmLoadTrimState(double* position, double* angles) {
  if (position) {
    position[0] = gNextFlight.startPosition[0];
    position[1] = gNextFlight.startPosition[1];
    position[2] = gFmFlight.airStartAltitude;
  }
  if (angles) {
    angles[0] = gNextFlight.startAttitude[1];
    angles[1] = gNextFlight.startAttitude[0];
    angles[2] = gNextFlight.startAttitude[2];
  }
}

int fmGetGroundContact() { return gFmStep.groundContact; }
int fmGetCrashed() { return gFmFlight.crashed; }
int fmInCrashView() { return gFmFlight.crashed && gOwnPlane.flightEnded.value; }
int fmSlowAndOnGround() { return gFmStep.airspeedMph <= 200 && gOwnPlane.gearDown.value ? 1 : 0; }

int fmDiveBrakeKey() {
  PlaneRecord& p = gOwnPlane;
  StateVar& brake = gFlightCtrl.diveBrake;
  if (p.airframeClass == 1) {
    if (brake.value == 1) svSet(&brake, 0);
    return 0;
  }
  if (p.SpeedBreakDrag == 0) {
    svSet(&brake, 0);
    return 0;
  }
  if ((uint32_t)p.failedSystems.value & kFailFlapsStuck) {
    apPrint(2, "\nDive Brake is stuck");
    return 0;
  }
  if (brake.value == 0) {
    apPrint(2, "\nDive Brake on");
    svSet(&brake, 1);
    svSetClamped(&p.flaps, 0);
  } else {
    apPrint(2, "\nDive Brake off");
    svSet(&brake, 0);
  }
  return 0;
}

void fcApplyFlightConfig() {
  FlightConfig config;
  cfReadFlight(&config);
  fmSetFlightOptions(config.flags);
  fmSetAirStartAltitude(config.number);
  if (config.options[4] == 1) fmSetAutoTrimGain(3);
  wpSetReducedMuzzleSpeed(config.options[9]);
}
