/*
 * Runs the player's weapon stations, from loading to the shot. wpInitStations must come first,
 * since it sets up the state variables for triggers and selection. wpLoadStation then puts
 * projectile records on the loaded list under a station number, and wpRecountStations chooses the
 * first ordnance. Each wpTriggerStep turns trigger state into wpFireStation calls, which pass a
 * loaded record to the common spawn and update rounds, recoil, sounds and gauges. Flight state
 * lives in st, while settings that outlast a flight live in cfg.
 */
#include "weapons/trigger.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "core/clock.h"
#include "core/console.h"
#include "core/session_flags.h"
#include "devices/force_feedback.h"
#include "devices/sound.h"
#include "net/net.h"
#include "render/color_config.h"
#include "scene/model.h"
#include "scene/nodes.h"
#include "weapons/hit_tests.h"
#include "weapons/ordnance_handlers.h"
#include "weapons/projectile_pools.h"
#include "weapons/ordnance_effects.h"
#include "weapons/weapon_table.h"
#include "weapons/weapons.h"
#include "weapons/weapons_imports.h"
#include "weapons/wp_messages.h"

StateVar gTrigger1, gTrigger2, gSelectedGunStation, gSpareWeaponSelect, gSelectedGunWeapon, gSelectedOrdnance,
    gSalvo, gFuseDelay;
int32_t gSalvoEnabled, gGunnersClear = 1;
WeaponGauges gWeaponGauges;

namespace {

constexpr int32_t kMaxRoundsPerFrame = 16;  // rounds one station may fire in one frame
constexpr int32_t kLoftAngle = 1820;        // 10 degrees
constexpr int32_t kUpwardAngle = 8192;      // 45 degrees
// Milliseconds that must be exceeded between two station masks.
constexpr int32_t kMaskInterval = 1000;
constexpr int32_t kMinConvergence = 300, kMaxConvergence = 3000;

// The stations and their bookkeeping: reset at the start of each flight.
struct StationState {
  WeaponStation stations[kWeaponStations];
  // One past the highest station loaded, so gaps below it are counted too.
  int32_t stationCount;
  int32_t shotsFired, hitsScored;
  int32_t selectedOrdnanceStation = -1;
  int32_t ordnanceReady;
  // Rounds still to follow in a running salvo, and the milliseconds until the next.
  int32_t salvoLeft, salvoTimer;
  int32_t loadedOfKind[kOrdnanceKinds];
  // firingMask holds stations marked since the last report, and lastMask the word that was last
  // built.
  uint32_t firingMask, lastMask;
  int32_t lastMaskTime;
  // The guns and the turret share one firing sound, so each has its own flag and the sound stops
  // when neither needs it.
  int32_t gunsSounding, turretSounding;
};
StationState st;

// Settings of the session: kept across flights.
struct WeaponSettings {
  double ammoMultiplier = 1.0;
  int32_t convergence = kDefaultConvergence;
  double factor0 = 1.0, factor2 = 1.0;
  int32_t tracerColours[5] = {0xFFFF80, 0xFFC040, 0xFF8040, 0xFFFF40, 0xC0C0FF};
  StateVarGroup* group;
};
WeaponSettings cfg;

// Asks whether the station could still fire, leaving the fire interval aside.
bool ready(const WeaponStation& s) { return s.record && s.rounds > 0 && !s.disabled; }

// wpListMove puts records at the head, so this finds the one loaded last.
Projectile* loadedRecordOf(int station) {
  for (Projectile* p = wpListFirst(kListLoaded); p; p = wpListNext(p))
    if (p->station == station) return p;
  return nullptr;
}

void expireLoadedOf(int station) {
  Projectile* p = wpListFirst(kListLoaded);
  while (p) {
    // Read before wpExpire, which moves the record to its free list and so changes its link.
    Projectile* next = wpListNext(p);
    if (station < 0 || p->station == station) wpExpire(p);
    p = next;
  }
}

void clearStations() {
  for (WeaponStation& s : st.stations) {
    s = WeaponStation{};
    // An empty station must not match a weapon id, and 0 is inside the selection's range.
    s.weaponId = -1;
  }
}

// Ignores the candidate and walks the stations from the one after the selection, wrapping round,
// to the next different weapon that is not on trigger 1 and has rounds. It also moves the selected
// station, so stepping the variable changes both together.
int32_t ordnanceFilter(StateVar* var, int32_t candidate) {
  st.ordnanceReady = 1;
  int32_t current = var->value;
  for (int k = 1; k <= kWeaponStations; k++) {
    int i = (st.selectedOrdnanceStation + k) % kWeaponStations;
    if (i < 0) i += kWeaponStations;
    const WeaponStation& s = st.stations[i];
    if (!s.record || (s.flags & kStationTrigger1) || s.rounds <= 0) continue;
    // Stations with the current weapon are passed over, so a step changes the weapon and not just
    // the station. With no selection yet, whatever comes first will do.
    if (st.selectedOrdnanceStation >= 0 && s.weaponId == current) continue;
    st.selectedOrdnanceStation = i;
    return s.weaponId;
  }
  // With no other weapon found, an existing selection stands and stays ready. Without one,
  // ordnance is marked not ready and trigger 2 does nothing.
  if (st.selectedOrdnanceStation < 0 || st.selectedOrdnanceStation >= kWeaponStations) {
    st.selectedOrdnanceStation = -1;
    st.ordnanceReady = 0;
  }
  (void)candidate;
  return current;
}

int32_t keepValue(StateVar*, int32_t candidate) { return candidate; }
int ordnanceChanged(StateVar*, int32_t) {
  wpUpdateStationGauges();
  return 0;
}

// Moves to the next station carrying the same weapon, so successive releases alternate between
// stations. The last step of the loop comes back to the starting station, which covers a sole
// carrier.
void nextOrdnanceStation() {
  for (int k = 1; k <= kWeaponStations; k++) {
    int i = (st.selectedOrdnanceStation + k) % kWeaponStations;
    if (i < 0) i += kWeaponStations;
    if (st.stations[i].record && st.stations[i].weaponId == gSelectedOrdnance.value) {
      st.selectedOrdnanceStation = i;
      return;
    }
  }
}

// Counts loaded records, not the rounds in them. The range test guards the array index.
void countStores() {
  memset(st.loadedOfKind, 0, sizeof st.loadedOfKind);
  for (Projectile* p = wpListFirst(kListLoaded); p; p = wpListNext(p))
    if (p->weapon && p->weapon->ordnanceKind >= 0 && p->weapon->ordnanceKind < kOrdnanceKinds)
      st.loadedOfKind[p->weapon->ordnanceKind]++;
  gWeaponsImports.showStores(st.loadedOfKind);
}

// The first five colours of color.cfg (its defaults when it is missing).
void readTracerColours() {
  ColorConfig c{};
  cfReadColor(&c);
  for (int i = 0; i < 5; i++) cfg.tracerColours[i] = (int32_t)c.colors[i];
}

bool bayShut(uint32_t flags) {
  // Stations without the bay flag never ask for the door state.
  return (flags & kStationBayDoors) && !gWeaponsImports.bayDoorsOpen();
}

void sayBayDoorsClosed() { apPrint(gConsoleChannel2, "\nBay doors are closed"); }

// Fires a station as often as the frame's time calls for, bounded.
bool fireRepeating(int i) {
  bool fired = false;
  // Ends at the first refusal, normally when the next round is not yet due. With fixed cadence,
  // interval 50, last shot at 900, time 1000 and a frame of 100 ms, rounds leave stamped 950 and
  // 1000, and the one due at 1050 stops the loop.
  for (int n = 0; n < kMaxRoundsPerFrame && wpFireStation(i) == 0; n++) fired = true;
  return fired;
}

void initVar(StateVar* v, int32_t def, int32_t lo, int32_t hi) {
  *v = StateVar{};
  svSetRange(v, def, lo, hi);
  svReset(v);
  // wpTriggerStep reads changed as a fresh press, so setting up must not leave it on.
  v->changed = 0;
}

}  // namespace

int wpInitStations() {
  // Frees the group of an earlier call before a new one is made.
  wpFreeStations();
  initVar(&gTrigger1, 0, 0, 1);
  initVar(&gTrigger2, 0, 0, 1);
  initVar(&gSelectedGunStation, 0, 0, 15);
  initVar(&gSpareWeaponSelect, 0, 0, 150);
  initVar(&gSelectedGunWeapon, 0, 0, 150);
  initVar(&gSelectedOrdnance, 0, 0, 150);
  initVar(&gSalvo, 1, 1, 500);
  initVar(&gFuseDelay, 250, 50, 1000);
  cfg.group = svNewGroup("weapon");
  for (StateVar* v : {&gTrigger1, &gTrigger2, &gSelectedGunStation, &gSpareWeaponSelect, &gSelectedGunWeapon,
                      &gSelectedOrdnance, &gSalvo, &gFuseDelay})
    svAddToGroup(cfg.group, v);
  // The hooks go on after initVar, which overwrites the whole variable and would wipe them.
  svSetFilter(&gSpareWeaponSelect, keepValue);
  svSetFilter(&gSelectedOrdnance, ordnanceFilter);
  svSetOnChange(&gSelectedOrdnance, ordnanceChanged);
  st = StationState{};
  clearStations();
  readTracerColours();
  gSalvoEnabled = 0;
  gGunnersClear = 1;
  return 0;
}

void wpFreeStations() {
  if (cfg.group) svFreeGroup(cfg.group);
  cfg.group = nullptr;
}

WeaponStation* wpStation(int index) {
  return index >= 0 && index < kWeaponStations ? &st.stations[index] : nullptr;
}
int wpStationCount() { return st.stationCount; }

int32_t wpStationRounds(int index) {
  const WeaponStation* s = wpStation(index);
  // Undoes the scaling given to gun rounds at loading: 1000 stored at a multiplier of 2 reads as
  // 500.
  return s ? (int32_t)(s->rounds / cfg.ammoMultiplier + 0.5) : 0;
}

double wpGetAmmoMultiplier() { return cfg.ammoMultiplier; }
// The multiplier is used as a divisor, so zero, negative, huge and NaN values become 1.0.
void wpSetAmmoMultiplier(double m) { cfg.ammoMultiplier = m > 0.0 && m < 1.0e6 ? m : 1.0; }

// Accepts 300 to 3000 feet, both included. A station copies the value when it is loaded, so a
// change reaches it at its next load.
void wpSetConvergence(int32_t feet) {
  if (feet < kMinConvergence || feet > kMaxConvergence) {
    feet = kDefaultConvergence;
    apPrint(gConsoleChannel2, "\nConvergence out of range. Setting Default (300yds)");
  }
  cfg.convergence = feet;
}
int32_t wpGetConvergence() { return cfg.convergence; }

int wpSetSalvo(int32_t value) {
  svSet(&gSalvo, value);
  wpUpdateStationGauges();
  return 0;
}
int wpSetDelay(int32_t value) {
  svSet(&gFuseDelay, value);
  wpUpdateStationGauges();
  return 0;
}
void wpSetGunnersClear() { gGunnersClear = 1; }
void wpStepOrdnanceSelection() { svStepWrap(&gSelectedOrdnance, 1); }
void wpSelectNextGunStation() { svStepWrap(&gSelectedGunStation, 1); }
void wpStepSpareSelect() { svStepWrap(&gSpareWeaponSelect, 1); }
void wpSetArenaFactors(double factor0, double factor2) {
  cfg.factor0 = factor0;
  cfg.factor2 = factor2;
}
void wpSetTracerColours(const int32_t colours[5]) { memcpy(cfg.tracerColours, colours, sizeof cfg.tracerColours); }
int32_t wpTracerColour(int which) { return which >= 0 && which < 5 ? cfg.tracerColours[which] : 0; }
int32_t wpSelectedOrdnanceStation() { return st.selectedOrdnanceStation; }
int32_t wpOrdnanceReady() { return st.ordnanceReady; }
int32_t wpLoadedOfKind(int kind) { return kind >= 0 && kind < kOrdnanceKinds ? st.loadedOfKind[kind] : 0; }
int32_t wpShotsFired() { return st.shotsFired; }
int32_t wpHitsScored() { return st.hitsScored; }
void wpCountHitScored() { st.hitsScored++; }
// Sets the flag that makes the station refuse to fire; loading the station again clears it.
void wpMarkStationDirty(int entry) {
  if (WeaponStation* s = wpStation(entry)) s->disabled = 1;
}
void wpSetTriggers(int32_t guns, int32_t ordnance) {
  // Sets the variable on a change of state alone, so a held trigger does not look like a new press
  // every frame.
  if (gTrigger1.value != (guns != 0)) svSet(&gTrigger1, guns != 0);
  if (gTrigger2.value != (ordnance != 0)) svSet(&gTrigger2, ordnance != 0);
}

void wpReleaseTriggers() {
  svSet(&gTrigger1, 0);
  svSet(&gTrigger2, 0);
}
void wpSalvoOff() {
  if (gSalvoEnabled) gSalvoEnabled = 0;
}

// Gives a station count records of rounds each, or single stores when rounds is 0. Four records
// with 0 rounds make 4 rounds in total; one gun record of 200 at multiplier 1.5 makes 300. The
// checks run before anything is altered, so a -1 leaves the old load in place.
int wpLoadStation(SceneNode* gunObject, int weapon, int32_t count, int32_t rounds, int station, uint32_t flags,
                  const WorldVector* mount, int32_t phase, int32_t tracerEvery) {
  const WeaponRecord* w = wpWeapon(weapon);
  if (!w || station < 0 || station >= kWeaponStations || count < 0 || rounds < 0) return -1;
  // The station's own records come back before new ones are taken.
  int32_t own = 0;
  for (Projectile* p = wpListFirst(kListLoaded); p; p = wpListNext(p))
    if (p->station == station && p->home == kListLocalFree) own++;
  // Records already on the station count as available because they are freed next: with 2 free and
  // 3 of its own, a load of 5 fits.
  if (wpListCount(kListLocalFree) + own < count) return -1;
  expireLoadedOf(station);
  WeaponStation& s = st.stations[station];
  s = WeaponStation{};
  s.weaponId = -1;
  if (station >= st.stationCount) st.stationCount = station + 1;
  int32_t each = rounds;
  if (w->ordnanceKind == kOrdGuns) each = (int32_t)(rounds * cfg.ammoMultiplier + 0.5);
  for (int32_t k = 0; k < count; k++) {
    Projectile* p = wpListFirst(kListLocalFree);
    wpListMove(p, kListLoaded);
    p->weapon = w;
    p->station = station;
    p->rounds = rounds == 0 ? 1 : each;
  }
  // The gun station loaded last becomes the selected one, and its repeat flag decides how trigger
  // 1 behaves for the whole group.
  if (flags & kStationTrigger1) {
    svSet(&gSelectedGunWeapon, weapon);
    svSet(&gSelectedGunStation, station);
  }
  s.gunObject = gunObject;
  s.mount = mount ? *mount : WorldVector{0, 0, 0};
  s.record = w;
  s.weaponId = weapon;
  s.flags = flags;
  s.phase = phase;
  // Feet to world units, 120 to the foot: 900 feet become 108000.
  s.convergence = cfg.convergence * 120;
  s.tracerEvery = tracerEvery;
  s.tracerColour = cfg.tracerColours[(flags & kStationTrigger1) ? 0 : 1];
  // Starts the count at a different point by station, so neighbouring guns do not show tracers
  // together. With every fifth round a tracer, station 0 shows its first round and station 1 its
  // second.
  s.tracerCountdown = tracerEvery > 0 ? station % tracerEvery + 1 : 0;
  s.rounds = rounds == 0 ? count : each * count;
  s.fullRounds = s.rounds;
  wpUpdateStationGauges();
  return 0;
}

void wpUnloadStation(int station) {
  WeaponStation* s = wpStation(station);
  if (!s) return;
  expireLoadedOf(station);
  *s = WeaponStation{};
  s->weaponId = -1;
}

// Clears the salvo too, so one left running cannot go on into the next load.
int wpResetOrdnance() {
  expireLoadedOf(-1);
  clearStations();
  st.stationCount = 0;
  st.shotsFired = st.hitsScored = 0;
  st.salvoLeft = st.salvoTimer = 0;
  st.selectedOrdnanceStation = -1;
  st.ordnanceReady = 0;
  readTracerColours();
  return 0;
}

// Unlike wpResetOrdnance, keeps the shot and hit counts so they can still be read after the
// flight.
void wpEndFlightLog() {
  expireLoadedOf(-1);
  clearStations();
  st.salvoLeft = 0;
  gSalvoEnabled = 0;
}

int wpRecountStations() {
  // Must come before the step: with no selection the filter starts at station 0 and accepts its
  // weapon whatever was selected before.
  st.selectedOrdnanceStation = -1;
  wpResetHitTotal();
  svStepWrap(&gSelectedOrdnance, 1);
  countStores();
  wpResetFiringSounds();
  wpUpdateStationGauges();
  return 0;
}

void wpUpdateStationGauges() {
  // Sums are 64-bit so that multiplying by 100 cannot overflow.
  int64_t g0 = 0, g = 0, o0 = 0, o = 0;
  int sel = st.selectedOrdnanceStation;
  // When the selected station is in group 2 the ordnance gauge is a percentage of the group's full
  // load, so 30 of 120 shows 25. Otherwise it is the number of rounds left of the selected weapon.
  bool group = sel >= 0 && sel < kWeaponStations && (st.stations[sel].flags & kStationGroup2);
  for (const WeaponStation& s : st.stations) {
    if (!s.record) continue;
    if ((s.flags & kStationTriggerMask) == kStationTrigger1) {
      g0 += s.fullRounds;
      g += s.rounds;
    } else if (group) {
      if ((s.flags & kStationTriggerMask) == kStationGroup2) {
        o0 += s.fullRounds;
        o += s.rounds;
      }
    } else if (s.weaponId == gSelectedOrdnance.value && !(s.record->flags & kWfGunRound)) {
      o += s.rounds;
    }
  }
  gWeaponGauges.gunPercent = g0 == 0 ? 0 : (int32_t)(g * 100 / g0);
  gWeaponGauges.ordnance = group ? (o0 == 0 ? 0 : (int32_t)(o * 100 / o0)) : (int32_t)o;
  const WeaponRecord* w = wpWeapon(gSelectedOrdnance.value);
  gWeaponGauges.kindCode = gWeaponGauges.ordnance != 0 && w ? w->kindCode : nullptr;
  gWeaponGauges.salvo = gSalvo.value;
  gWeaponGauges.fuseDelay = gFuseDelay.value;
}

// Fires one round and returns 0, or -1 when the station is empty, disabled, not yet due or the
// spawn fails. fireRepeating and the salvo rely on that result to stop.
int wpFireStation(int i) {
  WeaponStation* s = wpStation(i);
  if (!s || !s->record) return -1;
  if (s->rounds <= 0 || s->disabled) return -1;
  Projectile* loaded = loadedRecordOf(i);
  if (!loaded) return -1;
  const WeaponRecord* w = s->record;
  int32_t now = gClock.nowMs;
  int32_t due = s->lastShotTime + (int32_t)w->fireInterval;
  if (due > now) return -1;
  // A fixed cadence keeps its beat while the station fires on; a station
  // that has been idle longer than a frame starts again from now.
  int32_t shot = (w->flags & kWfFixedCadence) && due >= now - gClock.frameMs ? due : now;
  // Zero or negative: how long before this frame's time the round really left.
  int32_t lag = shot - now;

  LaunchInfo launch{};
  launch.launcher = s->gunObject;
  launch.flags = kLaunchPlayerShot;
  launch.fireTime = shot;
  launch.convergence = s->convergence;
  launch.tracerColour = s->tracerColour;
  launch.factor = (s->flags & kStationArenaFactor2) ? cfg.factor2 : cfg.factor0;
  if (s->gunObject) {
    launch.position = s->gunObject->position;
    if (const OrientationRecord* o = obOrientation(s->gunObject)) launch.angles = o->angles;
  }
  gWeaponsImports.ownVelocity(&launch.carrierVelocity);
  // Moves the launch point back to where the carrier was at the shot: 12000 units a second with a
  // lag of -50 ms gives -600. The product is 64-bit to avoid overflow.
  launch.position.x += (int32_t)((int64_t)lag * launch.carrierVelocity.x / 1000);
  launch.position.y += (int32_t)((int64_t)lag * launch.carrierVelocity.y / 1000);
  launch.position.z += (int32_t)((int64_t)lag * launch.carrierVelocity.z / 1000);
  if (w->flags & kWfLoftedLaunch) launch.angles.pitch = (int16_t)(launch.angles.pitch + kLoftAngle);
  bool upward = (s->flags & kStationUpward) && wpUpwardGunsOn();
  if (upward) launch.flags |= kLaunchUpwards;
  launch.mount = s->mount;
  launch.country = gOwnCountry;
  launch.station = i;
  bool tracer = true;
  if (s->tracerEvery > 0) {
    // Counts down to the tracer and starts again. From 5, four plain rounds pass before the next
    // tracer.
    s->tracerCountdown--;
    if (s->tracerCountdown <= 0) {
      s->tracerCountdown = s->tracerEvery;
    } else {
      tracer = false;
    }
  }
  if (!tracer) {
    launch.plainRound = 1;
    launch.flags |= kLaunchPlainRound;
  }

  // Trigger 1 and group 2 start running sounds that wpTriggerStep later stops; other weapons play
  // one launch sound per shot.
  uint32_t trig = s->flags & kStationTriggerMask;
  if (trig == kStationTrigger1) {
    wpGunSoundOn();
    ffGunsStart();
  } else if (trig == kStationGroup2) {
    wpCannonSoundOn();
    ffCannonStart();
  } else {
    wpPlayLaunchSound(w, s->gunObject);
  }
  if (tracer && (s->flags & kStationMuzzleFlash))
    wpMuzzleFlash(s->gunObject, &s->mount, 2, 80);

  int32_t owner = (int32_t)arGetOwnPlayerId();
  Projectile* p = wpSpawnProjectile(loaded, &launch, kListFlying, owner);
  // The shot time and the round count change after this point, so a failed spawn costs no
  // ammunition.
  if (!p) return -1;
  s->lastShotTime = shot;
  s->rounds--;
  // Not built yet: the offline statistics.
  if (!gNetworkActive && gWeaponsImports.countShot) gWeaponsImports.countShot(w->ordnanceKind);
  if (w->flags & kWfCounted) st.shotsFired++;
  // Matches the lower speed of the rounds in that arena setting, so recoil falls with it.
  double v = wpReducedMuzzleSpeed() ? w->muzzleSpeed * 0.8 : w->muzzleSpeed;
  // Weight over 32.2 is mass, and mass times speed is the impulse, negative because it pushes
  // backwards. A weight of 0.1 at 2800 gives about -8.7.
  double impulse = -(w->recoilWeight / 32.2 * v);
  int32_t recoil[3] = {0, 0, impulse > -2.0e9 ? (int32_t)impulse : -2000000000};
  if (upward) {
    // Turned 45 degrees upwards: half along the barrel, half up (x 0.7071 each).
    recoil[1] = (int32_t)(recoil[2] * -0.70710678);
    // Done after the upward part, which needs the unturned value: -1000 becomes 707 up and -707
    // along.
    recoil[2] = (int32_t)(recoil[2] * 0.70710678);
  }
  int32_t mount[3] = {s->mount.x, s->mount.y, s->mount.z};
  gWeaponsImports.addRecoil(mount, recoil);
  if (Projectile* rest = loadedRecordOf(i)) rest->holdWord = w->holdWord;
  wpUpdateStationGauges();
  // Gun rounds leave the store counts alone, so they skip the recount.
  if (w->ordnanceKind != kOrdGuns) countStores();
  return 0;
}

// Spreads a group's first shots by phase when the trigger goes down. The station idle longest
// leads and is due at once.
void wpStaggerGroup(int group) {
  int best = -1;
  for (int i = 0; i < kWeaponStations; i++) {
    const WeaponStation& s = st.stations[i];
    if (!s.record || (int)(s.flags & kStationTriggerMask) != group) continue;
    if (best < 0 || s.lastShotTime < st.stations[best].lastShotTime) best = i;
  }
  if (best < 0) return;
  const WeaponStation& b = st.stations[best];
  int32_t now = gClock.nowMs;
  // If even the longest idle station is still within its interval, the group is already firing in
  // step and keeps its timing.
  if (b.lastShotTime + (int32_t)b.record->fireInterval >= now) return;
  int32_t P = b.phase;
  for (WeaponStation& s : st.stations) {
    if (!s.record || (int)(s.flags & kStationTriggerMask) != group) continue;
    int32_t offset = s.phase >= P ? s.phase - P : s.phase + P;
    // Sets the last shot so that the next falls due at now plus the offset. With phases 0 and 25
    // and the phase 0 station leading, they fire at 0 and 25 ms.
    s.lastShotTime = offset + now - (int32_t)s.record->fireInterval;
  }
}

int wpTriggerStep() {
  // Trigger 1: the guns.
  bool gunsReady = false;
  if (gTrigger1.value) {
    const WeaponStation& sel = st.stations[gSelectedGunStation.value & 15];
    bool repeat = (sel.flags & kStationRepeat) != 0;
    if (repeat && gTrigger1.changed) wpStaggerGroup(kStationTrigger1);
    // Without the repeat flag each press gives one round per gun, and holding the trigger adds
    // none.
    if (repeat || gTrigger1.changed) {
      for (int i = 0; i < kWeaponStations; i++) {
        if ((st.stations[i].flags & kStationTriggerMask) != kStationTrigger1) continue;
        if (repeat) {
          fireRepeating(i);
        } else {
          wpFireStation(i);
        }
      }
    }
    // The firing sound follows whether some gun can still fire, not single shots, so it does not
    // break up between rounds.
    for (const WeaponStation& s : st.stations)
      if ((s.flags & kStationTriggerMask) == kStationTrigger1 && ready(s)) gunsReady = true;
  }
  if (!gTrigger1.value || !gunsReady) {
    wpGunSoundOff();
    ffGunsStop();
  }
  // Cleared after the last use, so a press is seen in exactly one step.
  if (gTrigger1.changed) svClearChanged(&gTrigger1);

  // Trigger 2: the ordnance.
  if (!st.ordnanceReady) return 0;
  int S = st.selectedOrdnanceStation;
  if (S < 0 || S >= kWeaponStations) return 0;
  uint32_t F = st.stations[S].flags;
  const WeaponRecord* w = st.stations[S].record;
  bool groupReady = false;
  if (gTrigger2.value) {
    if (F & kStationGroup2) {
      if (gTrigger2.changed) wpStaggerGroup(kStationGroup2);
      for (int i = 0; i < kWeaponStations; i++) {
        if ((st.stations[i].flags & kStationTriggerMask) != kStationGroup2) continue;
        fireRepeating(i);
        if (ready(st.stations[i])) groupReady = true;
      }
    } else if (gSalvoEnabled && w && !(w->flags & kWfGunRound)) {
      // A salvo starts on a press, and not while another is running.
      if (gTrigger2.changed) {
        if (bayShut(F)) {
          sayBayDoorsClosed();
        } else if (st.salvoLeft <= 0) {
          // This press fires the first round, so a salvo of 3 leaves two to come.
          st.salvoLeft = gSalvo.value - 1;
          int32_t interval = (int32_t)w->fireInterval;
          // The countdown below already runs in this frame, so its time is added here to keep the
          // first gap full length.
          st.salvoTimer = (gFuseDelay.value > interval ? gFuseDelay.value : interval) + gClock.frameMs;
          if (wpFireStation(S) == 0) {
            nextOrdnanceStation();
          } else {
            st.salvoLeft = 0;
          }
        }
      }
    } else if (gTrigger2.changed || (F & kStationRepeat)) {
      if (bayShut(F)) {
        // The message is tied to the press, or a held trigger would print it every frame.
        if (gTrigger2.changed) sayBayDoorsClosed();
      } else if (wpFireStation(S) == 0) {
        nextOrdnanceStation();
      }
    }
  }
  if (!groupReady) {
    wpCannonSoundOff();
    ffCannonStop();
  }
  // A salvo runs on whether or not the trigger is held.
  if (st.salvoLeft > 0) {
    st.salvoTimer -= gClock.frameMs;
    if (st.salvoTimer <= 0) {
      st.salvoLeft--;
      // Read again because nextOrdnanceStation may have moved the selection since the top of the
      // step.
      S = st.selectedOrdnanceStation;
      const WeaponRecord* sw = S >= 0 && S < kWeaponStations ? st.stations[S].record : nullptr;
      int32_t interval = sw ? (int32_t)sw->fireInterval : 0;
      // The larger of delay and interval is used, since a shorter gap would make wpFireStation
      // refuse and end the salvo: delay 250 with interval 400 waits 400.
      st.salvoTimer = gFuseDelay.value > interval ? gFuseDelay.value : interval;
      if (!sw || bayShut(st.stations[S].flags)) {
        st.salvoLeft = 0;
      } else if (wpFireStation(S) == 0) {
        nextOrdnanceStation();
      } else {
        st.salvoLeft = 0;
      }
    }
  }
  if (gTrigger2.changed) {
    if (!gTrigger2.value) {
      ffCannonStop();
      wpCannonSoundOff();
    }
    svClearChanged(&gTrigger2);
  }
  return 0;
}

// Sums the force and moment of the loaded stores on the aircraft, given its accelerations. Force
// is summed in the axes of acc, and moment in the axes that inverse turns into.
void wpLoadMass(double moment[3], double force[3], const double body[9], const double inverse[9],
                const double alpha[3], const double acc[3]) {
  for (int k = 0; k < 3; k++) moment[k] = force[k] = 0.0;
  for (Projectile* p = wpListFirst(kListLoaded); p; p = wpListNext(p)) {
    const WeaponRecord* w = p->weapon;
    if (!w) continue;
    double m = w->weaponWeight;
    // Dividing by the multiplier means the extra rounds it grants add no weight.
    if (p->rounds >= 1) m += w->roundWeight * p->rounds / cfg.ammoMultiplier;
    const WeaponStation* s = wpStation(p->station);
    WorldVector mount = s ? s->mount : WorldVector{0, 0, 0};
    // World units to feet, with the axes reordered; the mount's z takes no part.
    double r[3] = {-mount.x / 120.0, 0.0, mount.y / 120.0};
    // Angular acceleration crossed with the arm: the extra acceleration at the mount.
    double c[3] = {alpha[1] * r[2] - alpha[2] * r[1], alpha[2] * r[0] - alpha[0] * r[2],
                   alpha[0] * r[1] - alpha[1] * r[0]};
    double pa[3];
    for (int k = 0; k < 3; k++) pa[k] = acc[k] + body[3 * k] * c[0] + body[3 * k + 1] * c[1] + body[3 * k + 2] * c[2];
    // The load resists its acceleration and adds its weight on the third axis. At rest, 322 pounds
    // give -322.
    double F[3] = {-(m / 32.2) * pa[0], -(m / 32.2) * pa[1], -(m / 32.2) * (pa[2] + 32.2)};
    for (int k = 0; k < 3; k++) force[k] += F[k];
    double Fb[3];
    for (int k = 0; k < 3; k++) Fb[k] = inverse[3 * k] * F[0] + inverse[3 * k + 1] * F[1] + inverse[3 * k + 2] * F[2];
    moment[0] += r[0] * Fb[2] - r[2] * Fb[0];
    moment[1] += r[1] * Fb[2] - r[2] * Fb[1];
    moment[2] += r[0] * Fb[1] - r[1] * Fb[0];
  }
}

void wpGunSoundOn() {
  st.gunsSounding = 1;
  sdGunStart();
}
void wpGunSoundOff() {
  // The sound goes on if the turret still needs it.
  if (st.gunsSounding && !st.turretSounding) sdGunStop();
  st.gunsSounding = 0;
}
void wpTurretSoundOn() {
  st.turretSounding = 1;
  sdGunStart();
}
void wpTurretSoundOff() {
  if (st.turretSounding && !st.gunsSounding) sdGunStop();
  st.turretSounding = 0;
}
void wpCannonSoundOn() { sdCannonStart(); }
void wpCannonSoundOff() { sdCannonStop(); }
void wpResetFiringSounds() {
  // Both flags are dropped and the sounds stopped outright, whoever started them.
  st.gunsSounding = st.turretSounding = 0;
  wpResetHitSounds();
  sdGunStop();
  sdCannonStop();
}

void wpMarkFiringStation(int station) {
  if (station >= 0 && station < kWeaponStations) st.firingMask |= 1u << station;
}

void wpSendStationMask() {
  int32_t now = gClock.nowMs;
  // Inside the interval the marks are kept, so the report is delayed and not lost.
  if (st.firingMask == 0 || now - st.lastMaskTime <= kMaskInterval) return;
  bool gunner = gWeaponsImports.atGunPosition();
  st.lastMaskTime = now;
  // Built from the triggers held and stations ready now; firingMask only tells that a report is
  // wanted.
  uint32_t mask = 0;
  int S = st.selectedOrdnanceStation;
  bool group = S >= 0 && S < kWeaponStations && (st.stations[S].flags & kStationGroup2);
  for (int i = 0; i < kWeaponStations; i++) {
    const WeaponStation& s = st.stations[i];
    if (!ready(s) || !loadedRecordOf(i)) continue;
    uint32_t trig = s.flags & kStationTriggerMask;
    if ((trig == kStationTrigger1 && gTrigger1.value) || (trig == kStationGroup2 && gTrigger2.value && group))
      mask |= 1u << i;
  }
  int32_t loadout = gWeaponsImports.loadout();
  // The loadout takes the top byte above the station bits: loadout 3 with stations 0 and 1 gives
  // 0x03000003.
  mask |= (uint32_t)(loadout & 0xFF) << 24;
  st.lastMask = mask;
  // The word is kept in lastMask and the marks are cleared even when nothing is sent.
  if (!gunner && gNetworkActive && gGameConnection >= 0) send_wpSHOOTING_HARDPOINTS(gGameConnection, mask, 0);
  st.firingMask = 0;
}

uint32_t wpLastStationMask() { return st.lastMask; }
int wpUpwardGunsOn() {
  // Not built yet: the alternate-station key.
  return gWeaponsImports.altStationMode && gWeaponsImports.altStationMode();
}
