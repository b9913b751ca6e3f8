// The console's size and place: along the bottom edge (or the top) of the
// screen, four lines high (25 enlarged), the list narrowed to fit beside the
// scroll column and, unless the console is compact, two columns of command
// buttons.
#include "core/config.h"
#include "render/display_state.h"
#include "ui/console_state.h"
#include "ui/tuner.h"

namespace {

// Widths of the console's controls in pixels (the template's, doubled).
constexpr int32_t kListWidth = 520;
constexpr int32_t kScrollWidth = 24;
constexpr int32_t kButtonWidth = 100;

}  // namespace

void apLayoutConsole() {
  int h = 0, w = 0;
  cfGetFontSize(&h, &w);
  if (h <= 0) h = 14;
  int32_t g = h / 4;
  gConsole.itemHeight = h - h / 4;
  int32_t buttonHeight = h + g;
  int32_t height = gConsole.enlarged ? g + AP_LARGE_LINES * gConsole.itemHeight
                                     : g + AP_SMALL_LINES * gConsole.itemHeight;
  if (!gConsole.enlarged && g + 3 * buttonHeight > height) height = g + 3 * buttonHeight;
  VideoConfig video;
  cfReadVideo(&video);
  int32_t buttons = video.compactConsole == 1 ? kScrollWidth + g : kScrollWidth + 2 * kButtonWidth + 3 * g;
  int32_t screenWidth = gDisplay.width > 0 ? gDisplay.width : 640;
  int32_t screenHeight = gDisplay.height > 0 ? gDisplay.height : 480;
  int32_t list = kListWidth;
  if (list + buttons > screenWidth) list = screenWidth - buttons;
  if (list < 0) list = 0;
  int32_t y = gConsole.atTop ? 0 : screenHeight - height;
  gConsole.rect = PfRect{0, y, list + buttons, y + height};
  gConsole.listRect = PfRect{0, y, list, y + height};
  // Column one: line up, line down, size; columns two and three the
  // command buttons, unless the console is compact.
  static const int32_t kColumns[3][3] = {{AP_ID_LINE_UP, AP_ID_LINE_DOWN, AP_ID_SIZE},
                                         {AP_ID_RADIO, AP_ID_TALK, AP_ID_EXIT},
                                         {AP_ID_KEYS, AP_ID_ROOM, AP_ID_ROSTER}};
  gConsole.buttonCount = 0;
  int32_t x = list + g;
  for (int column = 0; column < (video.compactConsole == 1 ? 1 : 3); column++) {
    int32_t width = column == 0 ? kScrollWidth : kButtonWidth;
    for (int row = 0; row < 3; row++) {
      int32_t top = y + g / 4 + row * (buttonHeight + g / 4);
      gConsole.buttonRects[gConsole.buttonCount] = PfRect{x, top, x + width, top + buttonHeight};
      gConsole.buttonIds[gConsole.buttonCount++] = kColumns[column][row];
    }
    x += width + g;
  }
  apScrollConsole(-1);
  apPlaceConsoleDialog();
  fePlaceRadioTuner();
}

void apToggleConsoleSize() {
  gConsole.enlarged = !gConsole.enlarged;
  if (gConsole.exists) apLayoutConsole();
}

void apToggleConsoleExtra() {
  gConsole.atTop = !gConsole.atTop;
  if (gConsole.exists) apLayoutConsole();
}

int apConsoleEnlarged() { return gConsole.enlarged; }
int apConsoleAtTop() { return gConsole.atTop; }

int apGetConsoleRect(PfRect* rect) {
  if (!gConsole.exists) {
    *rect = PfRect{0, 0, 0, 0};
    return -1;
  }
  *rect = gConsole.rect;
  return 0;
}

void apSetPanelAlpha(int32_t alpha) { gConsole.panelAlpha = alpha < 0 ? 0 : alpha > 255 ? 255 : alpha; }
int32_t apGetPanelAlpha() { return gConsole.panelAlpha; }
