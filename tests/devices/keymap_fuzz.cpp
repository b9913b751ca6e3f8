// Any bytes as a key map and as a stick map: the tables keep codes within
// 0..255 and functions within the known ids. Only the first 512 bytes are read:
// the lines of a longer file take the same paths one by one.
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
  if (size > 512) size = 512;
  kmResetDefaults();
  if (pfPutMemoryFile("settings/keymap.asc", data, size) != 0 ||
      pfPutMemoryFile("settings/win95.asc", data, size) != 0)
    abort();
  kmLoadKeyMap("keymap.asc");
  kmLoadStickMap("win95.asc");
  pfRemoveMemoryFile("settings/keymap.asc");
  pfRemoveMemoryFile("settings/win95.asc");
  checkTables();
  return 0;
}
