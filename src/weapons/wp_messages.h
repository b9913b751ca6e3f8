// The weapon message family wp: senders, the arena handlers and the
// head-to-head handlers. Received values are checked before anything is
// indexed or damaged by them: weapon ids outside 0..150, parts outside
// 0..31, countries outside 0..4, negative distances and unknown targets are
// dropped. A message's effect is the ordnance's (remote shots, destroyed
// rounds, hit sounds) or the remote slots'; the head-to-head host's players
// come through the weapons' imports.
#pragma once
#include "scene/transform.h"

#include <cstdint>

enum {
  WP_WEAPON_IDS = 151,  // weapon ids 0..150
  WP_PARTS = 32,
  WP_MAX_HITS = 16,     // entries of a hit batch
  WP_COUNTRIES = 5,
  WP_REMOTE_SLOTS = 32,
};

struct WpHitEntry {
  int32_t weapon, part, speed;  // speed in feet a second
};

struct Projectile;
// A local launch announced to the game server (a network game): the
// weapon's wpWEAPON_FIRED, or wpGUIDED_WEAPON_FIRED for a guided one.
void wpAnnounceLaunch(const Projectile* p);

// The family's rows are registered by wpRegisterWpFamily (net/msgdefs.h);
// wpRegisterMessages (weapons.h) does that and installs the arena handlers.
// Head-to-head: the host's handlers (role 0) or the client's. 0.
int wpRegisterHthHandlers(int32_t role);

// World units to the server's axes in whole feet, and back (held to the
// int32 range).
void wpToServerAxes(const WorldVector* world, int32_t out[3]);
void wpFromServerAxes(const int32_t in[3], WorldVector* world);

// Senders: the fields in order; positions and velocities already in the
// server's axes (feet). The result of nmSend.
int send_wpWEAPON_FIRED(int connection, int32_t weapon, int32_t serial, const int32_t position[3],
                        const int32_t velocity[3], uint32_t flags, int32_t owner);
int send_wpGUIDED_WEAPON_FIRED(int connection, int32_t weapon, int32_t serial, const int32_t position[3],
                               const int32_t velocity[3], uint32_t flags, int32_t target, int32_t owner);
int send_wpHIT_SCORED_ON_BADGUY(int connection, uint32_t target, int32_t count, const WpHitEntry* entries);
int send_wpHIT_SCORED_ON_OBJECT(int connection, int32_t target, int32_t count, const WpHitEntry* entries);
int send_wpWEAPON_HIT_BADGUY(int connection, int32_t weapon, uint32_t target, int32_t distance, int32_t part,
                             int32_t serial, int32_t speed);
int send_wpWEAPON_HIT_OBJECT(int connection, int32_t weapon, int32_t target, int32_t distance, int32_t serial,
                             int32_t speed);
int send_wpWEAPON_DESTROYED(int connection, int32_t serial);
int send_wpHIT_RECEIVED(int connection, int32_t weapon, int32_t hits);
int send_wpSHOOTING_BULLETS(int connection, int32_t weapon, int32_t slot, const int32_t position[3]);
int send_wpSHOOTING_HARDPOINTS(int connection, uint32_t mask, int32_t slot);
int send_wpDESTROY_PLAYER_WEPS(int connection, uint32_t player);
