/*
 * Records failed systems of the player's aircraft and closes a flight. A hit passes through
 * fmApplySystemDamage, which picks the message and implied-damage tables for the aircraft's type,
 * merges the bits into failedSystems and then lets fcSetEngine stop failed engines. The flight's
 * end has two separate paths: fmMarkFlightEnded freezes the aircraft and keeps the first reason,
 * while fmEndFlight resets controls, sounds, scene nodes and session flags and brings up the menu.
 */
#include "flight/damage.h"

#include <iterator>

#include "devices/devices.h"
#include "devices/force_feedback.h"
#include "devices/sound.h"
#include "flight/aero.h"
#include "flight/chute.h"
#include "flight/controls.h"
#include "flight/engines.h"
#include "flight/failed_systems.h"
#include "flight/flight_ctrl.h"
#include "flight/fm_state.h"
#include "flight/landing_gear.h"
#include "flight/plane_data.h"
#include "flight/plane_record.h"
#include "flight/flight_imports.h"
#include "net/net.h"
#include "scene/refs.h"
#include "scene/model.h"
#include "core/session_flags.h"
#include "core/console.h"
#include "weapons/weapons.h"

// Failed-system messages, bits 0..31: monoplanes, biplanes, airships.
static const char* const kMonoplaneTexts[32] = {
    "Eng1 has been killed", "Eng2 has been killed", "Eng3 has been killed", "Eng4 has been killed",
    "Eng1 is leaking oil", "Eng2 is leaking oil", "Eng3 is leaking oil", "Eng4 is leaking oil",
    "Elevator is gone.", "Horizontal Stab is gone.", "Rudder is gone.", "Vertical stab is gone.",
    "Left Aileron is gone", "Right Aileron is gone", "Left fuel tank hit", "Right fuel tank hit",
    "Center fuel tank hit", "Rear fuselage is missing", "Center fuselage destroyed", "Pilot armor is gone",
    "Pilot is killed", "Tail gun disabled", "Nose gun disabled", "Left gun is jammed",
    "Right gun is jammed", "Top gun disabled", "Bottom gun disabled", "Left wing is blown off",
    "Right wing is blown off", "Right landing gear damaged", "Left landing gear damaged", "Flaps are stuck"};
// The three lists share bit positions but not meanings. Bit 19 is the pilot's armour on a
// monoplane, the lower left wing on a biplane and a fire in gas cell six on an airship, so a bit
// can be read only together with the aircraft's type.
static const char* const kBiplaneTexts[32] = {
    "Eng1 has been killed", "Eng2 has been killed", "Eng3 has been killed", "Eng4 has been killed",
    "Eng1 is leaking oil", "Eng2 is leaking oil", "Eng3 is leaking oil", "Eng4 is leaking oil",
    "Elevator is gone.", "Horizontal Stab is gone.", "Rudder is gone.", "Vertical stab is gone.",
    "Left Aileron is gone", "Right Aileron is gone", "Invalid Hit Location", "Invalid Hit Location",
    "Fuel tank hit", "Rear fuselage is missing", "Center fuselage destroyed", "Lower Left wing is blown off",
    "Pilot is killed", "Tail gun disabled", "Nose gun disabled", "Left gun is jammed",
    "Right gun is jammed", "Top gun disabled", "Bottom gun disabled", "Upper Left wing is blown off",
    "Upper Right wing is blown off", "Landing gear damaged", "Fuel Tank on fire", "Lower Right wing is blown off"};
// Bits 8 to 13 are damage to the six gas cells, and bits 14 to 19 are fires in the same cells.
static const char* const kAirshipTexts[32] = {
    "Eng1 has been killed", "Eng2 has been killed", "Eng3 has been killed", "Eng4 has been killed",
    "Eng1 is leaking oil", "Eng2 is leaking oil", "Eng3 is leaking oil", "Eng4 is leaking oil",
    "Gas Cell One is damaged", "Gas Cell Two is damaged", "Gas Cell Three is damaged", "Gas Cell Four is damaged",
    "Gas Cell Five is damaged", "Gas Cell Six is damaged", "Gas Cell One on fire", "Gas Cell Two on fire",
    "Gas Cell Three on fire", "Gas Cell Four on fire", "Gas Cell Five on fire", "Gas Cell Six on fire",
    "Not Used", "Tail gunner is killed", "Front Gondola gunner is killed", "Left Side gunner is killed ",
    "Right Side gunner is killed", "Top gunner is killed", "Rear Gondola gunner is killed", "Main Structure failure",
    "Front Gondola destroyed", "Rear Gondola destroyed", "Elevator jammed", "Rudder jammed"};

// One row of implied damage: when `cause` is among the bits, `added` follows.
struct ImpliedDamage {
  // Both are masks of failedSystems bits. One shared bit with cause is enough to match a row.
  uint32_t cause, added;
};
// Implied bits do not trigger further rows for planes, so a row has to name everything that
// follows from its cause. The rear fuselage therefore lists the tail surfaces itself instead of
// relying on the stabiliser rows.
static const ImpliedDamage kMonoplaneImplied[] = {
    {kFailLeftWing, kFailLeftGear | kFailFlapsStuck | kFailLeftAileron},
    {kFailRightWing, kFailRightGear | kFailFlapsStuck | kFailRightAileron},
    {kFailHorizontalStab, kFailElevator},
    {kFailVerticalStab, kFailRudder},
    {kFailRearFuselage, kFailTailSurfaces},
};
// The upper and lower wing of a side name each other, so losing either one takes both.
static const ImpliedDamage kBiplaneImplied[] = {
    {kFailHorizontalStab, kFailElevator},
    {kFailVerticalStab, kFailRudder},
    {kFailRearFuselage, kFailTailSurfaces},
    {kFailBiplaneLowerLeftWing, kFailBiplaneUpperLeftWing},
    {kFailBiplaneLowerRightWing, kFailBiplaneUpperRightWing},
    {kFailBiplaneUpperLeftWing, kFailLeftAileron | kFailBiplaneLowerLeftWing},
    {kFailBiplaneUpperRightWing, kFailRightAileron | kFailBiplaneLowerRightWing},
};
// The gondolas come last: a burning cell implies its gondola, which implies
// its gunner and engines.
static const ImpliedDamage kAirshipImplied[] = {
    {cellOnFireBit(0), kFailTopGunner},
    {cellOnFireBit(1), kFailFrontGondola},
    {cellOnFireBit(2), kFailLeftSideGunner | kFailRightSideGunner | failedEngineBit(2) | failedEngineBit(3)},
    {cellOnFireBit(3), kFailRearGondola},
    {cellOnFireBit(5), kFailTailGunner | kFailAirshipRudder | kFailAirshipElevator},
    {kFailFrontGondola, kFailFrontGondolaGunner | failedEngineBit(0)},
    {kFailRearGondola, kFailRearGondolaGunner | failedEngineBit(1) | failedEngineBit(2) | failedEngineBit(3)},
};

// Points into the static tables above, so it can be returned by value and owns nothing.
struct DamageTable {
  const char* const* texts;
  const ImpliedDamage* implied;
  int impliedCount;
};

// The airship test comes first, so its airframe class does not matter. Classes other than biplane
// fall back to the monoplane tables.
static DamageTable tableFor(int kind, int airframeClass) {
  if (kind == kKindAirship) return {kAirshipTexts, kAirshipImplied, (int)std::size(kAirshipImplied)};
  if (airframeClass == kAirframeBiplane) return {kBiplaneTexts, kBiplaneImplied, (int)std::size(kBiplaneImplied)};
  return {kMonoplaneTexts, kMonoplaneImplied, (int)std::size(kMonoplaneImplied)};
}

const char* fmSystemDamageText(int kind, int airframeClass, int bit) {
  // The text tables hold exactly 32 entries, so other indices must not reach them.
  if (bit < 0 || bit > 31) return "";
  return tableFor(kind, airframeClass).texts[bit];
}

void fmApplySystemDamage(uint32_t bits) {
  PlaneRecord& p = gOwnPlane;
  StateVar& failed = p.failedSystems;
  // The earlier bits are kept so that a repeated hit on a failed system brings neither a message
  // nor a sound.
  uint32_t old = (uint32_t)failed.value;
  svSet(&failed, (int32_t)(old | bits));
  DamageTable table = tableFor(p.planeKind, p.airframeClass);
  // Just the bits passed in are announced; implied ones are added silently. Losing a monoplane's
  // horizontal stabiliser prints that one line though the elevator fails too, and a later elevator
  // hit then prints nothing, because its bit is already set.
  for (int bit = 0; bit < 32; bit++) {
    if (!(bits & (1u << bit)) || (old & (1u << bit))) continue;
    apPrint(gConsoleChannel2, "\n%s", table.texts[bit]);
    sdPlayDamage();
  }
  // Rows are matched against the bits of this call, not the accumulated damage. The table is
  // walked once, so for an airship a row can build on implied bits from rows above it but not
  // below.
  uint32_t implied = 0, cause = bits;
  for (int i = 0; i < table.impliedCount; i++) {
    const ImpliedDamage& row = table.implied[i];
    if (!(cause & row.cause)) continue;
    implied |= row.added;
    // Only the airship's gondolas follow from implied bits too.
    if (p.planeKind == kKindAirship) cause |= row.added;
  }
  // The third wheel goes with the rear fuselage just when its bodyPos[1] is not positive; a third
  // wheel with a positive value stays.
  if (p.planeKind != kKindAirship && (bits & kFailRearFuselage) && p.airframeClass == kAirframeMonoplane &&
      gFmFlight.wheels[2].bodyPos[1] <= 0)
    gFmFlight.tailWheelLost = 1;
  // Merges into the current value, not the old one, which lacks the bits set at the start of this
  // call.
  if (implied) svSet(&failed, (int32_t)((uint32_t)failed.value | implied));
  // Has to follow the implied bits, so that engines lost with a gondola stop as well. Each engine
  // is asked to keep its present state, and fcSetEngine turns that into a stop if the engine has
  // failed; stopped engines are left as they are.
  for (int i = 0; i < p.engineCount && i < kMaxEngines; i++) fcSetEngine(i, gFlightCtrl.engineRunning[i].value);
}

void fmApplySystemDamageSend(uint32_t bits) {
  fmApplySystemDamage(bits);
  gPlaneStateDirty = 1;
}

void fmApplySystemDamageHth(uint32_t bits) {
  fmApplySystemDamage(bits);
  // Outside a head-to-head game this call leaves the dirty flag as it was.
  if (gHthActive) gPlaneStateDirty = 1;
}

// The twelve looping sounds stop.
static void stopLoopingSounds() {
  sdStallStop();
  sdGunStop();
  sdCannonStop();
  sdWindStop();
  sdBellyScrapeStop();
  sdTurretStop();
  sdFlapsStop();
  sdAirVentStop();
  sdWaterDumpStop();
  sdEnginesStop();
  sdOverSpeedStop();
  sdGroundRollStop();
}

void fmMarkFlightEnded(int reason) {
  PlaneRecord& p = gOwnPlane;
  // The first reason wins; later calls change nothing, so the death sound cannot repeat.
  if (p.flightEnded.value) return;
  if (reason != kEndExited) sdPlayDeath();
  // Keeps a record that the aircraft ended after its pilot had already left it.
  if (p.stateFlags & kPlaneBailedOut) p.stateFlags |= kPlaneLostAfterBailOut;
  p.flightEnded.value = 1;
  p.endReason = reason;
  p.velocity[0] = p.velocity[1] = p.velocity[2] = 0.0;
  stopLoopingSounds();
}

static const char* endText(int reason, bool airship) {
  switch (reason) {
    case kEndExited: return "\nYou have exited plane";
    case kEndKilled: return "\nYou have been killed";
    case kEndAborted: return "\nYour flight has been aborted";
    case kEndCrashed: return airship ? "\nYour Airship has Crashed" : "\nYour Plane Has Crashed";
    case kEndExploded: return airship ? "\nYour Airship exploded" : "\nYour plane exploded";
    case kEndHitObject: return "\nYou have hit an object";
    case kEndBailedOut: return "\nYou have bailed sucessfully";
    case kEndDitched: return "\nYou have ditched";
    case kEndHitPlane: return "\nYou have hit a plane";
    case kEndOutOfTime: return "\nYou have run out of time! Game over.";
    // An unlisted reason has no message, and fmEndFlight then prints nothing.
    default: return nullptr;
  }
}

// Hides the scene node behind a handle, when there is one.
static void hideNode(int32_t handle) {
  // The node is hidden, not released, and a handle that yields no node is ignored.
  if (SceneNode* node = (SceneNode*)obRefGet(handle)) node->flags |= OB_NODE_HIDDEN;
}

int fmEndFlight(int reason) {
  PlaneRecord& p = gOwnPlane;
  FlightCtrl& c = gFlightCtrl;
  gFmFlight.lastEndReason = reason;
  wpSalvoOff();
  wpReleaseTriggers();
  ffStopAll();
  sdClearHits();
  gFmStep.loadFactor = 0.0;
  p.liftAoa = 0.0;
  // Covers every engine slot, whatever the aircraft's engine count. The engines are left stopped
  // but selected, so the throttle reaches them again in fmEngines after a restart.
  for (int i = 0; i < kMaxEngines; i++) {
    svSet(&c.engineRunning[i], 0);
    svSet(&c.engineSelect[i], 1);
    gFmFlight.engineRun[i] = 0.0;
  }
  // With gNetworkActive set, gFlying survives to the test below, which needs it to send the exit
  // report with the shot and hit counts.
  if (!gNetworkActive) gFlying = 0;
  if (const char* text = endText(reason, p.planeKind == kKindAirship)) apPrint(gConsoleChannel2, "%s", text);
  if ((gNetworkActive || gHthActive) && gFlying) {
    arSendExitFlight(reason, wpShotsFired(), wpHitsScored(), 0);
    if (gHthActive) gFlying = 0;
  }
  stopLoopingSounds();
  wpReleaseTriggers();
  gFmStep.loadFactor = 0.0;
  if (gChuteActive) {
    hideNode(gFmFlight.chuteRecord.shape);
    hideNode(gFmFlight.chuteRecord.shadowNode);
    gChuteActive = 0;
  }
  hideNode(p.shape);
  hideNode(p.shadowNode);
  hideNode(p.interiorNode);
  // Also clears the bailed-out flag, which would otherwise keep fmControlSurfaces holding the
  // surfaces neutral.
  p.stateFlags = 0;
  wpEndFlightLog();
  gFlightImports.openMenuPanel();
  if (!gNetworkActive && !gHthActive) gFlightImports.showResults();
  // The doors are closed without a message or sound, and the changed mark is cleared so that this
  // reset does not count as a pilot's action.
  svSet(&c.bayDoors, 0);
  svClearChanged(&c.bayDoors);
  return 0;
}
