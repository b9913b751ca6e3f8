// The panel list: everything drawn over the 3D view in a flight session is a
// panel of this short list. A window panel is an overlay dialog
// (ui/overlay_dialog.h), painted by UIM_PAINT each frame; a callback panel is
// a function called to redraw it. The frame step ticks the panels' timers,
// paints them inside the open scene and shows, hides or redraws the dirty
// ones. The list holds pointers to records its owners embed; it never
// allocates.
#pragma once
#include "platform/win/pf_winmsg.h"

#include <cstdint>

struct RenderPort;
struct OverlayPanel;

// A callback panel's function: (panel, code, a, b).
typedef int32_t (*UiPanelCallback)(OverlayPanel* panel, int32_t code, int32_t a, int32_t b);

enum : uint32_t {
  UI_PANEL_DIRTY_ALL_ON_REMOVE = 0x01,  // removing it marks every panel dirty
  UI_PANEL_INSET = 0x02,                // the inner rectangle is inset by the border
  UI_PANEL_OVER_VIEW = 0x04,            // computed: the outer rectangle overlaps the main view
  UI_PANEL_WINDOW = 0x08,               // a window panel
  UI_PANEL_TIMER = 0x10,                // receives the 50 ms timer ticks
  UI_PANEL_RESHOWN = 0x20,              // re-shown by the dirty pass without a show request
  UI_PANEL_SHOW = 0x40,                 // show request: the next dirty pass shows the window
  UI_PANEL_GDI_PASS = 0x100,            // asks for the pass outside the scene
};

enum {
  UI_MAX_PANELS = 20,
  UI_PANEL_BORDER = 3,
  UI_PANEL_CODE_REDRAW = 1,  // a callback panel's redraw
  UI_PANEL_CODE_NOTIFY = 5,  // uiNotifyPanel
};

struct UiRect {
  int32_t left, top, right, bottom;  // inclusive
};

struct OverlayPanel {
  uint32_t flags;   // UI_PANEL_...
  int32_t view;     // the view whose port the panel is clipped against (0)
  UiRect outer;     // screen pixels
  UiRect inner;     // outer, inset by the border with UI_PANEL_INSET
  UiRect viewRect;  // outer clamped to the port, centre-relative with y up
  int32_t dirty;
  int32_t userData;
  PfWindow window;  // a window panel's dialog
  UiPanelCallback callback;
};

// Adds a panel at the end of the list with its outer rectangle: 0; a panel
// already listed is left alone (0); a full list refuses it (-1).
int uiAddPanel(int32_t ignored, OverlayPanel* panel, int32_t x, int32_t y, int32_t width, int32_t height);
// Removes it, keeping the order of the others: 0, or -1 when not listed.
int uiRemovePanel(OverlayPanel* panel);
int uiMovePanel(OverlayPanel* panel, int32_t x, int32_t y, int32_t width, int32_t height);
int uiResizePanelInner(OverlayPanel* panel, int32_t x, int32_t y, int32_t innerWidth, int32_t innerHeight);
int uiOffsetPanel(OverlayPanel* panel, int32_t dx, int32_t dy);
void uiUpdatePanelRects(OverlayPanel* panel);
// 1 when there is no port or the rectangle lies wholly outside it; else 0
// with the clamped rectangle in the port's centre-relative coordinates.
int uiClipPanelToView(const RenderPort* port, const UiRect* rect, UiRect* out);
int32_t uiPanelWidth(const OverlayPanel* panel);
int32_t uiPanelHeight(const OverlayPanel* panel);
int32_t uiPanelInnerWidth(const OverlayPanel* panel);
int32_t uiPanelInnerHeight(const OverlayPanel* panel);
int uiPanelHit(const OverlayPanel* panel, int32_t x, int32_t y);
int uiIsPanelRegistered(const OverlayPanel* panel);
void uiMarkPanelDirty(OverlayPanel* panel);
void uiNotifyPanel(OverlayPanel* panel, int32_t value);
int uiCallPanel(OverlayPanel* panel, int32_t code, int32_t a, int32_t b);
// Marks every listed panel dirty; the count.
int uiInvalidateAllPanels();
// The next pass treats every panel as dirty.
void uiRedrawAll();
int32_t uiPanelCount();
OverlayPanel* uiPanelAt(int32_t index);
// The common pre-handler of overlay dialogs: registers the panel on
// WM_INITDIALOG, follows WM_MOVE and WM_SIZE, removes it on WM_DESTROY. 0.
int uiPanelDialogHook(PfWindow dialog, uint32_t message, PfWParam wParam, PfLParam lParam, OverlayPanel* panel);
// Empties the list (program start; tests).
void uiResetPanels();
// The per-frame steps, declared in ui/ui.h: uiTickPanelTimers, uiPaintPanels.
