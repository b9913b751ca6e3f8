#include "scene/scene.h"

#include "render/render_port.h"
#include "render/screen_rect.h"
#include "render/view_light.h"
#include "core/steplog.h"

void plFindSpecialTypes() { ssLogStep("plFindSpecialTypes"); }
void plResetSpecialTypes() { ssLogStep("plResetSpecialTypes"); }
void mpInit() { ssLogStep("mpInit"); }
void mpStartSession() { ssLogStep("mpStartSession"); }
void mpClearResetFlag() { ssLogStep("mpClearResetFlag"); }
int mpResetRequested() { return 0; }
void mpFollowViewer() { ssLogStep("mpFollowViewer"); }
void mpShutdown() { ssLogStep("mpShutdown"); }
void mpDrawOverlay(Camera*) {}
int mpPlaneVisibleOnMap(SceneNode*) { return 1; }
