// The weapon message family wp: senders, the arena handlers and the
// head-to-head handlers. Received values are checked before anything is
// indexed or damaged by them: weapon ids outside 0..150, parts outside
// 0..31, countries outside 0..4, negative distances and unknown targets are
// dropped. What a message does to the rest of the program goes through
// WpLinks (remote shots, remote slots, the head-to-head players and their
// damage), which the higher floors set; a null link does nothing.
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

struct WpLinks {
  void (*spawnRemoteShot)(int32_t weapon, int32_t serial, const WorldVector* position, const WorldVector* velocity,
                          uint32_t flags, int32_t owner);
  void (*spawnRemoteGuided)(int32_t weapon, int32_t serial, const WorldVector* position,
                            const WorldVector* velocity, uint32_t flags, int32_t target, int32_t owner);
  void (*destroyBySerial)(int32_t serial16);
  void (*queueHitSound)(int32_t weapon, int32_t hits);
  void (*setSlotGunFire)(int32_t slot, int32_t weapon, const WorldVector* position);
  void (*setSlotGunsFiring)(uint32_t mask, int32_t slot);
  // Head-to-head host: the player of an id (1 with its remote slot and
  // connection, 0 for none); the damage of a hit list or one weapon hit on
  // that slot (the parts destroyed, a 32-bit mask); the damage report to
  // that player; and the client's connection.
  int (*findPlayer)(uint32_t id, int32_t* slot, int32_t* connection);
  uint32_t (*applyHitList)(int32_t slot, const WpHitEntry* entries, int32_t count);
  uint32_t (*applyWeaponHit)(int32_t slot, int32_t weapon, int32_t part, int32_t distanceFeet, int32_t speed);
  void (*sendPlaneDamage)(int32_t connection, int32_t slot, uint32_t destroyedParts);
  int32_t (*clientConnection)();
};
void wpSetLinks(const WpLinks* links);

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
