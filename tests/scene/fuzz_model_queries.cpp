// Models from downloaded archives meet the height, segment and sea-level
// code: any member the loader takes gives answers, never a read or write
// outside the model or its private copies.
#include "platform/os/pf_process.h"
#include "scene/grid.h"
#include "scene/height.h"
#include "scene/model.h"
#include "scene/private_geometry.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (pfSetDebugOutput(0), true);  // refusals are expected by the million
  (void)quiet;
  static bool ready = obInit() == 1;
  if (!ready) return 0;
  SceneModel* m = obConvertModel(data, (uint32_t)size, "FUZZ");
  if (!m) return 0;
  obLinkObject(m);
  SceneNode* nodes = obModelNodes(m);
  for (int32_t i = 0; i < m->nodeCount; i++) obGridInsert(i & 1, &nodes[i]);
  for (int32_t i = 0; i < m->nodeCount; i++) {
    SceneNode* n = &nodes[i];
    const int32_t* v = obWorkVertices(n);
    WorldVector p = n->position;
    if (v && obVertexBlock(n)->workCount > 0) p = {p.x + v[0], p.y + v[1] + 10, p.z + v[2]};
    obSurfaceHeight(&p, nullptr);
    WorldVector a = {p.x - 1000, p.y + 500, p.z - 700}, b = {p.x + 900, p.y - 600, p.z + 800};
    obSegmentHitObject(n, &a, &b);
    obSegmentHitObject(n, &b, &a);
    obClipAtSeaLevel(n);
    obSurfaceHeight(&p, nullptr);
    obSegmentHitObject(n, &a, &b);
  }
  obFreeObject(m);
  return 0;
}
