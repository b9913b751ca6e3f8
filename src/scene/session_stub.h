// Stand-ins for the scene calls of a flight session (views, viewer, map,
// field, boats, plane types, materials) until those modules exist. Each notes
// its call in the step log and does the least its callers need. The modules
// that build these replace this file.
// A stand-in with a result answers as its module does on failure while its
// step is set to fail in the step log (ssSetFailingStep), so the failure
// paths of a session can be followed.
#pragma once
#include <cstdint>

struct RenderPort;

int vwInitScene(int32_t detail, int32_t rings);  // 1
// 1, or 0 for a view outside 0..2.
int rnNewPort(int32_t view, int32_t pitch, int32_t x, int32_t y, int32_t width, int32_t height);
uint32_t vwSwapViewFlags(int32_t view, uint32_t flags);  // the previous flags
void vwSetViewFov(int32_t view, int32_t fov);
void vwInitViewer();
void vwFreeViewer();
void vwParkPlayerAtViewer();
void vwUpdateTowerView();
void vwAdvanceClock();
void vwFrameUpdate();
void vwRenderView(int32_t view);
void vwClearViewport(int32_t view);
void vwFreeScene();
// The view's render port: null while no view has one.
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
