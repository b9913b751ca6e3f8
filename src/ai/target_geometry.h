// What a pilot knows of another aircraft and of a point: the geometry of a
// target seen from the own aircraft, the trend votes of its last 30 samples,
// the track that carries both, and the tracks of a waypoint and of a surface
// target. Feet, feet per second and radians throughout.
#pragma once
#include <cstdint>

#include "ai/ai_geometry.h"
#include "ai/drone_types.h"

constexpr int kClosureRing = 16;
constexpr int kTrackSamples = 30;
constexpr int kTrendThreshold = 15;       // votes one flag of a pair needs more than the other
constexpr int kHeadingTrendThreshold = 3;  // the heading pair's

// The votes of a track sample and the trend flags of a track, in pairs
// (first, second).
enum Trend : int {
  kClosing, kOpening,          // average closure above / below the closure threshold
  kTurning, kNotTurning,       // the target's yaw rate beyond the turn threshold
  kTargetBelow, kTargetAbove,  // height difference <= 0 / > 0
  kWellBelow, kWellAbove,
  kFarBelow, kFarAbove,
  kFacingUs, kOnItsSix,  // the target's aspect: its nose toward us / its tail toward us
  kAhead, kBehind,       // the target's azimuth off the own nose
  kDeadAhead, kDeadAstern,
  kOppositeHeading, kSameHeading,
  kTrendCount
};

// The geometry of one target (ComputeGeometry fills all of it,
// RelativeGeometry the first part).
struct TargetGeometry {
  Attitude3 targetPosition;  // its third coordinate is the target's altitude
  Vec3 ownForward;
  Vec3 lineOfSight;     // target position minus own position
  Point3 targetAngles;  // elevation, the target's own roll, azimuth off the own nose
  float crossingAngle = 0;  // acos(own forward . target forward)
  float aspect = 0;         // acos(line of sight . target forward): 0 flying straight away
  float range = 0;
  float closure[kClosureRing] = {};  // positive while closing
  int32_t ringIndex = 0;
  float averageClosure = 0;
  Vec3 targetVelocity;
  Vec3 targetForward;
  float targetForwardSpeed = 0;
  Attitude3 pointAhead;  // where the target is in 1 s
  Point3 pointAheadAngles;
  Attitude3 pointBehind;  // where it was 1 s ago
  Point3 pointBehindAngles;
  Point3 velocityAngles;  // its direction of flight seen from the own aircraft
  Attitude3 leadPoint;    // where the guns must point, with drop and aim noise
  Point3 leadAngles;
  float leadDistanceSquared = 0;
  Attitude3 formationPoint;  // the own formation slot (formation track only)
  Point3 formationAngles;
  float formationDistance = 0;
  float targetYawRate = 0, targetLoadFactor = 0;
};

struct TrackHistory {
  uint8_t samples[kTrackSamples][kTrendCount] = {};
  int32_t sums[kTrendCount] = {};
  int32_t flags[kTrendCount] = {};
};

// One role's target: the aircraft's facts, its geometry and trends.
struct TargetTrack {
  AircraftInfo info;
  TargetGeometry geometry;
  TrackHistory history;
  int32_t sampleIndex = 0;
  int32_t targetId = -16;  // none yet
  int32_t present = 1;
  float threat = -99999;
  int Is(Trend t) const { return history.flags[t]; }
};

// A point the pilot flies to: a waypoint or a surface target.
struct PointTrack {
  Attitude3 position;
  Point3 angles;  // elevation, 0, azimuth in the aircraft's frame
  Vec3 offset;
  float range = 0;
  float rangeRate = 0;  // positive while opening
};

// The surface-target track of an attack.
struct SurfaceTrack : PointTrack {
  int32_t value = 0;     // the order's target value
  int32_t hasPosition = 0;
  Attitude3 target;      // the target's position
  Attitude3 runIn;       // 12,000 ft beyond the target on the line from the aircraft
  float groundHeight = 0;  // at the target
  Vec3 horizontalOffset;
  float heightAbove = 0, heightRate = 0;
  int32_t release = 0;
};

// The trend flags of a history rebuilt from all its samples.
void aiRebuildTrends(TrackHistory* history);
