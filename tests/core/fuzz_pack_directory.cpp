// Opens arbitrary bytes as an archive and loads every member it lists.
#include "core/alloc.h"
#include "core/pack.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const char kPath[] = "fuzz_pack.trn";
  FILE* f = fopen(kPath, "wb");
  if (!f) return 0;
  fwrite(data, 1, size, f);
  fclose(f);
  PackFile* archive = pkOpen(kPath, 0);
  if (!archive) return 0;
  for (uint32_t i = 0; i < archive->dir->count; i++) {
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
