// The data files the program cannot run without, checked once at start, so
// that a missing or damaged one is named at once with the program's folder
// rather than found in the middle of a session.
#include "flight/misc_file.h"
#include "platform/os/pf_file.h"
#include "platform/os/pf_path.h"
#include "platform/res/pf_resource.h"
#include "core/alloc.h"
#include "core/pack.h"
#include "render/stroke_font.h"
#include "shell/program.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// An object archive also holds what every session start reads from it.
enum DataKind { DATA_LIBRARY, DATA_MISC, DATA_ARCHIVE, DATA_OBJECTS };
enum DataClient { FOR_BOTH, FOR_3D, FOR_2D };  // the clients that read the file

struct DataFile {
  const char* name;
  DataKind kind;
  DataClient client;
};

const DataFile kDataFiles[] = {
    {"tvdlgs.dll", DATA_LIBRARY, FOR_BOTH}, {"MISC.BIN", DATA_MISC, FOR_BOTH},  {"def3d.trn", DATA_OBJECTS, FOR_3D},
    {"def3d.tex", DATA_ARCHIVE, FOR_3D},    {"defobj.trn", DATA_OBJECTS, FOR_2D},
};

// The screen fonts of the session start: a damaged one would end the first
// session instead.
const char* const kScreenFonts[] = {"FONT098", "FONT148"};

// Leaves why empty when the archive opens, every member lies within the
// file and, for an object archive, its screen fonts can be read.
void checkArchive(const char* name, DataKind kind, char* why, int size) {
  PackFile* archive = pkOpen(name, 0);
  if (!archive) {
    snprintf(why, (size_t)size, "not a readable archive");
    return;
  }
  for (uint32_t i = 0; i < archive->dir->count && !why[0]; i++) {
    const PackEntry& e = archive->dir->entries[i];
    if ((int64_t)e.offset + e.size > archive->fileSize)
      snprintf(why, (size_t)size, "member %.12s lies past the end of the file", e.name);
  }
  for (const char* font : kScreenFonts) {
    if (kind != DATA_OBJECTS || why[0]) break;
    const uint32_t bytes = pkMemberSize(archive, font);
    void* block = pkLoadMember(archive, font);
    if (!block || !rnParseScreenFont(block, bytes)) snprintf(why, (size_t)size, "its screen font %s is unreadable", font);
    utFree(block);
  }
  pkClose(archive);
}

}  // namespace

int wsCheckDataFiles(char* text, size_t size) {
  for (const DataFile& f : kDataFiles) {
    if ((f.client == FOR_3D && gClient2D) || (f.client == FOR_2D && !gClient2D)) continue;
    char why[200] = "";
    // Opened without waiting: a pipe or a device in a data file's place is
    // refused here rather than read, which would never end.
    char path[1024];
    FILE* probe = nullptr;
    int opened = pfResolvePath(f.name, path, sizeof path) == PF_PATH_FOUND
                     ? pfOpenInputFile(path, INT64_MAX, &probe)
                     : (int)PF_INPUT_MISSING;
    if (probe) fclose(probe);
    if (opened == PF_INPUT_MISSING) {
      snprintf(text, size,
               "Talvenor cannot start: the data file %s/%s is missing.\n\nThe program's data files belong in its "
               "folder, %s.",
               gProgramFolder, f.name, gProgramFolder);
      return -1;
    }
    if (opened != PF_INPUT_OK) {
      snprintf(text, size,
               "Talvenor cannot start: the data file %s/%s cannot be used: %s.\n\nThe program's data files belong "
               "in its folder, %s.",
               gProgramFolder, f.name, pfInputResultText(opened), gProgramFolder);
      return -1;
    }
    if (f.kind == DATA_LIBRARY) {
      PfResLib library = pfResLoad(f.name);
      if (!library) snprintf(why, sizeof why, "not a resource library");
      pfResFree(library);
    } else if (f.kind == DATA_MISC) {
      if (pdCheckMisc(why, sizeof why) == 0) why[0] = 0;
    } else {
      checkArchive(f.name, f.kind, why, sizeof why);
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
