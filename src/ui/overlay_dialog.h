// Overlay dialogs: in-flight and between-flight dialogs shown over the 3D
// frame. Each is a real dialog of the window system, built from a template
// of the dialog library, that keeps the window system's keyboard, mouse,
// focus and control logic; but nothing of it is ever painted by the window
// system. The program paints it once per frame through the renderer: the
// panel list (ui/panel_list.h) sends UIM_PAINT, the dialog procedure draws
// its background and art, then the host paints every control (ui/overlay_controls.h).
//
// Dialog procedures are written as for ordinary dialogs; besides the window
// messages they receive the private messages below, through which the
// toolkit asks them to draw, to answer colour queries and to draw items
// themselves. A procedure that wants a message result other than its own
// non-zero answer stores it with uiSetDialogResult.
#pragma once
#include "platform/res/pf_resource.h"
#include "platform/win/pf_dialog.h"
#include "platform/win/pf_winmsg.h"

#include <cstdint>

// Private messages (0x600 upward).
enum : uint32_t {
  UIM_PAINT = 1536,          // wParam: the frame's font height
  UIM_DRAWITEM = 1537,       // lParam -> OwnerDrawRequest; non-zero when the dialog drew it
  UIM_GDIPASS = 1538,        // the pass outside the 3D scene
  UIM_COMBOCOLORS = 1539,    // wParam: control id, lParam -> ColorQuery
  UIM_EDITCOLORS = 1540,
  UIM_LISTCOLORS = 1541,
  UIM_BUTTONCOLORS = 1542,
  UIM_STATICCOLORS = 1545,
  UIM_RESETSCROLL = 1552,
};

// A control's colour question to its dialog; packed 0x00BBGGRR colours. The
// control fills in its defaults, the dialog may overwrite either.
struct ColorQuery {
  int32_t item;  // -1 for the control itself, else the list item
  uint32_t text, back;
};

enum { UI_ODS_SELECTED = 0x0001, UI_ODS_CHECKED = 0x0008 };

// An owner-draw offer (the layout of the window system's draw-item record).
struct OwnerDrawRequest {
  uint32_t controlType;  // 0
  uint32_t controlId;
  int32_t item;          // -1 for the whole control
  uint32_t action;       // 0
  uint32_t state;        // UI_ODS_...
  PfWindow control;
  PfDC dc;               // 0: drawing goes through the renderer
  PfRect rect;           // screen coordinates
  uint32_t itemData;
};
static_assert(sizeof(OwnerDrawRequest) == 48, "owner-draw requests are 48 bytes");

enum { UI_MAX_DIALOGS = 32 };

// Builds a dialog from template id of the module as a hidden child of the
// parent (the panel list or its owner shows it), creates its controls,
// calls the procedure with WM_INITDIALOG (lParam userData) and returns the
// window; 0 when the template is missing or damaged or the window cannot be
// made.
PfWindow uiCreateDialog(PfResLib module, uint16_t id, PfWindow parent, PfDlgProc proc, PfLParam userData);
PfWindow uiCreateDialogNoData(PfResLib module, uint16_t id, PfWindow parent, PfDlgProc proc);
// Creates the dialog and runs a message loop until uiEndModal, then
// destroys it and returns the result; 1 when WM_QUIT comes first (the quit
// is posted again and the dialog left alone). Modal dialogs do not nest.
int uiDialogModal(PfResLib module, uint16_t id, PfWindow parent, PfDlgProc proc);
int uiEndModal(int32_t ignored, int result);
// 1 while the window is an overlay dialog.
int uiIsOverlayDialog(PfWindow dialog);
// The dialog's user record (a dialog procedure keeps its state there).
void uiSetDialogRecord(PfWindow dialog, void* record);
void* uiGetDialogRecord(PfWindow dialog);
// The result the host returns for the message being handled, when the
// procedure answers non-zero.
void uiSetDialogResult(PfWindow dialog, PfResult result);
// The dialog background picture over the window's screen rectangle, repeated
// every 32 pixels.
void uiDrawDialogBackground(PfWindow dialog);
// Forgets every overlay dialog record (tests; the window system's reset
// destroys the windows).
void uiResetDialogs();
