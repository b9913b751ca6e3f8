// Small vector helpers of the model compiler.
#pragma once
#include "model_source.h"

#include <cmath>

inline McPoint operator-(McPoint a, McPoint b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline McPoint operator+(McPoint a, McPoint b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline McPoint operator*(McPoint a, double k) { return {a.x * k, a.y * k, a.z * k}; }
inline double dot(McPoint a, McPoint b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline McPoint cross(McPoint a, McPoint b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double length(McPoint a) { return std::sqrt(dot(a, a)); }

// The area-weighted normal of a polygon (Newell), not normalised.
McPoint mcNewellNormal(const std::vector<McPoint>& points);
