// Reads arbitrary bytes as a registry file; what was read must write out and
// read back to the same file form. Only the first 512 bytes are read: longer files
// take the same paths line by line and cost more on every input.
#include "platform/os/pf_process.h"
#include "platform/res/pf_regtree.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

static size_t writeTree(char** text) {
  size_t size = 0;
  FILE* f = open_memstream(text, &size);
  if (!f) abort();
  if (pfRegWrite(f) != 0) abort();
  fclose(f);
  return size;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (pfSetDebugOutput(0), true);  // refusals are expected by the million
  (void)quiet;
  if (size > 512) size = 512;
  pfRegParse((const char*)data, size, "fuzz");
  char* first = nullptr;
  size_t firstSize = writeTree(&first);
  if (pfRegParse(first, firstSize, "fuzz-again") != 0) abort();
  char* second = nullptr;
  size_t secondSize = writeTree(&second);
  if (firstSize != secondSize || memcmp(first, second, firstSize) != 0) abort();
  free(first);
  free(second);
  return 0;
}
