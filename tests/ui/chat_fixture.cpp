/*
 * Puts the globals and modules that chat commands act on into known states before each test,
 * captures outgoing messages, and reads the settings back as text. SetUp starts the message layer,
 * registers the message families, applies knownSettings and then installs capture as the handler
 * on the local channel; TearDown shuts this down and restores the saved tables. A test picks a
 * kind of game with play(), keeps a settings() snapshot, runs a command, and then looks at sent,
 * at the console lines or at changes().
 */
#include "chat_fixture.h"

#include "ai/offline.h"
#include "devices/voice.h"
#include "flight/fly_step.h"
#include "flight/fm_step.h"
#include "flight/fm_state.h"
#include "flight/gun_positions.h"
#include "flight/misc_file.h"
#include "flight/plane_record.h"
#include "flight/plane_shape.h"
#include "flight/services.h"
#include "render/cockpit_internal.h"
#include "scene/time_of_day.h"
#include "scene/viewer.h"
#include "weapons/trigger.h"

#include <cmath>
#include <cstdio>
#include <cstring>

std::vector<SentMessage> ChatTest::sent;

namespace {

// Copies the slots out of the record into sent. Only a radio talk line has its text read, from
// field 2; for the other messages text stays empty, while slots 2 and 3 are stored for every
// message.
int capture(int, MessageRecord* record) {
  SentMessage m{record->family, record->id, (int32_t)record->slot[0], (int32_t)record->slot[1], ""};
  if (record->family == FAMILY_RM && (record->id == rmRADIO_TALK)) m.text = nmText(record, 2);
  m.c = (int32_t)record->slot[2], m.d = (int32_t)record->slot[3];
  ChatTest::sent.push_back(m);
  return 0;
}

// %g drops trailing zeros, so 1.0 reads "1", but it keeps six significant digits: 1000000 and
// 1000001 both read "1e+06", and such a change would not show.
std::string num(double v) {
  char b[32];
  snprintf(b, sizeof b, "%g", v);
  return b;
}

// What the commands find in place when a test starts.
PlaneDirEntry gSavedTypes[kMaxPlaneTypes];
int32_t gSavedFieldCount;

}  // namespace

void ChatTest::knownSettings() {
  // Every aircraft type is in the directory but 13; twenty fields.
  for (int t = 0; t < kMaxPlaneTypes; t++) gPlaneTypes[t].present = t != 13;
  gFieldCount = 20;
  fmSetPlaneNumber(9);
  fmSetLoadout(9, 0);
  fmSetFuelFraction(1.0);
  fmSetStartField(0, 0);
  fmSetFlightOptions(0);
  fmSetAirStartAltitude(0);
  vwPlaceTowerView(0, 0);
  wpSetConvergence(600);
  gFlightServices.smokeOn = 0;
  plSetSmokeInterval(-1);
  plSetMarkedPlayer("Zzzzzz");
  fmSetClimbSpeed(100);
  gCkArt.shade = 0;
  // Anything but 40 here makes the "dweeb" entry of settings() read 0.
  gOwnPlane.PitchMoment = 0.0;
  vxSetMicGain(4.0f);
  vwSetClock(12, 0, 0);
  ofResetSettings();
  // A pilot in his aircraft, at rest on the ground, at the observer's
  // position (so artillery may be called).
  gGunPositions = GunPositions{};
  for (GunPosition& p : gGunPositions.positions) p.inUse = 1;
  gGunPositions.current = 1;
  gOwnPlane.stateFlags = 0;
  gOwnPlane.planeKind = 0;
  gFmFlight.crashed = 0;
  gOwnPlane.flightEnded.value = 0;
  gFmFlight.lastEndReason = 0;
  gFmFlight.stoppedOnGround = 1;
  gQuitRequested = 0;
}

// The letter and space before each name fix the order of the map, and changes() cuts off exactly
// those two characters, so a new entry needs a prefix of the same length.
ChatTest::Settings ChatTest::settings() {
  int32_t kind = 0, number = 0;
  vwGetTowerChoice(&kind, &number);
  char marked[8] = "none";
  if (plMarkedPlayer()) giIdToText(plMarkedPlayer(), marked);
  return {
      {"a plane", num(fmGetPlaneNumber())},
      {"b field", num(fmGetStartField())},
      {"c tower", num(kind) + " " + num(number)},
      {"d fuel", num(fmGetFuelFraction())},
      {"e loadout", num(fmGetLoadout(9))},
      {"f delay", num(gFuseDelay.value)},
      {"g salvo", num(gSalvo.value)},
      {"h convergence", num(wpGetConvergence())},
      {"i smoke", num(gFlightServices.smokeOn)},
      {"j interval", num(plSmokeInterval())},
      {"k climb", num(std::lround(gFmSession.climbSpeed / kFeetPerMile))},
      {"l shade", num(gCkArt.shade)},
      {"m dweeb", num(gOwnPlane.PitchMoment == 40.0)},  // the easy handling's pitch moment
      {"n mark", marked},
      {"o options", num(gNextFlight.options)},
      {"p enter", num(gEnterFlight)},
      {"q end", num(gFmFlight.lastEndReason)},
      {"r position", num(gGunPositions.current)},
      {"s gain", num(vxMicGain())},
      {"t clock", num(gTimeOfDay.hour) + " " + num(gTimeOfDay.minute)},
      {"u quit", num(gQuitRequested)},
      {"v level", num(ofGetLevel())},
      {"w wingmen", num(ofGetWingmen())},
  };
}

// Walks the current settings in key order, so the result has a fixed order. With "h convergence"
// at 600 before and 500 now, it yields "convergence 500"; a key absent from before counts as
// changed.
std::vector<std::string> ChatTest::changes(const Settings& before) {
  std::vector<std::string> out;
  for (const auto& [name, value] : settings()) {
    auto was = before.find(name);
    if (was == before.end() || was->second != value) out.push_back(name.substr(2) + " " + value);
  }
  return out;
}

void ChatTest::SetUp() {
  sent.clear();
  // Must come before the first ASSERT: a failed one leaves SetUp early, yet GoogleTest still runs
  // TearDown, which copies this buffer back over gPlaneTypes.
  memcpy(gSavedTypes, gPlaneTypes, sizeof gSavedTypes);
  gSavedFieldCount = gFieldCount;
  gFlying = gEnterFlight = gNetworkActive = gHthActive = 0;
  gOwnCountry = 2;
  hhSetPeerPlayerId(0);
  hhSetRole(HH_ROLE_HOST);
  gGameConnection = -1;
  arSetOwnPlayerId(giTextToId("Pilots"));
  ASSERT_EQ(nmInit(4), 0);
  cmInit();
  ASSERT_EQ(arRegisterUtilFamily(), 0);
  ASSERT_EQ(arRegisterPcFamily(), 0);
  ASSERT_EQ(wpInitStations(), 0);
  knownSettings();
  cmResetRadio();
  apResetConsole();
  feResetTalk();
  apCreateConsole();
  for (uint32_t id : {rmRADIO_TALK, rmRADIO_TUNE})
    nmSetChannelHandler(LocalConnection, FAMILY_RM, (int)id, capture);
  for (uint32_t id : {utilATTACH_REQUEST, utilATTACH_ACCEPT, utilATTACH_JUMP})
    nmSetChannelHandler(LocalConnection, FAMILY_UTIL, (int)id, capture);
  nmSetChannelHandler(LocalConnection, FAMILY_PC, pcEXIT_FLIGHT, capture);
}

void ChatTest::TearDown() {
  apResetConsole();
  feResetTalk();
  cmResetRadio();
  wpFreeStations();
  nmShutdown();
  memcpy(gPlaneTypes, gSavedTypes, sizeof gSavedTypes);
  gFieldCount = gSavedFieldCount;
  ofResetSettings();
  gGunPositions = GunPositions{};
  gFmFlight.stoppedOnGround = 0;
  gGameConnection = -1;
  gFlying = gNetworkActive = gHthActive = gEnterFlight = gQuitRequested = 0;
  hhSetRole(HH_ROLE_HOST);
  hhSetPeerPlayerId(0);
}

// Head-to-head games set both the network and the head-to-head flag, online only the first. Every
// game but offline sends over LocalConnection, where SetUp placed capture.
void ChatTest::play(Game game) {
  gNetworkActive = game != kOffline;
  gHthActive = game == kHost || game == kClient;
  hhSetRole(game == kClient ? HH_ROLE_CLIENT : HH_ROLE_HOST);
  gGameConnection = game == kOffline ? -1 : LocalConnection;
}

std::vector<std::string> ChatTest::lines() {
  std::vector<std::string> out;
  for (int i = 0; i < apConsoleLineCount(); i++) out.push_back(apConsoleLine(i)->text);
  return out;
}

// An empty console and an empty last line both give "", so a test that must tell them apart checks
// the line count too.
std::string ChatTest::lastLine() {
  int n = apConsoleLineCount();
  return n ? apConsoleLine(n - 1)->text : "";
}
