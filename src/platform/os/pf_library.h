// Shared libraries loaded at run time.
#pragma once

// Loads the library at path: an opaque handle, or null when it cannot be
// loaded (a path with a folder in it that names no regular file is refused
// without waiting on it). Libraries stay loaded until the program ends.
void* pfLibraryOpen(const char* path);
// The address of an exported symbol, or null.
void* pfLibrarySymbol(void* library, const char* name);
// Marks every shared library loaded now as one that is never unloaded; the
// number so marked. Called before the display closes at the end: closing it
// unloads the GL driver and the window-system libraries, and the memory such
// a library keeps for the life of the process, referenced only from its own
// data, would then look lost to a leak checker at exit.
int pfKeepLoadedLibraries();
