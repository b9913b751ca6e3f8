/*
 * Answers 0 for any node and leaves the velocity array untouched.
 */
#include "scene/scene.h"

int wdTaskGroupVelocityOf(const SceneNode*, int32_t*) { return 0; }
