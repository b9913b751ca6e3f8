#include "ui/print_stub.h"

#include "platform/pf_process.h"

#include <cstdarg>
#include <cstdio>

int gConsoleChannel1 = 1;
int gConsoleChannel2 = 2;
int gConsoleChannel3 = 3;

// Without a console the line goes to whoever watches the program: the
// console's "\n" that opens a new line is left out and the line is always
// ended, so it never runs into what follows on the same stream.
int apPrint(int, const char* format, ...) {
  char text[257];
  va_list args;
  va_start(args, format);
  int n = vsnprintf(text, sizeof text - 1, format, args);
  va_end(args);
  if (n < 0) return 0;
  int kept = n < (int)sizeof text - 1 ? n : (int)sizeof text - 2;
  int length = kept;
  if (length == 0 || text[length - 1] != '\n') {
    text[length++] = '\n';
    text[length] = 0;
  }
  pfDebugOutput(text[0] == '\n' && length > 1 ? text + 1 : text);
  return kept;
}
