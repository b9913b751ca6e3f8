// Collisions of the player's aircraft with solid objects of the scene: the
// scan of the flight step, the test against another aircraft and the
// contact points' test against a solid's polygons, which pushes the
// aircraft away.
#pragma once
#include <cstdint>

struct SceneNode;

// Option bit of gFlightFlags: mid-air collisions with other aircraft count.
constexpr int32_t kFlightPlaneCollisions = 0x10;
// Option bits of the flight (set by the start of flight).
extern int32_t gFlightFlags;

// The scan of one flight step: solids near the aircraft; an aircraft that
// is hit loses the player's aircraft (reason 9), any other solid pushes it.
void fmSolidCollisions();
// 1 when the player's aircraft collides with the aircraft of another
// country whose node this is.
int fmPlaneCollision(SceneNode* node);
// 1 when a contact point, moved by its velocity over one step (relative to
// the solid's velocity in world units per second, when given), enters the
// node's polygons; the push away is then added to the step's forces.
int fmContactPointsHitSolid(SceneNode* node, const int32_t nodeVelocity[3]);
