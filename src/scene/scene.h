// What a flight session and the flight model need of the scene beyond its
// core (models, nodes, grid, height): views and the viewer, the map, fields,
// boats and task groups, plane types and materials. Those not built yet are
// in session_stub.cpp and task_group_stub.cpp: each notes its call in the step
// log and does the least its callers need. A call with a result answers as
// its module does on failure while its step is set to fail in the step log
// (ssSetFailingStep), so the failure paths of a session can be followed.
#pragma once
#include <cstdint>

struct RenderPort;

int vwInitScene(int32_t detail, int32_t rings);  // 1
// Replaces the view's render port with a new one over the rectangle (none
// when width < 1): 1, or 0 for a view outside 0..2 or a port that cannot be
// made.
int rnNewPort(int32_t view, int32_t pitch, int32_t x, int32_t y, int32_t width, int32_t height);
uint32_t vwSwapViewFlags(int32_t view, uint32_t flags);  // the previous flags
// Stores the view's field of view (a binary angle, kept to 2..90 degrees).
void vwSetViewFov(int32_t view, int32_t fov);
void vwInitViewer();
void vwFreeViewer();
void vwParkPlayerAtViewer();
void vwUpdateTowerView();
void vwAdvanceClock();
void vwFrameUpdate();
// Draws nothing yet: a view with a port sets the projection to its port
// (views 1 and 2 then give view 0's port back), so 2D drawing clips to it.
void vwRenderView(int32_t view);
// Fills the view's port with the sky: black until there is one.
void vwClearViewport(int32_t view);
// Frees the views' render ports.
void vwFreeScene();
// The view's render port: null while it has none.
RenderPort* vwGetViewport(int32_t view);
// 1 with the port's rectangle, 0 without a port.
int vwGetViewportRect(int32_t view, int32_t* y, int32_t* x, int32_t* width, int32_t* height);
void plFindSpecialTypes();
void plResetSpecialTypes();
void mpInit();
void mpStartSession();
void mpClearResetFlag();
int mpResetRequested();  // 0
void mpFollowViewer();
void mpShutdown();
int wdLoadField(const char* archive, const char* field);
void wdUnloadField();
void wdMoveTaskGroups();
void wdDropPathUnitsOnline();
void wdResetTaskGroups();

struct SceneNode;

// The world velocity (units per second) of the task group whose model holds
// the node: 1 with the velocity, or 0 when the node is not a boat's.
int wdTaskGroupVelocityOf(const SceneNode* node, int32_t velocity[3]);
