/*
 * Keeps a fixed array of pointers to panels owned elsewhere and, on request, ticks, paints and
 * refreshes them. Adding or moving a panel stores its outer rectangle, and the inner and view
 * rectangles are then derived from it. Changes are recorded in each panel's dirty field or in the
 * shared allDirty flag, both of which uiPaintPanels consumes. Overlay dialogs enter and leave the
 * list through uiPanelDialogHook. Sent messages can change the list, so the passes walk a snapshot
 * and check each entry against the live list.
 */
#include "ui/panel_list.h"

#include "core/clock.h"
#include "core/config.h"
#include "core/program_vars.h"
#include "core/steplog.h"
#include "platform/win/pf_queue.h"
#include "platform/win/pf_window.h"
#include "render/device.h"
#include "render/render_port.h"
#include "render/texture_font.h"
#include "scene/views.h"
#include "ui/overlay_dialog.h"
#include "ui/ui.h"

namespace {

// Entries 0 to count - 1 are non-null and distinct, because uiAddPanel refuses null and listed
// panels and uiRemovePanel closes the gap.
struct PanelList {
  OverlayPanel* panels[UI_MAX_PANELS];  // registration order
  int32_t count;
  int32_t allDirty;  // the next pass treats every panel as dirty
};
PanelList gPanels;

// Compares addresses only and never reads the panel, so it can be asked about a record that is
// already gone.
int32_t indexOf(const OverlayPanel* panel) {
  for (int32_t i = 0; i < gPanels.count; i++)
    if (gPanels.panels[i] == panel) return i;
  return -1;
}

// Edges are inclusive: x 10 with width 100 gives left 10 and right 109.
void setOuter(OverlayPanel* panel, int32_t x, int32_t y, int32_t width, int32_t height) {
  panel->outer = UiRect{x, y, x + width - 1, y + height - 1};
}

int windowPanel(const OverlayPanel* p) { return (p->flags & UI_PANEL_WINDOW) && p->window; }

// Takes the snapshot a pass works on: sending a message may add or remove panels.
int32_t snapshot(OverlayPanel** out) {
  // The caller's array must hold UI_MAX_PANELS entries. Only pointers are copied, so after any
  // message or callback an entry must pass uiIsPanelRegistered before it is dereferenced.
  for (int32_t i = 0; i < gPanels.count; i++) out[i] = gPanels.panels[i];
  return gPanels.count;
}

void screenRectOf(PfWindow window, int32_t* x, int32_t* y, int32_t* width, int32_t* height) {
  PfRect r = {0, 0, 0, 0};
  // The window rectangle's right and bottom are exclusive, so plain differences give the size;
  // setOuter turns them into inclusive edges.
  pfGetWindowRect(window, &r);
  *x = r.left, *y = r.top, *width = r.right - r.left, *height = r.bottom - r.top;
}

}  // namespace

// On 1, out is left untouched. For a 640x480 port at 0,0 with its centre at 320,240, a rectangle
// 600,400 to 700,500 is clamped to 600,400 to 639,479 and comes out as left 280, top -160, right
// 320, bottom -240. The extra one on right and bottom makes those two edges exclusive, unlike the
// inclusive input.
int uiClipPanelToView(const RenderPort* port, const UiRect* rect, UiRect* out) {
  if (!port) return 1;
  int32_t px0 = port->x, py0 = port->y, px1 = port->x + port->width - 1, py1 = port->y + port->height - 1;
  if (rect->right < px0 || rect->left > px1 || rect->bottom < py0 || rect->top > py1) return 1;
  int32_t left = rect->left < px0 ? px0 : rect->left, right = rect->right > px1 ? px1 : rect->right;
  int32_t top = rect->top < py0 ? py0 : rect->top, bottom = rect->bottom > py1 ? py1 : rect->bottom;
  out->left = left - port->x - port->centreX;
  out->top = port->centreY - (top - port->y);
  out->right = right - port->x - port->centreX + 1;
  out->bottom = port->centreY - (bottom - port->y) - 1;
  return 0;
}

// Must run after every change to outer or to the inset flag. When the panel misses the view,
// viewRect keeps its earlier value, so it is meaningful only while UI_PANEL_OVER_VIEW is set.
void uiUpdatePanelRects(OverlayPanel* panel) {
  panel->inner = panel->outer;
  if (panel->flags & UI_PANEL_INSET) {
    panel->inner.left += UI_PANEL_BORDER;
    panel->inner.top += UI_PANEL_BORDER;
    panel->inner.right -= UI_PANEL_BORDER;
    panel->inner.bottom -= UI_PANEL_BORDER;
  }
  if (uiClipPanelToView(vwGetViewport(0), &panel->outer, &panel->viewRect) == 0)
    panel->flags |= UI_PANEL_OVER_VIEW;
  else
    panel->flags &= ~UI_PANEL_OVER_VIEW;
}

int uiAddPanel(int32_t, OverlayPanel* panel, int32_t x, int32_t y, int32_t width, int32_t height) {
  if (!panel || indexOf(panel) >= 0) return 0;
  // The list is short and fixed: a panel past it is refused.
  if (gPanels.count >= UI_MAX_PANELS) return -1;
  panel->flags &= ~UI_PANEL_RESHOWN;
  setOuter(panel, x, y, width, height);
  panel->dirty = 1;
  // With a show request pending, the panel's own dirty mark is enough; without one, the next pass
  // visits every panel.
  if (!(panel->flags & UI_PANEL_SHOW)) gPanels.allDirty = 1;
  panel->view = 0;
  uiUpdatePanelRects(panel);
  gPanels.panels[gPanels.count++] = panel;
  return 0;
}

int uiRemovePanel(OverlayPanel* panel) {
  int32_t at = indexOf(panel);
  if (at < 0) return -1;
  if (panel->flags & UI_PANEL_DIRTY_ALL_ON_REMOVE) gPanels.allDirty = 1;
  // Shifting down instead of swapping in the last entry keeps registration order, which is also
  // the order of ticking and painting.
  for (int32_t i = at; i + 1 < gPanels.count; i++) gPanels.panels[i] = gPanels.panels[i + 1];
  gPanels.panels[--gPanels.count] = nullptr;
  return 0;
}

// Also accepts a panel that is not listed: its rectangles are updated, and without a show request
// the listed panels are still all redrawn.
int uiMovePanel(OverlayPanel* panel, int32_t x, int32_t y, int32_t width, int32_t height) {
  if (!panel) return -1;
  setOuter(panel, x, y, width, height);
  if (panel->flags & UI_PANEL_SHOW)
    panel->dirty = 1;
  else
    gPanels.allDirty = 1;
  uiUpdatePanelRects(panel);
  if (indexOf(panel) >= 0) panel->dirty = 1;
  return 0;
}

int uiResizePanelInner(OverlayPanel* panel, int32_t x, int32_t y, int32_t innerWidth, int32_t innerHeight) {
  if (!panel) return -1;
  // An inset panel loses 3 pixels on each side, so an inner width of 100 needs an outer width of
  // 106; uiUpdatePanelRects then arrives back at 100.
  int32_t grow = (panel->flags & UI_PANEL_INSET) ? 2 * UI_PANEL_BORDER : 0;
  return uiMovePanel(panel, x, y, innerWidth + grow, innerHeight + grow);
}

// Unlike uiMovePanel, this sets no dirty mark; a caller that needs a refresh asks for it
// separately.
int uiOffsetPanel(OverlayPanel* panel, int32_t dx, int32_t dy) {
  if (!panel) return -1;
  panel->outer.left += dx;
  panel->outer.right += dx;
  panel->outer.top += dy;
  panel->outer.bottom += dy;
  uiUpdatePanelRects(panel);
  return 0;
}

int32_t uiPanelWidth(const OverlayPanel* p) { return p->outer.right - p->outer.left + 1; }
int32_t uiPanelHeight(const OverlayPanel* p) { return p->outer.bottom - p->outer.top + 1; }
int32_t uiPanelInnerWidth(const OverlayPanel* p) { return p->inner.right - p->inner.left + 1; }
int32_t uiPanelInnerHeight(const OverlayPanel* p) { return p->inner.bottom - p->inner.top + 1; }

int uiPanelHit(const OverlayPanel* p, int32_t x, int32_t y) {
  return x >= p->outer.left && x <= p->outer.right && y >= p->outer.top && y <= p->outer.bottom;
}

int uiIsPanelRegistered(const OverlayPanel* panel) { return indexOf(panel) >= 0; }

void uiMarkPanelDirty(OverlayPanel* panel) {
  if (panel) panel->dirty = 1;
}

void uiNotifyPanel(OverlayPanel* panel, int32_t value) {
  if (!panel) return;
  panel->dirty = 1;
  if (panel->callback) panel->callback(panel, UI_PANEL_CODE_NOTIFY, value, 0);
}

int uiCallPanel(OverlayPanel* panel, int32_t code, int32_t a, int32_t b) {
  if (!panel || !panel->callback) return -1;
  panel->callback(panel, code, a, b);
  return 0;
}

// Marks only the panels listed now, whereas uiRedrawAll sets a flag that also covers panels added
// before the next pass.
int uiInvalidateAllPanels() {
  for (int32_t i = 0; i < gPanels.count; i++) gPanels.panels[i]->dirty = 1;
  return gPanels.count;
}

void uiRedrawAll() { gPanels.allDirty = 1; }

int32_t uiPanelCount() { return gPanels.count; }

OverlayPanel* uiPanelAt(int32_t index) { return index >= 0 && index < gPanels.count ? gPanels.panels[index] : nullptr; }

// Always returns 0, so the result never tells the calling procedure that the message was consumed.
int uiPanelDialogHook(PfWindow dialog, uint32_t message, PfWParam, PfLParam, OverlayPanel* panel) {
  int32_t x, y, width, height;
  switch (message) {
    case WM_INITDIALOG:
      screenRectOf(dialog, &x, &y, &width, &height);
      uiAddPanel(0, panel, x, y, width, height);
      panel->window = dialog;
      break;
    case WM_MOVE:
    case WM_SIZE:
      // Moves and sizes that arrive before WM_INITDIALOG has registered the panel are ignored;
      // otherwise uiMovePanel would mark the whole list dirty for them.
      if (!uiIsPanelRegistered(panel)) break;
      screenRectOf(dialog, &x, &y, &width, &height);
      uiMovePanel(panel, x, y, width, height);
      break;
    case WM_DESTROY:
      uiRemovePanel(panel);
      break;
    default:
      break;
  }
  return 0;
}

void uiResetPanels() { gPanels = PanelList{}; }

int uiPanelsInit() { return ssLogStep("uiPanelsInit"), 0; }
int uiPanelsFrame() { return ssLogStep("uiPanelsFrame"), 0; }

void uiTickPanelTimers() {
  ssLogStep("uiTickPanelTimers");
  OverlayPanel* panels[UI_MAX_PANELS];
  int32_t count = snapshot(panels);
  for (int32_t i = 0; i < count; i++) {
    OverlayPanel* p = panels[i];
    // Both flags must be set, hence the comparison with the full mask. The registration test comes
    // first so that a removed panel's flags are not read.
    if (!uiIsPanelRegistered(p) || (p->flags & (UI_PANEL_WINDOW | UI_PANEL_TIMER)) != (UI_PANEL_WINDOW | UI_PANEL_TIMER))
      continue;
    // Sends one WM_TIMER per elapsed tick, so ticks50 of 3 sends three. The window is tested
    // before each send because a handler may destroy it.
    for (int32_t t = 0; t < gClock.ticks50 && p->window && pfIsWindow(p->window); t++)
      pfSendMessage(p->window, WM_TIMER, 0, 0);
  }
}

void uiPaintPanels() {
  ssLogStep("uiPaintPanels");
  OverlayPanel* panels[UI_MAX_PANELS];
  int32_t count = snapshot(panels);
  // The 2D client's dialogs are painted by the window system: only the
  // dirty pass is run for it.
  int gdiPass = 0;
  for (int32_t i = 0; i < count; i++) gdiPass |= (panels[i]->flags & UI_PANEL_GDI_PASS) != 0;
  if (gdiPass && !gClient2D) {
    // The extra pass runs with the scene closed, and the scene is reopened before the console and
    // dialogs are painted. One panel asking for it sends UIM_GDIPASS to every window panel.
    rnEndScene();
    for (int32_t i = 0; i < count; i++)
      if (uiIsPanelRegistered(panels[i]) && windowPanel(panels[i])) pfSendMessage(panels[i]->window, UIM_GDIPASS, 0, 0);
    rnBeginScene();
  }
  int fontHeight = 0, fontWidth = 0;
  cfGetFontSize(&fontHeight, &fontWidth);
  PfWParam height = (PfWParam)rnFontHeight(fontHeight);
  // The console lies under the dialogs.
  if (!gClient2D) apPaintConsole();
  // A fresh snapshot, since the pass above may have added or removed panels. For the 2D client the
  // count of 0 skips the loop.
  count = gClient2D ? 0 : snapshot(panels);
  for (int32_t i = 0; i < count; i++)
    if (uiIsPanelRegistered(panels[i]) && windowPanel(panels[i])) pfSendMessage(panels[i]->window, UIM_PAINT, height, 0);
  count = snapshot(panels);
  int32_t all = gPanels.allDirty;
  for (int32_t i = 0; i < count; i++) {
    OverlayPanel* p = panels[i];
    if (!uiIsPanelRegistered(p) || (!p->dirty && !all)) continue;
    // Cleared before the panel is called, so a panel that marks itself dirty while redrawing stays
    // dirty for the next pass.
    p->dirty = 0;
    if (p->flags & UI_PANEL_WINDOW) {
      if (!p->window || !pfIsWindow(p->window)) continue;
      // A show request is used up by one pass. A later dirty mark without a new request takes the
      // other branch, which hides the window and shows it again.
      if (p->flags & UI_PANEL_SHOW) {
        pfShowWindow(p->window, SW_SHOW);
        p->flags &= ~UI_PANEL_SHOW;
        pfInvalidateRect(p->window, nullptr, 1);
      } else {
        pfShowWindow(p->window, SW_HIDE);
        p->flags |= UI_PANEL_RESHOWN;
        pfInvalidateRect(p->window, nullptr, 1);
        pfShowWindow(p->window, SW_SHOW);
      }
    } else if (p->callback) {
      p->callback(p, UI_PANEL_CODE_REDRAW, p->userData, 0);
    }
  }
  gPanels.allDirty = 0;
}
