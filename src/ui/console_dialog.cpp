// The 2D client's console: dialog 114 of the dialog library, an ordinary
// modeless dialog over the flight window. It paints the console's visible
// lines with the drawing subset, each in its colours, and its buttons are
// the window system's push buttons, placed where the console's layout puts
// them and labelled as the flying state asks.
#include "core/program_vars.h"
#include "platform/win/pf_dialog.h"
#include "platform/win/pf_gdi.h"
#include "platform/win/pf_queue.h"
#include "platform/win/pf_window.h"
#include "render/color.h"
#include "ui/console_state.h"
#include "ui/panels.h"

namespace {

// Gives the console a window of its own in the 2D client. The lines, rectangles and button ids are
// read from the shared gConsole, while gDialog keeps just the window and its font. Opening creates
// the dialog, places it and then shows it; the layout code calls apPlaceConsoleDialog again when
// the console's size or place changes. Button presses and timer ticks run the common console
// functions and then refresh the labels, and changed text reaches the screen through
// apRedrawConsoleDialog, which asks for a new paint.
constexpr uint16_t kConsoleTemplate = 114;
constexpr uint32_t kConsoleTimer = 2000;

// A window of 0 means no dialog is open, which the functions below test. The font is kept between
// paints, with the height it was made for.
struct ConsoleDialog {
  PfWindow window;
  PfGdiObj font;
  int32_t fontHeight;
} gDialog;

// Colour-table colours are 0x00BBGGRR, the drawing subset's 0x00RRGGBB.
uint32_t rgbOf(int32_t index) {
  // Swaps the outer bytes and keeps the middle one: 0x00112233 becomes 0x00332211.
  const uint32_t c = coGetColor(index);
  return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
}

void relabel() {
  for (int i = 0; i < gConsole.buttonCount; i++)
    pfSetDlgItemText(gDialog.window, gConsole.buttonIds[i], apConsoleButtonLabel(gConsole.buttonIds[i]));
}

void paintLines(PfDC dc) {
  const PfRect& list = gConsole.listRect;
  // The layout works in screen coordinates but the paint in the dialog's own, so the console's
  // corner is subtracted: a list top of 400 in a console at 400 becomes 0.
  const int32_t left = list.left - gConsole.rect.left, top0 = list.top - gConsole.rect.top;
  PfRect area = {left, top0, list.right - gConsole.rect.left, list.bottom - gConsole.rect.top};
  PfGdiObj back = pfCreateSolidBrush(rgbOf(gConsole.backColor));
  pfFillRect(dc, &area, back);
  pfDeleteObject(back);
  const int32_t item = gConsole.itemHeight > 0 ? gConsole.itemHeight : 10;
  // The font is made again only when the line height changes, and the old one is deleted first so
  // that it does not leak.
  if (!gDialog.font || gDialog.fontHeight != item) {
    if (gDialog.font) pfDeleteObject(gDialog.font);
    gDialog.font = pfCreateFont(item, 0);
    gDialog.fontHeight = item;
  }
  PfGdiObj oldFont = gDialog.font ? pfSelectObject(dc, gDialog.font) : 0;
  const int mode = pfSetBkMode(dc, TRANSPARENT);
  int32_t y = top0 + item / 4;
  const int last = gConsole.topLine + apConsoleVisibleLines();
  // Stops at the end of the visible page or at the last stored line, whichever comes first.
  for (int i = gConsole.topLine; i < last && i < gConsole.count; i++, y += item) {
    const ConsoleLine& line = gConsole.lines[i];
    if (line.backColor != gConsole.backColor) {
      PfRect row = {area.left, y, area.right, y + item};
      PfGdiObj brush = pfCreateSolidBrush(rgbOf(line.backColor));
      pfFillRect(dc, &row, brush);
      pfDeleteObject(brush);
    }
    pfSetTextColor(dc, rgbOf(line.textColor));
    pfTextOut(dc, area.left + 2, y, line.text, -1);
  }
  pfSetBkMode(dc, mode);
  // Takes the cached font out of the device context, so that a later paint or the closing can
  // delete it while it is not selected.
  if (oldFont) pfSelectObject(dc, oldFont);
}

PfResult consoleProc(PfWindow dialog, uint32_t message, PfWParam wParam, PfLParam) {
  switch (message) {
    case WM_INITDIALOG:
      pfSetTimer(dialog, kConsoleTimer, AP_TIMER_MS);
      return 1;
    case WM_ERASEBKGND:
      // Reports the erasing as done, because paintLines fills the list's area itself and an erase
      // before it would flicker.
      return 1;
    case WM_PAINT: {
      PfPaintInfo paint;
      pfBeginPaint(dialog, &paint);
      paintLines(paint.dc);
      pfEndPaint(dialog, &paint);
      return 1;
    }
    case WM_COMMAND: {
      const int32_t id = (int32_t)(wParam & 0xFFFF);
      for (int i = 0; i < gConsole.buttonCount; i++)
        if (gConsole.buttonIds[i] == id) {
          apConsoleCommand(id);
          // Updates the labels at once instead of leaving them until the next timer tick.
          relabel();
          return 1;
        }
      return 0;
    }
    case WM_TIMER:
      apConsoleTimer();
      relabel();
      return 1;
    case WM_DESTROY:
      pfKillTimer(dialog, kConsoleTimer);
      return 0;
  }
  return 0;
}

}  // namespace

void apOpenConsoleDialog() {
  if (!gClient2D || gDialog.window) return;
  gDialog.window = apCreatePanelDialogPlain(gDialogLibrary, kConsoleTemplate, gMainWindow, consoleProc);
  apPlaceConsoleDialog();
  if (gDialog.window) pfShowWindow(gDialog.window, SW_SHOW);
}

// The window goes before the font it paints with. Clearing gDialog afterwards makes a second close
// harmless and lets the console be opened again.
void apCloseConsoleDialog() {
  if (gDialog.window && pfIsWindow(gDialog.window)) pfDestroyWindow(gDialog.window);
  if (gDialog.font) pfDeleteObject(gDialog.font);
  gDialog = ConsoleDialog{};
}

void apPlaceConsoleDialog() {
  if (!gDialog.window) return;
  const PfRect& r = gConsole.rect;
  pfSetWindowPos(gDialog.window, 0, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER);
  static const int32_t kButtons[AP_CONSOLE_BUTTONS] = {AP_ID_LINE_UP, AP_ID_LINE_DOWN, AP_ID_SIZE, AP_ID_RADIO,
                                                       AP_ID_TALK,    AP_ID_EXIT,      AP_ID_KEYS, AP_ID_ROOM,
                                                       AP_ID_ROSTER};
  for (int32_t id : kButtons) {
    PfWindow button = pfGetDlgItem(gDialog.window, id);
    if (!button) continue;
    // Looks up the button in the current layout; -1 means the layout has no place for it, and it
    // is hidden below.
    int placed = -1;
    for (int i = 0; i < gConsole.buttonCount; i++) placed = gConsole.buttonIds[i] == id ? i : placed;
    if (placed < 0) {
      pfShowWindow(button, SW_HIDE);  // a compact console has only the scroll column
      continue;
    }
    const PfRect& b = gConsole.buttonRects[placed];
    // Child positions count from the dialog's corner: a button top of 403 in a console at 400
    // becomes 3.
    pfSetWindowPos(button, 0, b.left - r.left, b.top - r.top, b.right - b.left, b.bottom - b.top, SWP_NOZORDER);
    pfShowWindow(button, SW_SHOW);
  }
  relabel();
  apRedrawConsoleDialog();
}

void apRedrawConsoleDialog() {
  // The final 0 asks for a repaint without erasing the background first.
  if (gDialog.window) pfInvalidateRect(gDialog.window, nullptr, 0);
}

PfWindow apConsoleDialog() { return gDialog.window; }
