// Stand-ins for the scene calls of a flight session (map, field, boats,
// plane types) until those modules exist. Each notes
// its call in the step log and does the least its callers need. The modules
// that build these replace this file.
// A stand-in with a result answers as its module does on failure while its
// step is set to fail in the step log (ssSetFailingStep), so the failure
// paths of a session can be followed.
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
