/*
 * Walks polygon trees, handing polygons to a callback until one returns nonzero, which becomes the
 * result. obWalkPolygons ignores the front and back links of coplanar chain members;
 * obWalkAllPolygons follows them too.
 */
#include "scene/polytree.h"

int obWalkPolygons(ModelPolygon* p, ObPolygonVisitor fn, void* context) {
  for (; p; p = obPolyFront(p)) {
    if (int r = fn(p, context)) return r;
    if (int r = obWalkPolygons(obPolyBack(p), fn, context)) return r;
    for (ModelPolygon* q = obPolyNext(p); q; q = obPolyNext(q))
      if (int r = fn(q, context)) return r;
  }
  return 0;
}

int obWalkAllPolygons(ModelPolygon* p, ObPolygonVisitor fn, void* context) {
  for (; p; p = obPolyNext(p)) {
    if (int r = fn(p, context)) return r;
    if (int r = obWalkAllPolygons(obPolyFront(p), fn, context)) return r;
    if (int r = obWalkAllPolygons(obPolyBack(p), fn, context)) return r;
  }
  return 0;
}
