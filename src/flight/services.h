// Small services of the flight model to the weapons, the network and the
// cockpit: smoke, the defensive guns' permission, weapon recoil, stations
// lost with their systems, and requests to the next fly step.
#pragma once
#include <cstdint>

// Plane-state bit of the smoke trail.
constexpr uint32_t kStateSmoke = 0x200;
// gFlightFlags bit: smoke is allowed online.
constexpr int32_t kFlightFlagSmoke = 0x80;

struct FlightServices {
  int32_t smokeOn;
};
extern FlightServices gFlightServices;

// Switches the smoke trail (refused online unless the arena allows smoke);
// returns the argument.
int fmSetSmoke(int on);
// 1 when a gunner of the aircraft may fire now: not on the ground, a load
// factor within 0.2..1.8, and the airframe parts the guns need intact.
int fmGunnerCanFire();
// A shot's recoil: mount point and impulse in world units.
void fmAddRecoilImpulse(const int32_t mount[3], const int32_t impulse[3]);
// Disables the stations of the current loadout whose system failed.
void fmDisableStationsBySystems(uint32_t failedBits);
// The next fly step sends the plane state.
void fmMarkPlaneStateDirty();
// The gauge step restarts its engine-gauge smoothing.
void fmRequestGaugeReset();

// Artillery may be called in (the dot commands SPOT, BARRAGE and CORRECT):
// from an airship or the observer's gun position (1); else it says why on
// the console and answers 0.
int fmArtilleryAllowed();
// The surface under the aircraft's model is a field, runway or carrier
// deck; the number of the field whose object it is ("F" and two digits),
// 0 when none.
int fmIsOnAirfield();
int32_t fmAirfieldUnderPlane();
// The aircraft stands still on the ground.
int fmAtRest();
// The structural-limit switches (autoTrimGain, 0..3).
void fmSetAutoTrimGain(int32_t value);
