// The unpacker over every registered format: an arbitrary payload is unpacked
// into a record block of exactly the row's host size, and whatever unpacks
// packs to bytes that unpack and pack to the same bytes again.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "net/msgdefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = nmRegisterAllFamilies() == 0;
  if (!ready) __builtin_trap();
  std::vector<uint8_t> payload(data, data + size);  // exactly the input, on the heap
  for (const MessageFamilyInfo& info : gMessageFamilyInfo)
    for (int i = 0; i < info.count; i++) {
      const MessageDef& row = info.rows[i];
      size_t slots = row.hostSize / 4 ? row.hostSize / 4 : 1;
      std::vector<uint32_t> first(slots, 0), second(slots, 0);
      int used = 0;
      int read = nmUnpack(payload.data(), (int32_t)payload.size(), row.format, first.data(), &used);
      if (read < 0) continue;
      if ((size_t)read > size || (uint32_t)used * 4 != row.hostSize) __builtin_trap();
      std::vector<uint8_t> packed((size_t)nmWireMax(row.format) + 1), again(packed.size());
      int n = nmPack(packed.data(), row.format, first.data(), nullptr);
      if (n < 0 || nmUnpack(packed.data(), n, row.format, second.data(), nullptr) != n) __builtin_trap();
      int m = nmPack(again.data(), row.format, second.data(), nullptr);
      if (m != n || memcmp(packed.data(), again.data(), (size_t)n) != 0) __builtin_trap();
    }
  return 0;
}
