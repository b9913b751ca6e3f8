// Any bytes as a key map and as a stick map: the tables keep codes within
// 0..255 and functions within the known ids.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "devices/keymap.h"

static void quiet(const char*) {}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = [] {
    char folder[] = "/tmp/keymap-fuzz-XXXXXX";
    if (!mkdtemp(folder) || chdir(folder) != 0) abort();
    kmSetReportSink(quiet);
    return true;
  }();
  (void)ready;
  kmResetDefaults();
  FILE* f = fopen("settings/keymap.asc", "wb");
  if (!f) {
    kmSaveKeyMap("keymap.asc");  // makes the folder
    f = fopen("settings/keymap.asc", "wb");
  }
  fwrite(data, 1, size, f);
  fclose(f);
  kmLoadKeyMap("keymap.asc");
  rename("settings/keymap.asc", "settings/win95.asc");
  kmLoadStickMap("win95.asc");
  for (auto& k : gKeyMap.bindings)
    for (uint8_t fn : k)
      if (fn >= KF_COUNT) abort();
  for (int32_t code : gKeyMap.holdDown)
    if (code < 0 || code > 255) abort();
  for (auto& set : gKeyMap.stickSets)
    for (const StickEntry& e : set)
      for (int32_t code : e.keys)
        if (code < 0 || code > 255) abort();
  return 0;
}
