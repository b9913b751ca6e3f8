/*
 * Models the airship's gas cells as point masses with buoyancy. fmAirshipFill sets the starting
 * gas and ballast of each cell; fmAirshipGasStep then drains them and adds their forces, moments
 * and inertia to gFmStep, where fmAerodynamics picks up the moments and inertia. In return, the
 * point masses read the angular accelerations that fmAerodynamics writes. fmAirshipCellSpread
 * works only on the failure bits, which the gas step reads to drain damaged and burning cells.
 */
#include "flight/airship.h"

#include <cmath>

#include "flight/aero.h"
#include "flight/contact.h"
#include "flight/coords.h"
#include "flight/damage.h"
#include "flight/failed_systems.h"
#include "flight/flight_ctrl.h"
#include "flight/fm_state.h"
#include "flight/fm_step.h"
#include "flight/matrix.h"
#include "flight/plane_data.h"
#include "flight/plane_record.h"
#include "flight/plane_state.h"
#include "core/matab.h"

// Buoyancy of a cubic foot of gas, pounds.
static const double kLiftPerCubicFoot = 0.0636;

// Clamped so that loops over the cells stay inside the per-cell arrays; a negative count becomes
// 0, and the callers then do nothing.
static int cellCount() {
  int n = gOwnPlane.NumGasCells;
  return n < 0 ? 0 : n > kMaxGasCells ? kMaxGasCells : n;
}

void fmAirshipFill() {
  PlaneRecord& p = gOwnPlane;
  const PlaneParams* block = fmPlaneBlock();
  int n = cellCount();
  if (!block || n == 0) return;
  double density, root;
  fmAtmosphere(&density, &root, p.position[2]);
  double content = block->GasCellBaseWeight * density * block->GasCellCapacity;
  double total = content * n + block->Wieght + p.fuelCapacityLb * gFmFlight.fuel + 150;
  // Each cell gets an equal share of the spare buoyancy: 100000 lb of lift against 80000 lb of
  // weight over 4 cells gives 5000 lb each. A negative result becomes 0 below, and the ship starts
  // heavy.
  double ballast = (density * block->GasCellCapacity * kLiftPerCubicFoot * n - (total + block->KeelWeight)) / n;
  for (int k = 0; k < kMaxGasCells; k++) {
    bool used = k < n;
    p.gasLift[k] = p.gasLiftFull[k] = used ? content : 0.0;
    p.ballast[k] = used && ballast > 0 ? ballast : 0.0;
    p.gasVenting[k] = p.gasValveOpen[k] = p.ballastDropping[k] = 0;
    p.gasCellSelected[k] = 1;
    // Zero marks a cell without an earlier lift, so the first gas step takes its value unsmoothed.
    p.gasCellLift[k] = 0.0;
  }
}

void fmPointMassForce(const double r[3], double moment[3], double weight, double force[3]) {
  const PlaneRecord& p = gOwnPlane;
  double m = weight / kGravity;
  const double alpha[3] = {gFmStep.rollAccel, gFmStep.pitchAccel, gFmStep.yawAccel};
  double a[3];
  mxPointVelocity(a, r, alpha, p.acceleration, gFmStep.bodyMatrix);
  force[0] = -m * a[0];
  force[1] = -m * a[1];
  // At rest this is just the weight downward; in free fall, with a[2] = -kGravity, it is zero.
  force[2] = m * (-a[2] - kGravity);
  // The moment needs the force in body axes, like r; the copy leaves the caller's force in world
  // axes.
  double body[3] = {force[0], force[1], force[2]};
  mxRotate(body, gFmStep.inverseMatrix);
  fmMomentOf(r, body, moment);
}

// Adds a point mass's force, moment and inertia to the step.
static void addPointMass(const double r[3], double weight) {
  double moment[3], force[3];
  fmPointMassForce(r, moment, weight, force);
  for (int i = 0; i < 3; i++) {
    gFmStep.externalForce[i] += force[i];
    gFmStep.contactMoment[i] += moment[i];
  }
  double m = weight / kGravity, x = r[0], y = r[1], z = r[2];
  gFmStep.ordnanceInertia[0] += m * (x * x + z * z);
  gFmStep.ordnanceInertia[1] += m * (y * y + z * z);
  gFmStep.ordnanceInertia[2] += m * (x * x + y * y);
}

void fmAirshipGasStep() {
  PlaneRecord& p = gOwnPlane;
  const PlaneParams* block = fmPlaneBlock();
  int n = cellCount();
  if (!block || n == 0) return;
  uint32_t failed = (uint32_t)p.failedSystems.value;
  for (int k = 0; k < n; k++) {
    if (p.gasValveOpen[k]) p.gasLift[k] = std::fmax(p.gasLift[k] - 0.16, 0.0);
    if (p.ballastDropping[k]) {
      p.ballast[k] -= 1.6;
      if (p.ballast[k] < 0) {
        plSetPlaneState(&p, kStateSmokePoint << k, 0);
        gPlaneStateDirty = 1;
        p.ballastDropping[k] = 0;
        p.ballast[k] = 0.0;
      }
    }
    // The full amount shrinks with the air density, so a climbing ship comes to hold too much gas
    // and vents it.
    p.gasLiftFull[k] = block->GasCellBaseWeight * block->GasCellCapacity * gFmStep.densityRatio;
    p.gasVenting[k] = p.gasLift[k] > p.gasLiftFull[k];
    // The open valve has already let out 0.16, so 0.24 more makes 0.4 a step, the same as 10 / 25
    // with the valve closed.
    if (p.gasVenting[k]) p.gasLift[k] = std::fmax(p.gasLift[k] - (p.gasValveOpen[k] ? 6.0 : 10.0) / 25, 0.0);
    if (failed & cellDamagedBit(k)) p.gasLift[k] = std::fmax(p.gasLift[k] - 0.08, 0.0);
    if (failed & cellOnFireBit(k)) p.gasLift[k] = std::fmax(p.gasLift[k] - 12, 0.0);
  }
  // Multiplying by the first cell's bit shifts the mask into place, which relies on the cells'
  // bits being adjacent: 3 cells give 7 times that bit. If all of them burn, weights, buoyancy and
  // keel are left out.
  uint32_t all = ((1u << n) - 1) * cellOnFireBit(0);
  if ((failed & all) == all) return;
  for (int k = 0; k < n; k++) addPointMass(block->BallastCellPoints[k], p.ballast[k]);
  for (int k = 0; k < n; k++) addPointMass(block->GasCellPoints[k], p.gasLift[k]);
  for (int k = 0; k < n; k++) {
    // Gas weight divided by its base weight gives the volume. Rising at 10 cuts the lift by a
    // tenth and sinking adds to it, which damps vertical motion.
    double t = block->GasCellBaseWeight > 0
                   ? p.gasLift[k] / block->GasCellBaseWeight * kLiftPerCubicFoot * (100 - p.velocity[2]) / 100
                   : 0.0;
    // Smooths sudden changes by taking one sixth of the new value: 600 before and 1200 now give
    // 700.
    if (p.gasCellLift[k] != 0.0) t = (t + 5 * p.gasCellLift[k]) / 6;
    p.gasCellLift[k] = t;
    gFmStep.externalForce[2] += t;
    double f[3] = {0, 0, t};
    mxRotate(f, gFmStep.inverseMatrix);
    fmAddMoment(block->GasCellPoints[k], f);
  }
  addPointMass(block->KeelPos, block->KeelWeight);
}

void fmAirshipCellSpread() {
  for (int k = 0; k < kMaxGasCells; k++) {
    if (!((uint32_t)gOwnPlane.failedSystems.value & cellOnFireBit(k))) continue;
    // Visits only the two neighbours, k - 1 and k + 1. The failure bits are read afresh for each
    // test, so damage done earlier in the loop counts.
    for (int j = k - 1; j <= k + 1; j += 2) {
      if (j < 0 || j >= kMaxGasCells) continue;
      uint32_t bit = cellOnFireBit(j);
      if ((uint32_t)gOwnPlane.failedSystems.value & bit) continue;
      if (maRandRange(0, 250) == 0) {
        fmApplySystemDamage(bit);
        gPlaneStateDirty = 1;
      }
    }
  }
  uint32_t failed = (uint32_t)gOwnPlane.failedSystems.value, cells = kFailAllCellsOnFire;
  // The main structure can fail only once every cell bit is set, and then by the same random draw
  // as a cell.
  if ((failed & cells) == cells && !(failed & kFailMainStructure) && maRandRange(0, 250) == 0) {
    fmApplySystemDamage(kFailMainStructure);
    gPlaneStateDirty = 1;
  }
}
