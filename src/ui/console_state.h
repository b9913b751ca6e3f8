// The console module's working state, shared by its files.
#pragma once
#include "ui/console_lines.h"

struct ConsoleModule {
  // Between apCreateConsole and apDestroyConsole.
  int32_t exists;
  ConsoleLine lines[AP_CONSOLE_MAX_LINES + 1];  // one more while the oldest goes
  int32_t count;
  uint8_t textColor, backColor;
  int32_t follow;
  int32_t topLine;
  int32_t scrolling;  // guard against re-entering the scroll
  int32_t lastPageMs;
  int32_t pageSent;   // a page request was accepted once
  int32_t shownFlying;  // the flying state on the labels; -1 none yet
  PfRect rect;        // screen rectangle
  PfRect listRect;
  int32_t itemHeight;
  // The buttons right of the list, where the layout put them.
  PfRect buttonRects[AP_CONSOLE_BUTTONS];
  int32_t buttonIds[AP_CONSOLE_BUTTONS];
  int32_t buttonCount;
  int32_t lastTimerMs;
  // The talk-request blink.
  int32_t talkWaiting, talkStop, talkHighlight, talkTicks;
  // The program's run.
  int32_t enlarged;
  int32_t atTop;
  int32_t panelAlpha = AP_PANEL_ALPHA;
};
extern ConsoleModule gConsole;
