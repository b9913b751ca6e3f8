/*
 * Answers questions about the own aircraft and takes requests for it, working on gOwnPlane and the
 * shared flight state. Requests are left behind as values: recoil is summed in gFmStep, while the
 * dirty and gauge flags are simply set. The airfield queries share one surface lookup, which also
 * leaves the object it hit in gHitState, so the field number has to be read right after that
 * lookup.
 */
#include "flight/services.h"

#include <cctype>

#include "core/console.h"
#include "core/session_flags.h"
#include "flight/collide.h"
#include "flight/failed_systems.h"
#include "flight/flight.h"
#include "flight/flight_ctrl.h"
#include "flight/fm_state.h"
#include "flight/fm_step.h"
#include "flight/plane_record.h"
#include "flight/plane_state.h"
#include "flight/surface.h"
#include "scene/height.h"
#include "scene/model.h"
#include "weapons/weapons.h"

FlightServices gFlightServices;

int fmSetSmoke(int on) {
  // A refused call changes neither smokeOn nor the plane state, and the result does not tell the
  // caller so.
  if (gNetworkActive && !(gFlightFlags & kFlightFlagSmoke)) return on;
  gFlightServices.smokeOn = on;
  plSetPlaneState(&gOwnPlane, kStateSmoke, on);
  gPlaneStateDirty = 1;
  return on;
}

int fmGunnerCanFire() {
  const PlaneRecord& p = gOwnPlane;
  // Riding in another player's aircraft the host decides; no host can be
  // asked yet.
  if (gGunPositions.ridingAsGunner) return 0;
  if (gFmStep.groundContact) return 0;
  // Written as a negated range so that a load factor that is not a number also refuses fire.
  if (!(gFmStep.loadFactor >= 0.2 && gFmStep.loadFactor <= 1.8)) return 0;
  // An airship skips the airframe tests; an airframe class other than the two below gets 0.
  if (p.planeKind == kKindAirship) return 1;
  uint32_t failed = (uint32_t)p.failedSystems.value;
  if (p.airframeClass == kAirframeMonoplane)
    return (failed & (kFailLeftWing | kFailRightWing | kFailRearFuselage)) == 0;
  if (p.airframeClass == kAirframeBiplane)
    return (failed & (kFailLeftWing | kFailBiplaneLowerLeftWing | kFailRightWing | kFailRearFuselage |
                      kFailFlapsStuck)) == 0;
  return 0;
}

void fmAddRecoilImpulse(const int32_t mount[3], const int32_t impulse[3]) {
  // Swaps the second and third axes and reverses the first, for force and lever arm alike. An
  // impulse of (0, 0, 240) gives F = (0, 100, 0); at mount (-120, 0, 0) the arm is (1, 0, 0),
  // which adds 100 to weaponMoment[2]. Shots add up through +=.
  const double F[3] = {50.0 * -impulse[0] / 120, 50.0 * impulse[2] / 120, 50.0 * impulse[1] / 120};
  const double r[3] = {-mount[0] / 120.0, mount[2] / 120.0, mount[1] / 120.0};
  for (int i = 0; i < 3; i++) gFmStep.weaponForce[i] += F[i];
  gFmStep.weaponMoment[0] += F[2] * r[1] - F[1] * r[2];
  gFmStep.weaponMoment[1] += F[2] * r[0] - F[0] * r[2];
  gFmStep.weaponMoment[2] += F[1] * r[0] - F[0] * r[1];
}

void fmDisableStationsBySystems(uint32_t failedBits) {
  const PlaneParams* block = fmPlaneBlock();
  if (!block || block->loadoutCount <= 0) return;
  int32_t index = fmGetLoadout(gOwnPlane.planeType);
  // An index out of range falls back to loadout 0, which exists because loadoutCount is above 0.
  if (index < 0 || index >= block->loadoutCount) index = 0;
  const Loadout& loadout = block->loadouts[index];
  int32_t count = loadout.entryCount < kLoadoutStations ? loadout.entryCount : kLoadoutStations;
  for (int32_t i = 0; i < count; i++) {
    int32_t s = loadout.entries[i].systemBit;
    // systemBit counts from 1: a value of 3 tests mask 0x4. Zero and values above 32 match no
    // system.
    if (s > 0 && s <= 32 && (failedBits & (1u << (s - 1)))) wpMarkStationDirty(i);
  }
}

void fmMarkPlaneStateDirty() { gPlaneStateDirty = 1; }
void fmRequestGaugeReset() { gFmFlight.gaugeReset = 1; }

namespace {

// The surface kinds of fields, runways and carrier decks.
bool airfieldSurface(uint16_t kind) {
  return kind == kSurfaceRunway || kind == 7 || kind == 151 || kind == kSurfaceCarrierDeck ||
         kind == kSurfaceCarrierWires;
}

// The surface under the aircraft's model (its own node left out): the kind,
// with gHitState holding the object that gave it.
uint16_t surfaceUnderPlane() {
  const SceneNode* node = (const SceneNode*)plShapeObject(&gOwnPlane);
  if (!node) {
    // Clears the old hit, so that without a model no earlier object is taken for the one below.
    obClearHitState();
    return 0;
  }
  return obSurfaceHeightEx(&node->position, node, 0);
}

}  // namespace

int fmArtilleryAllowed() {
  if (gOwnPlane.planeKind == kKindAirship || gGunPositions.current == 1) return 1;
  apPrint(gConsoleChannel2, "\nArtillery fire can only be called in from the observer position");
  return 0;
}

int fmIsOnAirfield() { return airfieldSurface(surfaceUnderPlane()) ? 1 : 0; }

int32_t fmAirfieldUnderPlane() {
  if (!airfieldSurface(surfaceUnderPlane()) || !gHitState.node) return 0;
  const char* name = gHitState.node->name;
  // The tests stop at the first mismatch, so a short name is not read past its end.
  if (name[0] != 'F' || !isdigit((unsigned char)name[1]) || !isdigit((unsigned char)name[2])) return 0;
  // "F07" gives 7. "F00" would give 0, the same answer as no field.
  return (name[1] - '0') * 10 + (name[2] - '0');
}

int fmAtRest() { return gFmFlight.stoppedOnGround; }

void fmSetAutoTrimGain(int32_t value) { svSet(&gFlightCtrl.autoTrimGain, value); }
