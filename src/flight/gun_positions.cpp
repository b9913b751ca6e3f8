/*
 * Keeps the seats and turrets of the player's aircraft in gGunPositions. A loadout fills the
 * records, a seat change moves current and the manned flags and then has the weapon stations
 * re-armed, and the stick functions turn the turret of whichever position is current. Seat changes
 * must update the shared state before the re-arming, which reads it.
 */
#include "flight/gun_positions.h"

#include <cmath>
#include <cstring>

#include "core/console.h"
#include "core/steplog.h"
#include "flight/failed_systems.h"
#include "flight/flight.h"
#include "flight/flight_ctrl.h"
#include "flight/flight_views.h"
#include "flight/fly_step.h"
#include "weapons/gun_stations.h"
#include "devices/sound.h"
#include "weapons/weapons.h"
#include "flight/plane_record.h"

GunPositions gGunPositions;

namespace {

constexpr double kPi = 3.14159;
constexpr uint32_t kPositionDisabledBit = 0x200000;  // << (position - 1)

// Position 1 tests bit 21 and position 6 bit 26; the pilot's seat never counts as disabled.
bool disabled(int32_t position) {
  return position > 0 && ((uint32_t)gOwnPlane.failedSystems.value & (kPositionDisabledBit << (position - 1)));
}

// Indexes without a check, so the position must have been validated before.
void man(int32_t position, int on) { gGunPositions.positions[position].manned = on; }

// Half a turn is 32768, so a quarter turn gives 16384.
int32_t toAngle16(double a) { return (int32_t)(a * 32768 / kPi); }

// The newest input replaces the oldest of five. Zeroed entries count too: after a clear, a first
// input of 1 returns 0.2.
double averaged(double* ring, int32_t* index, double input) {
  ring[*index] = input;
  *index = (*index + 1) % 5;
  double sum = 0;
  for (int i = 0; i < 5; i++) sum += ring[i];
  return sum / 5;
}

}  // namespace

void gnResetStations() {
  ssLogStep("gnResetStations");
  gGunPositions = GunPositions{};
}

int32_t gnCurrentRounds() {
  int32_t p = gGunPositions.current;
  // Turrets are numbered from 0 and positions from 1, hence p - 1.
  int32_t rounds = p > 0 && p < kGunPositions ? wpTurretRounds(p - 1) : 0;
  return rounds > 0 ? rounds : 0;
}

int gnValidPosition(int32_t position) { return position >= 0 && position < kGunPositions; }

void gnLoadPositions(const Loadout* loadout) {
  for (GunPosition& g : gGunPositions.positions) {
    // stationIndex outlives the wipe even where the loadout has no entry, so inUse, not the index,
    // tells whether a position has a station.
    int32_t index = g.stationIndex;
    g = GunPosition{};
    g.stationIndex = index;
  }
  if (!loadout) return;
  int32_t count = loadout->entryCount < kLoadoutStations ? loadout->entryCount : kLoadoutStations;
  for (int32_t i = 0; i < count; i++) {
    const LoadoutEntry& e = loadout->entries[i];
    // Position 0 is the pilot's seat and never has a station.
    if (e.gunPosition < 1 || e.gunPosition >= kGunPositions) continue;
    // When two entries name the same position, the later one overwrites the earlier.
    GunPosition& g = gGunPositions.positions[e.gunPosition];
    g.inUse = 1;
    g.stationIndex = i;
    g.pitchMode = e.pitchMode;
    g.headingMode = e.headingMode;
    g.pitchMin = e.pitchMin;
    g.pitchMax = e.pitchMax;
    g.headingMin = e.headingMin;
    g.headingMax = e.headingMax;
    g.sightSection = e.sightSection;
    g.pitchRate = g.headingRate = kTurretRate;
    // The turret starts in the middle of its limits.
    g.heading = (e.headingMin + e.headingMax) / 2;
    g.pitch = (e.pitchMin + e.pitchMax) / 2;
  }
}

void gnSetPositionMask(int32_t mask) {
  // Seven positions make the mask 0x7F, so 0xFF is stored as 0x7F.
  gGunPositions.mask = mask & ((1 << kGunPositions) - 1);
  gGunPositions.mannedCount = 0;
  for (int32_t p = 0; p < kGunPositions; p++) {
    int on = (gGunPositions.mask >> p) & 1;
    man(p, on);
    gGunPositions.mannedCount += on;
  }
}

int gnTakePosition(int32_t position) {
  if (!gnValidPosition(position)) return -1;
  GunPositions& g = gGunPositions;
  if (g.ridingAsGunner || position == g.current) return 0;
  if (position != 0) {
    if (!g.positions[position].inUse) return 0;
    if (disabled(position)) {
      apPrint(2, "\nThat gun position has been disabled");
      return 0;
    }
  }
  // The refusals all lie above, so a refused move leaves sounds, flags and rings as they were.
  sdGunStop();
  sdCannonStop();
  int32_t old = g.current;
  man(old, 0);
  g.current = position;
  man(position, 1);
  // Samples of the former turret would otherwise swing the new one for its first calls. The ring
  // indices may stay where they are, as the order does not affect the average.
  memset(g.pitchRing, 0, sizeof g.pitchRing);
  memset(g.headingRing, 0, sizeof g.headingRing);
  if (position == 0) sdTurretStop();
  gPlaneStateDirty = 1;
  // Must follow the man calls: the re-arming looks at the manned flags to decide how each turret
  // starts.
  gnRearmStations(position, old);
  wpRecountStations();
  if (gFly.started) fcGunPositionView(gOwnPlane.planeType);
  return 0;
}

void gnRideAs(int32_t position) {
  GunPositions& g = gGunPositions;
  if (!gnValidPosition(position) || (position != 0 && !g.positions[position].inUse)) position = 0;
  // Set before gnRearmStations, which drops the trigger flags of the entries while this is on,
  // even at position 0.
  g.ridingAsGunner = 1;
  int32_t old = g.current;
  man(old, 0);
  g.current = position;
  man(position, 1);
  gPlaneStateDirty = 1;
  gnRearmStations(position, old);
  wpRecountStations();
  if (gFly.started) fcGunPositionView(gOwnPlane.planeType);
}

int32_t gnTurretPitch(double stick, int32_t frameMs, int mouseStick) {
  GunPositions& gp = gGunPositions;
  GunPosition& g = gp.positions[gp.current];
  double input = mouseStick ? -stick : stick;
  if (!g.inUse) return toAngle16(g.pitch);
  if (g.pitchMode == kTurretAveraged) {
    double a = averaged(gp.pitchRing, &gp.pitchRingIndex, input);
    // An average of -1..1 spans the limits: with limits -0.2 and 1.0, an average of 0.5 gives 0.3
    // + 0.4 = 0.7.
    double pitch = (g.pitchMax - g.pitchMin) * a * 0.5 + (g.pitchMin + g.pitchMax) * 0.5;
    // An angle past the vertical is folded back: 1.8 becomes about 1.34.
    if (pitch > 1.570795) pitch = kPi - pitch;
    if (pitch < -1.570795) pitch = -pitch - kPi;
    g.pitch = pitch;
    return toAngle16(g.pitch);
  }
  if (g.pitchMode <= kTurretRateFree) {
    // Deflections up to 0.05 are a dead zone, so a stick slightly off centre does not make the
    // turret creep.
    if (std::fabs(input) <= 0.05) input = 0;
    // Full stick for 50 ms at kTurretRate turns it about 0.035 radians.
    g.pitch += g.pitchRate * frameMs / 1000 * input;
  }
  // Modes of 3 and more skip the movement above but are still held to the limits.
  if (g.pitchMode != kTurretRateFree) g.pitch = std::fmax(g.pitchMin, std::fmin(g.pitchMax, g.pitch));
  return toAngle16(g.pitch);
}

int32_t gnTurretHeading(double stick, int32_t frameMs) {
  GunPositions& gp = gGunPositions;
  GunPosition& g = gp.positions[gp.current];
  if (!g.inUse) return toAngle16(g.heading);
  if (g.headingMode == kTurretAveraged) {
    double a = averaged(gp.headingRing, &gp.headingRingIndex, stick);
    // The sign is reversed: a full positive stick gives headingMin, a full negative one
    // headingMax.
    g.heading = -a * (g.headingMax - g.headingMin) / 2 + (g.headingMin + g.headingMax) / 2;
    return toAngle16(g.heading);
  }
  if (g.headingMode <= kTurretRateFree) {
    double input = std::fabs(stick) <= 0.05 ? 0 : stick;
    g.heading += g.headingRate * frameMs / 1000 * -input;
  }
  if (g.headingMode != kTurretRateFree) g.heading = std::fmax(g.headingMin, std::fmin(g.headingMax, g.heading));
  return toAngle16(g.heading);
}
