// The block allocator for session-long tables, and the program's exits.
#pragma once
#include <cstdint>

// A new zero-filled block, or null for a size of 0 or less or when memory runs out.
void* utAlloc(int32_t size);
// The same without the fill (the contents are undefined): for a buffer that
// is always written before it is read, whose untouched pages then cost nothing.
void* utAllocUncleared(int32_t size);
// Releases a block: 1, or 0 for null (nothing happens).
int utFree(void* block);

// Fatal error: asks the session to quit, runs the exit hooks (the display
// registers its release, so the box can be seen), shows the text in a box
// captioned "Error" and ends with code -1.
[[noreturn]] void utFatal(const char* text);
// The quit key: runs the exit hooks and ends with code 1, no message.
[[noreturn]] void utQuit();

// Exit hooks, run newest first by utFatal and utQuit. A layer above the core
// registers what must be undone before the program ends (the display its
// release). Registering a hook twice keeps one; at most kExitHooks.
enum { kExitHooks = 8 };
typedef void (*UtExitHook)();
// 1, or 0 when the table is full.
int utAtExit(UtExitHook hook);
void utRemoveExitHook(UtExitHook hook);
