// Launch parameters from an untrusted launcher: the first byte picks the
// reader, the rest is its text. 0: a "-p" key list; 1: the lines of a launch
// file, looked up key by key as the "-F" form does; 2: an "AOL" list; 3: a
// whole command line without the words that open files or the kernel.
#include <cstdint>
#include <cstring>
#include <string>

#include "net/launch_internal.h"

static void checkTexts(const LaunchRecord& r) {
  const char* ends[] = {&r.login[sizeof r.login - 1], &r.sessionname[sizeof r.sessionname - 1],
                        &r.hostadd[sizeof r.hostadd - 1], &r.infoadd[sizeof r.infoadd - 1],
                        &r.name[sizeof r.name - 1], &r.persona[sizeof r.persona - 1],
                        &r.srctag[sizeof r.srctag - 1]};
  for (const char* end : ends)
    if (*end) __builtin_trap();
}

// Each key is looked up over the lines as a launch file would give them:
// pieces of at most 199 characters, line ends removed.
static void lookUpLines(LaunchRecord* record, const std::string& text) {
  char* bytes = (char*)record;
  for (const LaunchKey& k : kLaunchKeys) {
    LaunchFileLookup lookup = {k.section, k.key, 0, 0, {nullptr, 0}};
    size_t at = 0;
    while (at < text.size()) {
      size_t end = text.find('\n', at);
      if (end == std::string::npos) end = text.size();
      if (end - at > 199) end = at + 199;
      std::string line = text.substr(at, end - at);
      at = end < text.size() && text[end] == '\n' ? end + 1 : end;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!lsLaunchFileLine(&lookup, line.c_str())) continue;
      if (!lookup.found) break;
      if (k.size) {
        lsCopyCut(bytes + k.offset, k.size, lookup.value);
      } else {
        char number[200];
        int32_t value = 0;
        lsCopyCut(number, sizeof number, lookup.value);
        lsScanInt(number, &value);
        memcpy(bytes + k.offset, &value, sizeof value);
      }
      break;
    }
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string text((const char*)data + 1, size - 1);
  text = text.substr(0, strnlen(text.c_str(), text.size()));
  LaunchRecord r;
  memset(&r, 0, sizeof r);
  int mode = 0;
  switch (data[0] % 4) {
    case 0:
      mode = lsParseKeyValueList(&r, ("-p" + text).c_str());
      break;
    case 1:
      lookUpLines(&r, text);
      break;
    case 2:
      mode = lsParseAolLaunch(&r, ("AOL" + text).c_str());
      break;
    default:
      if (text.find("-F") != std::string::npos || text.find("OSZEDN") != std::string::npos) return 0;
      mode = lsParseLaunchParameters(&r, text.c_str());
      break;
  }
  if (mode != -1 && mode != 0 && mode != 16 && mode != 32 && mode != 48) __builtin_trap();
  checkTexts(r);
  return 0;
}
