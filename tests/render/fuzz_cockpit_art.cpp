// Cockpit art from outside bytes (art files come with downloaded terrains):
// the file is read and checked, the first panel shown and every section's
// instrument list loaded, or refused, without reading or writing out of
// bounds.
#include "core/console.h"
#include "render/cockpit.h"
#include "render/cockpit_internal.h"
#include "render/display_state.h"
#include "platform/os/pf_path.h"
#include "shell/links.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool started = false;
  if (!started) {
    ssWireProgram(SS_PROGRAM_3D);  // what the cockpit reads above it, as in the program
    apSetPrintSink([](int, const char*) {});
    gDisplay.width = 640, gDisplay.height = 480;
    pfUseMemoryFolder(1);  // the art file is read from memory
    ckInit();
    started = true;
  }
  if (size > (1 << 20)) return 0;
  if (pfPutMemoryFile("cockpits/FUZZ1.VEW", data, size) != 0) abort();
  int opened = ckOpenArtUnchecked("FUZZ");
  pfRemoveMemoryFile("cockpits/FUZZ1.VEW");
  if (opened != 0) return 0;
  // Opening checked every section's panel header already. Of the pictures
  // only the first is shown: showing one clears and lays a whole 640 x 480
  // picture, the same steps for every section, and doing it for each
  // section took most of an input's time.
  bool shown = false;
  for (int32_t s = 0; s < CK_SECTIONS; s++) {
    if (!shown && ckLoadPanelImage(s) != gCkArt.empty) {
      ckUploadPanel();
      shown = true;
    }
    ckLoadInstruments(s);
  }
  ckClearView();
  // Art that was taken stays open until the next art is opened; a refused
  // file lets it go now, so that every input ends holding the blocks it
  // started with (else libFuzzer runs the input again to look for a leak).
  static const uint8_t kRefused[1] = {0};
  if (pfPutMemoryFile("cockpits/FUZZ1.VEW", kRefused, sizeof kRefused) != 0) abort();
  if (ckOpenArtUnchecked("FUZZ") != -2) abort();
  pfRemoveMemoryFile("cockpits/FUZZ1.VEW");
  return 0;
}
