#include "platform/os/pf_process.h"

#include <cstdio>
#include <cstdlib>

void pfExit(int code) {
  fflush(nullptr);
  exit(code);
}

void pfDebugOutput(const char* text) { fputs(text, stderr); }
