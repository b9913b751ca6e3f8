// Until the hit tests are built, nothing is hit.
#include "weapons/hit_tests.h"

int wpGatherCandidates(Projectile*, SceneNode**, int) { return 0; }
int wpGatherBlastCandidates(Projectile*, SceneNode**, int) { return 0; }
SceneNode* wpHitTest(Projectile*, SceneNode**, int, int32_t*, WorldVector*) { return nullptr; }
int wpApplyHit(Projectile*, SceneNode*, int32_t, int32_t) { return 0; }
void wpFlushDueHitBatches() {}
