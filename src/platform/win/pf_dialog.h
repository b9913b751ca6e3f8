// Dialogs built from templates (pf_dlgtemplate.h): the dialog window and its
// controls, the dialog procedure, modal and modeless dialogs, the keyboard
// filter and the item helpers. Template coordinates are dialog units, made
// pixels by doubling. A dialog with an owner lies over the owner's client
// area and goes with it.
//
// The dialog procedure answers non-zero for a message it handled (for
// WM_INITDIALOG: non-zero puts the focus on the control in wParam), 0 to
// leave it to the standard handling (WM_CLOSE becomes WM_COMMAND IDCANCEL).
#pragma once
#include "platform/res/pf_resource.h"
#include "platform/win/pf_winmsg.h"

typedef PfResult (*PfDlgProc)(PfWindow dialog, uint32_t message, PfWParam wParam, PfLParam lParam);

enum { PF_MAX_DIALOGS = 32 };
// The dialog's own long: a notification's answer. For WM_NOTIFY the dialog
// procedure returns non-zero and leaves the answer here (pfSetWindowLong).
enum { DWL_MSGRESULT = 0 };
// What a control answers WM_GETDLGCODE with (wParam the key): keys the
// control keeps from the dialog's keyboard handling.
enum { DLGC_WANTARROWS = 0x0001, DLGC_WANTALLKEYS = 0x0004 };

// A modeless dialog from template bytes or from template id of a library;
// 0 when the template is missing or damaged or a window cannot be made.
// WM_INITDIALOG gets param as its lParam.
PfWindow pfCreateDialogIndirect(const uint8_t* tmpl, uint32_t size, PfWindow owner, PfDlgProc proc,
                                PfLParam param);
// A dialog made a child control of parent (a page of a sheet): WS_CHILD in
// place of the template's popup and caption, at the template's place in the
// parent's client area, its controls in the parent's tab order.
PfWindow pfCreateChildDialogIndirect(const uint8_t* tmpl, uint32_t size, PfWindow parent, PfDlgProc proc,
                                     PfLParam param);
PfWindow pfCreateDialog(PfResLib lib, uint16_t id, PfWindow owner, PfDlgProc proc, PfLParam param);

// Runs the dialog modally (its own message loop) until pfEndDialog, destroys
// it and returns the result given there. -1 when it cannot be built, and
// when WM_QUIT arrives first (the quit is posted again for the loop outside).
int pfDialogBox(PfResLib lib, uint16_t id, PfWindow owner, PfDlgProc proc, PfLParam param);
// Ends a modal dialog with the result (it is destroyed when its loop sees
// that); 1, or 0 when the window is not a dialog.
int pfEndDialog(PfWindow dialog, int result);

// The keyboard of a dialog: Tab and Shift+Tab move the focus among the
// WS_TABSTOP controls, Enter sends WM_COMMAND with the focused push button's
// id (else the default button's, else IDOK), Esc sends IDCANCEL. Other
// messages of the dialog and its controls are translated and dispatched. 1
// when the message belonged to the dialog (and was handled), else 0.
int pfIsDialogMessage(PfWindow dialog, const PfMsg* msg);

int pfSetDlgItemText(PfWindow dialog, int32_t id, const char* text);
int pfGetDlgItemText(PfWindow dialog, int32_t id, char* out, int size);
PfResult pfSendDlgItemMessage(PfWindow dialog, int32_t id, uint32_t message, PfWParam wParam, PfLParam lParam);
