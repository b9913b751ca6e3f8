// Stand-in for the boat task groups until they are built: no node belongs
// to a moving task group. The task-group module replaces this file.
#pragma once
#include <cstdint>

struct SceneNode;

// The world velocity (units per second) of the task group whose model holds
// the node: 1 with the velocity, or 0 when the node is not a boat's.
int wdTaskGroupVelocityOf(const SceneNode* node, int32_t velocity[3]);
