// The hit tests and hit reports the ordnance update calls: which objects a
// projectile may hit this frame, the exact test, and the hit turned into
// reports, counts and damage.
#pragma once
#include <cstdint>

#include "scene/transform.h"
#include "weapons/wp_messages.h"

struct Projectile;
struct SceneNode;

constexpr int kHitCandidates = 42;

// The objects the projectile may hit this frame (at most capacity): the count.
int wpGatherCandidates(Projectile* p, SceneNode** out, int capacity);
// The objects within the weapon's blast radius: the count.
int wpGatherBlastCandidates(Projectile* p, SceneNode** out, int capacity);
// The first candidate hit, with the part and the hit point; null for none.
SceneNode* wpHitTest(Projectile* p, SceneNode** candidates, int count, int32_t* part, WorldVector* point);
// A hit turned into reports, counts and the offline damage call.
int wpApplyHit(Projectile* p, SceneNode* object, int32_t part, int32_t distance);
// The hit batches sent once their first entry is older than 500 ms.
void wpFlushDueHitBatches();

// ---- The pieces of the exact test ----

// A sphere moving in a straight line over the frame.
struct MovingSphere {
  WorldVector start, end;
  int32_t radius;
};
// Whether the two spheres touch during the frame (the frame's end points
// themselves are not tested): 1 with B's position minus A's at the closer
// sample and A's displacement minus B's.
int wpSweptSphereHit(const MovingSphere* a, const MovingSphere* b, WorldVector* offset, WorldVector* motion);
// The same against a point target with a fixed radius of 480.
constexpr int32_t kPointTargetRadius = 480;
int wpSweptSpherePoint(const MovingSphere* a, const WorldVector* start, const WorldVector* end, WorldVector* offset,
                       WorldVector* motion);

// The hit grid of an aircraft type: 8 layers of 32 rows of 32 columns, a
// byte holding the part number plus 1 (0 for empty space).
constexpr int kHitGridColumns = 32, kHitGridRows = 32, kHitGridLayers = 8;
constexpr int kHitGridBytes = kHitGridColumns * kHitGridRows * kHitGridLayers;  // 8,192
// The part (plus 1, 0 for none) met by a walk through the grid: offset is the
// aircraft's position relative to the searched point and direction the
// point's travel, both in world axes; parallel walks within spread (world
// units) of the first follow when it finds nothing.
int32_t wpNearestPart(const uint8_t* grid, int32_t nodeRadius, const WorldVector* offset, const AngleTriple* angles,
                      const WorldVector* direction, int32_t spread);
// The test against an ordinary object standing still: 1 with the hit point.
int wpObjectHit(Projectile* p, SceneNode* object, WorldVector* point);
// The flying projectile whose shape is the node (a projectile that is a
// target itself), or null.
Projectile* wpFlyingOfNode(const SceneNode* node);
// Replaces the factor 2.0 of the hit radius in the gathering and the tests:
// the old factor.
double wpSetHitRadiusFactor(double factor);

// ---- Hit reports ----

enum : int32_t { kHitBatchAircraft = 1, kHitBatchObjects = 2 };
constexpr int kHitBatchEntries = 16;
constexpr int32_t kHitBatchAgeMs = 500;

struct HitBatch {
  int32_t kind;       // kHitBatchAircraft or kHitBatchObjects
  int32_t count;      // 0..16
  int32_t target;     // the target's id
  int32_t startTime;  // clock time of the first entry
  WpHitEntry entries[kHitBatchEntries];
};
// The two batches of the session.
const HitBatch* wpHitBatch(int32_t kind);
// Sends a batch that holds entries (in a network game) and empties it.
void wpFlushHitBatch(int32_t kind);
// Both batches emptied without sending; the running total to 0.
void wpResetHitBatches();
// Hit entries sent in batches since the stations were last counted.
int32_t wpHitTotal();
void wpResetHitTotal();

// What the hit reports need of the floors above (the aircraft behind a
// scene node, the offline game's damage and the mission statistics) comes
// through the weapons' imports (weapons/weapons_imports.h).
