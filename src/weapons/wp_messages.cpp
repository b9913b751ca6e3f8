// The wp family: senders, arena handlers and head-to-head handlers.
#include "weapons/wp_messages.h"
#include "weapons/weapons.h"

#include "core/session_flags.h"
#include "core/steplog.h"
#include "net/net.h"
#include "net/message_layer.h"
#include "net/msgdefs.h"
#include "scene/ground_objects.h"
#include "scene/model.h"
#include "weapons/ordnance_handlers.h"
#include "weapons/projectile.h"
#include "weapons/projectile_pools.h"
#include "weapons/weapon_table.h"
#include "weapons/weapons_imports.h"

#include <cstring>
#include <initializer_list>

namespace {

// Clamps a 64-bit result to the int32 range instead of letting it wrap. 20,000,000 feet times 120
// is 2,400,000,000, which becomes 2,147,483,647.
int32_t held(int64_t v) {
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return (int32_t)v;
}

// Reads a slot as signed, so a coordinate or velocity that was sent negative comes back negative.
int32_t slotInt(const MessageRecord* r, int i) { return (int32_t)r->slot[i]; }

// The lower bound matters because ids arrive through slotInt: a slot of 0xFFFFFFFF reads as -1 and
// is refused here.
bool validWeapon(int32_t w) { return w >= 0 && w < WP_WEAPON_IDS; }
bool validPart(int32_t p) { return p >= 0 && p < WP_PARTS; }
// The country a flags word carries in bits 5..7; 5, 6 and 7 name none.
bool validCountry(uint32_t flags) { return ((flags >> 5) & 7) < WP_COUNTRIES; }

// Clears the whole record first, so slots a sender does not fill go out as 0. A hit batch of two
// entries, for example, fills slots 0..7 and leaves the rest zero.
MessageRecord record(uint32_t id) {
  MessageRecord r;
  memset(&r, 0, sizeof r);
  r.family = FAMILY_WP;
  r.id = id;
  return r;
}

// Takes six consecutive slots, three of position and then three of velocity. With first = 2 these
// are slots 2..4 and 5..7. Velocity goes through the same conversion as position, since feet a
// second scale and turn like feet.
void readMotion(const MessageRecord* r, int first, WorldVector* position, WorldVector* velocity) {
  int32_t p[3] = {slotInt(r, first), slotInt(r, first + 1), slotInt(r, first + 2)};
  int32_t v[3] = {slotInt(r, first + 3), slotInt(r, first + 4), slotInt(r, first + 5)};
  wpFromServerAxes(p, position);
  wpFromServerAxes(v, velocity);
}

// The checked entries of a hit batch: count 1..16, each with a known weapon
// and part; the rest are dropped.
int32_t hitEntries(const MessageRecord* r, WpHitEntry out[WP_MAX_HITS]) {
  // Unsigned, so a negative count looks huge and fails the same test. A count above WP_MAX_HITS
  // empties the whole batch; it is not cut down to 16.
  uint32_t count = r->slot[1];
  if (count > WP_MAX_HITS) count = 0;
  int32_t n = 0;
  for (uint32_t i = 0; i < count; i++) {
    // Entries take three slots each from slot 2: entry 1 is read from slots 5, 6 and 7, and the
    // sixteenth ends at slot 49. The speed is passed on unchecked.
    WpHitEntry e = {slotInt(r, 2 + 3 * (int)i), slotInt(r, 3 + 3 * (int)i), slotInt(r, 4 + 3 * (int)i)};
    if (validWeapon(e.weapon) && validPart(e.part)) out[n++] = e;
  }
  return n;
}

// Slots: weapon 0, serial 1, motion 2..7, flags 8, owner 9, the order send_wpWEAPON_FIRED writes.
// A refused message also returns 0, so the result does not tell the two cases apart.
int recvWeaponFired(int, MessageRecord* r) {
  int32_t weapon = slotInt(r, 0);
  uint32_t flags = r->slot[8];
  if (!validWeapon(weapon) || !validCountry(flags)) return 0;
  WorldVector p, v;
  readMotion(r, 2, &p, &v);
  wpSpawnRemoteShot(weapon, slotInt(r, 1), &p, &v, (int32_t)flags, slotInt(r, 9));
  return 0;
}

// Same layout as recvWeaponFired up to the flags, but slot 9 holds the target and the owner moves
// to slot 10. The target means something only together with the kind in the low bits of flags, so
// both are handed on.
int recvGuidedFired(int, MessageRecord* r) {
  int32_t weapon = slotInt(r, 0);
  uint32_t flags = r->slot[8];
  if (!validWeapon(weapon) || !validCountry(flags)) return 0;
  WorldVector p, v;
  readMotion(r, 2, &p, &v);
  wpSpawnRemoteGuided(weapon, slotInt(r, 1), &p, &v, (int32_t)flags, r->slot[9], slotInt(r, 10));
  return 0;
}

// Does nothing; installed for hit reports on which this side has no action to take.
int ignored(int, MessageRecord*) { return 0; }

// With the mask below, a serial sent as 65,537 is looked up as 1.
int recvWeaponDestroyed(int, MessageRecord* r) {
  // Serials are 16 bits in this message: they are compared at that width.
  wpDestroyBySerial(slotInt(r, 0) & 0xFFFF);
  return 0;
}

// Affects sound only: the damage itself is never taken from this message. A zero or negative hit
// count queues nothing.
int recvHitReceived(int, MessageRecord* r) {
  int32_t weapon = slotInt(r, 0), hits = slotInt(r, 1);
  if (validWeapon(weapon) && hits > 0) wpQueueHitSound(weapon, hits);
  return 0;
}

// The slot is tested before arSetSlotGunFire sees it, because it arrives from the network and
// selects one of WP_REMOTE_SLOTS remote players. The position is handed on in world units, after
// the axis conversion.
int recvShootingBullets(int, MessageRecord* r) {
  int32_t weapon = slotInt(r, 0), slot = slotInt(r, 1);
  if (!validWeapon(weapon) || slot < 0 || slot >= WP_REMOTE_SLOTS) return 0;
  // Three 16-bit feet values in the server's axes.
  int32_t feet[3] = {slotInt(r, 2), slotInt(r, 3), slotInt(r, 4)};
  WorldVector p;
  wpFromServerAxes(feet, &p);
  const int32_t at[3] = {p.x, p.y, p.z};
  arSetSlotGunFire(slot, weapon, at);
  return 0;
}

// Only the slot is range-checked; the mask in slot 0 is passed on with whatever bits it carries.
int recvShootingHardpoints(int, MessageRecord* r) {
  int32_t slot = slotInt(r, 1);
  if (slot >= 0 && slot < WP_REMOTE_SLOTS) arSetSlotGunsFiring(r->slot[0], slot);
  return 0;
}

// Head-to-head host: the damage of a hit on one of the two players. A
// target that is no player is dropped: nothing is applied to anyone else.
// Not built yet: the host's players (null imports until they are).
bool findPlayer(uint32_t target, int32_t* slot, int32_t* connection) {
  const WeaponsImports& h = gWeaponsImports;
  if (!h.hthFindPlayer || !h.hthFindPlayer(target, slot, connection)) return false;
  // The slot is tested even after a successful lookup, because the callers hand it straight to the
  // damage imports.
  return *slot >= 0 && *slot < WP_REMOTE_SLOTS;
}

// A zero mask means the hit destroyed no part, so no report goes out.
void reportDamage(int32_t slot, int32_t connection, uint32_t destroyed) {
  if (destroyed && gWeaponsImports.hthSendPlaneDamage) gWeaponsImports.hthSendPlaneDamage(connection, slot, destroyed);
}

// Gives -1 while the import is null; the callers test for a negative value before they send.
int32_t clientConnection() {
  return gWeaponsImports.hthClientConnection ? gWeaponsImports.hthClientConnection() : -1;
}

// Entries are filtered before the player is looked up, so n counts accepted hits only. With five
// entries of which two name unknown parts, three are applied and three are reported back. A batch
// with nothing left, target 0 or an unknown player ends without damage or reply.
int recvHitsOnBadguyHost(int, MessageRecord* r) {
  uint32_t target = r->slot[0];
  WpHitEntry entries[WP_MAX_HITS];
  int32_t n = hitEntries(r, entries);
  int32_t slot = -1, connection = -1;
  if (target == 0 || n <= 0 || !findPlayer(target, &slot, &connection)) return 0;
  uint32_t destroyed = gWeaponsImports.hthApplyHitList ? gWeaponsImports.hthApplyHitList(slot, entries, n) : 0;
  reportDamage(slot, connection, destroyed);
  // The whole batch is acknowledged under the weapon of its first accepted entry; n > 0 was tested
  // above, so entries[0] is filled.
  send_wpHIT_RECEIVED(connection, entries[0].weapon, n);
  return 0;
}

// Slot 4 carries the serial, which is not needed here, so the speed comes from slot 5. All checks
// run before the damage import, and the hit is acknowledged to the target's connection even when
// no part was destroyed.
int recvWeaponHitBadguyHost(int, MessageRecord* r) {
  int32_t weapon = slotInt(r, 0), distance = slotInt(r, 2), part = slotInt(r, 3), speed = slotInt(r, 5);
  uint32_t target = r->slot[1];
  if (target == 0 || !validWeapon(weapon) || !validPart(part) || distance < 0) return 0;
  int32_t slot = -1, connection = -1;
  if (!findPlayer(target, &slot, &connection)) return 0;
  uint32_t destroyed = gWeaponsImports.hthApplyWeaponHit
                           ? gWeaponsImports.hthApplyWeaponHit(slot, weapon, part, distance, speed)
                           : 0;
  reportDamage(slot, connection, destroyed);
  send_wpHIT_RECEIVED(connection, weapon, 1);
  return 0;
}

// The head-to-head host's own shots and destroyed rounds reach its handlers
// on the local connection: they are the client's news, not remote shots of
// the host's own, so they are forwarded to the client and not applied here.
bool forwardedToClient(int connection, MessageRecord* r) {
  // True means the message is dealt with, not that it was sent: with no client connected a local
  // message is still consumed, so the host's own shot is never spawned a second time as a remote
  // one.
  if (connection != LocalConnection) return false;
  int32_t client = clientConnection();
  if (client >= 0) nmSend(client, r);
  return true;
}

int recvWeaponFiredHost(int connection, MessageRecord* r) {
  // Messages from the client's connection fall through to the ordinary handler; the two host
  // handlers below follow the same pattern.
  return forwardedToClient(connection, r) ? 0 : recvWeaponFired(connection, r);
}

int recvGuidedFiredHost(int connection, MessageRecord* r) {
  return forwardedToClient(connection, r) ? 0 : recvGuidedFired(connection, r);
}

int recvWeaponDestroyedHost(int connection, MessageRecord* r) {
  return forwardedToClient(connection, r) ? 0 : recvWeaponDestroyed(connection, r);
}

// In both directions the slot in the message is ignored. The host's own mask goes to the client
// under slot 0, and the client's mask is booked here under slot 1. The forwarded message is built
// afresh because its slot has to be set to 0.
int recvHardpointsHost(int connection, MessageRecord* r) {
  if (connection == LocalConnection) {
    int32_t client = clientConnection();
    if (client >= 0) send_wpSHOOTING_HARDPOINTS(client, r->slot[0], 0);
    return 0;
  }
  arSetSlotGunsFiring(r->slot[0], 1);
  return 0;
}

// Writes the layout that hitEntries reads: target, count, then weapon, part and speed for each
// entry. A count outside 1..16 or a null list returns 0 without sending, which keeps the writes
// within slots 0..49.
int sendHits(int connection, uint32_t id, uint32_t target, int32_t count, const WpHitEntry* entries) {
  if (count < 1 || count > WP_MAX_HITS || !entries) return 0;
  MessageRecord r = record(id);
  r.slot[0] = target;
  r.slot[1] = (uint32_t)count;
  for (int32_t i = 0; i < count; i++) {
    r.slot[2 + 3 * i] = (uint32_t)entries[i].weapon;
    r.slot[3 + 3 * i] = (uint32_t)entries[i].part;
    r.slot[4 + 3 * i] = (uint32_t)entries[i].speed;
  }
  return nmSend(connection, &r);
}

}  // namespace

// The server's x runs against the world's, and its second and third axes are the world's z and y.
// One foot is 120 units, and the division cuts toward zero: world (1200, 240, -360) becomes (-10,
// -3, 2). Widening x before the negation keeps the lowest int32 from overflowing.
void wpToServerAxes(const WorldVector* w, int32_t out[3]) {
  out[0] = held(-(int64_t)w->x / 120);
  out[1] = w->z / 120;
  out[2] = w->y / 120;
}

// Undoes the swap and the sign, but not the rounding: world x 1250 goes out as -10 and comes back
// as 1200. The products are formed in 64 bits because received feet can be any int32.
void wpFromServerAxes(const int32_t in[3], WorldVector* w) {
  w->x = held(-120 * (int64_t)in[0]);
  w->y = held(120 * (int64_t)in[2]);
  w->z = held(120 * (int64_t)in[1]);
}

// Handlers are installed only after the family's rows are registered. When that gives a nonzero
// result none are set, and the return value is 0 in either case.
int wpRegisterMessages() {
  ssLogStep("wpRegisterMessages");
  if (wpRegisterWpFamily() != 0) return 0;
  nmSetHandler(FAMILY_WP, wpWEAPON_FIRED, recvWeaponFired);
  nmSetHandler(FAMILY_WP, wpGUIDED_WEAPON_FIRED, recvGuidedFired);
  for (int id : {wpHIT_SCORED_ON_BADGUY, wpHIT_SCORED_ON_OBJECT, wpWEAPON_HIT_BADGUY, wpWEAPON_HIT_OBJECT})
    nmSetHandler(FAMILY_WP, id, ignored);
  nmSetHandler(FAMILY_WP, wpSHOOTING_HARDPOINTS, recvShootingHardpoints);
  nmSetHandler(FAMILY_WP, wpWEAPON_DESTROYED, recvWeaponDestroyed);
  nmSetHandler(FAMILY_WP, wpHIT_RECEIVED, recvHitReceived);
  nmSetHandler(FAMILY_WP, wpSHOOTING_BULLETS, recvShootingBullets);
  return 0;
}

// Sets the handlers for one side of a head-to-head game; any role but 0 counts as the client.
// Damage to a player is worked out on the host alone, so the client ignores both badguy reports.
// The handlers for wpHIT_RECEIVED and wpSHOOTING_BULLETS are not touched here.
int wpRegisterHthHandlers(int32_t role) {
  bool host = role == 0;
  nmSetHandler(FAMILY_WP, wpWEAPON_FIRED, host ? recvWeaponFiredHost : recvWeaponFired);
  nmSetHandler(FAMILY_WP, wpGUIDED_WEAPON_FIRED, host ? recvGuidedFiredHost : recvGuidedFired);
  nmSetHandler(FAMILY_WP, wpWEAPON_DESTROYED, host ? recvWeaponDestroyedHost : recvWeaponDestroyed);
  nmSetHandler(FAMILY_WP, wpHIT_SCORED_ON_BADGUY, host ? recvHitsOnBadguyHost : ignored);
  nmSetHandler(FAMILY_WP, wpHIT_SCORED_ON_OBJECT, ignored);
  nmSetHandler(FAMILY_WP, wpWEAPON_HIT_BADGUY, host ? recvWeaponHitBadguyHost : ignored);
  nmSetHandler(FAMILY_WP, wpWEAPON_HIT_OBJECT, ignored);
  nmSetHandler(FAMILY_WP, wpSHOOTING_HARDPOINTS, host ? recvHardpointsHost : recvShootingHardpoints);
  return 0;
}

// The order of s is the wire layout; a change here needs the same change in recvWeaponFired.
int send_wpWEAPON_FIRED(int connection, int32_t weapon, int32_t serial, const int32_t p[3], const int32_t v[3],
                        uint32_t flags, int32_t owner) {
  MessageRecord r = record(wpWEAPON_FIRED);
  const uint32_t s[10] = {(uint32_t)weapon, (uint32_t)serial, (uint32_t)p[0], (uint32_t)p[1], (uint32_t)p[2],
                          (uint32_t)v[0],   (uint32_t)v[1],   (uint32_t)v[2], flags,          (uint32_t)owner};
  memcpy(r.slot, s, sizeof s);
  return nmSend(connection, &r);
}

// The target goes in before the owner, as recvGuidedFired expects.
int send_wpGUIDED_WEAPON_FIRED(int connection, int32_t weapon, int32_t serial, const int32_t p[3],
                               const int32_t v[3], uint32_t flags, int32_t target, int32_t owner) {
  MessageRecord r = record(wpGUIDED_WEAPON_FIRED);
  const uint32_t s[11] = {(uint32_t)weapon, (uint32_t)serial, (uint32_t)p[0], (uint32_t)p[1],
                          (uint32_t)p[2],   (uint32_t)v[0],   (uint32_t)v[1], (uint32_t)v[2],
                          flags,            (uint32_t)target, (uint32_t)owner};
  memcpy(r.slot, s, sizeof s);
  return nmSend(connection, &r);
}

int send_wpHIT_SCORED_ON_BADGUY(int connection, uint32_t target, int32_t count, const WpHitEntry* entries) {
  return sendHits(connection, wpHIT_SCORED_ON_BADGUY, target, count, entries);
}

int send_wpHIT_SCORED_ON_OBJECT(int connection, int32_t target, int32_t count, const WpHitEntry* entries) {
  return sendHits(connection, wpHIT_SCORED_ON_OBJECT, (uint32_t)target, count, entries);
}

int send_wpWEAPON_HIT_BADGUY(int connection, int32_t weapon, uint32_t target, int32_t distance, int32_t part,
                             int32_t serial, int32_t speed) {
  MessageRecord r = record(wpWEAPON_HIT_BADGUY);
  const uint32_t s[6] = {(uint32_t)weapon, target, (uint32_t)distance, (uint32_t)part, (uint32_t)serial,
                         (uint32_t)speed};
  memcpy(r.slot, s, sizeof s);
  return nmSend(connection, &r);
}

// Has no part field, so serial and speed sit one slot earlier than in send_wpWEAPON_HIT_BADGUY;
// one reader cannot serve both.
int send_wpWEAPON_HIT_OBJECT(int connection, int32_t weapon, int32_t target, int32_t distance, int32_t serial,
                             int32_t speed) {
  MessageRecord r = record(wpWEAPON_HIT_OBJECT);
  const uint32_t s[5] = {(uint32_t)weapon, (uint32_t)target, (uint32_t)distance, (uint32_t)serial,
                         (uint32_t)speed};
  memcpy(r.slot, s, sizeof s);
  return nmSend(connection, &r);
}

int send_wpWEAPON_DESTROYED(int connection, int32_t serial) {
  MessageRecord r = record(wpWEAPON_DESTROYED);
  r.slot[0] = (uint32_t)serial;
  return nmSend(connection, &r);
}

int send_wpHIT_RECEIVED(int connection, int32_t weapon, int32_t hits) {
  // The host's handlers pass on the connection their player lookup gave, which may be negative;
  // nothing is sent then.
  if (connection < 0) return 0;
  MessageRecord r = record(wpHIT_RECEIVED);
  r.slot[0] = (uint32_t)weapon, r.slot[1] = (uint32_t)hits;
  return nmSend(connection, &r);
}

int send_wpSHOOTING_BULLETS(int connection, int32_t weapon, int32_t slot, const int32_t p[3]) {
  MessageRecord r = record(wpSHOOTING_BULLETS);
  const uint32_t s[5] = {(uint32_t)weapon, (uint32_t)slot, (uint32_t)p[0], (uint32_t)p[1], (uint32_t)p[2]};
  memcpy(r.slot, s, sizeof s);
  return nmSend(connection, &r);
}

int send_wpSHOOTING_HARDPOINTS(int connection, uint32_t mask, int32_t slot) {
  MessageRecord r = record(wpSHOOTING_HARDPOINTS);
  r.slot[0] = mask, r.slot[1] = (uint32_t)slot;
  return nmSend(connection, &r);
}

int send_wpDESTROY_PLAYER_WEPS(int connection, uint32_t player) {
  MessageRecord r = record(wpDESTROY_PLAYER_WEPS);
  r.slot[0] = player;
  return nmSend(connection, &r);
}

// Does nothing outside a network game or for a round without a weapon record. The position and
// velocity are converted here because the senders take them already in the server's axes.
void wpAnnounceLaunch(const Projectile* p) {
  if (!p || !p->weapon || gGameConnection < 0) return;
  const WeaponRecord* w = p->weapon;
  int32_t position[3], velocity[3];
  wpToServerAxes(&p->position, position);
  wpToServerAxes(&p->velocity, velocity);
  // Packs the country where validCountry looks for it: country 3 gives 96. A value of 5 to 7 would
  // be dropped by the receiver.
  uint32_t country = (uint32_t)(p->country & 7) << 5;
  // This flag of the weapon's record alone chooses the message; whether the round has a target
  // plays no part.
  if (w->flags & kWfAnnounceFired) {
    send_wpWEAPON_FIRED(gGameConnection, w->id, p->serial, position, velocity, country, p->ownerId);
    return;
  }
  // A guided round names its target: a ground object by its index (kind 2);
  // other targets are not named.
  int32_t object = p->target ? wdGroundObjectIndex(p->target) : -1;
  // Index 0 is a valid ground object, so the kind has to tell it from no target, which also sends
  // 0. Country 2 aimed at object 17 gives flags 66 and target 17.
  uint32_t kind = object >= 0 ? 2 : 0;
  send_wpGUIDED_WEAPON_FIRED(gGameConnection, w->id, p->serial, position, velocity, country | kind,
                             object >= 0 ? object : 0, p->ownerId);
}
