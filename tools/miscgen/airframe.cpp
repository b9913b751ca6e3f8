#include "airframe.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "core/fileutil.h"
#include "flight/coords.h"
#include "flight/params_derive.h"
#include "flight/plane_record.h"
#include "text_input.h"

namespace {

const double kSeaLevelDensity = 0.0023769;  // slug / cu ft
const double kMphToFps = 1.4666;            // as the flight model converts
const double kPi = 3.14159265358979;
// A fin of aspect ratio about 1.5 behind the wing's downwash: lift slope per
// radian of sideslip; the fuselage's cross-flow side force per radian.
const double kFinSlope = 2.0, kBodySlope = 0.2;
// A turbojet of these years loses about 2.5 % of its thrust per 100 mph.
const double kJetSpeedLoss = 0.00025;

struct Key {
  const char* name;
  double Airframe::*field;
};
const Key kKeys[] = {
    {"Span", &Airframe::span},
    {"WingArea", &Airframe::wingArea},
    {"ZeroLiftDrag", &Airframe::cd0},
    {"SpanEfficiency", &Airframe::spanEfficiency},
    {"SeaLevelPower", &Airframe::seaLevelPower},
    {"RatedPower", &Airframe::ratedPower},
    {"RatedAltitude", &Airframe::ratedAltitude},
    {"WepPower", &Airframe::wepPower},
    {"ThrustLapse", &Airframe::thrustLapse},
    {"PropEfficiency", &Airframe::propEfficiency},
    {"PropDesignSpeed", &Airframe::propDesignMph},
    {"SideArea", &Airframe::sideArea},
    {"FinArea", &Airframe::finArea},
};
constexpr int kKeyCount = sizeof kKeys / sizeof kKeys[0];

double densityRatio(double altitudeFt) {
  double sigma, root;
  fmAtmosphere(&sigma, &root, altitudeFt);
  return sigma;
}

// What the flight model's derivation needs of a type, and its polar.
struct Model {
  const PlaneParams* block;
  double W, k, wingAngle, A, B, engines, horsePower;
  int jet;
  double thrust(double altitude, double fps, double wep) const {
    return fmThrust(block, (int32_t)altitude, horsePower, fps, jet) * engines * wep;
  }
  double drag(double aoa, double fps, double sigma) const { return (A * aoa * aoa + B) * fps * fps * sigma; }
  // The angle of attack of level flight with thrust T along the body
  // (iterated as the derivation does, in air of density ratio sigma).
  double levelAoa(double T, double fps, double sigma) const {
    double a = 0;
    for (int i = 0; i < 500; i++) {
      double t = a - wingAngle;
      double fx = T * cos(t) - T, fy = T * sin(t) - W;
      double next = sqrt(fx * fx + fy * fy) / (k * fps * fps * sigma);
      if (fabs(next - a) <= 1e-12) return next;
      a = next;
    }
    return a;
  }
  // Thrust less drag in level flight at full power.
  double excess(double altitude, double fps, double wep) const {
    double sigma = densityRatio(altitude);
    double T = thrust(altitude, fps, wep);
    return T - drag(levelAoa(T, fps, sigma), fps, sigma);
  }
  // Top speed in mph: the fastest speed with no excess thrust, 0 when the
  // aircraft cannot hold level flight there.
  double topSpeed(double altitude, double wep) const {
    double hi = 1200 * kMphToFps;
    double lo = hi;
    while (lo > 30 && excess(altitude, lo, wep) < 0) lo -= kMphToFps;
    if (lo <= 30) return 0;
    hi = lo + kMphToFps;
    for (int i = 0; i < 60; i++) {
      double mid = (lo + hi) / 2;
      (excess(altitude, mid, wep) > 0 ? lo : hi) = mid;
    }
    return lo / kMphToFps;
  }
  // The steady climb rate (ft/s) at sea level at a speed, found as the
  // derivation balances it: drag in the climb is thrust less the climb's
  // share of the weight.
  double climb(double fps, double wep = 1.0) const {
    double T = thrust(0, fps, wep);
    auto mismatch = [&](double c) {
      double g = asin(c / fps), Dc = T - c * W / fps, a = 0;
      for (int i = 0; i < 500; i++) {
        double t = a + g - wingAngle;
        double fx = T * cos(t) - Dc * cos(g), fy = T * sin(t) - Dc * sin(g) - W;
        double next = sqrt(fx * fx + fy * fy) / (k * fps * fps);
        if (fabs(next - a) <= 1e-12) break;
        a = next;
      }
      return Dc - drag(a, fps, 1.0);
    };
    if (mismatch(0) <= 0) return 0;
    double lo = 0, hi = fps * 0.9;
    for (int i = 0; i < 60; i++) {
      double mid = (lo + hi) / 2;
      (mismatch(mid) > 0 ? lo : hi) = mid;
    }
    return lo;
  }
};

bool within(double v, double lo, double hi) { return v >= lo && v <= hi; }

}  // namespace

int mgLoadAirframe(const char* base, Airframe* a) {
  std::string path = std::string(base) + ".ppa";
  if (!utFileExists(path.c_str())) return 0;
  TextFile t;
  if (!txOpen(&t, path.c_str())) return -1;
  int errors = gTextErrors;
  bool seen[kKeyCount] = {}, wingsSeen = false;
  char line[256];
  while (txNextLine(&t, line, sizeof line, true)) {
    char* tok[kSpeedBreakpoints + 2];
    int n = txSplit(line, tok, kSpeedBreakpoints + 1, " \t,");
    if (n < 2) {
      txError("%s line %d: expected a name and a value", path.c_str(), t.line);
      continue;
    }
    if (strcmp(tok[0], "SpeedBreakpoints") == 0) {
      if (n > kSpeedBreakpoints) {
        txError("%s line %d: at most %d speed breakpoints", path.c_str(), t.line, kSpeedBreakpoints - 1);
        continue;
      }
      a->breakpointCount = 0;
      for (int i = 1; i < n; i++) {
        long b;
        if (!txInteger(&t, tok[i], &b)) break;
        if (b <= 0 || b > 2000 || (i > 1 && b <= a->breakpoints[i - 2])) {
          txError("%s line %d: speed breakpoints ascend from above 0 mph", path.c_str(), t.line);
          break;
        }
        a->breakpoints[a->breakpointCount++] = (int)b;
      }
      continue;
    }
    double v;
    if (!txNumber(&t, tok[1], &v)) continue;
    if (strcmp(tok[0], "Wings") == 0) {
      if (v != 1 && v != 2) txError("%s line %d: Wings is 1 or 2", path.c_str(), t.line);
      a->wings = (int)v;
      wingsSeen = true;
      continue;
    }
    int i = 0;
    while (i < kKeyCount && strcmp(tok[0], kKeys[i].name) != 0) i++;
    if (i == kKeyCount) {
      txError("%s line %d: unknown name %s", path.c_str(), t.line, tok[0]);
      continue;
    }
    if (v < 0) txError("%s line %d: %s may not be negative", path.c_str(), t.line, tok[0]);
    a->*kKeys[i].field = v;
    seen[i] = true;
  }
  txClose(&t);
  for (int i = 0; i < kKeyCount; i++)
    if (!seen[i]) txError("%s: %s is missing", path.c_str(), kKeys[i].name);
  if (!wingsSeen) txError("%s: Wings is missing", path.c_str());
  if (a->breakpointCount < 2) txError("%s: at least two SpeedBreakpoints are needed", path.c_str());
  return gTextErrors == errors ? 1 : -1;
}

double mgPowerRatio(const Airframe& a, double altitudeFt, double horsePower) {
  if (horsePower <= 0) return 0;
  double sigma = densityRatio(altitudeFt);
  if (a.thrustLapse > 0 && a.propEfficiency == 0) return a.seaLevelPower / horsePower * pow(sigma, a.thrustLapse);
  double power;
  if (altitudeFt <= a.ratedAltitude) {
    double f = a.ratedAltitude > 0 ? fmax(altitudeFt, 0.0) / a.ratedAltitude : 1.0;
    power = a.seaLevelPower + (a.ratedPower - a.seaLevelPower) * f;
  } else {
    // Above the supercharger's rated altitude the throttle is wide open and
    // the power falls with the air's density.
    power = a.ratedPower * fmax(1.132 * sigma / densityRatio(a.ratedAltitude) - 0.132, 0.0);
  }
  return power / horsePower;
}

double mgPropEfficiency(const Airframe& a, double mph) {
  double x = mph / a.propDesignMph;
  double eta = a.propEfficiency * (1 - exp(-4 * x));
  if (x > 1) eta *= 1 - 0.3 * (x - 1) * (x - 1);  // tip losses beyond the design speed
  return fmax(eta, 0.0);
}

bool mgApplyAirframe(const char* name, const Airframe& a, PlaneParams* block, FILE* report) {
  int errors = gTextErrors;
  bool jet = block->IsJet > 0.5;
  if (jet != (a.propEfficiency == 0))
    txError("%s: a jet has no propeller (PropEfficiency 0) and a propeller-driven type has one", name);
  if (!jet && (a.propDesignMph <= 0 || a.propEfficiency > 0.9))
    txError("%s: the propeller's efficiency (%g) must be at most 0.9 at a design speed above 0", name,
            a.propEfficiency);
  if (a.span <= 0 || a.wingArea <= 0 || block->StallSpeedMPH <= 0 || block->MaxAOA <= 0 || block->BaseWieght <= 0 ||
      block->HorsePower <= 0) {
    txError("%s: span, wing area, weight, stall speed, maximum angle of attack and power must be above 0", name);
    return false;
  }
  if (gTextErrors != errors) return false;

  // The power table: efficiency at each breakpoint times the power ratio
  // of the row's altitude (the middle of its 1,000 ft); the last column is
  // the change per mph beyond the last breakpoint.
  int n = a.breakpointCount;
  for (int i = 0; i < n; i++) block->speedBreakpoints[i] = a.breakpoints[i];
  block->speedBreakpoints[n] = -1;
  block->breakpointCount = n + 1;
  for (int r = 0; r < kPowerRows; r++) {
    double ratio = mgPowerRatio(a, r * 1000.0 + 500.0, block->HorsePower);
    for (int j = 0; j < n; j++) {
      double mph = a.breakpoints[j];
      block->powerTable[r][j + 1] = jet ? ratio * (1 - kJetSpeedLoss * mph) : ratio * mgPropEfficiency(a, mph);
    }
    double last = a.breakpoints[n - 1];
    block->powerTable[r][n + 1] = jet ? -ratio * kJetSpeedLoss
                                      : ratio * (mgPropEfficiency(a, last + 10) - mgPropEfficiency(a, last)) / 10;
  }
  block->powerRowCount = kPowerRows;
  // Thrust is continuous at the first breakpoint; a jet's static thrust is
  // HorsePower itself.
  block->powerTable[0][0] =
      jet ? 1.0 : block->powerTable[0][1] * 550 / (a.breakpoints[0] * kMphToFps);
  if (a.wepPower > 0)
    for (double& f : block->wepFactor) f = a.wepPower / block->HorsePower;
  block->YawForceCo = 0.5 * kSeaLevelDensity * (a.finArea * kFinSlope + a.sideArea * kBodySlope);

  // The polar in the flight model's terms: lift k a V^2, drag (A a^2 + B) V^2.
  Model m;
  m.block = block;
  m.W = block->BaseWieght;
  m.jet = jet;
  m.horsePower = block->HorsePower;
  m.engines = 0;
  int count = (int)(block->EngCnt + 0.5);
  for (int i = 0; i < count && i < 4; i++) m.engines += block->EngRunningPer[i];
  double vs = block->StallSpeedMPH * kMphToFps;
  double maxAoa = block->MaxAOA * 10 * 6.28318 / 3600;
  m.wingAngle = block->WingAngle * 10 * 6.28318 / 3600;
  m.k = m.W / (vs * vs) / maxAoa;
  double S = a.wingArea, AR = a.span * a.span / S;
  m.B = 0.5 * kSeaLevelDensity * S * a.cd0;
  m.A = 2 * m.k * m.k / (kSeaLevelDensity * S * kPi * a.spanEfficiency * AR);
  double clMax = 2 * m.W / (kSeaLevelDensity * S * vs * vs);

  // Sea-level top speed and best climb, as the derivation will read them.
  double vmax = m.topSpeed(0, 1.0);
  double bestClimb = 0, bestMph = 0;
  for (double mph = block->StallSpeedMPH * 1.5; mph < vmax; mph += 1) {
    double c = m.climb(mph * kMphToFps);
    if (c > bestClimb) bestClimb = c, bestMph = mph;
  }
  if (vmax <= 0 || bestClimb <= 0) {
    txError("%s: the aircraft cannot climb at sea level", name);
    return false;
  }
  block->MaxSpeedMPH = vmax;
  block->BestClimbSpeedMPH = bestMph;
  block->BestClimbRateFPM = m.climb(bestMph * kMphToFps) * 60;

  // The glide: engines stopped (a propeller windmills unless it feathers).
  double windmill = 0;
  if (!jet && block->CanFeather <= 0.5)
    windmill = m.engines * block->PropDrag * kPi * block->PropDiameter * block->PropDiameter / 4 * 0.5 * 0.3;
  double glide = m.k / (2 * sqrt(m.A * (m.B + windmill)));
  double glideClean = 0.5 * sqrt(kPi * a.spanEfficiency * AR / a.cd0);

  double wep = a.wepPower > 0 ? a.wepPower / block->HorsePower : 1.0;
  double rated = a.ratedAltitude;
  fprintf(report,
          "%s: CD0 %.4f, e %.2f, AR %.2f, CLmax %.2f, best L/D %.1f (%.1f with the propeller stopped); "
          "sea level %.0f mph, climb %.0f ft/min at %.0f mph; at %.0f ft %.0f mph",
          name, a.cd0, a.spanEfficiency, AR, clMax, glideClean, glide, vmax, block->BestClimbRateFPM, bestMph, rated,
          m.topSpeed(rated, 1.0));
  if (a.wepPower > 0) fprintf(report, " (%.0f with WEP)", m.topSpeed(rated, wep));
  if (a.wepPower > 0) {
    double best = 0;
    for (double mph = block->StallSpeedMPH * 1.5; mph < vmax; mph += 1) best = fmax(best, m.climb(mph * kMphToFps, wep));
    fprintf(report, "; climb with WEP %.0f ft/min", best * 60);
  }
  fprintf(report, "; stall %.0f mph; side force %.4f lb/(ft/s)^2\n  top speed every 5,000 ft from sea level:", block->StallSpeedMPH,
          block->YawForceCo);
  for (int h = 0; h <= 35000; h += 5000) fprintf(report, " %.0f", m.topSpeed(h, 1.0));
  fprintf(report, "\n");

  // The bounds of the kind: monoplanes and biplanes of these years.
  bool biplane = a.wings == 2;
  double cd0Lo = biplane ? 0.030 : 0.018, cd0Hi = biplane ? 0.060 : 0.035;
  double eLo = biplane ? 0.50 : 0.65, eHi = biplane ? 0.85 : 0.90;
  if (!within(a.cd0, cd0Lo, cd0Hi))
    txError("%s: zero-lift drag %.4f is outside %.3f..%.3f", name, a.cd0, cd0Lo, cd0Hi);
  if (!within(a.spanEfficiency, eLo, eHi))
    txError("%s: span efficiency %.2f is outside %.2f..%.2f", name, a.spanEfficiency, eLo, eHi);
  if (!within(clMax, 0.9, 2.0)) txError("%s: the stall speed gives a lift coefficient of %.2f", name, clMax);
  double glideLo = biplane ? 5 : (block->IsBomber > 0.5 || jet) ? 9 : 8;
  double glideHi = biplane ? 9 : (block->IsBomber > 0.5 || jet) ? 16 : 14;
  if (!within(glide, glideLo, glideHi))
    txError("%s: best glide %.1f is outside %.0f..%.0f", name, glide, glideLo, glideHi);

  // The derivation must come back to this polar.
  auto record = std::make_unique<PlaneRecord>();
  if (fmLoadPlaneParams(record.get(), block) < 0 || fabs(record->inducedDragCo / m.A - 1) > 0.005 ||
      fabs(record->parasiteDragCo / m.B - 1) > 0.005)
    txError("%s: the derivation gives induced %g and parasite %g, not %g and %g", name, record->inducedDragCo,
            record->parasiteDragCo, m.A, m.B);
  return gTextErrors == errors;
}
