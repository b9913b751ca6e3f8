// A downloaded terrain's field members as any bytes, loaded as a session
// loads its field and unloaded again: the field model with its markers, the
// field types placed at them, the task-group table with the boats it names
// and the path model. Whatever they hold, the task groups and convoys stay
// within their tables, every convoy member is a task group that exists and
// follows one ahead of it, the boats and convoys move along what paths there
// are, and the unload frees all of it. The terrain maps have a target of
// their own and are left out: the field stands on bare ground.
//
// The input is a list of members, each a name byte (an index into the names
// below, modulo their number), a little-endian 16-bit length and the bytes
// (cut to what is left, and to 8 KB: the demo data's field types are under
// 2 KB, and a larger field model takes the same paths node by node). The
// field model is "FIELD".
#include "core/console.h"
#include "core/matab.h"
#include "core/pack.h"
#include "platform/os/pf_path.h"
#include "platform/os/pf_process.h"
#include "render/color.h"
#include "scene/archives.h"
#include "scene/ground_objects.h"
#include "scene/model.h"
#include "scene/scene.h"
#include "scene/task_groups.h"
#include "shell/links.h"
#include "support/archive_bytes.h"
#include "support/fuzz_check.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

enum { MAX_MEMBER = 8 << 10 };

std::vector<std::string> memberNames() {
  std::vector<std::string> names = {"FIELD", "TGROUPS", "BTPAS00", "FTBA", "FTBB", "FTBC"};
  for (int type = 0; type < 40; type++) {
    char name[8];
    snprintf(name, sizeof name, "FT%02d", type);
    names.push_back(name);
  }
  return names;
}

std::string gObjects, gTextures, gEmpty = archive_bytes::directory(0);

std::string readAll(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool setUp() {
  ssWireProgram(SS_PROGRAM_3D);  // what the field asks of the floors above, as in the program
  pfSetDebugOutput(0);
  apSetPrintSink([](int, const char*) {});  // refusals are expected by the million
  gObjects = readAll(TV_GAME_DIR "/def3d.trn");
  gTextures = readAll(TV_GAME_DIR "/def3d.tex");
  pfUseMemoryFolder(1);  // the disk is not touched
  if (pfPutMemoryFile("def3d.trn", gObjects.data(), gObjects.size()) != 0 ||
      pfPutMemoryFile("def3d.tex", gTextures.data(), gTextures.size()) != 0 ||
      pfPutMemoryFile("FIELD.TEX", gEmpty.data(), gEmpty.size()) != 0)
    return false;
  return obOpenArchives("def3d.trn", "def3d.tex") == 1 && maInit(2000) == 1 && coInit() == 1 && obInit() == 1;
}

TV_FUZZ_CHECK void check() {
  if (gTaskGroupCount < 0 || gTaskGroupCount > WD_MAX_TASK_GROUPS) abort();
  if (gConvoyCount < 0 || gConvoyCount > WD_MAX_CONVOYS) abort();
  for (int32_t c = 0; c < gConvoyCount; c++) {
    const Convoy& convoy = gConvoys[c];
    if (convoy.memberCount < 0 || convoy.memberCount > WD_MAX_TASK_GROUPS) abort();
    for (int32_t m = 0; m < convoy.memberCount; m++) {
      const ConvoyMember& member = convoy.members[m];
      if (member.group < 0 || member.group >= gTaskGroupCount) abort();
      if (member.follow < -2 || member.follow >= convoy.memberCount) abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = setUp();
  static const std::vector<std::string> names = memberNames();
  if (!ready) abort();
  static std::vector<archive_bytes::Member> members;
  static std::string archive;
  members.clear();
  for (size_t at = 0; at + 3 <= size;) {
    const std::string& name = names[data[at] % names.size()];
    size_t length = (size_t)data[at + 1] | (size_t)data[at + 2] << 8;
    at += 3;
    if (length > size - at) length = size - at;
    members.push_back({name, (const char*)data + at, length < (size_t)MAX_MEMBER ? length : (size_t)MAX_MEMBER});
    at += length;
  }
  if (members.size() > PK_MAX_MEMBERS) return 0;
  archive_bytes::archiveInto(&archive, members);
  if (pfPutMemoryFile("fuzz.trn", archive.data(), archive.size()) != 0) abort();
  if (wdLoadField("fuzz.trn", "FIELD") == 0) {
    check();
    for (int step = 0; step < 3; step++) {
      wdMoveTaskGroupsBy(700);
      for (int32_t c = 0; c < gConvoyCount; c++) wdStepConvoy(c, 700);
    }
    check();
  }
  wdUnloadField();
  pfRemoveMemoryFile("fuzz.trn");
  return 0;
}
