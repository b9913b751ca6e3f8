/*
 * Exits through the C library, and drops debug text while its flag is off.
 */
#include "platform/os/pf_process.h"

#include <cstdio>
#include <cstdlib>

void pfExit(int code) {
  fflush(nullptr);
  exit(code);
}

static bool sDebugOutput = true;

void pfDebugOutput(const char* text) {
  if (sDebugOutput) fputs(text, stderr);
}

void pfSetDebugOutput(int on) { sDebugOutput = on != 0; }
