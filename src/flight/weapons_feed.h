// What the weapons read of the flight (weapons/weapons_imports.h): the
// player's aircraft as the gun object, its velocity, bay doors, recoil and
// shake, the loadout with its gun positions and the stores shown, the air's
// density, the aircraft the hit tests meet and whether its gunners may fire.
#pragma once
#include <cstdint>

struct SceneNode;
struct WorldVector;
struct WpHitAircraft;

SceneNode* fmOwnObject();
void fmOwnVelocity(WorldVector* out);
void fmWeaponShake(int32_t ms, int32_t strength, double amount);
int32_t fmOwnLoadout();
int fmAtGunPosition();
int fmRidingAsGunner();
void fmShowStores(const int32_t loadedOfKind[9]);
double fmAirDensity(double feet);
int fmHitAircraft(SceneNode* node, WpHitAircraft* out);
int fmGunMount(SceneNode* aircraft, int32_t position, int32_t* weapon, double arcs[4]);

// At the start of a flight: the aircraft is the eye the gun stations and
// the artillery work around and the listener of the effects' sounds.
void fmWeaponsAtFlightStart();
// A model about to be freed: the effects attached to it, the gun stations on
// it, the rounds and stations aiming at it and the eye and listener it was
// lets go of it.
void fmWeaponsForgetObject(SceneNode* node);
