// The hit tests and hit reports the ordnance update calls: which objects a
// projectile may hit this frame, the exact test, and the hit turned into
// reports, counts and damage.
#pragma once
#include <cstdint>

#include "scene/transform.h"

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
