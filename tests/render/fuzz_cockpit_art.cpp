// Cockpit art from outside bytes (art files come with downloaded terrains):
// the file is read, checked and every section's panel and instrument list
// loaded, or refused, without reading or writing out of bounds.
#include "core/console.h"
#include "render/cockpit.h"
#include "render/cockpit_internal.h"
#include "render/display_state.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool started = false;
  if (!started) {
    apSetPrintSink([](int, const char*) {});
    gDisplay.width = 640, gDisplay.height = 480;
    std::filesystem::create_directories("cockpits");
    ckInit();
    started = true;
  }
  if (size > (1 << 20)) return 0;
  FILE* f = fopen("cockpits/FUZZ1.VEW", "wb");
  if (!f) return 0;
  fwrite(data, 1, size, f);
  fclose(f);
  if (ckOpenArtUnchecked("FUZZ") != 0) return 0;
  for (int32_t s = 0; s < CK_SECTIONS; s++) {
    if (ckLoadPanelImage(s) != gCkArt.empty) ckUploadPanel();
    ckLoadInstruments(s);
  }
  ckClearView();
  return 0;
}
