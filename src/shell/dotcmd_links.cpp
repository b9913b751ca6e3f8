// What the dot commands and the console reach of the flight, weapons, scene
// and shell: the parts built so far; the rest is done without.
#include "core/session_flags.h"
#include "devices/sound.h"
#include "devices/voice.h"
#include "flight/damage.h"
#include "flight/easy_mode.h"
#include "flight/flight.h"
#include "flight/flight_input.h"
#include "flight/fly_step.h"
#include "flight/fm_step.h"
#include "flight/gun_positions.h"
#include "flight/misc_file.h"
#include "flight/plane_data.h"
#include "flight/plane_record.h"
#include "flight/services.h"
#include "net/net.h"
#include "render/cockpit.h"
#include "scene/time_of_day.h"
#include "scene/viewer.h"
#include "shell/session.h"
#include "ui/setup.h"
#include "ui/ui.h"
#include "weapons/trigger.h"
#include "weapons/weapons.h"

namespace {

// Small adapters turn variables and calls of other modules into plain functions, and
// ssLinkDotCommands puts them, beside functions that already fit, into two tables: one for the dot
// commands, one for the console. The adapters read their variables at each call, so the answers
// follow the flight after linking. A plane type is range-checked before it indexes the table, so
// -1 or kMaxPlaneTypes answers 0.
int planeExists(int32_t type) { return type >= 0 && type < kMaxPlaneTypes && gPlaneTypes[type].present != 0; }
int smokeOn() { return gFlightServices.smokeOn; }
// Compared with zero so that the answer is 0 or 1, whichever bit the flag occupies.
int bailedOut() { return (gOwnPlane.stateFlags & kPlaneBailedOut) != 0; }
int32_t selectedPlane() { return fmGetPlaneNumber(); }
// A function rather than a copied number, so a count that changes after linking is still seen.
int32_t fieldCount() { return gFieldCount; }
void keyFunction(int32_t function) { fcKeyCommand(function); }
void openTalkWindow() { feOpenTalkWindow(); }

}  // namespace

void ssLinkDotCommands() {
  // Value-initialised, so a link that gets no line below is null.
  DotLinks links{};
  links.planeExists = planeExists;
  links.setPlaneNumber = fmSetPlaneNumber;
  links.setStartField = fmSetStartField;
  links.fieldCount = fieldCount;
  links.placeTowerView = vwPlaceTowerView;
  links.prepareOfflineFlight = gnResetStations;
  links.setFuelFraction = fmSetFuelFraction;
  links.setConvergence = wpSetConvergence;
  links.setLoadout = fmSetLoadout;
  links.selectedPlane = selectedPlane;
  links.shotsFired = wpShotsFired;
  links.hitsScored = wpHitsScored;
  links.smokeOn = smokeOn;
  links.setSmoke = fmSetSmoke;
  links.setClimbSpeed = fmSetClimbSpeed;
  links.setShade = ckSetShade;
  links.setDweebMode = fmSetDweebMode;
  links.crashed = fmGetCrashed;
  links.bailedOut = bailedOut;
  links.playDeath = sdPlayDeath;
  links.endFlight = fmEndFlight;
  links.sendExitFlight = arSendExitFlight;
  links.takePosition = gnTakePosition;
  links.setMicGain = vxSetMicGain;
  links.setClock = vwSetClock;
  links.requestQuit = ssRequestQuit;
  links.closeSetup = suCloseSetup;
  cmSetDotLinks(&links);
  // The console's two links travel in a table of their own, handed to a different module than the
  // dot commands' table.
  ConsoleLinks console{};
  console.keyFunction = keyFunction;
  console.openTalkWindow = openTalkWindow;
  apSetConsoleLinks(&console);
}
