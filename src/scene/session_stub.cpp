#include "scene/session_stub.h"

#include "shell/steplog.h"

int vwInitScene(int32_t, int32_t) { return !ssLogStep("vwInitScene"); }
int rnNewPort(int32_t view, int32_t, int32_t, int32_t, int32_t, int32_t) {
  ssLogStep("rnNewPort");
  return view >= 0 && view <= 2;
}
uint32_t vwSwapViewFlags(int32_t, uint32_t) { return ssLogStep("vwSwapViewFlags"), 0; }
void vwSetViewFov(int32_t, int32_t) { ssLogStep("vwSetViewFov"); }
void vwInitViewer() { ssLogStep("vwInitViewer"); }
void vwFreeViewer() { ssLogStep("vwFreeViewer"); }
void vwParkPlayerAtViewer() { ssLogStep("vwParkPlayerAtViewer"); }
void vwUpdateTowerView() { ssLogStep("vwUpdateTowerView"); }
void vwAdvanceClock() { ssLogStep("vwAdvanceClock"); }
void vwFrameUpdate() { ssLogStep("vwFrameUpdate"); }
void vwRenderView(int32_t view) {
  static const char* const kNames[3] = {"vwRenderView(0)", "vwRenderView(1)", "vwRenderView(2)"};
  if (view >= 0 && view <= 2) ssLogStep(kNames[view]);
}
void vwClearViewport(int32_t) { ssLogStep("vwClearViewport"); }
void vwFreeScene() { ssLogStep("vwFreeScene"); }
RenderPort* vwGetViewport(int32_t) { return nullptr; }
int vwGetViewportRect(int32_t, int32_t*, int32_t*, int32_t*, int32_t*) { return 0; }
void plFindSpecialTypes() { ssLogStep("plFindSpecialTypes"); }
void plResetSpecialTypes() { ssLogStep("plResetSpecialTypes"); }
void mpInit() { ssLogStep("mpInit"); }
void mpStartSession() { ssLogStep("mpStartSession"); }
void mpClearResetFlag() { ssLogStep("mpClearResetFlag"); }
int mpResetRequested() { return 0; }
void mpFollowViewer() { ssLogStep("mpFollowViewer"); }
void mpShutdown() { ssLogStep("mpShutdown"); }
int wdLoadField(const char*, const char*) { return ssLogStep("wdLoadField"), 1; }
void wdUnloadField() { ssLogStep("wdUnloadField"); }
void wdMoveTaskGroups() { ssLogStep("wdMoveTaskGroups"); }
void wdDropPathUnitsOnline() { ssLogStep("wdDropPathUnitsOnline"); }
void wdResetTaskGroups() { ssLogStep("wdResetTaskGroups"); }
