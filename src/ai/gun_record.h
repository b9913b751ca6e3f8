// The gun facts and the trigger of a pilot's forward guns or of a gunner's
// turret.
#pragma once
#include <cstdint>

#include "ai/ai_geometry.h"
#include "ai/drone_types.h"

struct GunRecord {
  float range = 1360;       // feet
  float minDistance = 20;   // feet
  Point3 aimTolerance{0.0174533f, 0, 0.0174533f};  // pitch, 0, yaw at gun range
  Vec3 spare;
  float muzzleSpeed = 2502;  // ft/s
  float fireInterval = 0.06f;  // ms of the clock between two shots
  float clock = 0;
  // Traverse limits: x pitch, z yaw (radians).
  Point3 limitsMin{-0.0087266f, 0, -0.0087266f};
  Point3 limitsMax{0.0087266f, 0, 0.0087266f};
  GunBurst burst{0, 0.5f, 0.4f, 0};
  float convergence = 900;  // feet
  int32_t trigger = 0;      // the last gun decision
};
