/*
 * Keeps the registry of drone types, looked up by exact aircraft name, and sets the starting
 * values of the fight, aircraft and gun burst records. The built-in table is made and adjusted on
 * first use; aiLoadBuiltinDroneTypes then copies its rows into the registry, where a later row of
 * the same name overwrites the earlier one. Lookups return pointers to the registered objects, not
 * copies. CopyFightFlags carries a type's flags into a pilot's allowed flags, while a gun burst is
 * stepped by its owner, who must also advance its timer.
 */
#include "ai/drone_types.h"

#include <cstring>

#include "ai/ai_containers.h"

namespace {

const int kMaxDroneTypes = 128;
const int kMaxPilotParams = 32;

// The registry is built on the first call, so it is ready even if another file's static
// initialiser asks for it.
PtrArray& types() {
  static PtrArray registry(kMaxDroneTypes, true);
  return registry;
}

PtrArray& pilotParams() {
  static PtrArray registry(kMaxPilotParams, true);
  return registry;
}

// A built-in row from its varying values; the rest is common to every row.
DroneTypeRow row(const char* name, int angles, int energy, int bomberFlags, GainSet pitch, GainSet yaw, GainSet roll) {
  DroneTypeRow r = {};
  // At most 31 characters are copied into the zeroed row, so the name always ends in a zero. The
  // cleared row also leaves fight flags 2 to 5 at 0.
  strncpy(r.name, name, sizeof r.name - 1);
  r.fightFlags[0] = angles;
  r.fightFlags[1] = energy;
  r.fightFlags[6] = r.fightFlags[7] = bomberFlags;
  r.dangerRange = 1800;
  r.infoValue = 15.0f;
  r.maxRollRate = 6.2831855f;
  r.minRollRate = 0;
  r.pitch = pitch;
  r.yaw = yaw;
  r.roll = roll;
  r.load = {260, 0.1f, 0.6f, 0.05f};
  const float tuning[8] = {0.5f, 3, 800, 1.0210176f, 200, 2, 4, 2000};
  memcpy(r.tuning, tuning, sizeof tuning);
  r.maxLoad = 8;
  r.minLoad = -3;
  const float avoid[4] = {3, 100, 1000, 0.3839704f};
  memcpy(r.groundAvoid, avoid, sizeof avoid);
  const float further[5] = {60, 180, 30, 18000, 2500};
  memcpy(r.further, further, sizeof further);
  return r;
}

// The reference speed comes last here, so that it can be left at 260, but first in the struct:
// g(1, 2, 1, 100) gives {100, 1, 2, 1}.
GainSet g(float c1, float c2, float c3, float vref = 260) { return {vref, c1, c2, c3}; }

// The Zero of the aircraft data is named "ZERO".
const DroneTypeRow* builtin() {
  static DroneTypeRow rows[] = {
      row("F6F5", 0, 1, 0, g(1, 10, 0.8f), g(1, 10, 0.8f), g(1, 10, 2)),
      row("F4U4", 0, 1, 0, g(1.15f, 10, 0.6f), g(1.15f, 10, 0.4f), g(1, 10, 2)),
      row("FW190D", 0, 1, 0, g(1, 1.2f, 1), g(1, 1.2f, 1), g(1, 1.2f, 2)),
      row("FW1908", 0, 1, 0, g(1, 1.2f, 0.8f), g(1, 1.2f, 2), g(1, 1.2f, 2)),
      row("FW1904", 0, 1, 0, g(0.8f, 1.6f, 0.6f), g(0.8f, 1.6f, 2), g(0.8f, 1.6f, 2)),
      row("ME262", 0, 1, 0, g(0.8f, 1.6f, 0.6f), g(0.8f, 1.6f, 2), g(0.8f, 1.6f, 2)),
      row("B110G", 1, 0, 0, g(1.15f, 10, 0.6f), g(1.15f, 10, 0.4f), g(1, 10, 2)),
      row("KI43", 1, 0, 0, g(1, 10, 0.8f), g(1, 10, 0.8f), g(1, 10, 2)),
      row("KI84", 1, 0, 0, g(1.15f, 10, 0.6f), g(1.15f, 10, 0.4f), g(1, 10, 2)),
      row("ZERO", 1, 0, 0, g(1.15f, 10, 0.6f), g(1.15f, 10, 0.4f), g(1, 10, 2)),
      row("P40B", 1, 0, 0, g(1, 10, 1.1f), g(1, 10, 1.6f), g(1, 10, 3)),
      row("P51B", 0, 1, 0, g(1, 10, 0.6f), g(1.15f, 10, 0.4f), g(1, 10, 2)),
      row("P40E", 0, 1, 0, g(1.15f, 10, 0.6f), g(1.15f, 10, 0.4f), g(1, 10, 2)),
      row("P51", 0, 1, 0, g(1.15f, 10, 0.6f), g(1.15f, 10, 0.4f), g(1, 10, 2)),
      row("P47C", 0, 1, 0, g(1.15f, 10, 0.6f), g(1.15f, 10, 0.4f), g(1, 10, 2)),
      row("P47D", 0, 1, 0, g(1.15f, 10, 0.6f), g(1.15f, 10, 0.4f), g(1, 10, 2)),
      row("SPIT5", 1, 0, 0, g(1.15f, 10, 0.6f), g(1, 10, 1.8f), g(1, 10, 2)),
      row("P39D", 1, 0, 0, g(1.15f, 10, 0.6f), g(1.15f, 10, 0.4f), g(1, 10, 4)),
      row("B25H", 0, 0, 1, g(1.15f, 10, 0.6f), g(1.15f, 10, 0.4f), g(1, 2, 1, 100)),
      row("B25J", 0, 0, 1, g(1.15f, 10, 0.6f), g(1.15f, 10, 0.4f), g(1, 10, 2)),
      row("B17", 0, 0, 1, g(1.15f, 10, 0.6f), g(1.15f, 10, 0.4f), g(1, 20, 1, 100)),
      row("JU87G", 0, 1, 1, g(1.15f, 10, 0.6f), g(1.15f, 10, 0.4f), g(1, 10, 2)),
      row("JU87D", 0, 1, 1, g(1.15f, 10, 0.6f), g(1.15f, 10, 0.4f), g(1, 10, 2)),
      row("B17F", 0, 0, 1, g(1.15f, 10, 0.6f), g(1.15f, 10, 0.4f), g(1, 20, 1, 200)),
      row("JU88A", 0, 0, 1, g(1.15f, 10, 0.6f), g(1.15f, 10, 0.4f), g(1, 10, 2)),
      row("G4M2", 0, 0, 1, g(1.15f, 10, 0.6f), g(1.15f, 10, 0.4f), g(1, 10, 2)),
      row("SPAD7", 1, 0, 1, g(2, 0.8f, 0.75f), g(2, 0.8f, 0.8f), g(2, 0.8f, 2.1f)),
      row("CAMEL", 1, 0, 1, g(2, 0.8f, 0.8f), g(2, 0.8f, 0.8f), g(2, 0.8f, 1.1f)),
      row("D5A", 1, 0, 1, g(2.3f, 0.3f, 0.8f), g(2.3f, 0.6f, 0.8f), g(1, 0.8f, 1.1f)),
      row("DR1", 1, 0, 1, g(2.65f, 0.6f, 0.6f), g(2.65f, 0.6f, 0.9f), g(1, 0.8f, 1.1f)),
      row("F2B", 1, 0, 1, g(2.3f, 0.6f, 1), g(2.3f, 0.6f, 0.9f), g(2, 0.8f, 2.1f)),
      row("CL2", 1, 0, 1, g(2, 0.6f, 1.1f), g(2, 0.6f, 1.1f), g(1, 0.8f, 1.1f)),
      DroneTypeRow{},
  };
  static bool patched;
  // Two rows differ in values that row() sets alike for all: P40B gets its own load gains and KI43
  // a tuning[5] of 1.8 instead of 2. The flag limits this to the first call.
  if (!patched) {
    for (DroneTypeRow& r : rows) {
      if (!strcmp(r.name, "P40B")) r.load = {260, 1, 1, 2};
      if (!strcmp(r.name, "KI43")) r.tuning[5] = 1.8f;
    }
    patched = true;
  }
  return rows;
}

}  // namespace

const DroneTypeRow* aiBuiltinDroneTypes() { return builtin(); }

// Compares names exactly, so "f6f5" does not find "F6F5". Empty slots are skipped, and a null name
// finds nothing.
static DroneType* findType(const char* name) {
  if (!name) return nullptr;
  for (int i = 0; i < types().Count(); i++) {
    DroneType* t = (DroneType*)types().At(i);
    if (t && !strcmp(t->row.name, name)) return t;
  }
  return nullptr;
}

void aiRegisterDroneType(const DroneTypeRow& row) {
  if (DroneType* t = findType(row.name)) {
    // The row is replaced inside the existing object, so pointers from earlier lookups stay valid
    // and see the new values.
    t->row = row;
    return;
  }
  DroneType* t = new DroneType(row);
  // A negative result means the type was not stored, so it is deleted here; the caller is not
  // told.
  if (types().Add(t) < 0) delete t;
}

const DroneType* aiFindDroneType(const char* name) { return findType(name); }

void aiClearDroneTypes() { types().Clear(); }

int aiDroneTypeCount() {
  int n = 0;
  // Counts only filled slots, as the array may hold null ones.
  for (int i = 0; i < types().Count(); i++) n += types().At(i) != nullptr;
  return n;
}

void aiLoadBuiltinDroneTypes() {
  // Stops at the row with the empty name. Loading again replaces rows and adds no duplicates.
  for (const DroneTypeRow* r = builtin(); r->name[0]; r++) aiRegisterDroneType(*r);
}

const PilotParams* aiFindPilotParams(const char* name) {
  if (!name) return nullptr;
  for (int i = 0; i < pilotParams().Count(); i++) {
    const PilotParams* p = (const PilotParams*)pilotParams().At(i);
    if (p && !strcmp(p->name, name)) return p;
  }
  return nullptr;
}

void aiClearPilotParams() { pilotParams().Clear(); }

FightParams::FightParams() {
  // Flags 0 to 4 start allowed and 5 to 15 do not.
  for (int i = 0; i < 16; i++) allowed[i] = i <= 4;
  // An eighth of a full turn, 45 degrees in radians.
  for (float& a : trendAngles) a = 0.7853981f;
}

int FightParams::Allowed(int flag) const { return flag < 0 || flag > 15 ? 0 : allowed[flag]; }

void FightParams::CopyFightFlags(const DroneTypeRow& type) {
  // Shifted by one, so allowed[0] keeps its value. The F6F5 row, with only flag 1 set, clears
  // allowed[1] and sets allowed[2].
  for (int i = 0; i < 8; i++) allowed[i + 1] = type.fightFlags[i];
}

AircraftInfo::AircraftInfo() {
  memset(name, 0, sizeof name);
  strcpy(name, "DEFAULT");
  memset(fightFlags, 0, sizeof fightFlags);
  // Until real data replaces it, an aircraft counts as an angles fighter.
  fightFlags[0] = 1;
}

// Fires in bursts while wanted. With a burst of 0.5 s and a pause of 0.2 s it returns 1 until the
// timer passes 0.5, then 0 until it passes 0.2, and the call that ends the pause fires again.
int GunBurst::Step(int want) {
  if (!want) {
    // Letting go drops the rest of a burst or pause, so the next wanted call fires at once.
    state = 0;
    return 0;
  }
  if (state == 0) {
    timer = 0;
    state = 1;
    return 1;
  }
  if (state == 1) {
    if (timer > burstLength) {
      state = 2;
      timer = 0;
      return 0;
    }
    return 1;
  }
  if (timer > pauseLength) {
    state = 1;
    timer = 0;
  }
  // True only when the pause has ended in this same call.
  return state == 1;
}
