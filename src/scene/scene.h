// What a flight session and the flight model need of the scene beyond its
// core (models, nodes, grid, height): views and the viewer, the map, fields,
// boats and task groups, plane types and materials. Those not built yet are
// in session_stub.cpp and task_group_stub.cpp: each notes its call in the step
// log and does the least its callers need. A call with a result answers as
// its module does on failure while its step is set to fail in the step log
// (ssSetFailingStep), so the failure paths of a session can be followed.
#pragma once
#include "scene/time_of_day.h"
#include "scene/viewer.h"
#include "scene/views.h"

#include <cstdint>

void plFindSpecialTypes();
void plResetSpecialTypes();
void mpInit();
void mpStartSession();
void mpClearResetFlag();
int mpResetRequested();  // 0
void mpFollowViewer();
void mpShutdown();
// The map overlay of a map-mode view, and whether an aircraft shows on the
// map: nothing yet, and 1 (every frame, so not in the step log).
void mpDrawOverlay(struct Camera* camera);
int mpPlaneVisibleOnMap(struct SceneNode* node);
int wdLoadField(const char* archive, const char* field);
void wdUnloadField();
void wdMoveTaskGroups();
void wdDropPathUnitsOnline();
void wdResetTaskGroups();

struct SceneNode;

// The world velocity (units per second) of the task group whose model holds
// the node: 1 with the velocity, or 0 when the node is not a boat's.
int wdTaskGroupVelocityOf(const SceneNode* node, int32_t velocity[3]);
