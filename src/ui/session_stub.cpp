#include "ui/session_stub.h"

#include "shell/steplog.h"

void uiInit() { ssLogStep("uiInit"); }
void uiDeleteFonts() { ssLogStep("uiDeleteFonts"); }
int apPreTranslateMessage(const PfMsg*) { return 0; }
int uiPanelsInit() { return ssLogStep("uiPanelsInit"), 0; }
int uiPanelsFrame() { return ssLogStep("uiPanelsFrame"), 0; }
void uiTickPanelTimers() { ssLogStep("uiTickPanelTimers"); }
void uiPaintPanels() { ssLogStep("uiPaintPanels"); }
void apInit() { ssLogStep("apInit"); }
void apCloseAllPanels() { ssLogStep("apCloseAllPanels"); }
void apShowDisplayFile(const char*) { ssLogStep("apShowDisplayFile"); }
void feOpenPlaneSelector(int32_t) { ssLogStep("feOpenPlaneSelector"); }
void suOpenSetup(int32_t) { ssLogStep("suOpenSetup"); }
void cmInit() { ssLogStep("cmInit"); }
