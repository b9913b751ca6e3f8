// Drawing the console into the 3D frame: the list's area in the panel
// translucency, then each visible line on its background colour (none when
// black) in its text colour, cut at the list's right edge.
#include "core/clock.h"
#include "render/color.h"
#include "render/screen_rect.h"
#include "render/texture_font.h"
#include "ui/console_state.h"

#include <cstring>

namespace {

constexpr uint32_t kBlack = 0;
// Colour table entries of the buttons: face, highlighted face, label.
constexpr int32_t kButtonFace = 3, kButtonLit = 6, kButtonText = AP_TEXT_COLOR;

// The characters of text that fit in width pixels at the size.
int fitting(const char* text, int32_t width, int32_t size) {
  int n = (int)strlen(text);
  while (n > 0 && rnTextWidth(text, n, size) > width) n--;
  return n;
}

}  // namespace

static void paintButtons(int32_t size) {
  for (int i = 0; i < gConsole.buttonCount; i++) {
    const PfRect& r = gConsole.buttonRects[i];
    int32_t id = gConsole.buttonIds[i];
    RnRect face{r.left, r.top, r.right, r.bottom};
    int lit = id == AP_ID_TALK && gConsole.talkHighlight;
    rnFillRectAlpha(&face, gConsole.panelAlpha, coGetColor(lit ? kButtonLit : kButtonFace));
    const char* label = apConsoleButtonLabel(id);
    int32_t width = rnTextWidth(label, (int32_t)strlen(label), size);
    int32_t x = r.left + ((r.right - r.left) - width) / 2;
    rnText(label, x < r.left ? r.left : x, r.bottom - (r.bottom - r.top - size) / 2, size, coGetColor(kButtonText));
  }
}

void apPaintConsole() {
  if (!gConsole.exists) return;
  if (gClock.nowMs - gConsole.lastTimerMs >= AP_TIMER_MS) {
    gConsole.lastTimerMs = gClock.nowMs;
    apConsoleTimer();
  }
  const PfRect& list = gConsole.listRect;
  RnRect area{list.left, list.top, list.right, list.bottom};
  rnFillRectAlpha(&area, gConsole.panelAlpha, coGetColor(AP_BACK_COLOR));
  int32_t item = gConsole.itemHeight > 0 ? gConsole.itemHeight : 10;
  int32_t size = item;
  int32_t width = list.right - list.left;
  int32_t top = list.top + item / 4;
  int last = gConsole.topLine + apConsoleVisibleLines();
  for (int i = gConsole.topLine; i < last && i < gConsole.count; i++, top += item) {
    const ConsoleLine& line = gConsole.lines[i];
    RnRect row{list.left, top, list.right, top + item};
    uint32_t back = coGetColor(line.backColor);
    if (back != kBlack) rnFillRect(&row, back);
    char text[AP_LINE_CHARS + 1];
    int n = fitting(line.text, width, size);
    memcpy(text, line.text, (size_t)n);
    text[n] = 0;
    rnText(text, row.left, row.bottom + 2, size, coGetColor(line.textColor));
  }
  paintButtons(size);
}
