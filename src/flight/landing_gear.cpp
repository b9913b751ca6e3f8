#include "flight/landing_gear.h"

#include <cmath>
#include <cstring>

#include "ai/landing_stats_stub.h"
#include "devices/sound.h"
#include "flight/damage.h"
#include "flight/engines.h"
#include "flight/flight_ctrl.h"
#include "flight/fm_state.h"
#include "flight/fm_step.h"
#include "flight/matrix.h"
#include "flight/plane_data.h"
#include "flight/plane_record.h"
#include "shell/session_flags.h"
#include "ui/print_stub.h"

ContactPoint gWheels[3];
int32_t gHookEngaged;
int32_t gLandingTexts;
int32_t gLandingArmed, gTouchdownSeen, gLandingCounted, gStoppedOnGround;
uint32_t gFailedAtTouchdown;
int32_t gTailWheelLost, gGearStuck;
int32_t gBrakeShare = 35, gRudderBrakes;
static int32_t gAirshipLandedShown, gBellyScrapeOn;

static const double kThirtyDegrees = 0.5235983333333333;

void fmResetGear() {
  gHookEngaged = gLandingArmed = gTouchdownSeen = gLandingCounted = gStoppedOnGround = 0;
  gFailedAtTouchdown = 0;
  gTailWheelLost = gGearStuck = gAirshipLandedShown = 0;
  if (gBellyScrapeOn) sdBellyScrapeStop();
  gBellyScrapeOn = 0;
  memset(gWheels, 0, sizeof gWheels);
}

void fmGearSetup() {
  const PlaneRecord& p = gOwnPlane;
  static const int kWord[3] = {3, 6, 0};  // left, right, third
  for (int k = 0; k < 3; k++) {
    ContactPoint& w = gWheels[k];
    const int32_t* m = gContactGeometry + kWord[k];
    w.bodyPos[0] = -m[0] / 120.0;
    w.bodyPos[1] = m[2] / 120.0;
    w.bodyPos[2] = m[1] / 120.0 - 0.5;
    memset(w.friction, 0, sizeof w.friction);
    memset(w.spareA, 0, sizeof w.spareA);
    memset(w.spareC, 0, sizeof w.spareC);
    memset(w.load, 0, sizeof w.load);
    memset(w.contactLoad, 0, sizeof w.contactLoad);
    w.broken = w.touching = w.touchedBefore = 0;
  }
  double track = std::fmax(fabs(gWheels[0].bodyPos[0]), fabs(gWheels[1].bodyPos[0]));
  gWheels[0].bodyPos[0] = fabs(gWheels[0].bodyPos[0]) >= fabs(gWheels[1].bodyPos[0]) ? gWheels[0].bodyPos[0]
                                                                                      : -gWheels[1].bodyPos[0];
  gWheels[1].bodyPos[0] = -gWheels[0].bodyPos[0];
  double t = std::fmin(std::fmax(track, 3.0), 25.0), k0 = sqrt(15 / t), W = gWeight;
  bool airship = p.planeKind == kKindAirship;
  for (int k = 0; k < 3; k++) {
    ContactPoint& w = gWheels[k];
    bool main = k < 2;
    if (airship) {
      w.spring = main ? 2 * W : 4 * W;
      w.damper = 0.07 * w.spring;
      w.limit[0] = w.limit[1] = w.limit[2] = 0.5 * W;
      w.damageMask = main ? 0x1C : 0x1D;
      continue;
    }
    w.spring = main ? k0 * W : 0.5 * W;
    w.damper = main ? 0.07 * W : 0.03 * W;
    w.limit[0] = main ? 3 * W : W;
    w.limit[1] = main ? 0.75 * W : 0.5 * W;
    w.limit[2] = main ? 4 * W : 1.4 * W;
    w.damageMask = !main ? 0 : p.airframeClass == 1 ? 0x20000000 : k == 0 ? 0x40000000 : 0x20000000;
  }
}

// Adds a body-frame force at a body point to the contact force and moment.
static void applyAt(const double r[3], const double f[3]) {
  for (int i = 0; i < 3; i++) gContactForce[i] += f[i];
  fmAddMoment(r, f);
}

// The brake coefficient of wheel k on a surface of friction c.
static double brakeCoefficient(int k, double c) {
  const PlaneRecord& p = gOwnPlane;
  const FlightCtrl& ctl = gFlightCtrl;
  double b = 0.0;
  if (ctl.wheelBrakes.value && k < 2) {
    if (p.easyModeSwitch.value) {
      b = p.BreakDrag;
    } else {
      b = p.BreakDrag * gBrakeShare / 100;
      if (ctl.elevator.value > 0) b += p.BreakDrag * (1 - gBrakeShare / 100.0) * ctl.elevator.value / 1000;
    }
    int aileron = ctl.aileron.value;
    double x = gRudderBrakes ? ctl.rudder.value : aileron;
    if (aileron > 0 && k == 1) b *= 1 - x / 1000;
    if (aileron < 0 && k == 0) b *= 1 + x / 1000;
    if (p.easyModeSwitch.value && gWheels[2].bodyPos[1] <= 0 && p.eulerMatrixAngles[1] < 0) b = 2 * c;
  }
  return b + 2 * c;
}

// The drift angle of a wheel rolling along body velocity v, turned by d,
// folded into -90..90 degrees.
static double driftAngle(const double v[3], double d) {
  double a = -atan2(v[0], v[1]) + d;
  if (fabs(a) > 3.14159) a = a > 0 ? a - 6.28318 : a + 6.28318;
  if (fabs(a) > 1.570795) a = a > 0 ? 3.14159 - a : -3.14159 - a;
  return a;
}

// The arrester hook on a carrier deck.
static void arresterHook() {
  const PlaneRecord& p = gOwnPlane;
  ContactPoint& third = gWheels[2];
  if (gSurfaceKind == 180 && p.HasTailHook && (gWheels[0].touching || gWheels[1].touching)) {
    double hook[3] = {third.bodyPos[0], third.bodyPos[1] + 5, third.bodyPos[2] - 3};
    mxRotate(hook, gBodyMatrix);
    if (hook[2] <= fmGroundBelow(third.worldOffset, nullptr)) gHookEngaged = 1;
  }
  if (gEnginePercent[0] > 50) gHookEngaged = 0;
  double hs = hypot(gGroundVelocity[0], gGroundVelocity[1]);
  if (!gHookEngaged || hs <= 2) return;
  double f[3] = {-2 * gWeight * gGroundVelocity[0] / hs, -2 * gWeight * gGroundVelocity[1] / hs, -0.25 * gWeight};
  mxRotate(f, gInverseMatrix);
  double at[3] = {third.bodyPos[0], third.bodyPos[1] - 5, third.bodyPos[2]};
  applyAt(at, f);
}

static void touchdown() {
  const PlaneRecord& p = gOwnPlane;
  double sf = gGroundSpeedMphExact >= 10 ? 2.0 : 2 * (gGroundSpeedMphExact / 10) * (gGroundSpeedMphExact / 10);
  double steer = gFlightCtrl.rudder.value * kThirtyDegrees / 1000;
  if (gWheels[2].bodyPos[1] > 0) steer = -steer;
  double roll = p.eulerMatrixAngles[0], pitch = p.eulerMatrixAngles[1];
  for (int k = 0; k < 3; k++) {
    ContactPoint& w = gWheels[k];
    int32_t kind;
    double h = fmGroundBelow(w.worldOffset, &kind);
    double c = fmSurfaceFriction(kind, 0);
    double b = brakeCoefficient(k, c), l = 2 * c;
    if (w.broken) continue;
    w.touchedBefore = w.touching;
    w.touching = w.worldOffset[2] <= h;
    if (!w.touching) {
      memset(w.friction, 0, sizeof w.friction);
      w.spareA[2] = 0.0;
      continue;
    }
    gWheelContact = 1;
    double v[3];
    mxPointVelocity(v, w.bodyPos, p.bodyRateVector, gGroundVelocity, gBodyMatrix);
    // The ground pushes; it never pulls the wheel down.
    double n = std::fmax((h - w.worldOffset[2]) * w.spring - v[2] * w.damper, 0.0);
    gExternalForce[2] += n;
    w.load[2] += n;
    double normal[3] = {0, 0, n};
    mxRotate(normal, gInverseMatrix);
    fmAddMoment(w.bodyPos, normal);
    if (gGroundSpeedMph <= 0.1) continue;
    mxRotate(v, gInverseMatrix);
    double d = k == 2 ? steer : 0.0;
    double a = driftAngle(v, d);
    double nb = normal[2], most = (l + sf) * nb;
    double lateral = std::fmin(std::fmax(a / kThirtyDegrees * most, -most), most);
    double longitudinal = -nb * b;
    if (v[1] < 0) longitudinal = -longitudinal;
    double fx = lateral * cos(d), fy = longitudinal;
    double f[3] = {fx * cos(roll), fy * cos(pitch), fy * sin(pitch) + fx * sin(roll)};
    for (int i = 0; i < 3; i++) w.contactLoad[i] += f[i];
    applyAt(w.bodyPos, f);
  }
  if (p.gearDown.value && p.planeKind != kKindAirship) {
    static const uint32_t kBit[2] = {0x40000000, 0x20000000};
    for (int k = 0; k < 2; k++) {
      const ContactPoint& w = gWheels[k];
      if (!((uint32_t)p.failedSystems.value & kBit[k]) && w.touching && !w.touchedBefore && !w.broken)
        sdPlayGearTouch();
    }
  }
  arresterHook();
  bool touching = gWheels[0].touching || gWheels[1].touching || gWheels[2].touching;
  if (gNetworkActive || !touching || !gLandingArmed) return;
  if (!gTouchdownSeen) {
    gTouchdownSeen = 1;
    stRecordTouchdown(gAirspeedMph, -p.velocity[2]);
    gFailedAtTouchdown = (uint32_t)p.failedSystems.value;
    if (gLandingTexts) {
      apPrint(gConsoleChannel2, "\nTouchdown! Starting landing attempt...");
      apPrint(gConsoleChannel2, "\n  Airspeed is %.1f mph", gAirspeedMph);
      apPrint(gConsoleChannel2, "\n  Vertical Velocity is %.1f fps", -p.velocity[2]);
    }
  }
  stCountGroundContact();
}

void fmLandingCheck() {
  const PlaneRecord& p = gOwnPlane;
  gWheelContact = 0;
  if (!p.gearDown.value) return;
  double drag = p.GearDragCo * gAirspeed * gAirspeed * gDensityRatio;
  double u = gAirspeed > 3 ? 1 / gAirspeed : 0.0;
  static const double kShare[3] = {0.4, 0.4, 0.2};
  for (int k = 0; k < 3; k++) {
    ContactPoint& w = gWheels[k];
    if (w.broken) continue;
    memcpy(w.worldOffset, w.bodyPos, sizeof w.worldOffset);
    mxRotate(w.worldOffset, gBodyMatrix);
    double f[3];
    for (int i = 0; i < 3; i++) {
      f[i] = -(gStepVelocity[i] + gWind[i]) * u * drag * kShare[k];
      gExternalForce[i] += f[i];
    }
    mxRotate(f, gInverseMatrix);
    fmAddMoment(w.bodyPos, f);
  }
  if (gLowAltitude) touchdown();
}

void fmWheelBreakage() {
  const PlaneRecord& p = gOwnPlane;
  for (int k = 0; k < 3; k++) {
    ContactPoint& w = gWheels[k];
    if (!w.broken && (fabs(w.contactLoad[0]) > w.limit[0] || fabs(w.contactLoad[1]) > w.limit[1] ||
                      fabs(w.load[2]) > w.limit[2])) {
      w.broken = 1;
      if (k == 2) {
        gTailWheelLost = 1;
        sdPlayDamage();
        apPrint(gConsoleChannel2, w.bodyPos[1] < 0 ? "\nTail wheel damaged" : "\nNose wheel damaged");
      }
      if (w.damageMask) {
        fmApplySystemDamage(w.damageMask);
        gPlaneStateDirty = 1;
      }
    }
    if ((uint32_t)p.failedSystems.value & w.damageMask) w.broken = 1;
  }
  if (gTailWheelLost) gWheels[2].broken = 1;
}

// The landing attempt's result once the aircraft stands.
static void landingResult() {
  const PlaneRecord& p = gOwnPlane;
  gLandingCounted = 1;
  gLandingArmed = gTouchdownSeen = 0;
  bool carrier = gSurfaceKind == 179 || gSurfaceKind == 180;
  bool damaged = (uint32_t)p.failedSystems.value != gFailedAtTouchdown;
  if (gSurfaceKind == 3 || carrier) stCountLanding(carrier, damaged);
  if (!gLandingTexts) return;
  if (gSurfaceKind == 3 || carrier)
    apPrint(gConsoleChannel2, "%s%s", carrier ? "\nGood job! Carrier landing successful" : "\nLanding attempt successful",
            damaged ? "...but you damaged your plane!" : "!");
  else
    apPrint(gConsoleChannel2, "\nLanding attempt failed...not on runway.");
}

void fmLandingMessages() {
  PlaneRecord& p = gOwnPlane;
  bool airship = p.planeKind == kKindAirship;
  if (!gNetworkActive && !gLowAltitude) {
    if (!gLandingArmed) {
      gLandingArmed = 1;
      if (gLandingTexts)
        apPrint(gConsoleChannel2, "\nYou are above minimum altitude. Begin landing attempt when ready.");
    } else if (gTouchdownSeen) {
      if (gLandingTexts) {
        apPrint(gConsoleChannel2, "\nYou are above minimum altitude. Previous landing attempt aborted.");
        apPrint(gConsoleChannel2, "\nBegin next landing attempt when ready.");
      }
      gTouchdownSeen = 0;
    }
  }
  bool scraping = gAnyContactPoint || (airship && (gWheels[0].touching || gWheels[1].touching || gWheels[2].touching));
  if (scraping && !gBellyScrapeOn && gGroundSpeedMph > 5 && !(p.stateFlags & kPlaneBailedOut)) {
    sdBellyScrapeStart();
    gBellyScrapeOn = 1;
  } else if (!scraping && gBellyScrapeOn) {
    sdBellyScrapeStop();
    gBellyScrapeOn = 0;
  }
  if (gHookEngaged && gGroundSpeedMph < 2) {
    memcpy(gStepVelocity, gDeckVelocity, sizeof gStepVelocity);
    memset(p.acceleration, 0, sizeof p.acceleration);
  }
  if (airship) {
    if (!gLowAltitude) gAirshipLandedShown = 0;
    if (gGroundSpeedMph < 10 && gGroundContact && !gAirshipLandedShown) {
      gAirshipLandedShown = 1;
      apPrint(gConsoleChannel2, "\nYour Zeppelin has landed");
    }
  }
  if (gGroundSpeedMph < 1 && gGroundContact) {
    gStoppedOnGround = 1;
    if (!gNetworkActive && !gLandingCounted && gLandingArmed) landingResult();
  } else {
    gStoppedOnGround = 0;
    gLandingCounted = 0;
  }
}
