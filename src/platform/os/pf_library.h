// Shared libraries loaded at run time.
#pragma once

// Loads the library at path: an opaque handle, or null when it cannot be
// loaded. Libraries stay loaded until the program ends.
void* pfLibraryOpen(const char* path);
// The address of an exported symbol, or null.
void* pfLibrarySymbol(void* library, const char* name);
