#include "chat_fixture.h"

#include <cstdio>

std::vector<SentMessage> ChatTest::sent;
std::vector<std::string> ChatTest::calls;
int32_t ChatTest::answers[8];

namespace {

// answers[] entries.
enum { kSmoke, kCrashed, kBailed, kAtRest, kOnField, kViewState, kFlightKind, kArtillery };

int capture(int, MessageRecord* record) {
  SentMessage m{record->family, record->id, (int32_t)record->slot[0], (int32_t)record->slot[1], ""};
  if (record->family == FAMILY_RM && (record->id == rmRADIO_TALK)) m.text = nmText(record, 2);
  ChatTest::sent.push_back(m);
  return 0;
}

void note(const std::string& text) { ChatTest::calls.push_back(text); }
std::string num(double v) {
  char b[32];
  snprintf(b, sizeof b, "%g", v);
  return b;
}

DotLinks recorders() {
  DotLinks l{};
  l.planeExists = [](int32_t t) { return t != 13 ? 1 : 0; };
  l.setPlaneNumber = [](int32_t t) { return note("plane " + num(t)), 0; };
  l.fieldCount = []() -> int32_t { return 20; };
  l.setStartField = [](int32_t f, int32_t s) { return note("field " + num(f) + " " + num(s)), 0; };
  l.placeTowerView = [](int32_t k, int32_t n) { return note("tower " + num(k) + " " + num(n)), 0; };
  l.setFuelFraction = [](double f) { note("fuel " + num(f)); };
  l.setLoadout = [](int32_t t, int32_t o) { return note("loadout " + num(t) + " " + num(o)), 0; };
  l.selectedPlane = []() -> int32_t { return 9; };
  l.setDelay = [](int32_t v) { note("delay " + num(v)); };
  l.setSalvo = [](int32_t v) { note("salvo " + num(v)); };
  l.setConvergence = [](int32_t v) { note("convergence " + num(v)); };
  l.shotsFired = []() -> int32_t { return 120; };
  l.hitsScored = []() -> int32_t { return 7; };
  l.stationRounds = []() -> int32_t { return 250; };
  l.smokeOn = []() { return (int)ChatTest::answers[kSmoke]; };
  l.setSmoke = [](int on) { return note("smoke " + num(on)), on; };
  l.setSmokeInterval = [](int32_t v) { note("interval " + num(v)); };
  l.setClimbSpeed = [](int v) { return note("climb " + num(v)), 0; };
  l.setShade = [](int32_t v) { return note("shade " + num(v)), 0; };
  l.setDweebMode = [](int v) { return note("dweeb " + num(v)), v; };
  l.setMarkedPlayer = [](const char* h) { note(std::string("mark ") + h); };
  l.viewState = []() -> int32_t { return ChatTest::answers[kViewState]; };
  l.crashed = []() { return (int)ChatTest::answers[kCrashed]; };
  l.bailedOut = []() { return (int)ChatTest::answers[kBailed]; };
  l.atRest = []() { return (int)ChatTest::answers[kAtRest]; };
  l.onAirfield = []() { return (int)ChatTest::answers[kOnField]; };
  l.airfieldUnderPlane = []() -> int32_t { return 12; };
  l.playDeath = []() { note("death"); };
  l.endFlight = [](int r) { return note("end " + num(r)), 0; };
  l.sendExitFlight = [](int r, int32_t rounds, int32_t hits, int32_t f) {
    return note("exit " + num(r) + " " + num(rounds) + " " + num(hits) + " " + num(f)), 0;
  };
  l.prepareOfflineFlight = []() { note("prepare"); };
  l.flightKind = []() -> int32_t { return ChatTest::answers[kFlightKind]; };
  l.takePosition = [](int32_t p) { return note("take " + num(p)), 0; };
  l.artilleryAllowed = []() { return (int)ChatTest::answers[kArtillery]; };
  l.hasAircraftObject = []() { return 1; };
  l.spotNearestBattery = []() { return note("spot"), 0; };
  l.barrage = []() { note("barrage"); };
  l.correct = [](int32_t a, int32_t d) { note("correct " + num(a) + " " + num(d)); };
  l.setMicGain = [](float g) { note("gain " + num(g)); };
  l.setClock = [](int32_t h, int32_t m, int32_t s) { note("clock " + num(h) + " " + num(m) + " " + num(s)); };
  l.closeSetup = []() { note("close setup"); };
  l.requestQuit = []() { note("quit"); };
  l.offlineLevel = []() -> int32_t { return 1; };
  l.setOfflineLevel = [](int32_t v) { note("level " + num(v)); };
  l.offlineWingmen = []() -> int32_t { return 2; };
  l.maxOfflineWingmen = []() -> int32_t { return 4; };
  l.setOfflineWingmen = [](int32_t v) { note("wingmen " + num(v)); };
  return l;
}

}  // namespace

void ChatTest::SetUp() {
  sent.clear();
  calls.clear();
  for (int32_t& a : answers) a = 0;
  answers[kArtillery] = 1;
  answers[kAtRest] = 1;
  gFlying = gEnterFlight = gNetworkActive = gHthActive = 0;
  gOwnCountry = 2;
  gSelectedPlane = 9;
  hhSetPeerPlayerId(0);
  hhSetRole(HH_ROLE_HOST);
  gGameConnection = -1;
  arSetOwnPlayerId(giTextToId("Pilots"));
  ASSERT_EQ(nmInit(4), 0);
  cmInit();
  ASSERT_EQ(arRegisterUtilFamily(), 0);
  cmResetRadio();
  apResetConsole();
  feResetTalk();
  DotLinks links = recorders();
  cmSetDotLinks(&links);
  apCreateConsole();
  for (uint32_t id : {rmRADIO_TALK, rmRADIO_TUNE})
    nmSetChannelHandler(LocalConnection, FAMILY_RM, (int)id, capture);
  for (uint32_t id : {utilATTACH_REQUEST, utilATTACH_ACCEPT, utilATTACH_JUMP})
    nmSetChannelHandler(LocalConnection, FAMILY_UTIL, (int)id, capture);
}

void ChatTest::TearDown() {
  apResetConsole();
  feResetTalk();
  cmSetDotLinks(nullptr);
  cmResetRadio();
  nmShutdown();
  gGameConnection = -1;
  gFlying = gNetworkActive = gHthActive = gEnterFlight = 0;
  hhSetRole(HH_ROLE_HOST);
  hhSetPeerPlayerId(0);
}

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

std::string ChatTest::lastLine() {
  int n = apConsoleLineCount();
  return n ? apConsoleLine(n - 1)->text : "";
}
