// The block allocator for session-long tables, and the program's exits.
#pragma once
#include <cstdint>

// A new zero-filled block, or null for a size of 0 or less or when memory runs out.
void* utAlloc(int32_t size);
// Releases a block: 1, or 0 for null (nothing happens).
int utFree(void* block);

// Fatal error: asks the session to quit, releases the display so the box can
// be seen, shows the text in a box captioned "Error" and ends with code -1.
[[noreturn]] void utFatal(const char* text);
// The quit key: releases the display and ends with code 1, no message.
[[noreturn]] void utQuit();
