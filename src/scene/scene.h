// What a flight session and the flight model need of the scene beyond its
// core (models, nodes, grid, height): views and the viewer, the map, fields,
// boats and task groups, plane types and materials. Those not built yet are
// in session_stub.cpp and task_group_stub.cpp: each notes its call in the step
// log and does the least its callers need. A call with a result answers as
// its module does on failure while its step is set to fail in the step log
// (ssSetFailingStep), so the failure paths of a session can be followed.
#pragma once
#include "scene/ground_objects.h"
#include "scene/map.h"
#include "scene/task_groups.h"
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
// The map overlay of a map-mode view (not drawn yet), and whether an
// aircraft shows on the map (every frame, so not in the step log).
void mpDrawOverlay(struct Camera* camera);
int mpPlaneVisibleOnMap(struct SceneNode* node);
struct SceneNode;
struct SceneModel;
struct WorldVector;
struct AngleTriple;

// Loads the field: the terrain archive and, in it, the field model named
// field, with its field types, task groups, ground objects, convoys and
// (offline) paths. Both names must be plain file names of the program's
// folder. 0, also when that field is loaded already (letter case aside);
// -1 when a name is refused, the archive cannot be opened or it has no
// field model (the terrain then stays as bare ground).
int wdLoadField(const char* archive, const char* field);
// Unloads everything wdLoadField built; safe with nothing loaded.
void wdUnloadField();
SceneModel* wdGetFieldModel();
// Moves a cloned field type to its marker and links it (LT: turned with the
// marker and settled on the ground; UT: upright at the marker's height).
int wdPlaceFieldType(SceneModel* instance, const WorldVector* position, const AngleTriple* angles, int32_t number,
                     int renameCountry, int fullRotation);
// The frame's step of the task groups and convoys.
void wdMoveTaskGroups();
// In a network game the path units are dropped (the server moves convoys).
void wdDropPathUnitsOnline();
void wdResetTaskGroups();

// The world velocity (units per second) of the task group whose model holds
// the node: 1 with the velocity, or 0 when the node is not a boat's.
int wdTaskGroupVelocityOf(const SceneNode* node, int32_t velocity[3]);
