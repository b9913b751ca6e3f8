#include "ui/print_stub.h"

#include "platform/pf_process.h"

#include <cstdarg>
#include <cstdio>

int gConsoleChannel1 = 1;
int gConsoleChannel2 = 2;
int gConsoleChannel3 = 3;

// Without a console the line goes to whoever watches the program.
int apPrint(int, const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  int n = vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (n < 0) return 0;
  pfDebugOutput(text);
  return n < (int)sizeof text ? n : (int)sizeof text - 1;
}
