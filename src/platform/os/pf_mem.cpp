/*
 * Serves heap blocks and counts the requests in one atomic counter; with address checks built in,
 * it also fences off the unused tail of a reused buffer.
 */
#include "platform/os/pf_mem.h"

#include <atomic>
#include <cstdlib>
#include <malloc.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PF_ADDRESS_CHECKS 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define PF_ADDRESS_CHECKS 1
#endif
#ifdef PF_ADDRESS_CHECKS
#include <sanitizer/asan_interface.h>
#endif

namespace {
std::atomic<uint64_t> gCommits;
}

// calloc rather than mmap: the blocks come back zero-filled all the same, and
// the sanitizers can watch their bounds.
void* pfCommit(size_t size) {
  // Counted before the attempt, so a request that fails counts too.
  gCommits.fetch_add(1, std::memory_order_relaxed);
  return calloc(1, size);
}

void* pfCommitUncleared(size_t size) {
  gCommits.fetch_add(1, std::memory_order_relaxed);
  return malloc(size);
}

void pfRelease(void* block) { free(block); }

uint64_t pfCommitCount() { return gCommits.load(std::memory_order_relaxed); }

void pfReturnFreeMemory() { malloc_trim(0); }

void pfMarkBufferUsed(void* buffer, size_t used, size_t capacity) {
#ifdef PF_ADDRESS_CHECKS
  // Without this cap, capacity - used would wrap round to a huge unsigned size.
  if (used > capacity) used = capacity;
  ASAN_UNPOISON_MEMORY_REGION(buffer, used);
  ASAN_POISON_MEMORY_REGION((char*)buffer + used, capacity - used);
#else
  (void)buffer, (void)used, (void)capacity;
#endif
}
