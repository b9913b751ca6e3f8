// Program entry of both clients. The program's folder becomes the current
// folder, then the start-up checks run.
#include "platform/pf_file.h"
#include "shell/fileutil.h"

#include <cstdio>

#ifdef TV_2D_CLIENT
static const char kProgramName[] = "talvenor2d";
static const char kObjectArchive[] = "defobj.trn";
#else
static const char kProgramName[] = "talvenor";
static const char kObjectArchive[] = "def3d.trn";
#endif

int main() {
  char folder[1024];
  if (pfProgramFolder(folder, sizeof folder) != 0 || pfChangeDir(folder) != 0) {
    fprintf(stderr, "%s: cannot enter the program's folder\n", kProgramName);
    return 1;
  }
  if (!utFileExists(kObjectArchive)) {
    fprintf(stderr, "%s: the object archive %s is missing from %s (build the data with ./dev run)\n",
            kProgramName, kObjectArchive, folder);
    return 1;
  }
  printf("%s: start-up checks passed in %s; the window and the front end are not built yet, so the "
         "program stops here.\n",
         kProgramName, folder);
  return 0;
}
