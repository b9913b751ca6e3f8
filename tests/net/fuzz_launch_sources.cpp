// Launch parameters from where an untrusted launcher leaves them. The first
// byte picks the source, the rest is its bytes: 0, a launch file named by the
// "-F" word (read from the memory folder, key by key as the program does);
// 1, the same named in brackets; 2, the communications kernel's answer to the
// launch query. Every text of the record stays terminated. Only the first
// 1 KB is used: the file is read again for every key, and its lines are
// read one by one the same way; an answer is at most 256 bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "net/launch_internal.h"
#include "platform/os/pf_path.h"

static void checkTexts(const LaunchRecord& r) {
  const char* ends[] = {&r.login[sizeof r.login - 1], &r.sessionname[sizeof r.sessionname - 1],
                        &r.hostadd[sizeof r.hostadd - 1], &r.infoadd[sizeof r.infoadd - 1],
                        &r.name[sizeof r.name - 1], &r.persona[sizeof r.persona - 1],
                        &r.srctag[sizeof r.srctag - 1]};
  for (const char* end : ends)
    if (*end) abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  if (size > 1025) size = 1025;
  std::vector<uint8_t> bytes(data + 1, data + size);  // exactly the source's bytes, on the heap
  LaunchRecord r;
  memset(&r, 0, sizeof r);
  int mode = 0;
  switch (data[0] % 3) {
    case 0:
    case 1:
      if (pfPutMemoryFile("launch.ini", bytes.data(), bytes.size()) != 0) abort();
      mode = lsReadLaunchFile(&r, data[0] % 3 ? "-F[launch.ini] -x" : "-Flaunch.ini -x");
      if (mode != 16 && mode != 32 && mode != 48) abort();
      break;
    default:
      if (lsReadKernelAnswer(&r, bytes.data(), (int32_t)bytes.size()) && r.flags != 48) abort();
      break;
  }
  checkTexts(r);
  return 0;
}
