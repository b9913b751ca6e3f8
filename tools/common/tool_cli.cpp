/*
 * Gives the command-line tools one way to print usage, version and errors, each call returning a
 * status main can pass on.
 */
#include "tool_cli.h"

#include <cstdio>
#include <cstring>

#ifndef TV_VERSION
// A value defined by the build takes precedence.
#define TV_VERSION "0"
#endif

int tlStandardOption(int argc, char** argv, const char* tool, const char* usage) {
  if (argc < 2) return -1;
  if (strcmp(argv[1], "-h") == 0 || strcmp(argv[1], "--help") == 0) {
    fputs(usage, stdout);
    return TOOL_OK;
  }
  if (strcmp(argv[1], "--version") == 0) {
    printf("%s (Talvenor) %s\n", tool, TV_VERSION);
    return TOOL_OK;
  }
  return -1;
}

int tlUsageError(const char* tool, const char* usage, const std::string& why) {
  fprintf(stderr, "%s: %s\n%s", tool, why.c_str(), usage);
  return TOOL_USAGE;
}

int tlFailure(const char* tool, const std::string& why) {
  fprintf(stderr, "%s: %s\n", tool, why.c_str());
  return TOOL_FAILED;
}

// An empty string fails the first test, so arg[1] is read only after a "-".
bool tlIsOption(const char* arg) { return arg[0] == '-' && arg[1] != 0; }
