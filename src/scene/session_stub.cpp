#include "scene/session_stub.h"

#include "shell/steplog.h"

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
