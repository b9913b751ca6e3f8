// The start's check of the data files the program cannot run without (the
// dialog library, the aircraft data, the object archives), each of them any
// bytes, missing, empty or the demo data's own: the check answers 0 or -1,
// and its message is whole text that names a data file of the program's
// folder. The first byte says what each file is (two bits a file: the input,
// missing, empty or the demo's; the 3D client's two archives share theirs);
// the second, when bit 0 is set, asks for the 2D client, which checks its
// own object archive. The rest is the input file. The loaders behind the check have targets of their own;
// this one is for what the check makes of them.
#include "core/program_vars.h"
#include "platform/os/pf_path.h"
#include "shell/program.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {

const char* const kFiles[] = {"tvdlgs.dll", "MISC.BIN", "def3d.trn", "def3d.tex", "defobj.trn"};
enum { FILES = sizeof kFiles / sizeof kFiles[0] };
enum Kind { INPUT, MISSING, EMPTY, DEMO };

std::string gDemo[FILES];

bool setUp() {
  pfUseMemoryFolder(1);  // the disk is not touched
  snprintf(gProgramFolder, sizeof gProgramFolder, "/games/talvenor");
  for (int i = 0; i < FILES; i++) {
    std::ifstream in(std::string(TV_GAME_DIR) + "/" + kFiles[i], std::ios::binary);
    gDemo[i].assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (gDemo[i].empty()) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = setUp();
  if (!ready) abort();
  if (size < 2) return 0;
  gClient2D = data[1] & 1;
  const uint8_t* file = data + 2;
  const size_t length = size - 2;
  for (int i = 0; i < FILES; i++) {
    int kind = (data[0] >> (2 * (i < 3 ? i : i - 1))) & 3;
    int put = 0;
    if (kind == INPUT) put = pfPutMemoryFile(kFiles[i], file, length);
    else if (kind == EMPTY) put = pfPutMemoryFile(kFiles[i], nullptr, 0);
    else if (kind == DEMO) put = pfPutMemoryFile(kFiles[i], gDemo[i].data(), gDemo[i].size());
    else pfRemoveMemoryFile(kFiles[i]);
    if (put != 0) abort();
  }
  char text[1024];
  memset(text, 'x', sizeof text);
  int result = wsCheckDataFiles(text, sizeof text);
  if (result != 0 && result != -1) abort();
  if (result == -1) {
    if (!memchr(text, 0, sizeof text)) abort();
    if (!strstr(text, "the data file /games/talvenor/")) abort();
  }
  return 0;
}
