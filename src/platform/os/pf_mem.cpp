#include "platform/os/pf_mem.h"

#include <atomic>
#include <cstdlib>
#include <malloc.h>

namespace {
std::atomic<uint64_t> gCommits;
}

// calloc rather than mmap: the blocks come back zero-filled all the same, and
// the sanitizers can watch their bounds.
void* pfCommit(size_t size) {
  gCommits.fetch_add(1, std::memory_order_relaxed);
  return calloc(1, size);
}

void pfRelease(void* block) { free(block); }

uint64_t pfCommitCount() { return gCommits.load(std::memory_order_relaxed); }

void pfReturnFreeMemory() { malloc_trim(0); }
