// The toolkit's painting of the common controls inside overlay dialogs:
// combo boxes with their dropped lists, tab controls, trackbars and up-down
// controls. Each reads what to draw from the control through its messages.
#pragma once
#include "platform/win/pf_winmsg.h"
#include "ui/overlay_controls.h"

// Paints one control of a common kind (UI_CONTROL_COMBO and up).
void uiPaintCommonControl(UiControlKind kind, PfWindow control);
// The control is being destroyed: its shared art goes, and a combo leaves
// the table of dropped lists.
void uiForgetCommonControl(UiControlKind kind, PfWindow control);
