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
// Hands the memory that freed blocks leave inside the heap back to the
// system (after a stretch such as the program's start or a session, whose
// buffers are gone): the resident size then shows what is still held.
void pfReturnFreeMemory();
