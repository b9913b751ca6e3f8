// Marks a fuzz target's own code: its checks of what a reader left behind and
// the reference it compares with. Their loops run on every input over whole
// tables and streams; coverage of them tells the fuzzer nothing about the
// code under test, so they are left out of its instrumentation (the address
// checks stay, and the functions they call keep theirs).
#pragma once

#if defined(__clang__)
#define TV_FUZZ_CHECK __attribute__((no_sanitize("coverage")))
#else
#define TV_FUZZ_CHECK
#endif
