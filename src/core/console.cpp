#include "core/console.h"

#include "core/program_vars.h"
#include "platform/win/pf_msgbox.h"
#include "platform/os/pf_process.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

int gConsoleChannel1 = 1;
int gConsoleChannel2 = 2;
int gConsoleChannel3 = 3;

namespace {

// Without a console the line goes to whoever watches the program: the
// console's "\n" that opens a new line is left out and the line is always
// ended, so it never runs into what follows on the same stream.
void debugLine(int, const char* text) {
  char line[258];
  if (text[0] == '\n' && text[1]) text++;
  size_t length = strlen(text);
  if (length > sizeof line - 2) length = sizeof line - 2;
  memcpy(line, text, length);
  if (length == 0 || line[length - 1] != '\n') line[length++] = '\n';
  line[length] = 0;
  pfDebugOutput(line);
}

// The layer's own box over the main window.
int platformBox(const char* text, const char* caption, int kind) {
  uint32_t style = kind == AP_BOX_OK_CANCEL ? MB_OKCANCEL : kind == AP_BOX_YES_NO ? MB_YESNO : MB_OK;
  return pfMessageBox(gMainWindow, text, caption, style) == IDYES;
}

struct ConsoleSinks {
  ApPrintSink print = debugLine;
  ApBoxSink box = platformBox;
} gSinks;

}  // namespace

int apPrint(int channel, const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  int n = vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (n < 0) return 0;
  gSinks.print(channel, text);
  return n < (int)sizeof text ? n : (int)sizeof text - 1;
}

int apMessageBox(const char* text, const char* caption, int kind) { return gSinks.box(text, caption, kind); }

void apSetPrintSink(ApPrintSink sink) { gSinks.print = sink ? sink : debugLine; }
void apSetBoxSink(ApBoxSink sink) { gSinks.box = sink ? sink : platformBox; }
