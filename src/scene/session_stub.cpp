#include "scene/scene.h"

#include "platform/win/pf_gdi.h"
#include "platform/win/pf_window.h"
#include "render/color.h"
#include "render/render_port.h"
#include "render/screen_rect.h"
#include "render/view_light.h"
#include "core/steplog.h"
#include "scene/field_terrain.h"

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
// Until the world's objects come, a field is its terrain alone.
int wdLoadField(const char* archive, const char* field) {
  if (ssLogStep("wdLoadField")) return 0;
  wdOpenTerrain(archive, field);
  return 1;
}
void wdUnloadField() {
  ssLogStep("wdUnloadField");
  wdCloseTerrain();
}
void wdMoveTaskGroups() { ssLogStep("wdMoveTaskGroups"); }
void wdDropPathUnitsOnline() { ssLogStep("wdDropPathUnitsOnline"); }
void wdResetTaskGroups() { ssLogStep("wdResetTaskGroups"); }
