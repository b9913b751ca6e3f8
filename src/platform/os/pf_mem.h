// Zero-filled memory blocks for the block allocator.
#pragma once
#include <cstddef>
#include <cstdint>

// A zero-filled block of size bytes, or null when it cannot be had.
void* pfCommit(size_t size);
// A block of size bytes whose contents are undefined, or null: for buffers
// always written before they are read, whose untouched pages then cost
// nothing. Counted with the zero-filled ones.
void* pfCommitUncleared(size_t size);
void pfRelease(void* block);
// How many blocks were asked for since the program started (tests and
// benchmarks count what a stretch of frames asks for).
uint64_t pfCommitCount();
// Hands the memory that freed blocks leave inside the heap back to the
// system (after a stretch such as the program's start or a session, whose
// buffers are gone): the resident size then shows what is still held.
void pfReturnFreeMemory();
// A buffer kept for data of varying sizes: only its first `used` bytes may be
// read or written until the next call, so the address checks of a sanitized
// build catch an access past them as in a block of that size. Does nothing
// in other builds.
void pfMarkBufferUsed(void* buffer, size_t used, size_t capacity);
