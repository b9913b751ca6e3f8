// Marks a fuzz target's own checks of what a reader left behind. Their loops
// run on every input over whole tables; coverage of them tells the fuzzer
// nothing about the reader, so they are left out of its instrumentation (the
// address checks stay).
#pragma once

#if defined(__clang__)
#define TV_FUZZ_CHECK __attribute__((no_sanitize("coverage")))
#else
#define TV_FUZZ_CHECK
#endif
