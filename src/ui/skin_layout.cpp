// Placing skinned windows: the front end's origin, windows fitted to their
// background bitmaps, and controls laid out from dialog templates.
#include "ui/skin.h"

#include "platform/win/pf_dlgtemplate.h"
#include "platform/win/pf_window.h"
#include "core/program_vars.h"

namespace {

// Stays (0, 0), the main window's client corner, until skSetOrigin is called.
PfPoint gOrigin;

}  // namespace

void skSetOrigin(int32_t x, int32_t y) { gOrigin = PfPoint{x, y}; }

int skFitWindowToBitmap(PfWindow window, SkBitmap bitmap) {
  int32_t width, height;
  if (!skBitmapSize(bitmap, &width, &height)) return -1;
  // A copy, because the conversions change the point in place: from the main window's client area
  // to the screen, then into the parent's client area if there is one.
  PfPoint at = gOrigin;
  pfClientToScreen(gMainWindow, &at);
  // A window with an owner lies in the owner's client area.
  if (PfWindow parent = pfGetParent(window)) pfScreenToClient(parent, &at);
  pfSetWindowPos(window, HWND_TOP, at.x, at.y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  return 0;
}

int skSizeWindowToBitmap(PfWindow window, SkBitmap bitmap) {
  int32_t width, height;
  if (!skBitmapSize(bitmap, &width, &height)) return -1;
  // SWP_NOMOVE makes the zero position count for nothing, and SWP_NOZORDER does the same for
  // HWND_TOP.
  pfSetWindowPos(window, HWND_TOP, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return 0;
}

int32_t uiFirstDialogItem(const uint8_t* tmpl, uint32_t size) {
  PfDlgHeader header;
  int at = tmpl ? pfDlgReadHeader(tmpl, size, &header) : PF_DLG_CUT;
  // An offset equal to the size means that nothing follows the header, so it counts as no item.
  return at >= 0 && (uint32_t)at < size ? at : -1;
}

int32_t uiNextDialogItem(const uint8_t* tmpl, uint32_t size, int32_t item) {
  PfDlgItem read;
  // A negative offset is refused before the cast could turn it into a huge unsigned one. The item
  // read is thrown away; only the offset behind it is wanted.
  int at = tmpl && item >= 0 ? pfDlgReadItem(tmpl, size, (uint32_t)item, &read) : PF_DLG_CUT;
  return at >= 0 && (uint32_t)at < size ? at : -1;
}

int skLayoutDialog(PfResLib module, uint16_t id, PfWindow dialog) {
  PfResource res = pfResFind(module, pfResNum(RT_DIALOG), pfResNum(id));
  const uint8_t* tmpl = (const uint8_t*)pfResLock(module, res);
  uint32_t size = pfResSize(module, res);
  PfDlgHeader header;
  int at = tmpl ? pfDlgReadHeader(tmpl, size, &header) : PF_DLG_CUT;
  if (at < 0) return -1;
  for (int i = 0; i < header.count; i++) {
    PfDlgItem item;
    // Items vary in length, so each read must start at the offset the one before returned; no item
    // can be skipped.
    at = pfDlgReadItem(tmpl, size, (uint32_t)at, &item);
    if (at < 0) return -1;
    // An item without a matching control in the dialog is passed over. One at x 10 with width 50
    // is placed at 20 and made 100 wide.
    if (PfWindow control = pfGetDlgItem(dialog, item.id))
      pfSetWindowPos(control, HWND_TOP, item.x * 2, item.y * 2, item.cx * 2, item.cy * 2,
                     SWP_NOZORDER | SWP_NOACTIVATE);
  }
  return 0;
}
