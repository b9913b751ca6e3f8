// Gunsight files from outside bytes: read into the sight or refused with a
// console line, never past the file or the segment list.
#include "core/console.h"
#include "render/cockpit.h"
#include "render/cockpit_internal.h"
#include "render/display_state.h"
#include "platform/os/pf_path.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool started = false;
  if (!started) {
    apSetPrintSink([](int, const char*) {});
    gDisplay.width = 640, gDisplay.height = 480;
    pfUseMemoryFolder(1);  // the sight file is read from memory
    started = true;
  }
  if (size > (1 << 18)) return 0;
  if (pfPutMemoryFile("FUZZ1.gst", data, size) != 0) abort();
  snprintf(gCkArt.loaded, sizeof gCkArt.loaded, "FUZZ");
  ckFreeSight();
  InstrumentRecord r{};
  r.w[CK_W_TYPE] = CK_T_GUNSIGHT;
  ckSetupGunsight(&r);
  pfRemoveMemoryFile("FUZZ1.gst");
  int64_t sum = 0;
  for (int32_t i = 0; i < gCkSight.count; i++) sum += gCkSight.segments[i][0] + gCkSight.segments[i][3];
  return sum == 1 ? 0 : 0;
}
