// Zero-filled memory blocks for the block allocator.
#pragma once
#include <cstddef>
#include <cstdint>

// A zero-filled block of size bytes, or null when it cannot be had.
void* pfCommit(size_t size);
void pfRelease(void* block);
// How many blocks were asked for since the program started (tests and
// benchmarks count what a stretch of frames asks for).
uint64_t pfCommitCount();
