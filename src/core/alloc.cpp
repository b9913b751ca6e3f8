#include "core/alloc.h"

#include "core/console.h"
#include "core/session_flags.h"
#include "platform/os/pf_mem.h"
#include "platform/os/pf_process.h"

namespace {

struct ExitHooks {
  UtExitHook hooks[kExitHooks];
  int count;
} gExit;

// Each hook runs once even when a hook itself ends in a fatal error.
void runExitHooks() {
  while (gExit.count > 0) {
    UtExitHook hook = gExit.hooks[--gExit.count];
    hook();
  }
}

}  // namespace

void* utAlloc(int32_t size) {
  if (size <= 0) return nullptr;
  return pfCommit((size_t)size);
}

void* utAllocUncleared(int32_t size) {
  if (size <= 0) return nullptr;
  return pfCommitUncleared((size_t)size);
}

int utFree(void* block) {
  if (!block) return 0;
  pfRelease(block);
  return 1;
}

int utAtExit(UtExitHook hook) {
  for (int i = 0; i < gExit.count; i++)
    if (gExit.hooks[i] == hook) return 1;
  if (!hook || gExit.count == kExitHooks) return 0;
  gExit.hooks[gExit.count++] = hook;
  return 1;
}

void utRemoveExitHook(UtExitHook hook) {
  for (int i = 0; i < gExit.count; i++)
    if (gExit.hooks[i] == hook) {
      for (int j = i + 1; j < gExit.count; j++) gExit.hooks[j - 1] = gExit.hooks[j];
      gExit.count--;
      return;
    }
}

void utFatal(const char* text) {
  gQuitRequested = 1;
  runExitHooks();
  apMessageBox(text, "Error", AP_BOX_OK);
  pfExit(-1);
}

void utQuit() {
  runExitHooks();
  pfExit(1);
}
