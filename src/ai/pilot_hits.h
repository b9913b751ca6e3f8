// Weapon hits on the aircraft of the AI: every hit on a drone or on the
// player, whoever fired it, reaches the victim's pilot through aiApplyHit,
// and every aircraft keeps one table of part strengths: a drone's in its
// pilot, the player's here. The offline game calls aiApplyHit for each hit
// on an aircraft and counts its statistics from the answer.
#pragma once
#include <cstdint>

struct SceneNode;
struct WpHitAircraft;
struct PlaneRecord;

constexpr int kStrengthParts = 32;
// Link steps a hit may follow through destroyed parts.
constexpr int kMaxPartLinks = 32;

// The player's part strengths (one table for every hit on the player).
double* aiPlayerStrength();
// Refills them from the plane table of a plane type (at a flight's start).
void aiRefillPlayerStrength(int32_t plane);
// Takes damage off a strength table from a part on, following the plane
// table's links through parts already at 0 (at most kMaxPartLinks steps,
// never outside 0..31): 1 when a part reached 0.
int aiDamageParts(int32_t plane, double strength[kStrengthParts], double damage, int32_t part);
// Bit i set for every part i at 0.
uint32_t aiDestroyedMask(const double strength[kStrengthParts]);

// Shooter flags of a projectile.
constexpr uint32_t kShotByPlayer = 0x40;
constexpr uint32_t kShotByDrone = 0x800;  // the shot's pilot id names the drone

struct AiHit {
  int32_t weapon;
  uint32_t flags;        // the projectile's launch flags
  const SceneNode* node; // the aircraft hit
  int32_t part;          // 0..31
  int32_t shooterId;     // the firing drone's pilot id (with kShotByDrone)
  int32_t speed;         // ft/s
  int32_t distance;      // feet from a blast, 0 for a direct hit
};

enum AiHitVictim { kHitIgnored = 0, kHitPlayer = 1, kHitDrone = 2 };

struct AiHitResult {
  int victim;             // AiHitVictim
  int32_t victimId;       // the victim's pilot id (-1 for a player without a pilot)
  int32_t attackerId;     // the shooter's pilot id, -1 when unknown
  int attackerIsPlayer;
  double damage;          // after the scale
  uint32_t destroyed;     // parts at 0 after the hit
};

// Applies a hit: the damage of the weapon (2.0 when it computes 0) times
// scale comes off the victim's table; destroyed parts reach the drone
// pilot (ApplyDamageBits, credited to the shooter) or the player's failed
// systems. Hits with no known shooter or victim are ignored. skipFriendly:
// a player's hit on a drone of the player's country is ignored (the answer
// still names the victim).
AiHitResult aiApplyHit(const AiHit& hit, double scale, int skipFriendly);

// The hit tests' facts of an aircraft node: a drone (its pilot id, its
// position before the frame, its velocity and hit grid) or the player's own
// aircraft. 0 for any other node.
int aiHitAircraft(SceneNode* node, WpHitAircraft* out);

// Puts an aircraft's scene model among the objects shots can hit (a
// drone's after its model's Reset): the aircraft flag and the grid's list
// of moving objects.
void aiShowAircraft(PlaneRecord* record);
