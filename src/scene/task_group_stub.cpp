#include "scene/task_group_stub.h"

int wdTaskGroupVelocityOf(const SceneNode*, int32_t*) { return 0; }
