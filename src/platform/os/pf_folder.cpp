/*
 * Collects the matching names first, then sorts them and closes the folder before the first
 * callback runs, so a callback may itself change the folder.
 */
#include "platform/os/pf_folder.h"

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <vector>

int pfListFiles(const char* folder, const char* suffix, void (*each)(const char* name, void* context),
                void* context) {
  DIR* dir = opendir(folder && *folder ? folder : ".");
  if (!dir) return -1;
  std::vector<std::string> names;
  size_t suffixLength = strlen(suffix);
  while (const dirent* entry = readdir(dir)) {
    size_t length = strlen(entry->d_name);
    if (length < suffixLength || strcasecmp(entry->d_name + length - suffixLength, suffix) != 0) continue;
    std::string path = std::string(folder && *folder ? folder : ".") + "/" + entry->d_name;
    // stat follows links, so a link to a plain file counts, while a dangling link is skipped.
    struct stat info;
    if (stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) names.push_back(entry->d_name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  // Each pointer lasts only for its own call.
  for (const std::string& name : names) each(name.c_str(), context);
  return (int)names.size();
}
