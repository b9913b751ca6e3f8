#include "ui/ui_stub.h"

#include "platform/pf_process.h"

#include <cstdio>

// Without a window the box becomes a line for whoever watches the program.
int apMessageBox(const char* text, const char* caption, int) {
  char line[1024];
  snprintf(line, sizeof line, "%s: %s\n", caption, text);
  pfDebugOutput(line);
  return 0;
}
