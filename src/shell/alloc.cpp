/*
 * Passes blocks to and from pfCommit and pfRelease, and ends the program. Both exits go through
 * releaseDisplay first; utFatal also sets gQuitRequested before that, and shows its box only
 * afterwards.
 */
#include "shell/alloc.h"

#include "platform/pf_mem.h"
#include "platform/pf_process.h"
#include "render/gr_init.h"
#include "render/ui_textures.h"
#include "shell/session_flags.h"
#include "ui/ui_stub.h"

void* utAlloc(int32_t size) {
  if (size <= 0) return nullptr;
  return pfCommit((size_t)size);
}

int utFree(void* block) {
  if (!block) return 0;
  pfRelease(block);
  return 1;
}

static void releaseDisplay() {
#ifndef TV_2D_CLIENT
  rnFreeUiTextures();
#endif
  grShutdown();
}

void utFatal(const char* text) {
  gQuitRequested = 1;
  releaseDisplay();
  apMessageBox(text, "Error", 1);
  pfExit(-1);
}

void utQuit() {
  releaseDisplay();
  pfExit(1);
}
