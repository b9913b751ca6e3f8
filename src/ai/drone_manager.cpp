/*
 * Owns the flights of an offline mission and drives them from the game clock. drStart empties the
 * last mission and starts the AI clock, drAddGroup then supplies groups, and drTick builds a
 * flight for each group once the player's aircraft is placed, updates the flights while he flies
 * and destroys them when he stops. The groups outlive the flights, so the next time he flies they
 * are built afresh. Hits enter through drDamagePlane, which applies the damage scales held here
 * and passes the news to the flight and the statistics.
 */
#include "ai/drone_manager.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "ai/ai_clock.h"
#include "ai/ai_debug.h"
#include "ai/ai_flight.h"
#include "ai/ai_random.h"
#include "ai/drone_flight.h"
#include "ai/drone_types.h"
#include "ai/formations.h"
#include "ai/offline_slots.h"
#include "ai/pilot_registry.h"
#include "ai/stats.h"
#include "core/clock.h"
#include "core/console.h"
#include "core/session_flags.h"
#include "devices/force_feedback.h"
#include "flight/fly_step.h"
#include "flight/fm_state.h"
#include "flight/misc_file.h"
#include "platform/os/pf_time.h"

namespace {

// Only the first flightCount entries of flights are in use, and loops over them still allow for a
// null entry.
struct DroneManager {
  int32_t started = 0;
  int32_t initialised = 0;
  DroneFlight* flights[kMaxDroneFlights] = {};
  int32_t flightCount = 0;
  int32_t lastTickMs = 0;
};
DroneManager gDroneManager;

struct ManagerSettings {
  double playerDamageScale = 1.0;
  double droneDamageScale = 1.0;
  double spawnRange = 1000.0;
};
ManagerSettings gSettings;

// The player's aircraft has been placed by its flight's first step.
bool playerPlaced() { return gFlying && !gFmFlight.startPending; }

void destroyFlights() {
  DroneManager& m = gDroneManager;
  for (int i = 0; i < m.flightCount; i++) {
    if (!m.flights[i]) continue;
    m.flights[i]->ReleaseMembers();
    m.flights[i]->Unregister();
    delete m.flights[i];
    m.flights[i] = nullptr;
  }
  // With the flights gone, the flight and pilot registries are emptied too, so no lookup by id can
  // reach a deleted pilot.
  oFlite::ClearRegistry();
  aiClearPilots();
  m.flightCount = 0;
}

// One flight of every group, in order (the first 31).
void createFlights() {
  DroneManager& m = gDroneManager;
  // Existing flights are left alone, which lets drTick call this every frame. With no groups the
  // count stays 0, so groups added later are picked up on a following tick.
  if (m.flightCount != 0) return;
  int n = aiOfflineGroupCount();
  if (n > kMaxDroneFlights) n = kMaxDroneFlights;
  m.flightCount = n;
  for (int i = 0; i < n; i++) m.flights[i] = new DroneFlight(aiOfflineGroup(i));
}

// The player's side and selected plane for a group that holds him.
void takePlayerGroup(OfflineGroup* g) {
  if (!g || !g->holdsPlayer) return;
  int32_t plane = fmGetPlaneNumber();
  // The player's plane number is forced into the type table's range, because it indexes
  // gPlaneTypes just below.
  if (plane < 0) plane = 0;
  if (plane >= kMaxPlaneTypes) plane = kMaxPlaneTypes - 1;
  g->planeIndex = plane;
  g->planeRow = &gPlaneTypes[plane];
  memset(g->planeName, 0, sizeof g->planeName);
  strncpy(g->planeName, gPlaneTypes[plane].name, sizeof g->planeName - 1);
  // The group's side becomes the player's country, which drDamagePlane compares with a victim's
  // side.
  gOwnCountry = g->side;
}

}  // namespace

int drInit() {
  DroneManager& m = gDroneManager;
  // Repeated calls do nothing until drStop clears the flag, so the generator is not seeded again
  // at each mission start.
  if (m.initialised) return 0;
  for (DroneFlight*& f : m.flights) f = nullptr;
  aiBuildFormations();
  aiDebugBegin();
  // Seeding from the calendar gives a different sequence from one initialisation to the next; a
  // repeatable run needs its own aiSeedRandom call afterwards.
  aiSeedRandom((uint32_t)pfCalendarSeconds());
  aiClearPilotParams();
  aiClearDroneTypes();
  aiLoadBuiltinDroneTypes();
  m.initialised = 1;
  return 0;
}

void drStop() {
  destroyFlights();
  aiClearOfflineGroups();
  aiClearPilotParams();
  aiClearDroneTypes();
  gDroneManager.started = 0;
  gDroneManager.initialised = 0;
}

int drStart() {
  DroneManager& m = gDroneManager;
  // May return at once when already initialised, so the parameters and drone types are cleared and
  // loaded again below.
  drInit();
  m.started = 1;
  destroyFlights();
  aiRefillPlayerStrength(fmGetPlaneNumber());
  // Drops the groups of the last mission, so drAddGroup has to be called after drStart.
  aiClearOfflineGroups();
  aiClearPilotParams();
  aiClearDroneTypes();
  aiLoadBuiltinDroneTypes();
  aiClockStart(gClock.nowMs);
  m.lastTickMs = gClock.nowMs;
  createFlights();
  return 0;
}

int drTick() {
  DroneManager& m = gDroneManager;
  // The clock is read before the early returns so that time spent not flying, or waiting for
  // placement, is used up and does not reach the flights as one huge step.
  double dt = aiClockTick(gClock.nowMs);
  m.lastTickMs = gClock.nowMs;
  if (!gFlying) {
    if (m.flightCount > 0) destroyFlights();
    return 0;
  }
  // Flights wait for the placement because their constructor reads the player's position for
  // relative groups.
  if (!playerPlaced()) return m.flightCount;
  createFlights();
  for (int i = 0; i < m.flightCount; i++)
    if (m.flights[i]) m.flights[i]->Update(dt);
  return m.flightCount;
}

void drAddGroup(const char* name, const char* planeName, int32_t side, const GroupMember* members,
                int32_t memberCount, const RoutePoint* route, int32_t routeCount, const GroupPlacement& placement) {
  int index = aiAddOfflineGroup(name, planeName, side, members, memberCount, route, routeCount, placement);
  // Runs after the group is stored, since the player's own plane replaces the one named by the
  // caller.
  takePlayerGroup(aiOfflineGroup(index));
}

int drReplaceFlight(int32_t index, const char* name, const char* planeName, int32_t side, const GroupMember* members,
                    int32_t memberCount, const RoutePoint* route, int32_t routeCount,
                    const GroupPlacement& placement) {
  DroneManager& m = gDroneManager;
  if (index < 0 || index >= m.flightCount) return 0;
  DroneFlight* old = m.flights[index];
  // A flight with a live member, or the player's own, is refused with 0; an empty entry may be
  // filled.
  if (old && (old->CountLive() > 0 || old->playerFlight)) return 0;
  if (old) {
    old->ReleaseMembers();
    old->Unregister();
    delete old;
  }
  OfflineGroup g;
  aiFillOfflineGroup(&g, name, planeName, side, members, memberCount, route, routeCount, placement);
  takePlayerGroup(&g);
  m.flights[index] = new DroneFlight(&g);
  // The temporary group lasts just as long as the constructor, so the constructor must take all it
  // needs from it.
  aiFreeOfflineGroup(&g);
  return 1;
}

int32_t drFindDeadFlight() {
  DroneManager& m = gDroneManager;
  for (int i = 0; i < m.flightCount; i++) {
    DroneFlight* f = m.flights[i];
    // An index found here meets the conditions drReplaceFlight checks.
    if (f && f->CountLive() == 0 && !f->playerFlight) return i;
  }
  return -1;
}

int drGetFlightInfo(int32_t index, char* name, char* planeName, int32_t* side, int32_t* memberCount) {
  DroneManager& m = gDroneManager;
  if (index < 0 || index >= m.flightCount || !m.flights[index]) return 0;
  DroneFlight* f = m.flights[index];
  // Both text buffers need room for 9 bytes, as up to 8 characters and the ending zero are
  // written; a null pointer skips that item.
  if (name) snprintf(name, 9, "%s", f->Name());
  if (planeName) {
    int32_t type = f->PlaneType();
    snprintf(planeName, 9, "%.8s", type >= 0 && type < kMaxPlaneTypes ? gPlaneTypes[type].name : "");
  }
  if (side) *side = f->side;
  if (memberCount) *memberCount = f->MemberCount();
  return 1;
}

AiHitResult drDamagePlane(int32_t weapon, uint32_t flags, const SceneNode* target, int32_t part, int32_t shooterId,
                          int32_t speed, int32_t distance) {
  AiHitResult none{kHitIgnored, -1, -1, 0, 0, 0};
  if (gDroneManager.flightCount <= 0) return none;
  AiHit hit = {weapon, flags, target, part, shooterId, speed, distance};
  // The hit is applied before sides are compared, so the checks below decide on feedback and
  // counting, not on the damage.
  AiHitResult r = aiApplyHitScaled(hit, gSettings.playerDamageScale, gSettings.droneDamageScale, 1);
  if (r.victim == kHitPlayer) {
    ffHitJolt();
    return r;
  }
  if (r.victim != kHitDrone) return r;
  AiPilot* victim = aiFindAiPilot(r.victimId);
  // A hit by the player on his own side returns here: the victim's flight is not told of an attack
  // and no target hit is counted.
  if (r.attackerIsPlayer && victim && victim->side == gOwnCountry) {
    drPrint("%s is on your side!", victim->Name());
    stCountHitTaken();
    return r;
  }
  if (oFlite* f = oFlite::FlightOfPilot(r.victimId)) f->MarkAttacked(r.attackerId);
  if (r.attackerIsPlayer) stCountTargetHit(ST_CLASS_AIRCRAFT, ST_KIND_GUN, 0);
  return r;
}

void drSetPlayerDamageScale(double scale) { gSettings.playerDamageScale = scale; }
void drSetDroneDamageScale(double scale) { gSettings.droneDamageScale = scale; }
void drSetFireMode(int32_t mode) { aiSetFireMode(mode); }
void drSetSpawnRange(double feet) {
  // A value outside 0..50000, or NaN, is ignored and the earlier range stays.
  if (feet >= 0 && feet <= 50000) gSettings.spawnRange = feet;
}
double drSpawnRange() { return gSettings.spawnRange; }
void drSetTuning(float a, float b, float c, float d, float e, float f, float g, float h) {
  aiSetAccuracy(a, b, c, d, e, f, g, h);
}
void drSetSlewSelection(const void* selection) { aiSetSlewSelection(selection); }

int drRandomInt(int a, int b) { return aiRandomInt(a, b); }
// Draws the size and then the sign: 5..10 gives 5..10 or -10..-5, never the values between.
int drRandomSignedInt(int a, int b) {
  int v = aiRandomInt(a, b);
  return aiCoin() ? -v : v;
}
int drCoin() { return aiCoin(); }

void drPrint(const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  // Text beyond 511 characters is cut off, and the result always ends in a zero.
  vsnprintf(text, sizeof text, format, args);
  va_end(args);
  drPrintLine(text);
}

// The text goes in as an argument, not as the format, so percent signs in it are printed as they
// are; null prints an empty line.
void drPrintLine(const char* text) { apPrint(gConsoleChannel2, "\n%s", text ? text : ""); }

int32_t drFindFreeSlot() { return ofFindFreeSlot(); }

int drStarted() { return gDroneManager.started; }
int drFlightCount() { return gDroneManager.flightCount; }
DroneFlight* drFlight(int32_t index) {
  // The index is tested against the flights in use, so a stale or negative one gives null.
  return index >= 0 && index < gDroneManager.flightCount ? gDroneManager.flights[index] : nullptr;
}
const double* drPlayerStrength() { return aiPlayerStrength(); }
