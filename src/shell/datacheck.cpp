// The data files the program cannot run without, checked once at start, so
// that a missing or damaged one is named at once with the program's folder
// rather than found in the middle of a session.
#include "flight/misc_codec.h"
#include "flight/misc_file.h"
#include "platform/pf_path.h"
#include "platform/pf_resource.h"
#include "shell/pack.h"
#include "shell/program.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

enum DataKind { DATA_LIBRARY, DATA_MISC, DATA_ARCHIVE };

struct DataFile {
  const char* name;
  DataKind kind;
  int32_t client;  // 0 both clients, 3 the 3D client only, 2 the 2D client only
};

const DataFile kDataFiles[] = {
    {"tvdlgs.dll", DATA_LIBRARY, 0}, {"MISC.BIN", DATA_MISC, 0},      {"def3d.trn", DATA_ARCHIVE, 3},
    {"def3d.tex", DATA_ARCHIVE, 3},  {"defobj.trn", DATA_ARCHIVE, 2},
};

// "" when the file is usable, else what is wrong with it.
void checkMisc(char* why, int size) {
  FILE* file = pfOpenFile("MISC.BIN", "rb");
  std::vector<uint8_t> fixed(kMiscFixedBytes);
  size_t got = fread(fixed.data(), 1, fixed.size(), file);
  long length = fseek(file, 0, SEEK_END) == 0 ? ftell(file) : -1;
  fclose(file);
  if (pdParseMisc(fixed.data(), (int64_t)got, length, why, size) == 0) why[0] = 0;
}

}  // namespace

int wsCheckDataFiles(char* text, size_t size) {
  for (const DataFile& f : kDataFiles) {
    if (f.client == 3 && gClient2D) continue;
    if (f.client == 2 && !gClient2D) continue;
    char why[200] = "";
    FILE* probe = pfOpenFile(f.name, "rb");
    if (!probe) {
      snprintf(text, size,
               "Talvenor cannot start: the data file %s/%s is missing.\n\nThe program's data files belong in its "
               "folder, %s.",
               gProgramFolder, f.name, gProgramFolder);
      return -1;
    }
    fclose(probe);
    if (f.kind == DATA_LIBRARY) {
      PfResLib library = pfResLoad(f.name);
      if (!library) snprintf(why, sizeof why, "not a resource library");
      pfResFree(library);
    } else if (f.kind == DATA_MISC) {
      checkMisc(why, sizeof why);
    } else {
      PackFile* archive = pkOpen(f.name, 0);
      if (!archive) snprintf(why, sizeof why, "not a readable archive");
      pkClose(archive);
    }
    if (why[0]) {
      // The loaders' reasons may end their line; the box keeps its own layout.
      for (char* p = why; *p; p++)
        if (*p == '\n') *p = ' ';
      for (size_t n = strlen(why); n > 0 && why[n - 1] == ' ';) why[--n] = 0;
      snprintf(text, size,
               "Talvenor cannot start: the data file %s/%s is damaged (%s).\n\nThe program's data files belong in its "
               "folder, %s.",
               gProgramFolder, f.name, why, gProgramFolder);
      return -1;
    }
  }
  return 0;
}
