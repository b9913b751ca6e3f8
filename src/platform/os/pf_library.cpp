#include "platform/os/pf_library.h"

#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>
#include <string>
#include <vector>

// A library named by a path (not by a name the loader looks up) must be a
// regular file: a pipe there would hold the loader's read forever.
static bool regularOrLookedUp(const char* path) {
  if (!strchr(path, '/')) return true;
  int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  close(fd);
  return regular;
}

void* pfLibraryOpen(const char* path) {
  return path && regularOrLookedUp(path) ? dlopen(path, RTLD_NOW | RTLD_LOCAL) : nullptr;
}

void* pfLibrarySymbol(void* library, const char* name) {
  return library && name ? dlsym(library, name) : nullptr;
}

namespace {

int listName(dl_phdr_info* info, size_t, void* names) {
  // The program itself has no name.
  if (info->dlpi_name && info->dlpi_name[0]) ((std::vector<std::string>*)names)->push_back(info->dlpi_name);
  return 0;
}

}  // namespace

int pfKeepLoadedLibraries() {
  // Listed first and opened after: the loader is not entered again while it lists.
  std::vector<std::string> names;
  dl_iterate_phdr(listName, &names);
  int count = 0;
  for (const std::string& name : names)  // the kernel's virtual library cannot be opened: not counted
    if (dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE)) count++;
  return count;
}
