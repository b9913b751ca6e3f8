#include "hit_grid.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "scene/model.h"
#include "scene/nodes.h"
#include "scene/parts.h"
#include "scene/polytree.h"

namespace {

constexpr int kFirstPart = 101, kPartCount = 32;
// Vertical rays per cell along x and along z.
constexpr int kRaysPerSide = 8;
// The weight of a part in a cell that only its surface was seen in: less
// than any volume a ray finds.
constexpr double kSurfaceOnly = 1e-9;

// One face of a part that a vertical ray can cross: its outline seen from
// above, a point of its plane and its normal.
struct Face {
  std::vector<double> x, z;
  double px, py, pz, nx, ny, nz;
  double minX, maxX, minZ, maxZ;
};

struct PartFaces {
  std::vector<Face> faces;
  double minX = 1e300, maxX = -1e300, minZ = 1e300, maxZ = -1e300;
};

// A point on a part's surface: it marks its cell for parts thinner than the
// spacing of the rays.
struct SurfacePoint {
  double x, y, z;
  int part;
};

struct Gather {
  SceneNode* node;
  PartFaces* parts;
  double spacing;  // of the surface points
  std::vector<SurfacePoint>* surface;
};

// Points over the triangle a, b, c no farther apart than the spacing.
void sampleTriangle(const double* a, const double* b, const double* c, int part, const Gather* g) {
  double longest = 0;
  for (int k = 0; k < 3; k++)
    longest = std::max({longest, std::fabs(a[k] - b[k]), std::fabs(b[k] - c[k]), std::fabs(c[k] - a[k])});
  int steps = std::min(4096, 1 + (int)(longest / g->spacing));
  for (int i = 0; i <= steps; i++)
    for (int j = 0; i + j <= steps; j++) {
      double u = (double)i / steps, v = (double)j / steps, w = 1 - u - v;
      g->surface->push_back({w * a[0] + u * b[0] + v * c[0], w * a[1] + u * b[1] + v * c[1],
                             w * a[2] + u * b[2] + v * c[2], part});
    }
}

int gatherFace(ModelPolygon* p, void* context) {
  Gather* g = (Gather*)context;
  if (p->part < kFirstPart || p->part >= kFirstPart + kPartCount || p->count < 3) return 0;
  Face f{};
  std::vector<double> y;
  for (int k = 0; k < p->count; k++) {
    const int32_t* v = obPolygonVertex(g->node, p, k);
    if (!v) return 0;
    f.x.push_back(v[0]);
    y.push_back(v[1]);
    f.z.push_back(v[2]);
  }
  size_t n = f.x.size();
  for (size_t i = 1; i + 1 < n; i++) {
    const double a[3] = {f.x[0], y[0], f.z[0]}, b[3] = {f.x[i], y[i], f.z[i]},
                 c[3] = {f.x[i + 1], y[i + 1], f.z[i + 1]};
    sampleTriangle(a, b, c, p->part - kFirstPart, g);
  }
  // Newell's normal: exact for the flat polygons of a model.
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    f.nx += (y[j] - y[i]) * (f.z[j] + f.z[i]);
    f.ny += (f.z[j] - f.z[i]) * (f.x[j] + f.x[i]);
    f.nz += (f.x[j] - f.x[i]) * (y[j] + y[i]);
  }
  double length = std::sqrt(f.nx * f.nx + f.ny * f.ny + f.nz * f.nz);
  if (length == 0 || std::fabs(f.ny) < 1e-9 * length) return 0;  // upright: never crossed
  f.px = f.x[0], f.py = y[0], f.pz = f.z[0];
  f.minX = *std::min_element(f.x.begin(), f.x.end());
  f.maxX = *std::max_element(f.x.begin(), f.x.end());
  f.minZ = *std::min_element(f.z.begin(), f.z.end());
  f.maxZ = *std::max_element(f.z.begin(), f.z.end());
  PartFaces& part = g->parts[p->part - kFirstPart];
  part.minX = std::min(part.minX, f.minX), part.maxX = std::max(part.maxX, f.maxX);
  part.minZ = std::min(part.minZ, f.minZ), part.maxZ = std::max(part.maxZ, f.maxZ);
  part.faces.push_back(std::move(f));
  return 0;
}

// Whether the outline seen from above covers (x, z); points on an edge
// shared by two faces belong to exactly one of them.
bool covers(const Face& f, double x, double z) {
  if (x < f.minX || x > f.maxX || z < f.minZ || z > f.maxZ) return false;
  bool inside = false;
  size_t n = f.x.size();
  for (size_t i = 0, j = n - 1; i < n; j = i++)
    if ((f.z[i] > z) != (f.z[j] > z) && x < (f.x[j] - f.x[i]) * (z - f.z[i]) / (f.z[j] - f.z[i]) + f.x[i])
      inside = !inside;
  return inside;
}

// The spans of height where the vertical line at (x, z) lies inside the
// part's solids: a face whose normal points down is entered going up, one
// whose normal points up is left.
void insideSpans(const PartFaces& part, double x, double z, std::vector<std::pair<double, double>>* spans) {
  spans->clear();
  std::vector<std::pair<double, int>> crossings;
  for (const Face& f : part.faces) {
    if (!covers(f, x, z)) continue;
    double y = f.py - (f.nx * (x - f.px) + f.nz * (z - f.pz)) / f.ny;
    crossings.push_back({y, f.ny < 0 ? 1 : -1});
  }
  std::sort(crossings.begin(), crossings.end());
  int winding = 0;
  double from = 0;
  for (const auto& c : crossings) {
    int next = winding + c.second;
    if (winding <= 0 && next > 0) from = c.first;
    if (winding > 0 && next <= 0 && c.first > from) spans->push_back({from, c.first});
    winding = next;
  }
}

}  // namespace

int mgBuildHitGrid(SceneModel* model, const char* shape, uint8_t grid[kHitGridCells]) {
  memset(grid, 0, kHitGridCells);
  SceneNode* top = obFindNodeInTree(obFirstNode(model), shape);
  if (!top || top->radius <= 0) return -1;
  SceneNode* inner = top;
  while (obChild(inner)) inner = obChild(inner);
  const double cell = top->radius / 16.0;
  PartFaces parts[kPartCount];
  std::vector<SurfacePoint> surface;
  Gather g = {inner, parts, cell / 4, &surface};
  obWalkAllPolygons(obPolygonTree(inner), gatherFace, &g);
  // The inner node's vertices are relative to its own position.
  double ox = inner->position.x - top->position.x, oy = inner->position.y - top->position.y,
         oz = inner->position.z - top->position.z;

  std::vector<double> volume((size_t)kHitGridCells * kPartCount, 0.0);
  std::vector<std::pair<double, double>> spans;
  for (int column = 0; column < kHitGridColumns; column++) {
    for (int row = 0; row < kHitGridRows; row++) {
      for (int i = 0; i < kRaysPerSide * kRaysPerSide; i++) {
        double x = (column - 16 + (i % kRaysPerSide + 0.5) / kRaysPerSide) * cell - ox;
        double z = (16 - row - (i / kRaysPerSide + 0.5) / kRaysPerSide) * cell - oz;
        for (int p = 0; p < kPartCount; p++) {
          const PartFaces& part = parts[p];
          if (x < part.minX || x > part.maxX || z < part.minZ || z > part.maxZ) continue;
          insideSpans(part, x, z, &spans);
          for (const auto& s : spans) {
            for (int layer = 0; layer < kHitGridLayers; layer++) {
              double low = (layer - 2) * cell - oy, high = low + cell;
              double overlap = std::min(high, s.second) - std::max(low, s.first);
              if (overlap > 0) volume[((size_t)(column + 32 * (row + 32 * layer))) * kPartCount + p] += overlap;
            }
          }
        }
      }
    }
  }
  // A part's surface claims a cell none of whose volume was seen: a part
  // thinner than the rays' spacing still fills the cells it passes through.
  for (const SurfacePoint& q : surface) {
    double column = 16 + (q.x + ox) / cell, row = 16 - (q.z + oz) / cell, layer = 2 + (q.y + oy) / cell;
    if (column < 0 || column >= kHitGridColumns || row < 0 || row >= kHitGridRows || layer < 0 ||
        layer >= kHitGridLayers)
      continue;
    // A face lying on the side between two cells is left to the rays, which
    // see the part's volume on its one side.
    if (column == std::floor(column) || row == std::floor(row) || layer == std::floor(layer)) continue;
    double& v = volume[(size_t)((int)column + 32 * ((int)row + 32 * (int)layer)) * kPartCount + q.part];
    if (v == 0) v = kSurfaceOnly;
  }
  int filled = 0;
  for (int c = 0; c < kHitGridCells; c++) {
    const double* v = &volume[(size_t)c * kPartCount];
    int best = (int)(std::max_element(v, v + kPartCount) - v);
    if (v[best] > 0) grid[c] = (uint8_t)(best + 1), filled++;
  }
  return filled;
}
