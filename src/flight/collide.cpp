/*
 * Scans the solids around the player's aircraft once per step and treats them in two ways. Another
 * aircraft is tested by distance against its radius and costs the player the plane; any other
 * solid is tested by sweeping the airframe's contact points through its polygons, and a hit adds a
 * push to the step's forces and moments. The sweep relies on the points set up by fmContactSetup
 * and on this step's matrices, mass and airspeed in gFmStep.
 */
#include "flight/collide.h"

#include <cmath>

#include "flight/chute.h"
#include "flight/contact.h"
#include "flight/coords.h"
#include "flight/damage.h"
#include "flight/fm_state.h"
#include "flight/fm_step.h"
#include "flight/matrix.h"
#include "flight/plane_data.h"
#include "flight/plane_record.h"
#include "net/net.h"
#include "scene/grid.h"
#include "scene/height.h"
#include "scene/model.h"
#include "scene/refs.h"
#include "scene/transform.h"

int32_t gFlightFlags;

// Node flags: left out of collisions (projectiles); an aircraft.
static const uint32_t kNodeNoCollision = OB_NODE_PROJECTILE, kNodeAircraft = OB_NODE_AIRCRAFT;
// Solids looked for around the aircraft, and the search range.
static const int kSolidsNear = 64;
static const int32_t kSolidRange = 32;

// A vector of the scene's axes (world units) in the flight model's (feet).
static void worldToFeet(const double w[3], double out[3]) {
  // Up is the scene's y but the flight model's z, so the last two axes change places and x changes
  // sign: (240, 120, 360) gives (-2, 3, 1).
  out[0] = -w[0] / 120, out[1] = w[2] / 120, out[2] = w[1] / 120;
}

// The player's aircraft in world units.
static WorldVector ownWorldPosition() {
  int32_t w[3];
  fmFeetToWorld(gOwnPlane.position, w);
  return {w[0], w[1], w[2]};
}

int fmPlaneCollision(SceneNode* node) {
  const PlaneRecord& p = gOwnPlane;
  if (gChuteActive || gFmStep.groundContact || !(gFlightFlags & kFlightPlaneCollisions)) return 0;
  if (!(node->flags & kNodeAircraft) || arGetObjectCountry(node) == gFmStep.inputs.ownCountry ||
      p.groundStartSwitch.value)
    return 0;
  WorldVector own = ownWorldPosition();
  double dx = (double)node->position.x - own.x, dy = (double)node->position.y - own.y,
         dz = (double)node->position.z - own.z;
  // The distance is cut to whole units before the strict comparison: 99.9 counts as 99 and hits a
  // radius of 100, while 100.0 does not.
  return (int64_t)sqrt(dx * dx + dy * dy + dz * dz) < (int64_t)(node->radius * 1.0);
}

int fmContactPointsHitSolid(SceneNode* node, const int32_t nodeVelocity[3]) {
  PlaneRecord& p = gOwnPlane;
  // The solid's own travel in one step, in feet. Subtracting it from each point's end position
  // makes the swept segment relative to the solid.
  double shift[3] = {0, 0, 0};
  if (nodeVelocity) {
    const double v[3] = {(double)nodeVelocity[0], (double)nodeVelocity[1], (double)nodeVelocity[2]};
    worldToFeet(v, shift);
    for (double& s : shift) s *= kStepSeconds;
  }
  ModelPolygon* hit = nullptr;
  ContactPoint* point = nullptr;
  double u[3];
  // The loop stops at the first hit, so point and u still belong to the contact point that struck;
  // the code below depends on that.
  for (int k = 0; k < kContactPoints && !hit; k++) {
    point = &gFmFlight.contactPoints[k];
    double w[3] = {point->bodyPos[0], point->bodyPos[1], point->bodyPos[2]};
    mxRotate(w, gFmStep.bodyMatrix);
    double end[3];
    for (int i = 0; i < 3; i++) w[i] += p.position[i];
    mxPointVelocity(u, point->bodyPos, p.bodyRateVector, p.velocity, gFmStep.bodyMatrix);
    for (int i = 0; i < 3; i++) end[i] = w[i] + u[i] * kStepSeconds - shift[i];
    int32_t a[3], b[3];
    fmFeetToWorld(w, a);
    fmFeetToWorld(end, b);
    WorldVector first = {a[0], a[1], a[2]}, second = {b[0], b[1], b[2]};
    hit = obSegmentHitObject(node, &first, &second);
  }
  if (!hit) return 0;

  // The polygon's normal is in the node's own frame and must be turned into the world before it is
  // compared with the velocity.
  WorldVector normal = {hit->normal[0], hit->normal[1], hit->normal[2]};
  if (const OrientationRecord* o = obOrientation(node)) {
    WorldVector turned;
    obToWorld(&turned, &normal, &o->angles);
    normal = turned;
  }
  const double nw[3] = {(double)normal.x, (double)normal.y, (double)normal.z};
  double n[3], d[3], back[3] = {-u[0], -u[1], -u[2]};
  worldToFeet(nw, n);
  mxNormalize(n, n);
  mxNormalize(d, back);
  // Cosine between the normal and the reversed motion: 1 when striking straight against the face,
  // near 0 when grazing, so a glancing touch pushes little.
  double k = mxDot(n, d);
  double force[3];
  for (int i = 0; i < 3; i++) {
    force[i] = n[i] * gFmStep.mass * sqrt(gFmStep.airspeed) * k * 50;
    gFmStep.externalForce[i] += force[i];
  }
  // externalForce has taken the force in world axes; the point's load and the moment need it in
  // the body frame, hence the turn only now.
  mxRotate(force, gFmStep.inverseMatrix);
  for (int i = 0; i < 3; i++) point->load[i] += force[i];
  fmAddMoment(point->bodyPos, force);
  return 1;
}

void fmSolidCollisions() {
  PlaneRecord& p = gOwnPlane;
  SceneNode* solids[kSolidsNear];
  WorldVector here = ownWorldPosition();
  obFindSolidsNear(solids, kSolidsNear, &here, kSolidRange);
  const SceneNode* own = (const SceneNode*)obRefGet(p.shape);
  // The list ends at a null entry.
  for (int i = 0; solids[i]; i++) {
    SceneNode* node = solids[i];
    if (node == own || (node->flags & kNodeNoCollision)) continue;
    if (node->flags & kNodeAircraft) {
      if (fmPlaneCollision(node) && p.planeKind != kKindAirship && !gFmFlight.crashed) fmLosePlane(kEndHitPlane);
      continue;
    }
    // One solid pushes per step at most, and none while the aircraft is on a carrier.
    if (!gFmStep.onCarrier && fmContactPointsHitSolid(node, nullptr)) break;
  }
}
