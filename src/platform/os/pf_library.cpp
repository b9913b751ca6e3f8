#include "platform/os/pf_library.h"

#include <dlfcn.h>

void* pfLibraryOpen(const char* path) { return path ? dlopen(path, RTLD_NOW | RTLD_LOCAL) : nullptr; }

void* pfLibrarySymbol(void* library, const char* name) {
  return library && name ? dlsym(library, name) : nullptr;
}
