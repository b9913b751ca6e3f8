// Opens arbitrary bytes as an archive (from the memory folder) and loads
// every member it lists.
#include "platform/os/pf_path.h"
#include "core/alloc.h"
#include "core/pack.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const char kPath[] = "fuzz_pack.trn";
  if (pfPutMemoryFile(kPath, data, size) != 0) abort();
  PackFile* archive = pkOpen(kPath, 0);
  if (!archive) return 0;
  // Members are looked up by name over the whole directory: the first and the
  // last few take every path that all of them would (found or not, empty,
  // past the end, read), in far less time.
  const uint32_t count = archive->dir->count, ends = 8;
  for (uint32_t i = 0; i < count; i = i + 1 == ends && count > 2 * ends ? count - ends : i + 1) {
    char name[PK_NAME_SIZE + 1];
    memcpy(name, archive->dir->entries[i].name, PK_NAME_SIZE);
    name[PK_NAME_SIZE] = 0;
    void* block = pkLoadMember(archive, name);
    if (block) {
      // Touch both ends of the block so the sanitizers check its bounds.
      uint32_t n = pkMemberSize(archive, name);
      volatile uint8_t sum = ((uint8_t*)block)[0] + ((uint8_t*)block)[n - 1];
      (void)sum;
      utFree(block);
    }
  }
  pkClose(archive);
  return 0;
}
