// Any bytes as a key map or as a stick map: the tables keep codes within
// 0..255 and functions within the known ids. An input of even length is read
// as a key map, one of odd length as a stick map: a text that suits one
// reader is refused line by line by the other, and reading it both ways
// doubled the cost of every input. Only the first 512 bytes are read: the
// lines of a longer file take the same paths one by one.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "devices/keymap.h"
#include "platform/os/pf_path.h"
#include "support/fuzz_check.h"

static void quiet(const char*) {}

TV_FUZZ_CHECK static void checkTables() {
  for (auto& k : gKeyMap.bindings)
    for (uint8_t fn : k)
      if (fn >= KF_COUNT) abort();
  for (int32_t code : gKeyMap.holdDown)
    if (code < 0 || code > 255) abort();
  for (auto& set : gKeyMap.stickSets)
    for (const StickEntry& e : set)
      for (int32_t code : e.keys)
        if (code < 0 || code > 255) abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = [] {
    pfUseMemoryFolder(1);  // the maps are read from memory, nothing is written
    kmSetReportSink(quiet);
    return true;
  }();
  (void)ready;
  const bool stickMap = size % 2 != 0;
  if (size > 512) size = 512;
  kmResetDefaults();
  const char* path = stickMap ? "settings/win95.asc" : "settings/keymap.asc";
  if (pfPutMemoryFile(path, data, size) != 0) abort();
  if (stickMap)
    kmLoadStickMap("win95.asc");
  else
    kmLoadKeyMap("keymap.asc");
  pfRemoveMemoryFile(path);
  checkTables();
  return 0;
}
