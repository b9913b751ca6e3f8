// The in-arena panels: the list of modeless dialogs the message loops offer
// keys to, the wrappers every panel dialog is created through, the menu
// panel, the fixed sets in which panels open and close, the key reference
// sheet and the display-file viewer.
#pragma once
#include "platform/res/pf_resource.h"
#include "platform/win/pf_dialog.h"
#include "platform/win/pf_gdi.h"
#include "platform/win/pf_winmsg.h"

#include <cstdint>

enum { AP_MAX_MODELESS = 20 };

// The modeless dialog list: dead entries are purged on every change.
// Register: 0, or -1 for a window already listed or a full list.
int apRegisterDialog(PfWindow window, int32_t isPropertySheet);
// Unregister: 0, or -1 when it was not listed.
int apUnregisterDialog(PfWindow window);
// The listed windows still alive.
int32_t apRegisteredDialogCount();
// Destroys the listed windows from the last, at most 20.
void apDestroyRegisteredDialogs();
// apPreTranslateMessage is declared in ui/ui.h.

// A panel dialog from a template of the module: an overlay dialog in the 3D
// client, a plain modeless dialog in the 2D client; 0 when it cannot be made.
PfWindow apCreatePanelDialog(PfResLib module, uint16_t id, PfWindow parent, PfDlgProc proc, PfLParam userData);
PfWindow apCreatePanelDialogPlain(PfResLib module, uint16_t id, PfWindow parent, PfDlgProc proc);
// What every small panel dialog's procedure does first: its panel goes into
// the panel list on WM_INITDIALOG (the record set afresh with the flags, so
// that it is drawn over the 3D view) and leaves it on WM_DESTROY, the dialog
// joins the modeless dialogs (which get its keys: Enter, Esc, Tab) and
// leaves them, and UIM_PAINT draws the dialog background. 1 when it answered
// the message (UIM_PAINT), else 0: the procedure goes on with it.
struct OverlayPanel;
int apPanelDialogCommon(PfWindow dialog, uint32_t message, PfWParam wParam, PfLParam lParam, OverlayPanel* panel,
                        uint32_t flags);

// The screen the panels lie on: the main window's client area (in a session
// the flight screen, which on a desktop is smaller than the display), in
// screen coordinates; the display's size when there is no main window.
void apScreenRect(PfRect* out);

// 1 when the keyboard focus is in an edit field or in a combo box whose list
// is dropped (the flight leaves the keys to it), else 0.
int apFocusIsEdit();

// The menu panel between flights: -1 when it is open already or cannot be
// made, else 0.
int apOpenMenuPanelDlg();
void apCloseMenuPanel();
PfWindow apMenuPanelWindow();
// Moves a panel to the left edge, gap pixels below the menu panel (below
// the top of the screen without it), keeping its size.
void apPlaceBelowMenuPanel(PfWindow window, int32_t gap);
// What the menu panel's Help entry runs; the default starts the desktop's
// opener on the player's manual. Null restores it.
typedef void (*ApHelpOpener)();
void apSetHelpOpener(ApHelpOpener opener);

// Panel sets.
int apClosePanelsForFlight();  // the between-flight panels go; the console stays
int apOpenMenuPanel();         // the end of a flight
void apCloseResultsPanels();
// Closes the setup sheet, the results panels and the plane selector and
// opens the key reference sheet (one at most). 0.
int apOpenKeyReference();
void apCloseKeyReference();
PfWindow apKeyReferenceWindow();
// Pictures the key reference pages have read since the program started.
int32_t apKeyReferencePictureReads();
enum { AP_KEY_PAGES = 9 };
// Row `row` of key reference page 0..8 as the page shows it: the key
// function's name and its key in the key map now ("-" for none); 0 past the
// last row.
int apKeyReferenceLine(int32_t page, int32_t row, char name[32], char key[32]);
// The file the server asks to show is always "display.txt" in the program's
// folder (the name it sends is not used): in the viewer, opened below the
// menu panel, or reloaded into it when it is open.
void apShowDisplayFile(const char* ignoredName);
PfWindow apDisplayViewerWindow();
enum { AP_DISPLAY_LINE = 256 };
// Reads "display.txt" line by line (end-of-line characters dropped, at most
// 255 characters a line, the rest of a longer line dropped), handing each
// line to addLine: the number of lines, or -1 when the file cannot be opened.
int32_t apReadDisplayFile(void (*addLine)(const char* line, void* context), void* context);
void apCloseDisplayViewer();

// The quit confirmation (nothing opens it yet): OK submits ".EXIT" and ends
// the program with status 0, Cancel closes it and opens the menu panel. -1
// when it is open already or cannot be made, else 0.
int apOpenQuitConfirmation();
PfWindow apQuitConfirmationWindow();

// Palette brushes and pens of the colour indices (low 8 bits); 0 when not made.
void apCreatePaletteBrushes();
void apDeletePaletteBrushes();
PfGdiObj apPaletteBrush(int32_t index);
PfGdiObj apPalettePen(int32_t index);
