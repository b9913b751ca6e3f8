// Zero-filled memory blocks for the block allocator.
#pragma once
#include <cstddef>

// A zero-filled block of size bytes, or null when it cannot be had.
void* pfCommit(size_t size);
void pfRelease(void* block);
