// What the ordnance reads of the flight (weapons/weapon_links.h): the
// player's aircraft as the gun object, its velocity, bay doors, recoil and
// shake, the loadout and the stores shown, and the air's density.
#pragma once

struct SceneNode;

// Hands the flight's side over to the weapons (at session start).
void fmLinkWeapons();
// At the start of a flight: the aircraft is the eye the gun stations and
// the artillery work around and the listener of the effects' sounds.
void fmWeaponsAtFlightStart();
// A model about to be freed: the effects attached to it, the gun stations on
// it, the rounds and stations aiming at it and the eye and listener it was
// lets go of it.
void fmWeaponsForgetObject(SceneNode* node);
