// Float-to-int conversion for the flight code: toward zero, saturated at the
// ends of the 32-bit range, NaN giving 0, so that no value a data file or a
// runaway simulation produces converts out of range.
#pragma once
#include <cstdint>

inline int32_t fmToInt32(double v) {
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return (int32_t)v;
}
