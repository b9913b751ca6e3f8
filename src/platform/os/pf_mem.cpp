#include "platform/os/pf_mem.h"

#include <cstdlib>

// calloc rather than mmap: the blocks come back zero-filled all the same, and
// the sanitizers can watch their bounds.
void* pfCommit(size_t size) { return calloc(1, size); }

void pfRelease(void* block) { free(block); }
