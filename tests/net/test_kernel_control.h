// The stand-in communications kernel's steering functions, bound from the
// same library file the program loads (TV_TEST_KERNEL_DIR).
#pragma once
#include <string>

#include "platform/os/pf_kernel_abi.h"
#include "platform/os/pf_library.h"

struct TestKernel {
  void (*reset)(int);
  void (*push)(const unsigned char*, int);
  void (*breakLink)();
  int (*sent)(unsigned char*, int);
  int (*hasEvent)();

  bool load() {
    void* lib = pfLibraryOpen(TV_TEST_KERNEL_DIR "/" TV_KERNEL_LIBRARY);
    reset = (void (*)(int))pfLibrarySymbol(lib, "tvTestKernelReset");
    push = (void (*)(const unsigned char*, int))pfLibrarySymbol(lib, "tvTestKernelPush");
    breakLink = (void (*)())pfLibrarySymbol(lib, "tvTestKernelBreak");
    sent = (int (*)(unsigned char*, int))pfLibrarySymbol(lib, "tvTestKernelSent");
    hasEvent = (int (*)())pfLibrarySymbol(lib, "tvTestKernelHasEvent");
    return reset && push && breakLink && sent && hasEvent;
  }
  std::string sentText() {
    // Returns what was sent since the last reset, cut to 4096 bytes; reading does not remove it.
    // The explicit length keeps zero bytes.
    unsigned char out[4096];
    int n = sent(out, sizeof out);
    return std::string((const char*)out, (size_t)n);
  }
};
