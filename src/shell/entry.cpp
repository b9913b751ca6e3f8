// Program entry of both clients: the command line becomes one text, as the
// online service hands it over, and the program runs.
#include "platform/os/pf_sdl.h"
#include "shell/links.h"
#include "shell/program.h"

#include <cstring>

int main(int argc, char** argv) {
#ifdef TV_2D_CLIENT
  gClient2D = 1;
  ssWireProgram(SS_PROGRAM_2D);
#else
  ssWireProgram(SS_PROGRAM_3D);
#endif
  static char commandLine[sizeof gCommandLine];
  size_t used = 0;
  for (int i = 1; i < argc; i++) {
    size_t length = strlen(argv[i]);
    if (used + (used > 0) + length >= sizeof commandLine) break;
    if (used > 0) commandLine[used++] = ' ';
    memcpy(commandLine + used, argv[i], length);
    used += length;
  }
  commandLine[used] = 0;
  int result = wsWinMain(commandLine);
  pfSdlStop();
  return result;
}
