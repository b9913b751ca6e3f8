/*
 * Converts flight-model positions and angles to the scene's integer units and supplies air density
 * by altitude. The functions keep no state; results go out through pointers. Both conversions
 * reorder their components as well as scaling them, so indices do not match between input and
 * output.
 */
#include "flight/coords.h"

#include <cmath>

#include "flight/to_int.h"

// For example (1, 2, 3) ft becomes (-120, 360, 240): the sideways axis is mirrored, and height
// moves to the middle.
void fmFeetToWorld(const double v[3], int32_t out[3]) {
  int32_t x = fmToInt32(-120.0 * v[0]);
  int32_t y = fmToInt32(120.0 * v[2]);
  int32_t z = fmToInt32(120.0 * v[1]);
  out[0] = x, out[1] = y, out[2] = z;
}

// The low 16 bits of the value truncated toward zero.
static int16_t toAngle16(double radians) {
  double units = std::trunc(radians * 32768.0 / 3.14159);
  // NaN is the one value unequal to itself; it is caught here because converting it to an integer
  // is undefined.
  if (!(units == units)) return 0;
  units = std::fmod(units, 65536.0);  // exact, and keeps the low 16 bits
  // The signed step comes first because converting a negative double straight to an unsigned type
  // is undefined. Half a turn, 3.14159, gives 32768 units and wraps to -32768.
  return (int16_t)(uint16_t)(int32_t)units;
}

void fmRadiansToAngles(const double a[3], int16_t out[3]) {
  int16_t roll = toAngle16(a[1]), pitch = toAngle16(a[0]), heading = toAngle16(a[2]);
  out[0] = roll, out[1] = pitch, out[2] = heading;
}

// Density ratio at 500 i ft: (1 - 6.87535e-6 x 500 i)^4.2561, six decimals.
static const double kDensityTable[100] = {
    1.000000, 0.985451, 0.971064, 0.956838, 0.942772, 0.928865, 0.915116, 0.901523, 0.888085, 0.874800,
    0.861668, 0.848688, 0.835857, 0.823176, 0.810642, 0.798255, 0.786013, 0.773915, 0.761961, 0.750148,
    0.738475, 0.726943, 0.715548, 0.704291, 0.693169, 0.682183, 0.671330, 0.660610, 0.650021, 0.639562,
    0.629233, 0.619032, 0.608958, 0.599010, 0.589186, 0.579486, 0.569909, 0.560454, 0.551119, 0.541903,
    0.532806, 0.523826, 0.514963, 0.506214, 0.497580, 0.489059, 0.480650, 0.472352, 0.464164, 0.456085,
    0.448114, 0.440250, 0.432492, 0.424839, 0.417290, 0.409845, 0.402501, 0.395258, 0.388116, 0.381073,
    0.374127, 0.367280, 0.360528, 0.353872, 0.347310, 0.340842, 0.334466, 0.328182, 0.321989, 0.315885,
    0.309870, 0.303944, 0.298104, 0.292351, 0.286683, 0.281100, 0.275600, 0.270183, 0.264847, 0.259593,
    0.254419, 0.249324, 0.244307, 0.239368, 0.234506, 0.229720, 0.225008, 0.220372, 0.215808, 0.211317,
    0.206898, 0.202550, 0.198273, 0.194065, 0.189925, 0.185853, 0.181849, 0.177911, 0.174038, 0.170230,
};

int fmAtmosphere(double* density, double* root, double altitude) {
  // The last interval ends at 49,500 ft; above it (and for NaN) there is no air.
  if (!(altitude < 49500.0)) {
    *density = 0.0;
    *root = 0.0;
    return 0;
  }
  // The bound above keeps d at 98 or less, so d + 1 stays inside the table. Clamping affects the
  // index alone; the interpolation uses the real altitude. At 750 ft, d is 1 and the ratio about
  // 0.97826; at -500 ft it extends to 1.014549.
  int32_t feet = altitude < 0.0 ? 0 : fmToInt32(altitude);
  int32_t d = feet / 500;
  double rho = kDensityTable[d] + (kDensityTable[d + 1] - kDensityTable[d]) / 500.0 * (altitude - 500.0 * d);
  *density = rho;
  *root = std::sqrt(rho);
  return 0;
}
