/*
 * Turns the aircraft's place into carrier-frame offsets once, then rebuilds position and heading
 * from them as the carrier moves. gCarrierRide holds the link between steps: fmCarrierDeckStep
 * passes the last step's onDeck as capture, so the first riding step captures and later ones reuse
 * the offsets. A step that fails the ride test clears onDeck, which forces a fresh capture next
 * time.
 */
#include "flight/carrier_deck.h"

#include <cmath>

#include "flight/coords.h"
#include "flight/fm_state.h"
#include "flight/plane_record.h"
#include "scene/model.h"
#include "scene/transform.h"

CarrierRide gCarrierRide;

namespace {

constexpr double kPi16 = 3.14159;

AngleTriple carrierAngles(const SceneNode* carrier) {
  const OrientationRecord* o = obOrientation(carrier);
  return o ? o->angles : AngleTriple{0, 0, 0};
}

}  // namespace

void fmResetCarrierRide() { gCarrierRide = CarrierRide{}; }

void fmRideCarrierDeck(int32_t capture, SceneNode* carrier) {
  if (!carrier) return;
  PlaneRecord& p = gOwnPlane;
  const WorldVector at = carrier->position;
  const AngleTriple angles = carrierAngles(carrier);
  if (!capture || carrier != gCarrierRide.carrier) {
    int32_t u[3];
    fmFeetToWorld(p.position, u);
    WorldVector w = {u[0], u[1], u[2]};
    WorldVector d = {w.x - at.x, w.y - at.y, w.z - at.z}, local;
    obToLocal(&local, &d, &angles);
    gCarrierRide.offset[0] = local.x, gCarrierRide.offset[1] = local.y, gCarrierRide.offset[2] = local.z;
    gCarrierRide.headingOffset = (int16_t)(uint16_t)(p.angles16[2] - angles.heading);
    gCarrierRide.carrier = carrier;
  }
  WorldVector local = {gCarrierRide.offset[0], gCarrierRide.offset[1], gCarrierRide.offset[2]}, turned;
  obToWorld(&turned, &local, &angles);
  WorldVector w = {at.x + turned.x, at.y + turned.y, at.z + turned.z};
  // World x runs against the record's x at 120 units a foot, and the integer division drops part
  // feet: w.x = -250 gives 2. Altitude is left alone.
  p.position[0] = (double)(w.x / -120);
  p.position[1] = (double)(w.z / 120);
  // The 16-bit cast wraps the sum: 32000 + 1000 becomes -32536.
  int16_t heading = (int16_t)(uint16_t)(angles.heading + gCarrierRide.headingOffset);
  p.attitude[2] = heading * kPi16 / 32768;
  gCarrierRide.world[0] = w.x, gCarrierRide.world[1] = w.y, gCarrierRide.world[2] = w.z;
}

void fmCarrierDeckStep() {
  bool ride = gFmStep.onCarrier && gFmStep.carrierNode && gFmStep.groundSpeedMph <= 3 && gFmStep.enginePercent[0] < 10;
  if (!ride) {
    gCarrierRide.onDeck = 0;
    return;
  }
  fmRideCarrierDeck(gCarrierRide.onDeck, gFmStep.carrierNode);
  gCarrierRide.onDeck = 1;
}
