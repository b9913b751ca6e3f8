// The aircraft type of a flight: the plane number and parameter block that
// its drone models take their flight parameters from, with the gear contact
// points and the rest pitch from the scene model.
#pragma once
#include <cstdint>

#include "ai/ai_geometry.h"

struct PlaneRecord;
struct PlaneParams;

class AircraftType : public NamedObject {
 public:
  AircraftType(const char* name, int32_t planeNumber);
  // The type's parameters into a flight record, and the gear points and rest
  // pitch from the visual record's model. 0; -1 without a parameter block or
  // when the parameters cannot be flown.
  int LoadParams(PlaneRecord* flight, const PlaneRecord* visual);
  // Thrust of one engine at full throttle.
  double Thrust(double power, double speed, int32_t altitude, int32_t jet) const;
  // The boost factor at an altitude (feet) from the block's table of 80
  // bands of 1,000 ft; 1.0 without a block.
  double BoostFactor(double altitude) const;

  int32_t planeNumber;
  const PlaneParams* block = nullptr;
  double gearPoints[3][3] = {};  // feet, in the order the scene gives them
  float restPitch = 0;
};
