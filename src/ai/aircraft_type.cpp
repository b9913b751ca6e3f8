/*
 * Ties a plane number to its parameter block and answers thrust and boost questions from it.
 * LoadParams must find the block first; until then Thrust gives 0 and BoostFactor 1.
 */
#include "ai/aircraft_type.h"

#include <cmath>

#include "flight/gear_points.h"
#include "flight/misc_file.h"
#include "flight/params_derive.h"
#include "flight/plane_record.h"

AircraftType::AircraftType(const char* name, int32_t plane) : NamedObject(name), planeNumber(plane) {}

int AircraftType::LoadParams(PlaneRecord* flight, const PlaneRecord* visual) {
  block = pdGetPlaneBlock(gPlaneTypes, planeNumber);
  if (!block) return -1;
  flight->planeParams = planeNumber + 1;
  flight->planeNumber = planeNumber;
  int result = fmLoadPlaneParams(flight, block);
  int32_t words[40];
  plGearContactPoints(visual, words);
  // Model units (x right, y up, z forward) to feet in the flight axes.
  for (int i = 0; i < 3; i++) {
    const int32_t* w = words + 3 * i;
    gearPoints[i][0] = -w[0] / 120.0;
    gearPoints[i][1] = w[2] / 120.0;
    gearPoints[i][2] = w[1] / 120.0;
  }
  // The slope from the first contact point to the second gives the pitch; the small term avoids a
  // division by zero when both lie equally far forward.
  restPitch = (float)-atan((gearPoints[1][2] - gearPoints[0][2]) / (gearPoints[1][1] - gearPoints[0][1] + 0.00001));
  return result < 0 ? -1 : 0;
}

double AircraftType::Thrust(double power, double speed, int32_t altitude, int32_t jet) const {
  return block ? fmThrust(block, altitude, power, speed, jet) : 0.0;
}

double AircraftType::BoostFactor(double altitude) const {
  if (!block) return 1.0;
  // A non-finite altitude takes band 0 because its cast to int is undefined; 12,500 ft gives band
  // 12.
  int index = std::isfinite(altitude) ? (int)(altitude / 1000) : 0;
  if (index < 0) index = 0;
  if (index > 79) index = 79;
  return block->wepFactor[index];
}
