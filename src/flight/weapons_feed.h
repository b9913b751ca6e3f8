// What the ordnance reads of the flight (weapons/weapon_links.h): the
// player's aircraft as the gun object, its velocity, bay doors, recoil and
// shake, the loadout and the stores shown, and the air's density.
#pragma once

// Hands the flight's side over to the weapons (at session start).
void fmLinkWeapons();
// At the start of a flight: the aircraft is the eye the gun stations and
// the artillery work around and the listener of the effects' sounds.
void fmWeaponsAtFlightStart();
