// The console's lines: appending text, the newest 50 lines in their colours,
// scrolling, and the copy of the last lines.
#include "ui/console_lines.h"

#include "core/alloc.h"
#include "core/console.h"
#include "ui/console_state.h"

#include <cstring>

ConsoleModule gConsole;

namespace {

ConsoleLine* lastLine() { return gConsole.count ? &gConsole.lines[gConsole.count - 1] : nullptr; }

// A new empty line in the current colours; the oldest goes beyond the maximum.
void openLine() {
  ConsoleLine& line = gConsole.lines[gConsole.count++];
  line = ConsoleLine{};
  line.textColor = gConsole.textColor;
  line.backColor = gConsole.backColor;
  if (gConsole.count > AP_CONSOLE_MAX_LINES) {
    memmove(&gConsole.lines[0], &gConsole.lines[1], sizeof(ConsoleLine) * AP_CONSOLE_MAX_LINES);
    gConsole.count--;
  }
}

// The current line replaces the last entry (its colours stay); into an
// empty list it goes as a line of its own in the current colours.
void storeCurrent(const char* text, int length) {
  ConsoleLine* last = lastLine();
  if (!last) {
    openLine();
    last = lastLine();
  }
  memcpy(last->text, text, (size_t)length);
  last->text[length] = 0;
}

void printSink(int channel, const char* text) { apAppendText(channel, text); }

}  // namespace

int apAppendText(int channel, const char* text) {
  if (!gConsole.exists || !text) return 0;
  (void)channel;  // every channel leads to the one console and its colours
  char current[AP_LINE_CHARS + 1];
  int length = 0;
  if (const ConsoleLine* last = lastLine()) {
    length = (int)strnlen(last->text, AP_LINE_CHARS);
    memcpy(current, last->text, (size_t)length);
  }
  for (const char* p = text; *p; p++) {
    if (*p != '\n') current[length++] = *p;
    if (*p == '\n' || length == AP_LINE_CHARS) {
      storeCurrent(current, length);
      openLine();
      apScrollConsole(-1);
      length = 0;
    }
  }
  if (length) storeCurrent(current, length);
  apRedrawConsoleDialog();
  return 0;
}

int apPrintText(int channel, const char* text) { return apAppendText(channel, text); }

int apSetChannelColor(int channel, int color) {
  if (channel < 1 || channel > 3) return 0;
  int previous = gConsole.textColor;
  gConsole.textColor = (uint8_t)(color < 0 ? 0 : color > 255 ? 255 : color);
  return previous;
}

int apCreateConsole() {
  if (gConsole.exists) return -1;
  gConsole.exists = 1;
  gConsole.count = 0;
  gConsole.textColor = AP_TEXT_COLOR;
  gConsole.backColor = AP_BACK_COLOR;
  gConsole.follow = 1;
  gConsole.topLine = 0;
  gConsole.lastPageMs = 0;
  gConsole.pageSent = 0;
  gConsole.shownFlying = -1;
  apSetPrintSink(printSink);
  apOpenConsoleDialog();
  apLayoutConsole();
  return 0;
}

int apDestroyConsole() {
  if (gConsole.exists) apSetPrintSink(nullptr);
  apCloseConsoleDialog();
  gConsole.exists = 0;
  gConsole.count = 0;
  return 0;
}

int apConsoleExists() { return gConsole.exists; }
int apConsoleLineCount() { return gConsole.count; }

const ConsoleLine* apConsoleLine(int index) {
  return index >= 0 && index < gConsole.count ? &gConsole.lines[index] : nullptr;
}

char* apConsoleLines(int count, int32_t* total) {
  *total = 0;
  int n = gConsole.count;
  if (n == 0) return nullptr;
  int first = count <= 0 || count >= n ? 0 : n - count;
  size_t bytes = 0;
  for (int i = first; i < n; i++) bytes += strlen(gConsole.lines[i].text) + 2;
  char* out = (char*)utAlloc(bytes ? bytes : 1);
  if (!out) return nullptr;
  char* p = out;
  for (int i = first; i < n; i++) {
    size_t length = strlen(gConsole.lines[i].text);
    memcpy(p, gConsole.lines[i].text, length);
    p += length;
    *p++ = '\r';
    *p++ = '\n';
  }
  *total = (int32_t)bytes;
  return out;
}

// The list's answer to a top-line request: the last page starts at most at
// count - visible.
static int clampTop(int index) {
  int last = gConsole.count - apConsoleVisibleLines();
  if (last < 0) last = 0;
  if (index > last) return last;
  return index < 0 ? 0 : index;
}

void apScrollConsole(int index) {
  if (gConsole.scrolling) return;
  gConsole.scrolling = 1;
  if (gConsole.follow) {
    gConsole.topLine = clampTop(gConsole.count);
  } else {
    int request = index < 0 ? gConsole.topLine : index;
    int answer = clampTop(request);
    if (answer != request) gConsole.follow = 1;
    gConsole.topLine = answer;
  }
  gConsole.scrolling = 0;
  apRedrawConsoleDialog();
}

int apConsoleTopLine() { return gConsole.topLine; }
int apConsoleFollowing() { return gConsole.follow; }

void apConsoleLineUp() {
  gConsole.follow = 0;
  if (gConsole.topLine > 0) apScrollConsole(gConsole.topLine - 1);
}

void apConsoleLineDown() {
  gConsole.follow = 0;
  apScrollConsole(gConsole.topLine + 1);
}

int apConsoleVisibleLines() { return gConsole.enlarged ? AP_LARGE_LINES : AP_SMALL_LINES; }

void apResetConsole() {
  apDestroyConsole();
  gConsole = ConsoleModule{};
}
