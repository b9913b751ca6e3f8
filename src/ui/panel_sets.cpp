// The fixed sets in which the in-arena panels open and close, and the
// palette brushes of the window-system drawing.
#include "core/config.h"
#include "core/steplog.h"
#include "platform/win/pf_gdi.h"
#include "platform/win/pf_window.h"
#include "render/color.h"
#include "ui/console_lines.h"
#include "ui/panels.h"
#include "ui/radio.h"
#include "ui/results.h"
#include "ui/setup.h"
#include "ui/tuner.h"
#include "ui/selector.h"
#include "ui/ui.h"

namespace {

// One brush and one pen per entry of the colour table; indices past the
// table take entry 0.
struct PaletteBrushes {
  PfGdiObj brushes[CO_TABLE_COLORS];
  PfGdiObj pens[CO_TABLE_COLORS];
  int32_t made;
};
PaletteBrushes gPalette;

int32_t paletteEntry(int32_t index) {
  int32_t entry = index & 0xFF;
  return entry < CO_TABLE_COLORS ? entry : 0;
}

// The colour table holds 0x00BBGGRR; the drawing calls take 0x00RRGGBB.
uint32_t rgbOf(uint32_t bgr) { return (bgr & 0xFF) << 16 | (bgr & 0xFF00) | (bgr >> 16 & 0xFF); }

}  // namespace

void apCreatePaletteBrushes() {
  apDeletePaletteBrushes();
  for (int32_t i = 0; i < CO_TABLE_COLORS; i++) {
    uint32_t rgb = rgbOf(coGetColor(i));
    gPalette.brushes[i] = pfCreateSolidBrush(rgb);
    gPalette.pens[i] = pfCreatePen(1, rgb);
  }
  gPalette.made = 1;
}

void apDeletePaletteBrushes() {
  if (!gPalette.made) return;
  for (int32_t i = 0; i < CO_TABLE_COLORS; i++) {
    if (gPalette.brushes[i]) pfDeleteObject(gPalette.brushes[i]);
    if (gPalette.pens[i]) pfDeleteObject(gPalette.pens[i]);
  }
  gPalette = PaletteBrushes{};
}

PfGdiObj apPaletteBrush(int32_t index) { return gPalette.brushes[paletteEntry(index)]; }
PfGdiObj apPalettePen(int32_t index) { return gPalette.pens[paletteEntry(index)]; }

void apInit() {
  ssLogStep("apInit");
  RadioConfig radio;
  cfReadRadio(&radio);
  for (int32_t i = 0; i < 4; i++) cmSetRadioChannel(i, radio.channels[i]);
  apCreateConsole();
  apCreatePaletteBrushes();
  apOpenMenuPanelDlg();
}

void apCloseAllPanels() {
  ssLogStep("apCloseAllPanels");
  apDestroyConsole();
  apDeletePaletteBrushes();
  apCloseResultsPanels();
  apCloseDisplayViewer();
  apCloseMenuPanel();
  feCloseSelector();
  apCloseKeyReference();
  feCloseRadioTuner();
  suCloseSetup();
  if (PfWindow quit = apQuitConfirmationWindow()) pfDestroyWindow(quit);
}

int apClosePanelsForFlight() {
  feCloseSelector();
  apCloseDisplayViewer();
  apCloseMenuPanel();
  apCloseResultsPanels();
  feCloseRadioTuner();
  suCloseSetup();
  return 0;
}

int apOpenMenuPanel() {
  apOpenMenuPanelDlg();
  return 0;
}
